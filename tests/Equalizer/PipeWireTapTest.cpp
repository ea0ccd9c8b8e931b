// The equaliser on a real PipeWire and WirePlumber started headless in a private runtime
// folder, with null sinks standing in for the sound card. Tones are played with pw-cat into
// the default output and recorded from the null sink's monitor.
#include "app/Equalizer/PipeWireTap.h"
#include "app/Equalizer/EqAppMixer.h"
#include "app/Equalizer/EqualizerController.h"
#include "app/Equalizer/PipeWireAppAudio.h"
#include "tests/Settings/SettingsFixture.h"
#include "tests/support/FileSizeLimit.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <numbers>

namespace nimbrel {
namespace {

using State = EqualizerController::State;

// Gives an empty string when the program is not on the PATH. SetUp skips on that, and launch then
// fails to start.
QString tool(const char* name) {
    return QStandardPaths::findExecutable(QString::fromLatin1(name));
}

// Signals and timers of the objects under test are delivered only while the event loop runs, so
// each round handles pending events before it looks at the condition. A condition that itself runs
// a program can carry the wait past `ms`.
bool waitUntil(const std::function<bool()>& condition, int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (condition())
            return true;
        QThread::msleep(10);
    }
    // One last look after the deadline: the condition may have turned true during the final sleep,
    // and a limit of 0 still gets one check.
    return condition();
}

// Writes the same sine to both channels. An amplitude of 1.0 is full scale, and more would not fit
// the 16-bit sample. The ASSERT returns from this helper only, so the caller goes on after a
// failed open.
void writeToneWav(const QString& path, double freq, double amplitude, double seconds) {
    const int rate = 48000;
    const auto frames = int(rate * seconds);
    QByteArray data;
    // Four bytes a frame, two channels of two bytes each: 1.5 s is 72000 frames and 288000 bytes.
    data.reserve(frames * 4);
    for (int i = 0; i < frames; ++i) {
        const auto v = qint16(
            std::lround(32767.0 * amplitude * std::sin(2 * std::numbers::pi * freq * i / rate)));
        for (int ch = 0; ch < 2; ++ch) {
            // WAV samples are little-endian, so the low byte goes first, whatever the machine's
            // own order.
            data.append(char(v & 0xff));
            data.append(char((v >> 8) & 0xff));
        }
    }
    // Lowest byte first: 48000 is 0xBB80 and becomes 80 BB 00 00.
    auto le32 = [](quint32 v) {
        QByteArray b(4, 0);
        for (int i = 0; i < 4; ++i)
            b[i] = char((v >> (8 * i)) & 0xff);
        return b;
    };
    auto le16 = [](quint16 v) {
        QByteArray b(2, 0);
        b[0] = char(v & 0xff);
        b[1] = char(v >> 8);
        return b;
    };
    // The RIFF size counts what follows it: 4 bytes of "WAVE", 24 of the fmt chunk and 8 of the
    // data chunk's header make the 36, then the samples. The fmt fields are PCM (1), 2 channels,
    // the rate, 192000 bytes a second, 4 bytes a frame and 16 bits a sample.
    QByteArray wav = "RIFF" + le32(36 + quint32(data.size())) + "WAVEfmt " + le32(16) + le16(1) +
                     le16(2) + le32(rate) + le32(rate * 4) + le16(4) + le16(16) + "data" +
                     le32(quint32(data.size())) + data;
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(wav);
}

// Left-channel samples of a 16-bit stereo WAV (the header of an interrupted recording may
// not carry the final size, so the data runs to the end of the file).
std::vector<double> readWavLeft(const QString& path) {
    // An unreadable file or one without a data chunk gives no samples, which loudestRmsDb turns
    // into −180 dB, so a failed recording shows up as a missed level.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray all = f.readAll();
    // The chunk is searched for, not taken at a fixed offset, because a recorder may write other
    // chunks ahead of it.
    const int at = all.indexOf("data");
    if (at < 0)
        return {};
    std::vector<double> out;
    // Skips the tag and its 4-byte size, then takes the first two bytes of each 4-byte frame. The
    // bound drops a last frame that was cut short.
    for (qsizetype i = at + 8; i + 3 < all.size(); i += 4) {
        // Without the quint8 casts a low byte of 0x80 or more could be sign-extended and overwrite
        // the high byte in the OR.
        const auto v = qint16(quint8(all[i]) | (quint8(all[i + 1]) << 8));
        out.push_back(v / 32768.0);
    }
    return out;
}

// Level of the loudest quarter second, in dBFS RMS.
double loudestRmsDb(const std::vector<double>& samples) {
    // A quarter second at 48 kHz. The window moves on by 2400 samples (50 ms), so 1.5 s of sound,
    // 72000 samples, is judged in 26 positions. Taking the loudest one means silence before and
    // after the tone does not pull the level down.
    const std::size_t window = 12000;
    double best = 0;
    for (std::size_t start = 0; start + window <= samples.size(); start += 2400) {
        double sum = 0;
        for (std::size_t i = start; i < start + window; ++i)
            sum += samples[i] * samples[i];
        best = std::max(best, std::sqrt(sum / window));
    }
    // The floor keeps log10 away from zero: pure silence, or a recording shorter than one window,
    // comes out as −180 dB.
    return 20 * std::log10(std::max(best, 1e-9));
}

// Every test gets its own server, session manager and two sinks, and then the tap, per-app audio
// and controller on top of them. googletest calls TearDown even when SetUp skipped or failed, so
// the cleanup has to cope with objects and processes that were never made.
class PipeWireTapTest : public test::SettingsFixture {
protected:
    void SetUp() override {
        for (const char* name :
             {"pipewire", "wireplumber", "pw-cli", "pw-cat", "pw-metadata", "pw-dump"}) {
            if (tool(name).isEmpty())
                GTEST_SKIP() << "PipeWire cannot start here: " << name << " is not installed";
        }
        ASSERT_TRUE(runtime.isValid());
        // The XDG rules want a runtime folder that only its owner can enter.
        QFile::setPermissions(runtime.path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The programs started here get this copy, so their sockets, state and configuration stay
        // in the temporary folder and the user's own sound session is left alone.
        env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        env.insert(QStringLiteral("PIPEWIRE_RUNTIME_DIR"), runtime.path());
        env.insert(QStringLiteral("XDG_STATE_HOME"), runtime.path() + QStringLiteral("/state"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), runtime.path() + QStringLiteral("/config"));
        env.insert(QStringLiteral("HOME"), runtime.path());
        // Our own connection finds the server through this, whatever the test's home says.
        qputenv("PIPEWIRE_RUNTIME_DIR", runtime.path().toUtf8());

        // A started process is not yet a server that answers, so object 0, the core, is asked for
        // until pw-cli succeeds.
        if (!launch(pipewire, "pipewire") || !waitUntil(
                                                 [&] {
                                                     return run("pw-cli", {"info", "0"}).first == 0;
                                                 },
                                                 60000))
            GTEST_SKIP() << "PipeWire cannot start here: the server did not answer";
        if (!launch(wireplumber, "wireplumber"))
            GTEST_SKIP() << "PipeWire cannot start here: WirePlumber did not start";
        // The higher priority makes test-sink the natural choice, and leaves test-sink-2 as the
        // one to fall back to when a test removes the first.
        ASSERT_TRUE(createSink("test-sink", 2000));
        ASSERT_TRUE(createSink("test-sink-2", 1000));
        // Sets the configured default, the user's choice, as opposed to the effective one that
        // WirePlumber derives from it. The tests that stop or recover the equaliser expect exactly
        // this value back.
        run("pw-metadata",
            {"0", "default.configured.audio.sink", R"({"name":"test-sink"})", "Spa:String:JSON"});
        // WirePlumber acts on the metadata in its own time. Starting the equaliser earlier could
        // make it take some other output for the previous one.
        ASSERT_TRUE(waitUntil([&] { return defaultSink() == "test-sink"; }, 60000))
            << "WirePlumber never made test-sink the default";

        settings = pristine();
        // The state file lies in the runtime folder, so each test starts without one and can look
        // for what was left behind.
        tap = std::make_unique<PipeWireTap>(runtime.path() + QStringLiteral("/eq-state.json"),
                                            Scheduler::main());
        appAudio = std::make_unique<PipeWireAppAudio>();
        controller = std::make_unique<EqualizerController>(*tap, Clock::system(), Scheduler::main(),
                                                           appAudio.get());
    }

    void TearDown() override {
        // Stopping comes first, while the server and session manager still run and can take the
        // default back.
        if (controller)
            controller->stop();
        // The controller was given the tap and the per-app audio by reference and pointer, so it
        // has to go before them.
        controller.reset();
        appAudio.reset();
        tap.reset();
        // The detached player belongs to no QProcess and must be ended by its id. Zero means none
        // was started, and kill with 0 would signal the test's own process group.
        if (player > 0)
            ::kill(pid_t(player), SIGTERM);
        // The session manager is a client of the server, so it ends first. Each gets 3 s to finish
        // by itself before it is killed, and the last wait collects the process.
        for (QProcess* p : {&wireplumber, &pipewire}) {
            if (p->state() != QProcess::NotRunning) {
                p->terminate();
                if (!p->waitForFinished(3000))
                    p->kill();
                p->waitForFinished(1000);
            }
        }
        // The variable holds for the whole process, and left in place it would send later tests to
        // a folder that no longer exists.
        qunsetenv("PIPEWIRE_RUNTIME_DIR");
    }

    // True means only that the process began, not that it is ready, so callers wait for a sign of
    // their own, such as an answer or a socket. Errors go through to the test's output.
    bool launch(QProcess& p, const char* name) {
        p.setProcessEnvironment(env);
        p.setProgram(tool(name));
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.setStandardOutputFile(QProcess::nullDevice());
        p.start();
        return p.waitForStarted(3000);
    }

    // Gives the exit code and the standard output. A program that cannot start, crashes or
    // outlasts `ms` counts as −1, so comparing with 0 covers every kind of failure.
    std::pair<int, QString> run(const char* name, const QStringList& args, int ms = 5000) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(tool(name), args);
        if (!p.waitForFinished(ms)) {
            p.kill();
            p.waitForFinished(1000);
            return {-1, {}};
        }
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                QString::fromUtf8(p.readAllStandardOutput())};
    }

