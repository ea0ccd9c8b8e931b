/*
 * Runs the music controller and the MPRIS reader against real processes on a private session bus.
 * The fixture makes two tagged tones with sox, plays them in mpv and waits until the first is
 * fully published. The test then drives mpv through the controller and reads the player's own
 * properties separately, so what the controller shows and what the player does are checked apart.
 * A last test reads a player with huge texts and measures how far the peak memory of the process
 * rises. Without a bus or the needed programs the tests are skipped.
 */
#include "app/Music/MprisPlayers.h"
#include "app/Music/MusicController.h"
#include "app/Settings/Settings.h"
#include "platform/Http/HttpClient.h"
#include "platform/Storage/UserDefaults.h"
#include "platform/Time/Clock.h"
#include "platform/Time/ManualScheduler.h"
#include "tests/support/HttpFixtureServer.h"
#include "tests/support/ProcStatus.h"
#include "tests/support/TempHome.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace nimbrel {
namespace {

using namespace std::chrono_literals;

// A real player on the test environment's private session bus: mpv with its MPRIS script,
// playing two tagged tones to a null audio output.
class MprisIntegrationTest : public ::testing::Test {
protected:
    // A skip or a failed assertion here ends the set-up early and the test body does not run, but
    // TearDown still does.
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
            GTEST_SKIP() << "no private session bus: run inside tests/env/with-test-env";
        const QString mpvPath = QStandardPaths::findExecutable("mpv");
        const QString soxPath = QStandardPaths::findExecutable("sox");
        if (mpvPath.isEmpty() || soxPath.isEmpty() || !QFile::exists("/etc/mpv/scripts/mpris.so"))
            GTEST_SKIP() << "mpv, mpv-mpris or sox is not installed";

        // The titles differ from the file names, so a title that matches can only have come from
        // the tags. Each tone lasts 30 s, which is the length the test expects later.
        for (const auto& [file, title] :
             {std::pair{"one.ogg", "First Tone"}, std::pair{"two.ogg", "Second Tone"}}) {
            QProcess sox;
            sox.start(soxPath,
                      {"-n", "-r", "44100", "-c", "2", "--add-comment",
                       QStringLiteral("TITLE=%1").arg(title), "--add-comment", "ARTIST=Test Artist",
                       "--add-comment", "ALBUM=Test Album", home.path() + '/' + file, "synth", "30",
                       "sine", "440", "vol", "0.3"});
            ASSERT_TRUE(sox.waitForFinished(60000));
            ASSERT_EQ(sox.exitCode(), 0) << sox.readAllStandardError().toStdString();
        }
        mpv.setProgram(mpvPath);
        // The order of the files matters: the test starts on one.ogg and reaches two.ogg with a
        // single step forward.
        mpv.setArguments({"--no-video", "--ao=null", "--no-terminal", "--idle=no",
                          home.path() + "/one.ogg", home.path() + "/two.ogg"});
        mpv.start();
        ASSERT_TRUE(mpv.waitForStarted(60000));
        // Ready once the player publishes the first track with its tags and length (before
        // the file is loaded it shows the file name alone).
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                // The name has to be found first, because property() sends its call to busName. It
                // is looked up again on each try, so a player that appears late is still found.
                busName = findMpv();
                if (busName.isEmpty())
                    return false;
                // The map arrives as a packed D-Bus argument and qdbus_cast unpacks it. A failed
                // read gives an empty map, which fails the title check and leads to another try.
                const auto meta = qdbus_cast<QVariantMap>(property("Metadata"));
                return meta.value("xesam:title").toString() == "First Tone" &&
                       meta.value("mpris:length").toLongLong() > 0 &&
                       property("PlaybackStatus").toString() == "Playing";
            },
            60000))
            << "mpv did not appear on the bus";
    }

    void TearDown() override {
        // After a skip, or a failure before the start, mpv was never running and there is nothing
        // to stop.
        if (mpv.state() != QProcess::NotRunning) {
            // mpv gets 3 s to end on its own before it is killed. The last wait collects the
            // killed process and returns at once if it has already ended.
            mpv.terminate();
            if (!mpv.waitForFinished(3000))
                mpv.kill();
            mpv.waitForFinished(1000);
        }
    }

    // Matches by prefix because the bus name can carry an instance suffix. The first match is
    // taken, and an empty string means there is none yet.
    static QString findMpv() {
        const auto names = QDBusConnection::sessionBus().interface()->registeredServiceNames();
        for (const QString& n : names.value()) {
            if (n.startsWith("org.mpris.MediaPlayer2.mpv"))
                return n;
        }
        return {};
    }

    // Asks the player directly, past the controller. The call blocks for at most 2 s, and an error
    // or an empty reply becomes an invalid QVariant, which the waiting loops treat as "not yet".
    QVariant property(const QString& name) const {
        QDBusMessage get = QDBusMessage::createMethodCall(busName, "/org/mpris/MediaPlayer2",
                                                          "org.freedesktop.DBus.Properties", "Get");
        get.setArguments({"org.mpris.MediaPlayer2.Player", name});
        const QDBusMessage reply = QDBusConnection::sessionBus().call(get, QDBus::Block, 2000);
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return {};
        // Properties.Get wraps its value in a D-Bus variant, so it is unwrapped here for callers
        // to compare plain values.
        return reply.arguments().first().value<QDBusVariant>().variant();
    }

    test::TempHome home;
    QProcess mpv;
    QString busName;
};

