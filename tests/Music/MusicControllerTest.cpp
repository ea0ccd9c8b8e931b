#include "app/Music/MusicController.h"
#include "app/Music/LyricPacer.h"
#include "app/Music/LyricTiming.h"
#include "tests/Music/MusicFixture.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace nimbrel {
namespace {

using namespace std::chrono_literals;
using test::FakePlayerBus;
using test::kChromium;
using test::kCider;
using test::kMpv;
using test::kSpotify;
using test::player;

class MusicControllerTest : public test::MusicFixture {};

TEST_F(MusicControllerTest, FirstPollPublishesTheTrackAndPollsEveryInterval) {
    QSignalSpy changes(&controller(), &MusicController::nowChanged);
    startWith({player(kMpv, "Playing", "Song")});
    EXPECT_EQ(controller().now().title, QStringLiteral("Song"));
    EXPECT_TRUE(controller().now().isPlaying);
    EXPECT_DOUBLE_EQ(controller().now().duration, 200);
    EXPECT_TRUE(controller().nowChangeAnimated());
    EXPECT_EQ(changes.size(), 1);

    // One reading in flight at a time: a tick while waiting asks for nothing more.
    scheduler.advance(MusicController::kPollInterval);
    scheduler.advance(MusicController::kPollInterval);
    EXPECT_EQ(bus.pendingReads.size(), 1);
    bus.players[0].positionUs = 3'000'000; // the player moved as predicted
    EXPECT_EQ(bus.answerReads(), 1);
    EXPECT_EQ(changes.size(), 1) << "a steady reading republishes nothing";
}

TEST_F(MusicControllerTest, MusicSwitchEmptiesAtOnceAndPollsWhenBack) {
    startWith({player(kMpv, "Playing", "Song")});
    settings->setMusicEnabled(false);
    scheduler.runDue();
    EXPECT_TRUE(controller().now().title.isEmpty());
    scheduler.advance(5s);
    EXPECT_TRUE(bus.pendingReads.isEmpty()) << "no polls while music is off";

    settings->setMusicEnabled(true);
    scheduler.runDue();
    EXPECT_EQ(bus.answerReads(), 1);
    EXPECT_EQ(controller().now().title, QStringLiteral("Song"));
}

// On a bus that announces changes, the players are read when they announce one (several at
// once in one reading) and every poll interval only while one plays; with nothing playing
// nothing is read, however long.
TEST_F(MusicControllerTest, ReadsOnAnnouncementsAndPollsOnlyWhilePlaying) {
    bus.announces = true;
    startWith({player(kMpv, "Paused", "Song")});
    EXPECT_EQ(controller().now().title, QStringLiteral("Song"));
    EXPECT_FALSE(controller().polling());
    scheduler.advance(10min);
    EXPECT_TRUE(bus.pendingReads.isEmpty());

    // The player starts: its announcements bring one reading, and polls follow it.
    bus.players[0].status = QStringLiteral("Playing");
    for (int i = 0; i < 3; ++i)
        emit bus.playersChanged();
    scheduler.advance(MusicController::kAnnouncedDelay);
    EXPECT_EQ(bus.answerReads(), 1);
    EXPECT_TRUE(controller().now().isPlaying);
    EXPECT_TRUE(controller().polling());
    nextPoll();
    EXPECT_TRUE(controller().now().isPlaying);

    // A change announced while a reading is on its way is read once more after it.
    scheduler.advance(MusicController::kPollInterval);
    ASSERT_EQ(bus.pendingReads.size(), 1);
    emit bus.playersChanged();
    EXPECT_EQ(bus.answerReads(), 1); // what it saw when it left: still the old track
    bus.players[0].title = QStringLiteral("Next Song");
    scheduler.advance(MusicController::kAnnouncedDelay);
    EXPECT_EQ(bus.answerReads(), 1);
    EXPECT_EQ(controller().now().title, QStringLiteral("Next Song"));

    // The player leaves: nothing plays, nothing is polled.
    bus.players.clear();
    emit bus.playersChanged();
    scheduler.advance(MusicController::kAnnouncedDelay);
    EXPECT_EQ(bus.answerReads(), 1);
    EXPECT_TRUE(controller().now().title.isEmpty());
    EXPECT_FALSE(controller().polling());
    scheduler.advance(10min);
    EXPECT_TRUE(bus.pendingReads.isEmpty());
}

// A bus that cannot announce is read every poll interval, playing or not.
TEST_F(MusicControllerTest, ABusThatCannotAnnounceIsPolled) {
    startWith({player(kMpv, "Paused", "Song")});
    EXPECT_TRUE(controller().polling());
    scheduler.advance(MusicController::kPollInterval);
    EXPECT_EQ(bus.answerReads(), 1);
}

TEST(MusicRoute, PrecedenceTable) {
    const QList<PlayerState> all = {player(kSpotify, "Paused", "S"), player(kCider, "Paused", "C"),
                                    player(kMpv, "Paused", "M")};
    const QList<PlayerState> noCider = {player(kSpotify, "Paused", "S"),
                                        player(kMpv, "Paused", "M")};
    auto nowFrom = [](const QString& bus) {
        return recordFrom(player(bus, "Playing", "T"), 1);
    };
    struct Case {
        const char* name;
        NowPlaying now;
        MusicSource source;
        QList<PlayerState> players;
        std::optional<QString> expected;
    };
    const Case cases[] = {
        {"the track's own player beats the source", nowFrom(kSpotify), MusicSource::appleMusic, all,
         kSpotify},
        {"Music track with source spotify", nowFrom(kCider), MusicSource::spotify, all, kCider},
        {"system: the track's player", nowFrom(kMpv), MusicSource::system, all, kMpv},
        {"system, nothing playing: most recent player",
         NowPlaying{},
         MusicSource::system,
         {player(kMpv, "Paused", "M")},
         kMpv},
        {"named source, nothing playing", NowPlaying{}, MusicSource::spotify, all, kSpotify},
        {"automatic, nothing playing: Music", NowPlaying{}, MusicSource::automatic, all, kCider},
        {"a named player that is not running gets nothing", NowPlaying{}, MusicSource::automatic,
         noCider, std::nullopt},
    };
    for (const Case& c : cases) {
        PlayerActivity activity;
        activity.note(c.players, 1);
        EXPECT_EQ(routeTarget(c.now, c.source, c.players, activity), c.expected) << c.name;
    }
}

TEST_F(MusicControllerTest, PlayPauseFlipsAtOnceAndPollsSoon) {
    PlayerState paused = player(kMpv, "Paused", "Song");
    paused.positionUs = 30'000'000;
    paused.rate = 0;
    startWith({paused});
    ASSERT_DOUBLE_EQ(controller().now().rate, 0);

    controller().playPause();
    ASSERT_EQ(bus.sent.size(), 1);
    EXPECT_EQ(bus.sent[0], std::make_pair(kMpv, PlayerCommand::PlayPause));
    EXPECT_TRUE(controller().now().isPlaying);
    EXPECT_DOUBLE_EQ(controller().now().rate, 1);

    // The early poll comes well before the next tick, and the position already moves.
    scheduler.advance(MusicController::kSyncSoonDelay);
    EXPECT_EQ(bus.pendingReads.size(), 1);
    EXPECT_NEAR(controller().liveElapsedNow(), 30.35, 1e-6);
}

// The button flips as soon as the command is on its way, whatever the record holds; only
// a press that reached no player leaves it as it was.
TEST_F(MusicControllerTest, PlayPauseFlipsWheneverTheCommandWasSent) {
    struct Case {
        const char* name;
        QList<PlayerState> players;
        bool sent;
        bool playingAfter;
    };
    const Case cases[] = {
        {"a paused track starts", {player(kMpv, "Paused", "Song")}, true, true},
        {"a playing track pauses", {player(kMpv, "Playing", "Song")}, true, false},
        {"a player whose title is still empty", {player(kMpv, "Playing", "")}, true, true},
        {"no player at all", {}, false, false},
    };
    for (const Case& c : cases) {
        FakePlayerBus caseBus;
        caseBus.players = c.players;
        MusicController music(*settings, clock, scheduler, http, caseBus, endpoints());
        music.start();
        scheduler.runDue();
        caseBus.answerReads();
        QSignalSpy published(&music, &MusicController::nowChanged);

        music.playPause();
        EXPECT_EQ(caseBus.sent.size(), c.sent ? 1 : 0) << c.name;
        EXPECT_EQ(music.now().isPlaying, c.playingAfter) << c.name;
        EXPECT_EQ(published.size(), c.sent ? 1 : 0) << c.name << ": announced at once";
        scheduler.advance(MusicController::kSyncSoonDelay);
        EXPECT_EQ(caseBus.pendingReads.size(), 1) << c.name << ": the early poll follows";
    }
}

TEST_F(MusicControllerTest, SeekClampsRoundsAndHolds) {
    struct Case {
        double requested;
        qint64 sentUs;
        double localElapsed;
    };
    const Case cases[] = {{61.5, 62'000'000, 61.5}, {-5, 0, 0}, {500, 199'000'000, 199}};
    startWith({player(kMpv, "Playing", "Song")});
    for (const Case& c : cases) {
        bus.positionsSet.clear();
        controller().seek(c.requested);
        ASSERT_EQ(bus.positionsSet.size(), 1) << c.requested;
        EXPECT_EQ(std::get<0>(bus.positionsSet[0]), kMpv);
        EXPECT_EQ(std::get<1>(bus.positionsSet[0]), QStringLiteral("/track/1"));
        EXPECT_EQ(std::get<2>(bus.positionsSet[0]), c.sentUs) << c.requested;
        EXPECT_DOUBLE_EQ(controller().now().elapsed, c.localElapsed) << c.requested;
    }

    // The player still reports the old position: the seek stands for the hold.
    controller().seek(61.5);
    scheduler.advance(MusicController::kSyncSoonDelay);
    bus.answerReads();
    EXPECT_NEAR(controller().liveElapsedNow(), 61.85, 1e-6);
}

TEST_F(MusicControllerTest, SeekFallsBackToRelativeSeekAndSkipsPlayersThatCannot) {
    PlayerState noTrackId = player(kMpv, "Paused", "Song");
    noTrackId.trackId.clear();
    noTrackId.positionUs = 50'000'000;
    startWith({noTrackId});
    controller().seek(20);
    ASSERT_EQ(bus.seeks.size(), 1);
    EXPECT_EQ(bus.seeks[0].second, -30'000'000);

    PlayerState cannot = player(kChromium, "Playing", "Video", "Chromium");
    cannot.canSeek = false;
    bus.players = {cannot};
    nextPoll();
    bus.seeks.clear();
    controller().seek(20);
    EXPECT_TRUE(bus.seeks.isEmpty());
    EXPECT_TRUE(bus.positionsSet.isEmpty());
}

TEST_F(MusicControllerTest, BrowserTabActions) {
    PlayerState tab = player(kChromium, "Playing", "Video", "Chromium");
    tab.url = QStringLiteral("https://www.youtube.com/watch?v=abcdefghijk");
    startWith({tab});
    controller().openNowPlayingTab();
    ASSERT_EQ(bus.sent.size(), 1);
    EXPECT_EQ(bus.sent[0], std::make_pair(kChromium, PlayerCommand::Raise));

    controller().closeNowPlaying();
    ASSERT_EQ(bus.sent.size(), 2);
    EXPECT_EQ(bus.sent[1], std::make_pair(kChromium, PlayerCommand::Pause));
    EXPECT_TRUE(controller().now().title.isEmpty());

    // Not a browser: no raise; a paused player is not sent anything on close.
    bus.players = {player(kMpv, "Paused", "Song")};
    nextPoll();
    bus.sent.clear();
    controller().openNowPlayingTab();
    controller().closeNowPlaying();
    EXPECT_TRUE(bus.sent.isEmpty());
}

TEST_F(MusicControllerTest, FollowUpsOfTrackChangeDurationAndJump) {
    PlayerState p = player(kMpv, "Playing", "Song");
    p.lengthUs = 0;
    p.artUrl = server.url("/art.png").toString();
    startWith({p});
    ASSERT_TRUE(server.waitForRequests(2)); // the artwork and the exact lyric lookup
    auto count = [&](const char* path) {
        int n = 0;
        for (const auto& r : server.requests())
            n += r.path() == path;
        return n;
    };
    EXPECT_EQ(count("/art.png"), 1);
    // The new track's calibration.
    scheduler.advance(MusicController::kCalibrationDelay);
    EXPECT_EQ(bus.positionReads, 1);
    bus.answerPosition(std::nullopt);
    ASSERT_TRUE(QTest::qWaitFor([&] { return http.idle(); }, 60000));
    const int lookupsBefore = count("/api/get");
    EXPECT_GE(lookupsBefore, 1);

    // Duration arrives: a new lookup and a calibration, no artwork.
    p.lengthUs = 200'000'000;
    bus.players = {p};
    nextPoll();
    scheduler.advance(MusicController::kCalibrationDelay);
    EXPECT_EQ(bus.positionReads, 2);
    bus.answerPosition(std::nullopt);
    EXPECT_TRUE(QTest::qWaitFor([&] { return count("/api/get") > lookupsBefore; }, 60000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return http.idle(); }, 60000));
    EXPECT_EQ(count("/art.png"), 1);

