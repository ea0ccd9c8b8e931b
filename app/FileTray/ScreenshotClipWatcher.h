#pragma once

#include "platform/Time/Clock.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>

namespace nimbrel {

class Pasteboard;

// Notices screenshots taken to the clipboard: a PNG image that appears on the pasteboard
// (where screenshot tools put such captures) is written to a file of its own in the
// staging folder and reported once that file is complete. The same image offered again is
// not staged twice in a row. Main thread; the file is written on a worker.
class ScreenshotClipWatcher final : public QObject {
    Q_OBJECT
public:
    ScreenshotClipWatcher(Pasteboard& pasteboard, QString stagingFolder, const Clock& clock,
                          QObject* parent = nullptr);
    ~ScreenshotClipWatcher() override;

    // Receives the staged file of each capture.
    std::function<void(const QUrl&)> onStaged;
    // Whether captures are wanted at all now; none are written while it answers false.
    std::function<bool()> wanted;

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

    Pasteboard& m_pasteboard;
    QString m_folder;
    const Clock& m_clock;
    bool m_started = false;
    qint64 m_lastCount = -1;
    QByteArray m_lastDigest;
    int m_pendingWrites = 0;
    int m_sequence = 0;
};

} // namespace nimbrel