TEST_F(MprisIntegrationTest, ReadsAndDrivesARealPlayer) {
    MemoryUserDefaults defaults;
    ManualClock settingsClock;
    ManualScheduler settingsScheduler(settingsClock);
    SettingsEnvironment env;
    // The environment holds plain pointers, so the defaults, the clock and the scheduler are
    // declared before the settings and outlive them.
    env.defaults = &defaults;
    env.clock = &settingsClock;
    env.scheduler = &settingsScheduler;
    env.paths = Paths::fromEnvironment(QProcessEnvironment::systemEnvironment());
    Settings settings(Settings::Template{}, env);
    test::HttpFixtureServer services; // lyric lookups stay on the loopback
    HttpClient http;
    MusicEndpoints endpoints;
    endpoints.lyrics = {services.baseUrl(), services.baseUrl(), "http://127.0.0.1"};
    endpoints.artwork = {services.baseUrl(), "youtu.be"};
    // Unlike the settings, the controller runs on the system clock and the main scheduler, because
    // its polls have to keep pace with a real player.
    MusicController controller(settings, Clock::system(), Scheduler::main(), http,
                               QDBusConnection::sessionBus(), endpoints);

    QStringList keys;
    // A key is added when it differs from the last one, so signals for a pause or a new position
    // leave no entry. The connection is made before start() so that the first track is recorded
    // too.
    QObject::connect(&controller, &MusicController::nowChanged, [&] {
        const QString key = controller.now().trackKey();
        if (keys.isEmpty() || keys.last() != key)
            keys.append(key);
    });

    // The first poll runs at start.
    controller.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !controller.now().title.isEmpty(); }, 60000));
    const NowPlaying first = controller.now();
    EXPECT_EQ(first.title, QStringLiteral("First Tone"));
    EXPECT_EQ(first.artist, QStringLiteral("Test Artist"));
    EXPECT_EQ(first.album, QStringLiteral("Test Album"));
    EXPECT_NEAR(first.duration, 30, 0.5);
    EXPECT_TRUE(first.isPlaying);
    EXPECT_TRUE(first.canSeek());

    // The controller must show the pause as soon as the call returns, without waiting for a poll.
    // The player's own status follows over the bus and is waited for separately.
    controller.playPause();
    EXPECT_FALSE(controller.now().isPlaying);
    EXPECT_TRUE(QTest::qWaitFor([&] { return property("PlaybackStatus") == "Paused"; }, 60000));

    // The player is paused by now, so the position stays at 10 s and can be compared after a wait;
    // during playback it would move out of the 0.5 s tolerance. Position is in microseconds, hence
    // the division by 1e6.
    controller.seek(10);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return std::abs(property("Position").toLongLong() / 1e6 - 10) < 0.5; }, 60000));
    // Polls after the seek keep the position the player now reports.
    QTest::qWait(int(MusicController::kPollInterval.count()) + 200);
    EXPECT_NEAR(controller.liveElapsedNow(), 10, 0.5);
    EXPECT_FALSE(controller.now().isPlaying);

    // Marks where the list stands, so that the slice taken later holds just the changes caused by
    // nextTrack().
    const qsizetype changesBefore = keys.size();
    controller.nextTrack();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return controller.now().title == QStringLiteral("Second Tone"); }, 60000));
    // Two more poll intervals give a repeated report of the same track time to show up before the
    // keys are counted.
    QTest::qWait(int(MusicController::kPollInterval.count()) * 2);
    // The player may show the file name for a moment before the new tags load, and a poll
    // can catch that: a real change of its own. The new track itself is reported once.
    const QStringList after = keys.mid(changesBefore);
    // The checks below call last(), which needs a list with at least one entry.
    ASSERT_FALSE(after.isEmpty());
    EXPECT_EQ(after.count(after.last()), 1) << keys.join(" / ").toStdString();
    EXPECT_TRUE(after.last().contains(QStringLiteral("Second Tone")));
    EXPECT_LE(after.size(), 2) << keys.join(" / ").toStdString();
}

