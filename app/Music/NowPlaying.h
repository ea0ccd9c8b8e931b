#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace nimbrel {

// What kind of player a track comes from. Decided once, by PlayerClassifier, from the
// player's bus name, identity and desktop entry; the rest of the music code asks this
// instead of testing names.
enum class PlayerKind { none, appleMusic, spotify, browser, other };

// The current track as the controller publishes it. An empty title means no track.
struct NowPlaying {
    QString app;      // display name of the player ("Spotify", "Music", or its identity)
    QString bundleID; // the player's desktop entry, when it gives one
    QString title;
    QString artist;
    QString album;
    bool isPlaying = false;
    double elapsed = 0;   // seconds, true at `timestamp`
    double duration = 0;  // seconds; 0 when the player does not say
    double timestamp = 0; // seconds since 1970 at which `elapsed` held; 0 = no anchor
    double rate = 0;      // 0 when unknown or paused

    // Where the record came from and what the player allows.
    PlayerKind kind = PlayerKind::none;
    QString busName; // the MPRIS service that reported it
    QString trackId; // mpris:trackid, needed by SetPosition
    QString url;     // xesam:url (a browser's page address)
    QString artUrl;  // mpris:artUrl
    bool playerCanSeek = false;

    friend bool operator==(const NowPlaying&, const NowPlaying&) = default;

    // Identity of the track: player, title, artist and album. Each part is escaped before
    // joining, so a title holding the separator cannot pass for another track.
    QString trackKey() const;
    bool isBrowser() const { return kind == PlayerKind::browser; }
    // A music site in a browser: it names artist and album and knows the length.
    bool isWebMusicApp() const;
    bool supportsSkip() const;
    bool canSeek() const;
    bool isAppleMusic() const { return kind == PlayerKind::appleMusic; }
    bool isSpotify() const { return kind == PlayerKind::spotify; }

    // Playback position at the wall time `atSeconds` (seconds since 1970), extrapolated
    // from the anchor and clamped to [0, duration].
    double liveElapsed(double atSeconds) const;
};

// Joins parts with '|' after escaping '\' and '|' in each, so distinct part lists never
// give the same text.
QString joinKeyParts(const QStringList& parts);

// Outside text made fit for one line of the record: control characters (tabs, line breaks)
// become spaces, the ends are trimmed and the length is capped.
QString sanitizedField(const QString& text, qsizetype maxChars = 512);

// Seconds since 1970 of a wall time, with millisecond precision.
double epochSeconds(const QDateTime& time);

// Rounds halves away from zero; values that do not fit a 64-bit integer (or are not
// finite) give 0.
qint64 roundHalfAway(double value);

} // namespace nimbrel
