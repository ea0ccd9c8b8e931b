#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>

#include <optional>

namespace nimbrel {

// One button of the quick-links widget. `id` is the record's identity in lists; it is never
// stored, so every load makes new ones.
struct QuickLink {
    Q_GADGET
    Q_PROPERTY(QUuid id MEMBER id)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString url MEMBER url)
    Q_PROPERTY(QString symbol MEMBER symbol)
    Q_PROPERTY(QColor color MEMBER color)
    Q_PROPERTY(bool hasShortcutName READ hasShortcutName)
    Q_PROPERTY(QString shortcutName READ shortcutNameText)

public:
    QUuid id;
    QString name;
    QString url;
    QString symbol;
    QColor color;
    // When present and not empty, the button runs this shortcut instead of opening `url`.
    // An empty name is kept apart from an absent one.
    std::optional<QString> shortcutName;

    bool hasShortcutName() const { return shortcutName.has_value(); }
    QString shortcutNameText() const { return shortcutName.value_or(QString()); }

    friend bool operator==(const QuickLink&, const QuickLink&) = default;
};

using QuickLinkList = QList<QuickLink>;

} // namespace nimbrel
