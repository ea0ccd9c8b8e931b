/*
 * Checks the path from raw MPRIS properties to the track shown, with made-up players and no bus.
 * Bus names and identities are sorted into kinds, and one player is selected according to the
 * source setting and the recorded activity. stateFrom() turns property maps into a PlayerState,
 * from which recordFrom() makes the NowPlaying record. PlayerActivity carries state from one
 * reading to the next, so each reading is noted before a player is selected from it.
 */
#include "app/Music/MprisPlayers.h"
#include "tests/Music/MusicFixture.h"

#include <QDBusObjectPath>

#include <gtest/gtest.h>

namespace nimbrel {
namespace {

using test::player;

TEST(PlayerClassifier, KindsTable) {
    struct Case {
        const char* bus;
        const char* identity;
        const char* entry;
        PlayerKind kind;
        const char* display;
    };
    // The display name is usually the identity, but the Apple Music kind shows "Music" whatever
    // the player calls itself. With no identity it comes from the bus name without prefix and
    // instance suffix, so mpv.instance77 gives "mpv". A browser can be known by its bus name
    // alone, as the row with an empty desktop entry shows.
    const Case cases[] = {
        {"org.mpris.MediaPlayer2.spotify", "Spotify", "spotify", PlayerKind::spotify, "Spotify"},
        {"org.mpris.MediaPlayer2.cider", "Cider", "cider", PlayerKind::appleMusic, "Music"},
        {"org.mpris.MediaPlayer2.chromium.instance1234", "Chromium", "chromium",
         PlayerKind::browser, "Chromium"},
        {"org.mpris.MediaPlayer2.firefox.instance_1_84", "Mozilla Firefox", "firefox",
         PlayerKind::browser, "Mozilla Firefox"},
        {"org.mpris.MediaPlayer2.plasma-browser-integration", "Google Chrome", "",
         PlayerKind::browser, "Google Chrome"},
        {"org.mpris.MediaPlayer2.mpv", "mpv Media Player", "mpv", PlayerKind::other,
         "mpv Media Player"},
        {"org.mpris.MediaPlayer2.mpv.instance77", "", "", PlayerKind::other, "mpv"},
        // Names that merely contain a browser's letters are not browsers.
        {"org.mpris.MediaPlayer2.parcellite", "Parcellite", "", PlayerKind::other, "Parcellite"},
        {"org.mpris.MediaPlayer2.vlc", "VLC media player", "vlc", PlayerKind::other,
         "VLC media player"},
    };
    for (const Case& c : cases) {
        const QString bus = QString::fromUtf8(c.bus);
        const PlayerKind kind = PlayerClassifier::classify(bus, QString::fromUtf8(c.identity),
                                                           QString::fromUtf8(c.entry));
        EXPECT_EQ(kind, c.kind) << c.bus;
        // Only the bus name and the identity are filled in, so the display name has to come from
        // these and the kind.
        PlayerState s;
        s.busName = bus;
        s.identity = QString::fromUtf8(c.identity);
        EXPECT_EQ(PlayerClassifier::displayName(kind, s), QString::fromUtf8(c.display)) << c.bus;
    }
}

TEST(PlayerSelection, SourcesTable) {
    using test::kCider;
    using test::kMpv;
    using test::kSpotify;
    const QString kVlc = QStringLiteral("org.mpris.MediaPlayer2.vlc");
    struct Case {
        const char* name;
        QList<PlayerState> players;
        MusicSource source;
        std::optional<QString> expected;
    };
    const QList<PlayerState> spotifyPausedCiderPlaying = {player(kSpotify, "Paused", "S"),
                                                          player(kCider, "Playing", "C")};
    // Cider stands first in this list, so the expected Spotify can't be a result of list order.
    const QList<PlayerState> bothPaused = {player(kCider, "Paused", "C"),
                                           player(kSpotify, "Paused", "S")};
    // A player counts only if it has a title and is not stopped, even when the source names it.
    // The automatic source passes over mpv although it is playing, while the system source accepts
    // it.
    const Case cases[] = {
        {"automatic: the playing one wins", spotifyPausedCiderPlaying, MusicSource::automatic,
         kCider},
        {"automatic: both paused gives Spotify", bothPaused, MusicSource::automatic, kSpotify},
        {"automatic ignores other players",
         {player(kMpv, "Playing", "M")},
         MusicSource::automatic,
         std::nullopt},
        {"named player only", spotifyPausedCiderPlaying, MusicSource::spotify, kSpotify},
        {"stopped player has no track",
         {player(kSpotify, "Stopped", "S")},
         MusicSource::spotify,
         std::nullopt},
        {"untitled player has no track",
         {player(kSpotify, "Playing", "")},
         MusicSource::spotify,
         std::nullopt},
        {"system: a playing player over a paused one",
         {player(kMpv, "Paused", "M"), player(kVlc, "Playing", "V")},
         MusicSource::system,
         kVlc},
        {"system: nothing", {}, MusicSource::system, std::nullopt},
    };
    for (const Case& c : cases) {
        // Each row gets a fresh activity, since times noted for one row would sway the choice in
        // the next.
        PlayerActivity activity;
        activity.note(c.players, 1);
        const auto chosen = selectPlayer(c.players, c.source, activity);
        // Both sides must agree on whether there is a player before either optional is read.
        ASSERT_EQ(chosen.has_value(), c.expected.has_value()) << c.name;
        if (chosen) {
            EXPECT_EQ(chosen->busName, *c.expected) << c.name;
        }
    }
}

// mpv stays first in the list throughout, so vlc can win through the noted times alone.
TEST(PlayerSelection, SystemSourceFollowsTheMostRecentlyActivePlayer) {
    const QString kVlc = QStringLiteral("org.mpris.MediaPlayer2.vlc");
    PlayerActivity activity;
    QList<PlayerState> players = {player(test::kMpv, "Playing", "M"), player(kVlc, "Paused", "V")};
    activity.note(players, 100);
    EXPECT_EQ(selectPlayer(players, MusicSource::system, activity)->busName, test::kMpv);

    // vlc starts while mpv keeps playing: vlc is the newer one.
    players[1].status = QStringLiteral("Playing");
    // Both players are playing in this reading, so being seen last can't decide. What counts is
    // when each began: mpv at 100, vlc at 200.
    activity.note(players, 200);
    EXPECT_EQ(selectPlayer(players, MusicSource::system, activity)->busName, kVlc);

    // Both pause: the one that played last stays.
    players[0].status = QStringLiteral("Paused");
    players[1].status = QStringLiteral("Paused");
    // A pause does not erase what was noted, so vlc keeps its lead although nothing plays at 300.
    activity.note(players, 300);
    EXPECT_EQ(selectPlayer(players, MusicSource::system, activity)->busName, kVlc);
}

TEST(PlayerRecord, FromBusReplies) {
    // Times on the bus are in microseconds, so 30'500'000 is 30.5 s. The track id is an object
    // path and the artists are a list, and both must come out as plain text.
    QVariantMap meta{
        {"xesam:title", QStringLiteral("Tone\tOne")},
        {"xesam:artist", QStringList{"A", "B"}},
        {"xesam:album", QStringLiteral("Album")},
        {"mpris:length", qlonglong(30'500'000)},
        {"mpris:trackid", QVariant::fromValue(QDBusObjectPath("/org/mpv/Track/0"))},
        {"xesam:url", QStringLiteral("https://www.youtube.com/watch?v=abcdefghijk")},
    };
    // The name and desktop entry belong to the player's root interface and the rest to its Player
    // interface, so stateFrom() takes two maps.
    const QVariantMap root{{"Identity", QStringLiteral("mpv Media Player")},
                           {"DesktopEntry", QStringLiteral("mpv")}};
    const QVariantMap playerProps{{"PlaybackStatus", QStringLiteral("Playing")},
                                  {"Metadata", meta},
                                  {"Position", qlonglong(12'250'000)},
                                  {"Rate", 1.5},
                                  {"CanSeek", true}};
    const PlayerState s = MprisBus::stateFrom(test::kMpv, root, playerProps);
    EXPECT_EQ(s.artist, QStringLiteral("A, B"));
    EXPECT_EQ(s.trackId, QStringLiteral("/org/mpv/Track/0"));
    EXPECT_EQ(s.lengthUs, 30'500'000);

    // The second argument is the time of the reading and becomes the timestamp: at 5000 the track
    // stood at 12.25 s. The tab in the title has become a space in the record.
    const NowPlaying np = recordFrom(s, 5000);
    EXPECT_EQ(np.title, QStringLiteral("Tone One"));
    EXPECT_EQ(np.app, QStringLiteral("mpv Media Player"));
    // The address of a video page does not make mpv a browser; the kind does not follow the URL.
    EXPECT_EQ(np.kind, PlayerKind::other);
    EXPECT_TRUE(np.isPlaying);
    EXPECT_DOUBLE_EQ(np.elapsed, 12.25);
    EXPECT_DOUBLE_EQ(np.duration, 30.5);
    EXPECT_DOUBLE_EQ(np.timestamp, 5000);
    EXPECT_DOUBLE_EQ(np.rate, 1.5);
    EXPECT_TRUE(np.canSeek());

    // Paused, or playing without a known length: no anchor, so the position stands still.
    PlayerState paused = s;
    paused.status = QStringLiteral("Paused");
    EXPECT_DOUBLE_EQ(recordFrom(paused, 5000).timestamp, 0);
    PlayerState noLength = s;
    // A length of one second is treated as unknown, and the rate drops to 0 although the player
    // reports 1.5.
    noLength.lengthUs = 1'000'000;
    EXPECT_DOUBLE_EQ(recordFrom(noLength, 5000).rate, 0);
}

// A player that sends texts of megabytes: each is cut as it is read, so neither the reading
// nor the record holds more than a few KB of them.
TEST(PlayerRecord, HugeTextsAreCutAsTheyAreRead) {
    // QString uses two bytes for each character, so this text takes 20 MB; the maps below share it
    // instead of copying it.
    const QString huge(10 * 1024 * 1024, u'x');
    QStringList manyArtists;
    for (int i = 0; i < 100000; ++i)
        manyArtists += QStringLiteral("Artist %1").arg(i);
    // The track id is a plain string here, not an object path as above, and has to be read and cut
    // all the same.
    const QVariantMap meta{
        {"xesam:title", huge},  {"xesam:artist", manyArtists}, {"xesam:album", huge},
        {"mpris:artUrl", huge}, {"xesam:url", huge},           {"mpris:trackid", huge},
    };
    const QVariantMap root{{"Identity", huge}, {"DesktopEntry", huge}};
    const QVariantMap playerProps{{"PlaybackStatus", huge}, {"Metadata", meta}};
    const PlayerState s = MprisBus::stateFrom(test::kMpv, root, playerProps);
    // Each field must come out at exactly the limit, the status included, although no real status
    // is that long.
    for (const QString* field : {&s.title, &s.artist, &s.album, &s.artUrl, &s.url, &s.trackId,
                                 &s.identity, &s.desktopEntry, &s.status})
        EXPECT_EQ(field->size(), PlayerState::kMaxTextChars);
    // The artists are joined in order from the front, so the cut takes away the end of the list.
    EXPECT_TRUE(s.artist.startsWith(QStringLiteral("Artist 0, Artist 1, ")));

    // The record has a limit of its own: title, artist and album are held to 512 characters each.
    const NowPlaying np = recordFrom(s, 0);
    EXPECT_EQ(np.title.size(), 512);
    EXPECT_EQ(np.artist.size(), 512);
    EXPECT_EQ(np.album.size(), 512);
}

} // namespace
} // namespace nimbrel