    // The position jumps inside the player, more than 3 s after the last anchor: only a
    // calibration.
    const int lookups = count("/api/get");
    p.positionUs = 150'000'000;
    bus.players = {p};
    scheduler.advance(3s);
    bus.answerReads();
    scheduler.advance(MusicController::kCalibrationDelay);
    EXPECT_EQ(bus.positionReads, 3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return http.idle(); }, 60000));
    EXPECT_EQ(count("/api/get"), lookups);
    EXPECT_EQ(count("/art.png"), 1);
}

TEST_F(MusicControllerTest, CalibrationKeepsOnlyPlausibleOffsets) {
    struct Case {
        double difference;
        double expected;
    };
    // Starting from a sync of 1.0: inside the window the measurement replaces it.
    const Case cases[] = {{2.9, 2.9}, {-0.5, 0}, {3.0, 1.0}, {-0.8, 1.0}, {0, 0}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(LyricTiming::calibratedSync(1.0, c.difference), c.expected)
            << c.difference;

    // Through the controller: the player runs 1.5 s ahead of the prediction.
    startWith({player(kMpv, "Playing", "Song")});
    scheduler.advance(MusicController::kCalibrationDelay);
    ASSERT_EQ(bus.pendingPositions.size(), 1);
    const double live = controller().liveElapsedNow();
    bus.answerPosition(qint64((live + 1.5) * 1e6));
    EXPECT_NEAR(controller().lyricsSync(), 1.5, 1e-6);

    // A second request while one runs changes nothing.
    controller().calibrateLyricsSync();
    controller().calibrateLyricsSync();
    scheduler.advance(MusicController::kCalibrationDelay);
    controller().calibrateLyricsSync();
    scheduler.advance(MusicController::kCalibrationDelay);
    EXPECT_EQ(bus.positionReads, 2);
}

TEST_F(MusicControllerTest, BrowsersGetLyricsOnlyForMusicSitesAndNoCalibration) {
    auto lookups = [&] {
        int n = 0;
        for (const auto& r : server.requests())
            n += r.path() == "/api/get";
        return n;
    };
    PlayerState video = player(kChromium, "Playing", "Some video", "Chromium");
    video.artist.clear();
    startWith({video});
    scheduler.advance(MusicController::kCalibrationDelay);
    ASSERT_TRUE(QTest::qWaitFor([&] { return http.idle(); }, 60000));
    EXPECT_EQ(lookups(), 0);
    EXPECT_EQ(bus.positionReads, 0);
    EXPECT_DOUBLE_EQ(controller().lyricsSync(), 0);

    // A music site names artist, album and length: lyrics yes, calibration still no.
    bus.players = {player(kChromium, "Playing", "Song", "Chromium")};
    nextPoll();
    ASSERT_TRUE(server.waitForRequests(1));
    EXPECT_EQ(lookups(), 1);
    scheduler.advance(MusicController::kCalibrationDelay);
    EXPECT_EQ(bus.positionReads, 0);
}

TEST_F(MusicControllerTest, CurrentLineWithLeadAndSync) {
    server.route("GET", "/api/get",
                 test::HttpFixtureRoute::ok(R"({"syncedLyrics":"[00:10.00]One\n[00:20.00]"})",
                                            "application/json"));
    PlayerState p = player(kMpv, "Paused", "Song");
    startWith({p});
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller().lyrics().size() == 2; }, 60000));

    struct Case {
        double position;
        int index;
        std::optional<QString> text;
    };
    const Case cases[] = {{9.9, 0, QStringLiteral("One")},
                          {9.8, -1, std::nullopt},
                          {19.9, 1, QStringLiteral("\u266A")}};
    for (const Case& c : cases) {
        p.positionUs = qint64(c.position * 1e6);
        bus.players = {p};
        nextPoll();
        EXPECT_EQ(controller().currentLyricIndex(clock.now()), c.index) << c.position;
        EXPECT_EQ(controller().currentLyric(clock.now()), c.text) << c.position;
    }
    // The same lines with a sync of 0.5 (pure rule).
    EXPECT_EQ(LyricTiming::lineIndexAt(controller().lyrics(), LyricTiming::lyricTimeFor(9.4, 0.5)),
              0);

    settings->setLyricsEnabled(false);
    EXPECT_EQ(controller().currentLyricIndex(clock.now()), -1);
}