    bool createSink(const QString& name, int priority) {
        // The first arg fills both places of %1. object.linger keeps the node alive after the
        // pw-cli that made it has disconnected; without it the sink would vanish at once.
        const QString props =
            QStringLiteral("{ factory.name=support.null-audio-sink node.name=%1 "
                           "node.description=\"%1\" media.class=Audio/Sink object.linger=true "
                           "priority.session=%2 audio.position=[FL FR] "
                           "monitor.channel-volumes=true }")
                .arg(name)
                .arg(priority);
        if (run("pw-cli", {"create-node", "adapter", props}).first != 0)
            return false;
        // pw-cli can return before the node is listed, and later steps look it up by name.
        return waitUntil([&] { return nodeId(name) >= 0; }, 60000);
    }

    // A pw-dump that fails gives an empty array, so nodeId answers −1 and a surrounding waitUntil
    // simply asks again.
    QJsonArray dump() {
        return QJsonDocument::fromJson(run("pw-dump", {}).second.toUtf8()).array();
    }

    // Looked up afresh on every call, since the server gives out the ids and may use one again
    // after its object is gone. Of several nodes with one name the first counts.
    int nodeId(const QString& name) {
        for (const QJsonValue& v : dump()) {
            const QJsonObject o = v.toObject();
            if (o.value("type").toString() == "PipeWire:Interface:Node" &&
                o["info"]["props"]["node.name"].toString() == name)
                return o.value("id").toInt();
        }
        return -1;
    }

