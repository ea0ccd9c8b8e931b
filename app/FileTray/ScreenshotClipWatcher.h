#pragma once

#include "platform/Pasteboard/ClipboardOwner.h"
#include "platform/Time/Clock.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace nimbrel {

class ClipboardOwner;
class Pasteboard;

// Who put a picture on the clipboard: a known screenshot tool (ScreenshotTools), or any
// other program (or one the display cannot name).
enum class CaptureOrigin { screenshotTool, otherProgram };

// Notices screenshots taken to the clipboard: a PNG image that appears on the pasteboard
// (where screenshot tools put such captures) is written to a file of its own in the
// staging folder and reported once that file is complete, with who put it there. The same
// image offered again is not staged twice in a row. Main thread; the file is written on a
// worker.
class ScreenshotClipWatcher final : public QObject {
    Q_OBJECT
public:
    // `owner` names the clipboard's owner; without one every picture is another program's.
    ScreenshotClipWatcher(Pasteboard& pasteboard, QString stagingFolder, const Clock& clock,
                          ClipboardOwner* owner = nullptr, QObject* parent = nullptr);
    ~ScreenshotClipWatcher() override;

    // Receives the staged file of each capture and who put the picture on the clipboard.
    std::function<void(const QUrl&, CaptureOrigin)> onStaged;
    // Whether a capture from that origin is wanted now; none is read or written while it
    // answers false.
    std::function<bool(CaptureOrigin)> wanted;

    // Starts following the pasteboard; a second call does nothing.
    void start();
    bool started() const { return m_started; }
    // How many images are being written (tests wait for 0).
    int pendingWrites() const { return m_pendingWrites; }

    // The largest image taken from the pasteboard.
    static constexpr qint64 kMaxPngBytes = 64LL * 1024 * 1024;
    // The largest picture, in pixels, accepted as a screenshot.
    static constexpr qint64 kMaxPixels = 16384LL * 16384;
    // True for PNG data whose header reads as a picture within kMaxPixels.
    static bool isAcceptablePng(const QByteArray& bytes);

private:
    void check();

    CaptureOrigin originNow(std::optional<ClipboardOwnerInfo>& owner) const;

    Pasteboard& m_pasteboard;
    QString m_folder;
    const Clock& m_clock;
    ClipboardOwner* m_owner;
    bool m_started = false;
    qint64 m_lastCount = -1;
    QByteArray m_lastDigest;
    int m_pendingWrites = 0;
    int m_sequence = 0;
};

} // namespace nimbrel
