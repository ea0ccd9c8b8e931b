#pragma once

#include "platform/Pasteboard/Pasteboard.h"

#include <memory>

class QClipboard;

namespace nimbrel {

// The system clipboard through QClipboard. On X11, Qt learns of every new owner of the
// CLIPBOARD selection from XFixes events, so the counter moves without polling. Reading
// asks the owner for a conversion, which Qt waits for on the calling thread.
class QtPasteboard final : public Pasteboard {
    Q_OBJECT
public:
    explicit QtPasteboard(QClipboard* clipboard, QObject* parent = nullptr);

    qint64 changeCount() const override { return m_count; }
    std::optional<QString> text() const override;
    bool concealed() const override;
    QByteArray pngImage(qint64 maxBytes) const override;
    void setText(const QString& text) override;
    std::optional<QString> selectionText() const override;

    // The process-wide pasteboard over the application's clipboard; null without a
    // QGuiApplication.
    static Pasteboard* system();

private:
    void noteChange();

    QClipboard* m_clipboard;
    qint64 m_count = 0;
    bool m_announcePending = false;
};

} // namespace nimbrel