TEST_F(MusicControllerTest, LateLyricsAreCachedButNotShownForAnotherTrack) {
    auto slow =
        test::HttpFixtureRoute::ok(R"({"syncedLyrics":"[00:01.00]A line"})", "application/json");
    slow.delay = 300ms;
    server.route("GET", "/api/get", slow);
    startWith({player(kMpv, "Playing", "A")});
    ASSERT_TRUE(server.waitForRequests(1));
    server.route("GET", "/api/get", test::HttpFixtureRoute::withStatus(404));
    bus.players = {player(kMpv, "Playing", "B")};
    nextPoll();
    // A's slow answer comes in (and is kept) while B plays.
    ASSERT_TRUE(QTest::qWaitFor([&] { return http.idle(); }, 60000));
    EXPECT_TRUE(controller().lyrics().isEmpty());

    // Back to A: the cached lines come at once, without a request.
    server.clearRequests();
    bus.players = {player(kMpv, "Playing", "A")};
    nextPoll();
    ASSERT_EQ(controller().lyrics().size(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return http.idle(); }, 60000));
    int lookups = 0;
    for (const auto& r : server.requests())
        lookups += r.path() == "/api/get";
    EXPECT_EQ(lookups, 0);
}

// With the lyric services out of reach (every request fails), the track on show says that
// no lyrics were found once its lookup has answered, and not before; another track starts
// over, and a track looked up before says so again at once, from the cache.
TEST_F(MusicControllerTest, ALookupThatFindsNothingSaysSo) {
    auto slow = test::HttpFixtureRoute::withStatus(503);
    slow.delay = 300ms;
    server.route("GET", "/api/get", slow);
    startWith({player(kMpv, "Playing", "A")});
    ASSERT_TRUE(server.waitForRequests(1));
    EXPECT_FALSE(controller().lyricsNotFound()) << "still looking";
    ASSERT_TRUE(QTest::qWaitFor([&] { return http.idle(); }, 60000));
    EXPECT_FALSE(controller().hasLyrics());
    EXPECT_TRUE(controller().lyricsNotFound());

    server.route(
        "GET", "/api/get",
        test::HttpFixtureRoute::ok(R"({"syncedLyrics":"[00:01.00]A line"})", "application/json"));
    bus.players = {player(kMpv, "Playing", "B")};
    nextPoll();
    EXPECT_FALSE(controller().lyricsNotFound()) << "a new track is looked up afresh";
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller().hasLyrics(); }, 60000));
    EXPECT_FALSE(controller().lyricsNotFound());

    bus.players = {player(kMpv, "Playing", "A")};
    nextPoll();
    EXPECT_FALSE(controller().hasLyrics());
    EXPECT_TRUE(controller().lyricsNotFound());

    settings->setLyricsEnabled(false);
    scheduler.runDue();
    EXPECT_FALSE(controller().lyricsNotFound());
}

