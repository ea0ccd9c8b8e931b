#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace nimbrel {

// The C++ side of the texts in QML (singleton `Localization` in Nimbrel.Localization).
// Views use the `Loc` singleton of the same module, which wraps this one so that a binding
// such as `text: Loc.t("common.cancel")` is evaluated again when the language changes:
// a QML binding re-runs only when a property it read announces a change, and a call into
// C++ reads none.
//
// One instance for the process, owned by C++, shared by every engine on the main thread.
class QmlLocalization : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Localization)
    QML_SINGLETON
    // The current interface language's raw value ("vi", "en", …).
    Q_PROPERTY(QString language READ language NOTIFY languageChanged)
    // Grows by one at every language change; bindings read it to depend on the language.
    Q_PROPERTY(int revision READ revision NOTIFY languageChanged)
    // The language picker's rows in order: maps with rawValue, nativeName, flag and label.
    Q_PROPERTY(QVariantList languages READ languages CONSTANT)

public:
    static QmlLocalization* instance();
    static QmlLocalization* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    // L(key). `revision` is not used: passing the property in from QML is what ties the
    // calling binding to language changes.
    Q_INVOKABLE QString text(const QString& key, int revision = 0) const;
    // L(key, args): texts go in as they are, whole numbers in decimal digits.
    Q_INVOKABLE QString format(const QString& key, const QVariantList& args,
                               int revision = 0) const;
    // Lplural(key, count, args): the form for `count`; without args the count fills "{0}".
    Q_INVOKABLE QString plural(const QString& key, double count, const QVariantList& args,
                               int revision = 0) const;

    // soundLabels(names): what the sound pickers show for the stored sound names.
    Q_INVOKABLE QStringList soundLabels(const QStringList& names, int revision = 0) const;

    QString language() const;
    int revision() const { return m_revision; }
    QVariantList languages() const;

signals:
    void languageChanged();

private:
    QmlLocalization();

    int m_revision = 0;
};

} // namespace nimbrel