    // Finds nodes by a part of the name in any case, so it covers the equaliser's own nodes as
    // well as the per-app session sinks.
    QStringList nimbrelNodes() {
        QStringList out;
        for (const QJsonValue& v : dump()) {
            const QJsonObject o = v.toObject();
            const QString name = o["info"]["props"]["node.name"].toString();
            if (o.value("type").toString() == "PipeWire:Interface:Node" &&
                name.contains("nimbrel", Qt::CaseInsensitive))
                out << name;
        }
        return out;
    }

    // The node's state as PipeWire reports it ("running", "idle", "suspended"…).
    QString nodeState(const char* nodeName) {
        for (const QJsonValue& v : dump()) {
            const QJsonObject o = v.toObject();
            if (o.value("type").toString() == "PipeWire:Interface:Node" &&
                o["info"]["props"]["node.name"].toString() == QLatin1String(nodeName))
                return o["info"]["state"].toString();
        }
        return {};
    }

    // pw-metadata prints the value as JSON inside a line of text, so the name is cut out between
    // the 8-character marker and the next quote: {"name":"test-sink"} gives test-sink. A key that
    // is not set gives an empty string.
    QString metadataName(const char* key) {
        const QString out = run("pw-metadata", {"0", QString::fromLatin1(key)}).second;
        const int at = out.indexOf(QLatin1String("\"name\":\""));
        if (at < 0)
            return {};
        const int start = at + 8;
        return out.mid(start, out.indexOf('"', start) - start);
    }
    // The output in effect now, which can lag behind default.configured.audio.sink until
    // WirePlumber has followed it.
    QString defaultSink() { return metadataName("default.audio.sink"); }

