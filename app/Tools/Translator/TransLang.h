#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace nimbrel {

// A language of the translator: the code sent to the service (and stored in the language
// settings), a Vietnamese name for codes without a text key, and its flag.
struct TransLang {
    QString code;
    QString name;
    QString flag;

    // The name in the interface language; `name` for a code outside the table.
    QString localizedName() const;

    // The eleven languages in menu order, "auto" first.
    static const QList<TransLang>& all();
    // The table's entry of `code`, or an entry made of the code itself with the globe.
    static TransLang by(const QString& code);

    friend bool operator==(const TransLang&, const TransLang&) = default;
};

// The language table for the views: menu entries and the label of a stored code.
class TransLangs : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // {code, flag, name, text: flag + two spaces + name} of every entry, "auto" left out
    // unless asked for.
    Q_INVOKABLE QVariantList entries(bool includeAuto) const;
    Q_INVOKABLE QString flag(const QString& code) const { return TransLang::by(code).flag; }
    Q_INVOKABLE QString name(const QString& code) const {
        return TransLang::by(code).localizedName();
    }
};

} // namespace nimbrel
