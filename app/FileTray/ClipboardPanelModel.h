#pragma once

#include "platform/Time/Scheduler.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

namespace nimbrel {

class ClipboardStore;

// The clipboard panel's own state and actions: which row the pointer is over, which entry
// was just copied back (for 0.9 s), copying an entry back without recording it twice, and
// removing and clearing entries. Main thread only.
class ClipboardPanelModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* store READ storeObject WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(QString hovered READ hovered NOTIFY hoveredChanged)
    Q_PROPERTY(QString justCopied READ justCopied NOTIFY justCopiedChanged)
    Q_PROPERTY(bool hasCopied READ hasCopied NOTIFY justCopiedChanged)

public:
    explicit ClipboardPanelModel(QObject* parent = nullptr);

    QObject* storeObject() const;
    void setStore(QObject* store);
    void setScheduler(Scheduler& scheduler) { m_scheduler = &scheduler; }

    QString hovered() const { return m_hovered.value_or(QString()); }
    QString justCopied() const { return m_justCopied.value_or(QString()); }
    bool hasCopied() const { return m_justCopied.has_value(); }
    Q_INVOKABLE bool isHovered(const QString& text) const { return m_hovered == text; }
    Q_INVOKABLE bool isJustCopied(const QString& text) const { return m_justCopied == text; }

    // The pointer entered or left a row; a late exit of a row it already left does nothing.
    Q_INVOKABLE void hoverEnter(const QString& text);
    Q_INVOKABLE void hoverExit(const QString& text);
    // Writes the entry to the pasteboard as it is, moves it to the front and flashes it.
    Q_INVOKABLE void copyAndFlash(const QString& text);
    Q_INVOKABLE void remove(const QString& text);
    Q_INVOKABLE void clearAll();
    // A row's text: the entry without the white space and line breaks around it.
    Q_INVOKABLE static QString shown(const QString& text) { return text.trimmed(); }

    static constexpr std::chrono::milliseconds kFlash{900};

signals:
    void storeChanged();
    void hoveredChanged();
    void justCopiedChanged();

private:
    QPointer<ClipboardStore> m_store;
    Scheduler* m_scheduler;
    std::optional<QString> m_hovered;
    std::optional<QString> m_justCopied;
    // Every copy schedules its own clearing; they end with the panel.
    std::vector<ScopedTask> m_flashes;
};

} // namespace nimbrel