    // Level on test-sink over the next 1.5 s.
    double record() {
        // Starts no sound itself, so something must already be playing. The target is named
        // outright because the default may be the equaliser's sink, and the level wanted is the
        // one that reaches the device.
        const QString rec = runtime.filePath(QStringLiteral("rec-live.wav"));
        QProcess recorder;
        recorder.setProcessEnvironment(env);
        recorder.start(tool("pw-cat"), {"--record", "--target", "test-sink", "--rate", "48000",
                                        "--channels", "2", "--format", "s16", rec});
        EXPECT_TRUE(recorder.waitForStarted(60000));
        QThread::msleep(1500);
        recorder.terminate();
        recorder.waitForFinished(3000);
        return loudestRmsDb(readWavLeft(rec));
    }

    // Plays a −6 dBFS tone into the default output and returns the level on test-sink.
    double playAndMeasure(double freq) {
        // The recorder runs around the whole playback: it starts first, and run returns only when
        // pw-cat has played the file to its end.
        const QString tone = runtime.filePath(QStringLiteral("tone-%1.wav").arg(freq));
        const QString rec = runtime.filePath(QStringLiteral("rec-%1.wav").arg(freq));
        writeToneWav(tone, freq, 0.5, 1.5);
        QProcess recorder;
        recorder.setProcessEnvironment(env);
        recorder.start(tool("pw-cat"), {"--record", "--target", "test-sink", "--rate", "48000",
                                        "--channels", "2", "--format", "s16", rec});
        EXPECT_TRUE(recorder.waitForStarted(60000));
        // Gives the recorder time to be linked before the tone starts. The pause after playback
        // lets the tail still in the buffers arrive.
        QThread::msleep(300);
        EXPECT_EQ(run("pw-cat", {"--playback", tone}, 10000).first, 0);
        QThread::msleep(300);
        recorder.terminate();
        recorder.waitForFinished(3000);
        return loudestRmsDb(readWavLeft(rec));
    }

