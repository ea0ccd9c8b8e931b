/*
 * Turns a picture that appears on the pasteboard into a PNG file in a folder and hands its
 * location on. After start(), a change signal runs check(), which asks who owns the clipboard,
 * reads and tests the bytes, drops a repeat of the previous picture and gives the write to a
 * worker pool. The worker holds its own path and bytes, while the counters, the digest and the
 * callbacks are used on the object's thread, where the result comes back through a future watcher.
 */
#include "app/FileTray/ScreenshotClipWatcher.h"

#include "app/FileTray/ScreenshotTools.h"
#include "app/FileTray/TrayLog.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "platform/Process/WorkPool.h"
#include "platform/Storage/AtomicFile.h"
#include "platform/Storage/Paths.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QImageReader>
#include <QtConcurrent/QtConcurrentRun>

namespace nimbrel {

ScreenshotClipWatcher::ScreenshotClipWatcher(Pasteboard& pasteboard, QString stagingFolder,
                                             const Clock& clock, ClipboardOwner* owner,
                                             QObject* parent)
    : QObject(parent), m_pasteboard(pasteboard), m_folder(std::move(stagingFolder)), m_clock(clock),
      m_owner(owner) {}

ScreenshotClipWatcher::~ScreenshotClipWatcher() = default;

bool ScreenshotClipWatcher::isAcceptablePng(const QByteArray& bytes) {
    static const QByteArray signature("\x89PNG\r\n\x1a\n", 8);
    if (!bytes.startsWith(signature))
        return false;
    QBuffer buffer;
    buffer.setData(bytes);
    // The reader opens the buffer itself, and size() takes the dimensions from the header without
    // decoding pixels, so a small file that declares a huge picture costs no memory for it.
    QImageReader reader(&buffer, "png");
    const QSize size = reader.size();
    // Widened before multiplying, as 65536 x 65536 would overflow an int. Exactly 16384 x 16384
    // still passes.
    return size.isValid() && !size.isEmpty() && qint64(size.width()) * size.height() <= kMaxPixels;
}

void ScreenshotClipWatcher::start() {
    if (m_started)
        return;
    m_started = true;
    // What is on the pasteboard already counts as seen, so it is not taken for a new capture.
    m_lastCount = m_pasteboard.changeCount();
    connect(&m_pasteboard, &Pasteboard::changed, this, &ScreenshotClipWatcher::check);
}

CaptureOrigin ScreenshotClipWatcher::originNow(std::optional<ClipboardOwnerInfo>& owner) const {
    owner = m_owner ? m_owner->current() : std::nullopt;
    return owner && ScreenshotTools::isScreenshotTool(*owner) ? CaptureOrigin::screenshotTool
                                                              : CaptureOrigin::otherProgram;
}

void ScreenshotClipWatcher::check() {
    const qint64 count = m_pasteboard.changeCount();
    if (count == m_lastCount)
        return;
    // Noted before the early returns below, so a picture that is unwanted or refused is not
    // examined again until the pasteboard changes.
    m_lastCount = count;
    // Asked before the picture is read, and again after: a new owner in between may have
    // handed over the picture, and that one is then anyone's.
    std::optional<ClipboardOwnerInfo> owner;
    CaptureOrigin origin = originNow(owner);
    if (wanted && !wanted(origin))
        return;
    QByteArray png = m_pasteboard.pngImage(kMaxPngBytes);
    if (png.isEmpty() || !isAcceptablePng(png))
        return;
    if (origin == CaptureOrigin::screenshotTool) {
        std::optional<ClipboardOwnerInfo> after;
        // Reading through both optionals is valid here: the origin is screenshotTool only when an
        // owner was found, and the first test has shown that the second answer has the same
        // origin.
        if (originNow(after) != origin || after->window != owner->window) {
            origin = CaptureOrigin::otherProgram;
            if (wanted && !wanted(origin))
                return;
        }
    }
    const QString program = !owner                           ? QStringLiteral("an unknown program")
                            : !owner->processNames.isEmpty() ? owner->processNames.first()
                            : !owner->classNames.isEmpty()   ? owner->classNames.first()
                                                             : QStringLiteral("an unnamed program");
    qCInfo(lcFileTray).noquote()
        << "Screenshots: a picture on the clipboard from" << program
        << (origin == CaptureOrigin::screenshotTool
                ? "(a screenshot tool)"
                : "(not a screenshot tool: never uploaded without the user)");
    // Compared with the previous picture alone: A, A, B, A gives three files, as the last A
    // follows B.
    const QByteArray digest = QCryptographicHash::hash(png, QCryptographicHash::Sha256);
    if (digest == m_lastDigest)
        return;
    m_lastDigest = digest;
    if (!Paths::ensurePrivateDir(m_folder)) {
        qCWarning(lcFileTray, "⚠️ Screenshots: no folder for clipboard captures");
        return;
    }
    // Named by the moment, with a counter so that two captures in one second never meet.
    const QString name =
        QStringLiteral("Clipboard %1-%2.png")
            .arg(m_clock.now().toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH.mm.ss")))
            .arg(++m_sequence);
    const QString path = QDir(m_folder).filePath(name);
    ++m_pendingWrites;
    auto* watcher = new QFutureWatcher<atomic::WriteResult>(this);
    // Connected before the future is set, so a quick write cannot finish unheard. With this object
    // as context, the handler does not run once the object is gone.
    connect(watcher, &QFutureWatcher<atomic::WriteResult>::finished, this,
            [this, watcher, path, origin] {
                // Deferred, because the watcher is still emitting its signal and its result is
                // read below.
                watcher->deleteLater();
                --m_pendingWrites;
                const atomic::WriteResult result = watcher->result();
                if (!result) {
                    qCWarning(lcFileTray).noquote()
                        << "⚠️ Screenshots: a clipboard capture could not be kept:"
                        << describe(result);
                    return;
                }
                if (onStaged)
                    onStaged(QUrl::fromLocalFile(path), origin);
            });
    watcher->setFuture(QtConcurrent::run(
        &workPool(), [path, png = std::move(png)] { return writeFileAtomically(path, png); }));
}

} // namespace nimbrel
