#pragma once

#include "platform/IslandWindow/FramePlayerProtocol.h"

#include <QObject>
#include <QProcess>
#include <QString>

#include <chrono>

namespace nimbrel {

// The island's end of a frame player: the small program (nimbrel-frame-player, beside the
// application's own executable) that loops a PictureWindow's frames on the X server so that
// this process does not wake for each of them. It is started without a shell or a search of
// PATH, with this process's environment and DISPLAY naming the display of Qt's connection,
// and talks over its standard input and output (FramePlayerProtocol.h); what it says on
// standard error goes to ours.
class FramePlayer final : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kProgramName = "nimbrel-frame-player";
    // How long a stop waits for the player to let go before it is killed.
    static constexpr std::chrono::milliseconds kStopWait{1000};

    explicit FramePlayer(QString program, QObject* parent = nullptr);
    // Closes the player's input (it ends), and kills it if it does not end at once.
    ~FramePlayer() override;

    // The player beside the application's executable (empty when there is none).
    static QString besideApplication();

    // Starts the program; false when it cannot be started.
    bool start();
    bool running() const { return m_process.state() == QProcess::Running; }
    qint64 processId() const { return running() ? m_process.processId() : 0; }
    // Hands over a play; false when the player is not running or the message is not one it
    // takes.
    bool play(const fp_message& message);
    // Stops the play and waits for the player to say it let go of the windows and pixmaps:
    // true once it did. False: it did not in time, or it ended; it is then killed.
    bool stop();

signals:
    // The player ended on its own (not through stop() or the destructor).
    void ended();

private:
    bool send(const fp_message& message);
    void kill();

    QProcess m_process;
    bool m_quiet = false;
};

} // namespace nimbrel