    void startEqualizer() {
        // Only the sixth band, 1 kHz, is raised, so a tone there and one elsewhere must differ by
        // 6 dB.
        settings->setEqGains({0, 0, 0, 0, 0, 6, 0, 0, 0, 0});
        settings->setEqPreamp(0);
        settings->setEqEnabled(true);
        controller->configure(*settings);
        // Waits for the end of Starting, not for Running, so that an error ends the wait at once
        // and the next check prints its text.
        ASSERT_TRUE(waitUntil([&] { return controller->state() != State::Starting; }, 60000));
        ASSERT_EQ(controller->state(), State::Running) << controller->errorText().toStdString();
        // Running does not yet mean that WirePlumber has moved the default, and a tone played
        // before that would bypass the equaliser.
        ASSERT_TRUE(waitUntil([&] { return defaultSink() == PipeWireTap::kSinkName; }, 60000))
            << "our sink never became the default output";
    }

    // Declared first and so destroyed last, after the processes and objects that use the folder.
    QTemporaryDir runtime;
    QProcessEnvironment env;
    QProcess pipewire, wireplumber;
    std::unique_ptr<Settings> settings;
    std::unique_ptr<PipeWireTap> tap;
    std::unique_ptr<PipeWireAppAudio> appAudio;
    std::unique_ptr<EqualizerController> controller;
    // Set only by the test that starts its player detached; TearDown ends that process.
    qint64 player = 0;
};

TEST_F(PipeWireTapTest, TonesComeOutAtHeadroomLevelsAndStopRestoresTheDefault) {
    startEqualizer();
    EXPECT_EQ(tap->currentTarget(), "test-sink");

    // A sine with a peak of 0.5 has an RMS of 0.354, the level a chain that changes nothing would
    // give.
    const double unity = 20 * std::log10(0.5 / std::sqrt(2.0)); // −9.03 dBFS
    const double at1k = playAndMeasure(1000);
    const double at125 = playAndMeasure(125);
    RecordProperty("level_1k_dbfs", std::to_string(at1k));
    RecordProperty("level_125_dbfs", std::to_string(at125));
    // The highest boost is taken off everything beforehand: 1 kHz ends at −9.03 + 6 − 6 = −9.03
    // dBFS, and 125 Hz, with no boost of its own, at −15.03.
    EXPECT_NEAR(at1k, unity, 0.5) << "1 kHz: band +6, headroom −6";
    EXPECT_NEAR(at125, unity - 6, 0.5) << "125 Hz: headroom only";

    controller->stop();
    EXPECT_EQ(controller->state(), State::Off);
    // Read without a wait, so stop has to have put the configured default back before it returns.
    // The nodes and the effective default follow later and are waited for.
    EXPECT_EQ(metadataName("default.configured.audio.sink"), "test-sink");
    EXPECT_TRUE(waitUntil([&] { return nimbrelNodes().isEmpty(); }, 60000))
        << nimbrelNodes().join(' ').toStdString();
    EXPECT_TRUE(waitUntil([&] { return defaultSink() == "test-sink"; }, 60000));
    EXPECT_FALSE(QFile::exists(runtime.filePath("eq-state.json")));
}

// While nothing plays into it, the equaliser keeps nothing running: no processing of
// silence, and the device may suspend. A player wakes the chain.
TEST_F(PipeWireTapTest, TheChainRunsOnlyWhileSomethingPlays) {
    startEqualizer();
    // Anything but "running" will do, since whether the node idles or is suspended is up to the
    // session manager.
    EXPECT_TRUE(
        waitUntil([&] { return nodeState(PipeWireTap::kPlaybackName) != "running"; }, 60000))
        << nodeState(PipeWireTap::kPlaybackName).toStdString();
    const double unity = 20 * std::log10(0.5 / std::sqrt(2.0));
    EXPECT_NEAR(playAndMeasure(1000), unity, 0.5) << "woken by the player";
    EXPECT_TRUE(
        waitUntil([&] { return nodeState(PipeWireTap::kPlaybackName) != "running"; }, 60000))
        << nodeState(PipeWireTap::kPlaybackName).toStdString();
}