// The titles the lyric services were asked about (one exact lookup per lookup).
QStringList lookedUpTitles(const test::HttpFixtureServer& server) {
    QStringList titles;
    for (const auto& r : server.requests()) {
        if (r.path() == "/api/get")
            titles.append(r.queryValue(QStringLiteral("track_name")).value_or(QString()));
    }
    return titles;
}

// A player that announces a new title every 5 ms for 20 s is read as often as the bus
// allows (ten readings a second here), and every reading is another track. The services
// hear of the first track and of the one the storm left behind, not of each; an ordinary
// track change afterwards is looked up at once.
TEST_F(MusicControllerTest, AStormOfTrackChangesGivesAFewLyricLookups) {
    bus.announces = true;
    startWith({player(kMpv, "Playing", "Before")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return http.idle(); }, 60000));
    scheduler.advance(3min);

    int accepted = 0;
    QObject::connect(&controller(), &MusicController::nowChanged, [&] { ++accepted; });
    for (int i = 0; i < 200; ++i) {
        bus.players = {player(kMpv, "Playing", QStringLiteral("Storm %1").arg(i))};
        for (int n = 0; n < 20; ++n)
            emit bus.playersChanged();
        scheduler.advance(MusicController::kAnnouncedDelay);
        bus.answerReads();
        QCoreApplication::processEvents(); // the services answer as they would meanwhile
    }
    EXPECT_GE(accepted, 200) << "every reading was another track";
    scheduler.advance(LyricPacer::kHold);
    ASSERT_TRUE(QTest::qWaitFor([&] { return http.idle(); }, 60000));
    scheduler.advance(LyricPacer::kHold);
    ASSERT_TRUE(QTest::qWaitFor([&] { return http.idle(); }, 60000));
    const QStringList titles = lookedUpTitles(server);
    EXPECT_LE(titles.size(), 3) << titles.join(", ").toStdString();
    EXPECT_EQ(titles.value(0), QStringLiteral("Before"));
    EXPECT_EQ(titles.value(titles.size() - 1), QStringLiteral("Storm 199"))
        << "the track the storm left behind is looked up";

    // An ordinary change: the lookup goes out with the reading, no waiting.
    server.clearRequests();
    scheduler.advance(3min);
    bus.players = {player(kMpv, "Playing", "After")};
    emit bus.playersChanged();
    scheduler.advance(MusicController::kAnnouncedDelay);
    bus.answerReads();
    ASSERT_TRUE(server.waitForRequests(1));
    EXPECT_EQ(lookedUpTitles(server), QStringList{QStringLiteral("After")});
}

