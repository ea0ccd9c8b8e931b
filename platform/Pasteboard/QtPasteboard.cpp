#include "platform/Pasteboard/QtPasteboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace nimbrel {

QtPasteboard::QtPasteboard(QClipboard* clipboard, QObject* parent)
    : Pasteboard(parent), m_clipboard(clipboard) {
    if (m_clipboard) {
        connect(m_clipboard, &QClipboard::dataChanged, this, &QtPasteboard::noteChange);
    }
}

void QtPasteboard::noteChange() {
    ++m_count;
    // Announced from the event loop, and once for a burst of changes: only the last of
    // several copies in a row is worth a look.
    if (m_announcePending)
        return;
    m_announcePending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_announcePending = false;
            emit changed();
        },
        Qt::QueuedConnection);
}

std::optional<QString> QtPasteboard::text() const {
    const QMimeData* data = m_clipboard ? m_clipboard->mimeData() : nullptr;
    if (!data || !data->hasText())
        return std::nullopt;
    return data->text();
}

std::optional<QString> QtPasteboard::selectionText() const {
    if (!m_clipboard || !m_clipboard->supportsSelection())
        return std::nullopt;
    const QMimeData* data = m_clipboard->mimeData(QClipboard::Selection);
    if (!data || !data->hasText())
        return std::nullopt;
    // A selection marked secret is never handed on, as on the clipboard.
    const QString type = QString::fromLatin1(kConcealedHintType);
    if (data->hasFormat(type) && isConcealedHint(data->data(type)))
        return std::nullopt;
    return data->text();
}

bool QtPasteboard::concealed() const {
    const QMimeData* data = m_clipboard ? m_clipboard->mimeData() : nullptr;
    const QString type = QString::fromLatin1(kConcealedHintType);
    return data && data->hasFormat(type) && isConcealedHint(data->data(type));
}

QByteArray QtPasteboard::pngImage(qint64 maxBytes) const {
    const QMimeData* data = m_clipboard ? m_clipboard->mimeData() : nullptr;
    const QString type = QStringLiteral("image/png");
    if (!data || !data->hasFormat(type))
        return {};
    QByteArray bytes = data->data(type);
    if (bytes.size() > maxBytes)
        return {};
    return bytes;
}

void QtPasteboard::setText(const QString& text) {
    if (!m_clipboard)
        return;
    // Qt announces its own writes at once (dataChanged inside setText), so the count has
    // moved when this returns.
    m_clipboard->setText(text);
}

Pasteboard* QtPasteboard::system() {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return nullptr;
    static QtPasteboard* instance = new QtPasteboard(QGuiApplication::clipboard(), qApp);
    return instance;
}

} // namespace nimbrel