// A player that sends a title, an artist and an album of 10 MB each: the reading keeps a few
// KB of each, and never holds the three decoded at once (30 MB arrive; decoded whole, as wide
// characters, they would take 60 MB more on top of the message).
TEST(HugePlayer, ItsTextsAreCutAsTheBusReplyIsRead) {
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        GTEST_SKIP() << "no private session bus: run inside tests/env/with-test-env";
    QProcess check;
    // Importing the modules is the whole probe: a missing one makes python3 exit with a non-zero
    // code, and the test is skipped.
    check.start(QStringLiteral("/usr/bin/python3"),
                {QStringLiteral("-c"), QStringLiteral("import dbus, dbus.service, gi")});
    if (!check.waitForFinished(30000) || check.exitStatus() != QProcess::NormalExit ||
        check.exitCode() != 0)
        GTEST_SKIP() << "python3 with its D-Bus module is not installed";

    QProcess player;
    player.start(QStringLiteral("/usr/bin/python3"),
                 {qEnvironmentVariable("NIMBREL_SOURCE_DIR") +
                  QStringLiteral("/tests/Music/fixtures/huge_player.py")});
    ASSERT_TRUE(player.waitForStarted(30000));
    // The end of the process also stops the wait, so a script that fails at start does not use up
    // the 60 s. The next assertion tells the two outcomes apart and prints the script's errors.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return player.readAllStandardOutput().contains("ready") ||
                   player.state() == QProcess::NotRunning;
        },
        60000));
    ASSERT_EQ(player.state(), QProcess::Running) << player.readAllStandardError().toStdString();

    MprisBus bus(QDBusConnection::sessionBus());
    // VmHWM is the peak resident size in kB and does not fall when memory is freed, so even a
    // short-lived copy shows in the difference. It is read once the player is ready, which keeps
    // the start-up out of the measure.
    const long before = test::statusKb("VmHWM");
    std::optional<QList<PlayerState>> read;
    bus.readPlayers([&](QList<PlayerState> players) { read = std::move(players); });
    // A timeout is only noted here, so the player is still killed before the assertions that can
    // leave the test.
    EXPECT_TRUE(QTest::qWaitFor([&] { return read.has_value(); }, 60000));
    const long grown = test::statusKb("VmHWM") - before;
    player.kill();
    player.waitForFinished(5000);
    ASSERT_TRUE(read.has_value());
    // An mpv left on the bus by the test above would be counted as a second player.
    ASSERT_EQ(read->size(), 1);
    const PlayerState& s = read->first();
    // The exact size shows that a long text is cut to the limit and not dropped.
    EXPECT_EQ(s.title.size(), PlayerState::kMaxTextChars);
    EXPECT_EQ(s.artist.size(), PlayerState::kMaxTextChars);
    EXPECT_EQ(s.album.size(), PlayerState::kMaxTextChars);
    EXPECT_EQ(s.trackId, QStringLiteral("/track/1"));
    EXPECT_EQ(s.lengthUs, 180000000);
    // The limit is 81920 kB. The message of 30 MB fits under it, but with another 60 MB of decoded
    // text the growth would be about 90 MB and fail.
    EXPECT_LT(grown, 80 * 1024) << "the reading grew the process by " << grown << " kB";
}

} // namespace
} // namespace nimbrel