// Someone skipping through tracks that each hold a little while: each is looked up, one
// after the other, but never more than the ceiling in a minute; the track still on show
// when the minute is over gets its turn.
TEST_F(MusicControllerTest, LyricLookupsKeepToTheirCeilingPerMinute) {
    startWith({player(kMpv, "Playing", "Track 0")});
    for (int i = 1; i < 20; ++i) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return http.idle(); }, 60000));
        bus.players = {player(kMpv, "Playing", QStringLiteral("Track %1").arg(i))};
        nextPoll(); // each track holds for a poll interval
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return http.idle(); }, 60000));
    QStringList inTheMinute = lookedUpTitles(server);
    EXPECT_EQ(inTheMinute.size(), LyricPacer::kMaxPerMinute)
        << inTheMinute.join(", ").toStdString();
    EXPECT_EQ(inTheMinute.removeDuplicates(), 0) << "one lookup per track";

    scheduler.advance(LyricPacer::kWindow);
    ASSERT_TRUE(QTest::qWaitFor([&] { return http.idle(); }, 60000));
    EXPECT_EQ(lookedUpTitles(server).constLast(), QStringLiteral("Track 19"));
}

TEST(LyricsCacheTest, EmptiesWhenAStoreFindsMoreThanTheLimit) {
    LyricsCache cache;
    for (int i = 0; i <= LyricsCache::kLimit; ++i)
        cache.store(QString::number(i), {});
    EXPECT_EQ(cache.size(), LyricsCache::kLimit + 1);
    cache.store(QStringLiteral("next"), {{1, QStringLiteral("x")}});
    EXPECT_EQ(cache.size(), 1);
    ASSERT_NE(cache.find(QStringLiteral("next")), nullptr);
}

TEST(LyricsKey, WholeSecondsAndEscapedParts) {
    NowPlaying np;
    np.title = QStringLiteral("Song");
    np.artist = QStringLiteral("Artist");
    np.album = QStringLiteral("Album");
    np.duration = 215.5;
    EXPECT_EQ(MusicController::lyricsKey(np), QStringLiteral("Song|Artist|Album|216"));
    np.title = QStringLiteral("So|ng");
    EXPECT_EQ(MusicController::lyricsKey(np), QStringLiteral("So\\|ng|Artist|Album|216"));
}

} // namespace
} // namespace nimbrel