TEST_F(PipeWireTapTest, RemovingTheOutputRebuildsOnAnother) {
    startEqualizer();
    // Made after the start, so it counts only the changes caused by the removal. Two are needed,
    // away from Running and back; the state alone would still read Running before the loss was
    // noticed.
    QSignalSpy states(controller.get(), &EqualizerController::stateChanged);
    ASSERT_EQ(run("pw-cli", {"destroy", QString::number(nodeId("test-sink"))}).first, 0);
    // Starting may pass quicker than a look: judged by the way back to running.
    ASSERT_TRUE(waitUntil(
        [&] { return states.count() >= 2 && controller->state() == State::Running; }, 60000))
        << controller->errorText().toStdString();
    EXPECT_EQ(tap->currentTarget(), "test-sink-2");
    EXPECT_GE(states.count(), 2);
}

TEST_F(PipeWireTapTest, AppVolumeScalesOneApplication) {
    settings->setEqAppMixerEnabled(true);
    // With all bands flat there is no headroom to take off, so the level depends on the app's
    // volume alone.
    settings->setEqGains(RealList(10, 0.0));
    settings->setEqEnabled(true);
    controller->configure(*settings);
    ASSERT_TRUE(waitUntil([&] { return controller->state() == State::Running; }, 60000));
    ASSERT_TRUE(waitUntil([&] { return defaultSink() == PipeWireTap::kSinkName; }, 60000));

    // Detached, so the player is not a child of ours (our own helpers are never listed).
    const QString tone = runtime.filePath(QStringLiteral("long-tone.wav"));
    // Long enough to keep sounding through the repeated recordings below.
    writeToneWav(tone, 1000, 0.5, 40);
    QProcess launcher;
    launcher.setProcessEnvironment(env);
    launcher.setProgram(tool("pw-cat"));
    launcher.setArguments({"--playback", tone});
    launcher.setStandardOutputFile(QProcess::nullDevice());
    ASSERT_TRUE(launcher.startDetached(&player));

    EqAppMixer& mixer = controller->appMixer();
    // The player is expected under its process id, a key that means nothing after it ends, which
    // is why its volume must not reach the settings.
    const QString key = QStringLiteral("pid.%1").arg(player);
    // Searched for on each call and returned as a copy, so no reference into the mixer's list is
    // held while events change it.
    auto entry = [&]() -> std::optional<EqAppMixer::AppEntry> {
        for (const auto& row : mixer.apps())
            if (row.key == key)
                return row;
        return std::nullopt;
    };
    // The message is built only if the check fails, and shows which streams were seen instead.
    ASSERT_TRUE(waitUntil([&] { return entry().has_value(); }, 60000)) << [&] {
        std::string seen = "player " + std::to_string(player) + " never listed; streams:";
        for (const AppStream& s : appAudio->streams())
            seen += " " + s.name.toStdString() + "/" + std::to_string(s.pid) +
                    (s.playing ? "/playing" : "/idle");
        return seen;
    }();
    // The level on the output once it is `expected` (a busy machine takes a while to route
    // and to apply a change): recorded again until it is, for up to 15 s.
    const auto levelBecomes = [&](double expected) {
        // Hands back the last level measured, even when the time runs out, so the caller's check
        // fails with the real number. One recording takes at least 1.5 s, which leaves room for a
        // handful of tries.
        double level = 0;
        waitUntil(
            [&] {
                level = record();
                return std::abs(level - expected) < 0.5;
            },
            15000);
        return level;
    };
    const double unity = 20 * std::log10(0.5 / std::sqrt(2.0));
    EXPECT_NEAR(levelBecomes(unity), unity, 0.5) << "at 100 % the player passes unchanged";

    // Half the amplitude is 20·log10(0.5) = −6.02 dB, so −9.03 becomes about −15.05 dBFS.
    mixer.setVolume(*entry(), 0.5);
    EXPECT_EQ(mixer.sessionCount(), 1) << "a volume change starts the session at once";
    EXPECT_NEAR(levelBecomes(unity - 6.02), unity - 6.02, 0.5) << "50 % is −6 dB";
    EXPECT_TRUE(settings->eqAppVolumes().isEmpty()) << "process-id volumes are not stored";

    controller->stop();
    EXPECT_TRUE(waitUntil([&] { return nimbrelNodes().isEmpty(); }, 60000))
        << nimbrelNodes().join(' ').toStdString();
    EXPECT_FALSE(run("pw-metadata", {"0"}).second.contains("nimbrel_mix"))
        << "no routing left for the session manager to remember";
}

