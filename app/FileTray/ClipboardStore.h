#pragma once

#include <QObject>
#include <QStringList>

namespace nimbrel {

class Pasteboard;

// A short history of the plain texts the user copies anywhere, newest first, kept in
// memory only: lost at quit and whenever the feature is switched off. While enabled it
// looks at the pasteboard whenever the pasteboard announces a change (no polling): a text
// that differs only in the composition of its accents is the same entry; blank texts,
// texts a password manager marks secret and texts over kMaxEntryChars are not recorded.
// Main thread only.
class ClipboardStore final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QStringList items READ items NOTIFY itemsChanged)
    Q_PROPERTY(int count READ count NOTIFY itemsChanged)
    Q_PROPERTY(bool enabled READ enabled NOTIFY enabledChanged)

public:
    explicit ClipboardStore(Pasteboard* pasteboard, QObject* parent = nullptr);

    const QStringList& items() const { return m_items; }
    int count() const { return int(m_items.size()); }
    bool enabled() const { return m_enabled; }
    // Off empties the history; on ignores what is on the pasteboard at that moment.
    void setEnabled(bool on);
    int maxItems() const { return m_maxItems; }
    // A negative maximum counts as 0. Trims at once.
    void setMaxItems(int maxItems);

    // Puts `text` at the front, dropping an equal older entry.
    void add(const QString& text);
    Q_INVOKABLE void remove(const QString& text);
    Q_INVOKABLE void clear();
    // The panel writes the pasteboard itself, then notes the count so that its own copy
    // is not looked at again.
    qint64 lastChangeCount() const { return m_lastChangeCount; }
    void setLastChangeCount(qint64 count) { m_lastChangeCount = count; }
    Pasteboard* pasteboard() const { return m_pasteboard; }

    // One look at the pasteboard; runs on every change while enabled.
    void poll();

    // The longest text recorded, in UTF-16 units.
    static constexpr qsizetype kMaxEntryChars = 256 * 1024;

signals:
    void itemsChanged();
    void enabledChanged();

private:
    bool trimToMax();

    Pasteboard* m_pasteboard;
    QStringList m_items;
    // The entries in canonical composition, in the same order, to compare against.
    QStringList m_keys;
    int m_maxItems = 50;
    qint64 m_lastChangeCount = 0;
    bool m_enabled = false;
    QMetaObject::Connection m_watch;
};

} // namespace nimbrel
