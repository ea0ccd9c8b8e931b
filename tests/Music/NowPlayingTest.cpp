/*
 * Checks the rules that work on a single track record without a player bus or a running clock: its
 * identity key, text cleaning, live position, skip and seek support, rounding, and the merge of a
 * new reading into the record on show. Times go in as plain seconds, so each result depends only
 * on its arguments. The tests build records with track() and then change the fields they are
 * about; the table-driven ones print the row's name when a check fails.
 */
#include "app/Music/NowPlaying.h"
#include "app/Music/MusicController.h"

#include <gtest/gtest.h>

namespace nimbrel {
namespace {

// Artist and album are fixed, so two records with the same title count as the same track even when
// their durations differ. A timestamp of 0 means the position has no anchor in time.
NowPlaying track(QString title, bool playing, double elapsed, double duration, double timestamp,
                 double rate = 1) {
    NowPlaying np;
    np.app = QStringLiteral("mpv");
    np.kind = PlayerKind::other;
    np.title = std::move(title);
    np.artist = QStringLiteral("Artist");
    np.album = QStringLiteral("Album");
    np.isPlaying = playing;
    np.elapsed = elapsed;
    np.duration = duration;
    np.timestamp = timestamp;
    np.rate = rate;
    return np;
}

// Joined without escaping, title "A|B" with artist "C" and title "A" with artist "B|C" would both
// read A|B|C.
TEST(NowPlayingKey, SeparatorsInTitlesDoNotCollide) {
    NowPlaying a = track(QStringLiteral("A|B"), false, 0, 0, 0);
    a.artist = QStringLiteral("C");
    NowPlaying b = track(QStringLiteral("A"), false, 0, 0, 0);
    b.artist = QStringLiteral("B|C");
    EXPECT_NE(a.trackKey(), b.trackKey());

    // Here the titles contain the escape character itself: unescaped, both pairs would read A\||B.
    NowPlaying c = track(QStringLiteral("A\\"), false, 0, 0, 0);
    c.artist = QStringLiteral("|B");
    NowPlaying d = track(QStringLiteral("A\\|"), false, 0, 0, 0);
    d.artist = QStringLiteral("B");
    EXPECT_NE(c.trackKey(), d.trackKey());
}

TEST(NowPlayingKey, OutsideTextIsSanitised) {
    EXPECT_EQ(sanitizedField(QStringLiteral(" Song\tName\nTwo ")), QStringLiteral("Song Name Two"));
    EXPECT_EQ(sanitizedField(QString(5000, u'x')).size(), 512);
}

TEST(NowPlayingLive, ExtrapolatesAndClamps) {
    struct Case {
        const char* name;
        NowPlaying np;
        double at;
        double expected;
    };
    // While playing, the position is elapsed + (at - timestamp) * rate, kept between 0 and the
    // duration. At rate 2 that is 10 + 5 * 2 = 20; asking 10 s before the anchor gives 1 - 10 =
    // -9, so 0. Without the anchor rule, a timestamp of 0 would count all 105 s as played.
    const Case cases[] = {
        {"paused stays", track("t", false, 42, 180, 0, 0), 1000, 42},
        {"playing advances", track("t", true, 10, 180, 100), 105, 15},
        {"rate scales", track("t", true, 10, 180, 100, 2), 105, 20},
        {"rate 0 counts as 1", track("t", true, 10, 180, 100, 0), 105, 15},
        {"clamped to duration", track("t", true, 170, 180, 100), 200, 180},
        {"clamped at 0", track("t", true, 1, 180, 100), 90, 0},
        {"no duration gives 0", track("t", true, 10, 0, 100), 105, 0},
        {"no anchor does not move", track("t", true, 10, 180, 0), 105, 10},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(c.np.liveElapsed(c.at), c.expected) << c.name;
}

TEST(NowPlayingDerived, SkipAndSeekFollowThePlayer) {
    NowPlaying video = track("Video", true, 0, 300, 1);
    video.kind = PlayerKind::browser;
    // For a browser the artist decides: without one the record counts as a plain video, although
    // its album is still set.
    video.artist.clear();
    EXPECT_FALSE(video.supportsSkip());
    EXPECT_FALSE(video.isWebMusicApp());

    NowPlaying webMusic = video;
    webMusic.artist = QStringLiteral("Band");
    EXPECT_TRUE(webMusic.isWebMusicApp());
    EXPECT_TRUE(webMusic.supportsSkip());

    NowPlaying local = track("Song", true, 0, 200, 1);
    local.playerCanSeek = true;
    EXPECT_TRUE(local.canSeek());
    // Seeking needs both a player that allows it and a long enough track; one second is too short.
    local.duration = 1;
    EXPECT_FALSE(local.canSeek());
    local.duration = 200;
    local.playerCanSeek = false;
    EXPECT_FALSE(local.canSeek());
}

TEST(NowPlayingRounding, HalvesAwayFromZero) {
    EXPECT_EQ(roundHalfAway(215.5), 216);
    EXPECT_EQ(roundHalfAway(215.4), 215);
    EXPECT_EQ(roundHalfAway(-2.5), -3);
    // NaN and values far beyond the integer range give 0, since converting such a double to an
    // integer is undefined in C++.
    EXPECT_EQ(roundHalfAway(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(roundHalfAway(1e300), 0);
}

// The update step: what is published, the hold after it, and which follow-ups it asks for.
TEST(Reconcile, UpdateTable) {
    // Any nonzero start works as an anchor; 0 would read as none.
    const double t0 = 1'000'000;
    const NowPlaying playing = track("Song", true, 10, 200, t0);
    NowPlaying otherSong = track("Other", true, 0, 200, t0 + 1);
    NowPlaying noDuration = track("Song", true, 10, 0, 0, 0);
    NowPlaying durationKnown = track("Song", true, 12, 200, t0 + 2);
    NowPlaying afterSeek = playing; // a local seek to 60 s at t0
    afterSeek.elapsed = 60;

    struct Case {
        const char* name;
        NowPlaying now;
        NowPlaying incoming;
        double hold;
        double at;
        double elapsed;   // published position
        double timestamp; // published anchor
        double holdAfter;
        bool changed, trackChanged, durationArrived, anchorJumped, animate;
    };
    // The reading is compared with the predicted position. Five seconds after t0 the prediction is
    // 15, so 15.5 keeps the old anchor while 40 sets a new one. After the seek to 60 the
    // prediction at t0 + 1 is 61: a reading of 11 is ignored while the hold lasts, and 61.5 ends
    // it early. Another track gets through even during a hold. Only going from silence to a track
    // or back animates.
    const Case cases[] = {
        {"agrees with prediction: anchor kept", playing, track("Song", true, 15.5, 200, t0 + 5), 0,
         t0 + 5, 10, t0, 0, false, false, false, false, false},
        {"position jump: new anchor", playing, track("Song", true, 40, 200, t0 + 5), 0, t0 + 5, 40,
         t0 + 5, 0, true, false, false, true, false},
        // The anchor also moved (from none); the duration's follow-up takes precedence.
        {"duration arrives", noDuration, durationKnown, 0, t0 + 2, 12, t0 + 2, 0, true, false, true,
         true, false},
        {"hold keeps the seek", afterSeek, track("Song", true, 11, 200, t0 + 1), t0 + 4, t0 + 1, 60,
         t0, t0 + 4, false, false, false, false, false},
        {"player caught up ends the hold", afterSeek, track("Song", true, 61.5, 200, t0 + 1),
         t0 + 4, t0 + 1, 60, t0, 0, false, false, false, false, false},
        {"expired hold", afterSeek, track("Song", true, 14.5, 200, t0 + 4.5), t0 + 4, t0 + 4.5,
         14.5, t0 + 4.5, 0, true, false, false, true, false},
        {"track change during the hold keeps it", afterSeek, otherSong, t0 + 4, t0 + 1, 0, t0 + 1,
         t0 + 4, true, true, false, false, false},
        {"track starts after silence", NowPlaying{}, playing, 0, t0, 10, t0, 0, true, true, false,
         false, true},
        {"track ends", playing, NowPlaying{}, 0, t0 + 1, 0, 0, 0, true, true, false, false, true},
        {"silence twice", NowPlaying{}, NowPlaying{}, 0, t0, 0, 0, 0, false, false, false, false,
         false},
    };
    for (const Case& c : cases) {
        const NowPlayingUpdate u = reconcile(c.now, c.incoming, c.hold, c.at);
        EXPECT_DOUBLE_EQ(u.record.elapsed, c.elapsed) << c.name;
        EXPECT_DOUBLE_EQ(u.record.timestamp, c.timestamp) << c.name;
        EXPECT_DOUBLE_EQ(u.seekHoldUntil, c.holdAfter) << c.name;
        EXPECT_EQ(u.changed, c.changed) << c.name;
        EXPECT_EQ(u.trackChanged, c.trackChanged) << c.name;
        EXPECT_EQ(u.durationArrived, c.durationArrived) << c.name;
        EXPECT_EQ(u.anchorJumped, c.anchorJumped) << c.name;
        EXPECT_EQ(u.animate, c.animate) << c.name;
    }
}

} // namespace
} // namespace nimbrel