// Players are known by what they say of themselves in their streams' full properties (the
// registry's summary leaves those out), and one that plays through pipewire-pulse by its
// own process, not by that server's.
TEST_F(PipeWireTapTest, PlayersAreKnownByTheirNamesAndTheirOwnProcesses) {
    const QString tone = runtime.filePath(QStringLiteral("named-tone.wav"));
    writeToneWav(tone, 440, 0.25, 30);
    QProcess named;
    named.setProcessEnvironment(env);
    named.start(tool("pw-cat"),
                {"--playback", "-P",
                 R"({ application.id = "org.example.Tone" application.name = "Tone" })", tone});
    ASSERT_TRUE(named.waitForStarted(60000));
    // Matches by process id, because that is the claim under test: the stream must carry the
    // player's own id.
    const auto streamOf = [&](qint64 pid) -> std::optional<AppStream> {
        for (const AppStream& s : appAudio->streams())
            if (s.pid == pid)
                return s;
        return std::nullopt;
    };
    ASSERT_TRUE(waitUntil([&] { return streamOf(named.processId()).has_value(); }, 60000));
    // Waited for separately from the process id, since the full properties can arrive after the
    // stream is first listed.
    EXPECT_TRUE(waitUntil(
        [&] { return streamOf(named.processId())->appId == QLatin1String("org.example.Tone"); },
        60000))
        << streamOf(named.processId())->appId.toStdString();
    EXPECT_EQ(streamOf(named.processId())->name, "Tone");

    QProcess pulse, mpv;
    // Skipping here still keeps any failure recorded above, and the QProcess destructors end what
    // is running.
    if (tool("pipewire-pulse").isEmpty() || tool("mpv").isEmpty() ||
        !launch(pulse, "pipewire-pulse"))
        GTEST_SKIP() << "pipewire-pulse or mpv is not installed: the bridged player is not tried";
    // The socket is the sign that the server takes clients; launch told only that its process
    // began.
    if (!waitUntil([&] { return QFile::exists(runtime.filePath("pulse/native")); }, 60000))
        GTEST_SKIP() << "pipewire-pulse did not start: the bridged player is not tried";
    mpv.setProcessEnvironment(env);
    mpv.start(tool("mpv"), {"--no-config", "--no-video", "--ao=pulse", "--really-quiet", tone});
    ASSERT_TRUE(mpv.waitForStarted(60000));
    EXPECT_TRUE(waitUntil([&] { return streamOf(mpv.processId()).has_value(); }, 60000)) << [&] {
        std::string seen = "mpv " + std::to_string(mpv.processId()) + " not seen; streams:";
        for (const AppStream& s : appAudio->streams())
            seen += " " + s.name.toStdString() + "/" + std::to_string(s.pid);
        return seen;
    }();
    // The players end before the pulse server that one of them is connected to.
    for (QProcess* p : {&mpv, &pulse, &named}) {
        p->terminate();
        if (!p->waitForFinished(3000))
            p->kill();
        p->waitForFinished(1000);
    }
}

// A stream still sent to a session sink of ours that is gone (a run that crashed left it so)
// goes back to the default output when the per-app side connects.
TEST_F(PipeWireTapTest, StaleRoutesToOurSessionSinksAreCleared) {
    // Longer than the wait below: the player's end would clear the route too.
    const QString tone = runtime.filePath(QStringLiteral("stale-tone.wav"));
    writeToneWav(tone, 440, 0.25, 150);
    QProcess player;
    player.setProcessEnvironment(env);
    player.start(tool("pw-cat"), {"--playback", tone});
    ASSERT_TRUE(player.waitForStarted(60000));
    ASSERT_TRUE(waitUntil([&] { return nodeId("pw-cat") >= 0; }, 60000));
    const QString id = QString::number(nodeId("pw-cat"));
    // Points the stream at a sink that was never made in this server, just what a dead session
    // would leave in the metadata.
    ASSERT_EQ(run("pw-metadata", {id, "target.object", "nimbrel_mix_7"}).first, 0);
    // The route must be seen first, or the later check for its absence could pass without anything
    // having been cleared.
    ASSERT_TRUE(
        waitUntil([&] { return run("pw-metadata", {}).second.contains("nimbrel_mix_7"); }, 60000));
    // The list is not needed: the call is there to make the per-app side connect, which is when
    // old routes are dropped.
    appAudio->streams();
    EXPECT_TRUE(
        waitUntil([&] { return !run("pw-metadata", {}).second.contains("nimbrel_mix_7"); }, 60000))
        << run("pw-metadata", {}).second.toStdString();
    player.terminate();
    player.waitForFinished(3000);
}

// Without the saved previous output a crash would leave our sink the default for good, so a
// full disk stops the start: nothing half-written is left and the error says what failed.
TEST_F(PipeWireTapTest, AFullDiskStopsTheStart) {
    {
        // Lives only for this block, so the limit covers the start and is gone before the checks.
        test::FileSizeLimit full(16);
        settings->setEqEnabled(true);
        controller->configure(*settings);
        ASSERT_TRUE(waitUntil([&] { return controller->state() != State::Starting; }, 60000));
    }
    EXPECT_EQ(controller->state(), State::Error);
    // The reason is the system's text (in the test's language) after the step.
    EXPECT_TRUE(controller->errorText().startsWith("cannot save the previous output: write: "))
        << controller->errorText().toStdString();
    // The pattern and the hidden files also catch a temporary file written next to the real one.
    EXPECT_EQ(QDir(runtime.path()).entryList({"eq-state.json*"}, QDir::Files | QDir::Hidden),
              QStringList());
    EXPECT_EQ(defaultSink(), "test-sink");
}

TEST_F(PipeWireTapTest, RecoverGivesBackTheDefaultAfterACrash) {
    // What a run that died while holding the default leaves: the configured default names
    // our sink, which no longer exists, and the state file names the one before.
    QFile state(runtime.filePath("eq-state.json"));
    ASSERT_TRUE(state.open(QIODevice::WriteOnly));
    // previousConfigured holds the metadata value as text, JSON within JSON, hence the escaped
    // quotes.
    state.write(R"({"previousConfigured":"{\"name\":\"test-sink\"}","target":"test-sink"})");
    state.close();
    run("pw-metadata", {"0", "default.configured.audio.sink", R"({"name":"nimbrel_equalizer"})",
                        "Spa:String:JSON"});
    // Makes sure the broken state is really in place; otherwise recover would have nothing to
    // repair and the test would prove nothing.
    ASSERT_EQ(metadataName("default.configured.audio.sink"), PipeWireTap::kSinkName);

    // Called on the tap directly, with no equaliser started. The checks follow without a wait, so
    // the default must be back and the file removed by the time it returns.
    tap->recover();
    EXPECT_EQ(metadataName("default.configured.audio.sink"), "test-sink");
    EXPECT_FALSE(QFile::exists(runtime.filePath("eq-state.json")));
}

} // namespace
} // namespace nimbrel
