#pragma once

#include "app/Music/Artwork.h"
#include "app/Music/ColorSpring.h"
#include "app/Music/LyricPacer.h"
#include "app/Music/LyricsFetcher.h"
#include "app/Music/MprisPlayers.h"
#include "app/Music/NowPlaying.h"
#include "app/Settings/SettingsValues.h"
#include "platform/Time/FrameTicker.h"
#include "platform/Time/Scheduler.h"

#include <QColor>
#include <QDBusConnection>
#include <QDateTime>
#include <QImage>
#include <QObject>
#include <QVariant>

#include <chrono>
#include <memory>
#include <optional>

namespace nimbrel {

class Clock;
class HttpClient;
class Settings;

// The outcome of reconciling a fresh reading with the published record.
struct NowPlayingUpdate {
    NowPlaying record;         // what to publish
    double seekHoldUntil = 0;  // the hold after this step
    bool changed = false;      // record differs from the published one
    bool animate = false;      // a track starts after silence, or ends
    bool trackChanged = false; // another track key
    bool durationArrived = false;
    bool anchorJumped = false;
    bool artChanged = false; // same track, new mpris:artUrl (browsers send it late)
};

// One update step: the seek hold (a local seek stands until the player catches up or the
// hold expires), the steady anchor (a reading that agrees with our prediction keeps the
// published anchor) and the change flags. `nowSeconds` is the wall time in seconds.
NowPlayingUpdate reconcile(const NowPlaying& now, NowPlaying incoming, double seekHoldUntil,
                           double nowSeconds);

// The player a control goes to: the current track's own player when it is one of the two
// named players; with the system source, the current track's player or else the most
// recently active one; with a named source, that player when it runs. Nothing when no
// such player is on the bus.
std::optional<QString> routeTarget(const NowPlaying& now, MusicSource source,
                                   const QList<PlayerState>& players,
                                   const PlayerActivity& activity);

// The clamped seek position: within [0, duration - 1].
double clampedSeek(double requested, double duration);

// Where services live; the defaults are the public ones.
struct MusicEndpoints {
    LyricServices lyrics = LyricServices::defaults();
    ArtworkHosts artwork = ArtworkHosts::defaults();
};

// The one now-playing controller: reads the MPRIS players when they announce a change, and
// every 1.5 s while one plays (or always, on a bus that cannot announce), reconciles what
// they report into `now`, drives them, finds artwork and its colour, and keeps the synced
// lyrics of the current track. Main thread only.
class MusicController final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString app READ app NOTIFY nowChanged)
    Q_PROPERTY(QString title READ title NOTIFY nowChanged)
    Q_PROPERTY(QString artist READ artist NOTIFY nowChanged)
    Q_PROPERTY(QString album READ album NOTIFY nowChanged)
    Q_PROPERTY(QString trackKey READ trackKey NOTIFY nowChanged)
    Q_PROPERTY(bool isPlaying READ isPlaying NOTIFY nowChanged)
    Q_PROPERTY(double duration READ duration NOTIFY nowChanged)
    Q_PROPERTY(bool isBrowser READ isBrowser NOTIFY nowChanged)
    Q_PROPERTY(bool supportsSkip READ supportsSkip NOTIFY nowChanged)
    Q_PROPERTY(bool canSeek READ canSeek NOTIFY nowChanged)
    // The artwork's colour as the views paint it: it glides to a new track's colour with a
    // spring (kArtworkColorResponse, kArtworkColorDamping) on the shared beat, which runs
    // only while it moves. artworkColor() is the colour it goes to.
    Q_PROPERTY(QColor artworkColor READ shownArtworkColor NOTIFY artworkColorChanged)
    Q_PROPERTY(bool hasArtwork READ hasArtwork NOTIFY artworkChanged)
    // The artwork for the views: the image, or undefined while there is none.
    Q_PROPERTY(QVariant artworkImage READ artworkImage NOTIFY artworkChanged)
    Q_PROPERTY(bool axStale READ axStale NOTIFY axStaleChanged)
    Q_PROPERTY(bool hasLyrics READ hasLyrics NOTIFY lyricsChanged)
    // The lookup for the track on show has answered, and found nothing (no lyrics, or no
    // service reachable).
    Q_PROPERTY(bool lyricsNotFound READ lyricsNotFound NOTIFY lyricsChanged)

public:
    static constexpr std::chrono::milliseconds kPollInterval{1500};
    // From a player's announcement to the reading that follows it.
    static constexpr std::chrono::milliseconds kAnnouncedDelay{100};
    static constexpr std::chrono::milliseconds kSyncSoonDelay{350};
    static constexpr std::chrono::milliseconds kCalibrationDelay{800};
    static constexpr double kSeekHoldSeconds = 4.0;
    static constexpr double kArtworkColorResponse = 0.4;
    static constexpr double kArtworkColorDamping = 1.0;

    // Reads the players of `bus` (normally the session bus).
    MusicController(Settings& settings, Clock& clock, Scheduler& scheduler, HttpClient& http,
                    QDBusConnection bus, MusicEndpoints endpoints = {}, QObject* parent = nullptr);
    // Reads the players through `players`, which must outlive the controller.
    MusicController(Settings& settings, Clock& clock, Scheduler& scheduler, HttpClient& http,
                    PlayerBus& players, MusicEndpoints endpoints = {}, QObject* parent = nullptr);
    ~MusicController() override;

    // Reads the players at once, then as they announce changes and every 1.5 s while one
    // plays, and follows the music and lyrics switches. Later calls do nothing. An instance
    // that is never started never reads.
    void start();
    // One poll; nothing while music is off or a poll is in flight.
    void refresh();
    // Whether the players are read every kPollInterval now.
    bool polling() const { return m_pollTask.isPending(); }

    const NowPlaying& now() const { return m_now; }
    // Whether the last change of `now` should be animated (a track starts after silence,
    // or ends).
    bool nowChangeAnimated() const { return m_nowChangeAnimated; }
    const QImage& artwork() const { return m_artwork; }
    QColor artworkColor() const { return m_artworkColor; }
    QColor shownArtworkColor() const { return m_shownArtworkColor; }
    // Whether the shown colour is still on its way.
    bool artworkColorMoving() const { return m_colorBeat.active(); }
    bool hasArtwork() const { return !m_artwork.isNull(); }
    QVariant artworkImage() const {
        return m_artwork.isNull() ? QVariant() : QVariant::fromValue(m_artwork);
    }
    // Linux has no media-key permission: controls always reach the players.
    bool axStale() const { return false; }
    const LyricLines& lyrics() const { return m_lyrics; }
    bool hasLyrics() const { return !m_lyrics.isEmpty(); }
    bool lyricsNotFound() const { return m_lyricsNotFound; }
    double lyricsSync() const { return m_lyricsSync; }
    QString lastTabUrl() const { return m_lastTabUrl; }

    QString app() const { return m_now.app; }
    QString title() const { return m_now.title; }
    QString artist() const { return m_now.artist; }
    QString album() const { return m_now.album; }
    QString trackKey() const { return m_now.trackKey(); }
    bool isPlaying() const { return m_now.isPlaying; }
    double duration() const { return m_now.duration; }
    bool isBrowser() const { return m_now.isBrowser(); }
    bool supportsSkip() const { return m_now.supportsSkip(); }
    bool canSeek() const { return m_now.canSeek(); }

    // The controller's clock, for views that ask "which line now?".
    QDateTime clockNow() const;
    // The position at `at`, extrapolated from `now`.
    double liveElapsed(const QDateTime& at) const;
    Q_INVOKABLE double liveElapsedNow() const;

    // ---- controls ----
    Q_INVOKABLE void playPause();
    Q_INVOKABLE void nextTrack();
    Q_INVOKABLE void previousTrack();
    // Moves the current track to `seconds` (clamped), when the player can seek.
    Q_INVOKABLE void seek(double seconds);
    // Brings the browser that plays the current track to the front.
    Q_INVOKABLE void openNowPlayingTab();
    // Stops what plays: a browser tab cannot be closed over MPRIS, so its player is paused
    // and the track cleared; any other player is paused.
    Q_INVOKABLE void closeNowPlaying();
    // Nothing to repair on Linux; kept for the views.
    Q_INVOKABLE void fixAXPermission();

    // ---- lyrics ----
    void refreshLyrics();
    void calibrateLyricsSync();
    int currentLyricIndex(const QDateTime& at) const;
    std::optional<QString> currentLyric(const QDateTime& at) const;
    // Cache key: title, artist, album and the whole seconds of the duration.
    static QString lyricsKey(const NowPlaying& track);

signals:
    void nowChanged();
    void artworkChanged();
    void artworkColorChanged();
    void lyricsChanged();
    void axStaleChanged();

private:
    void onPlayers(const QList<PlayerState>& players);
    void playersAnnounced();
    void updatePolling();
    void applyUpdate(const NowPlaying& incoming);
    void setNow(const NowPlaying& record, bool animate);
    void setArtwork(const QImage& image);
    void setArtworkColor(const QColor& color);
    // `notFound`: the lookup answered `lines` empty for the track on show.
    void setLyrics(const LyricLines& lines, bool notFound = false);
    // One beat of the shown artwork colour's glide.
    void stepArtworkColor();
    // Whether the track on show gets lyrics at all (the switch, a title, no video site).
    bool lyricsWanted() const;
    // The pacer's go: the lookup of the track on show, unless it was answered meanwhile.
    bool startLyricsLookup(const QString& signature);
    void fetchArtwork();
    bool route(PlayerCommand command);
    void syncSoon();
    double nowSeconds() const;

    Settings& m_settings;
    Clock& m_clock;
    Scheduler& m_scheduler;
    std::unique_ptr<PlayerBus> m_ownedBus;
    PlayerBus* m_bus;
    LyricsFetcher m_lyricsFetcher;
    ArtworkFetcher m_artworkFetcher;

    NowPlaying m_now;
    bool m_nowChangeAnimated = false;
    QImage m_artwork;
    QColor m_artworkColor = Qt::black;
    QColor m_shownArtworkColor = Qt::black;
    ColorSpring m_colorSpring{kArtworkColorResponse, kArtworkColorDamping};
    FrameSubscription m_colorBeat;
    LyricLines m_lyrics;
    bool m_lyricsNotFound = false;
    LyricsCache m_lyricsCache;
    double m_lyricsSync = 0;
    bool m_lyricsCalibrating = false;
    // The cache key of the lookup running, if one is.
    std::optional<QString> m_lyricsLookupKey;
    LyricPacer m_lyricPacer;
    QString m_lastTabUrl;

    bool m_started = false;
    bool m_refreshing = false;
    double m_seekHoldUntil = 0;
    ScopedTask m_pollTask;
    ScopedTask m_announced;
    bool m_readAgain = false;
    QList<PlayerState> m_players;
    PlayerActivity m_activity;
};

} // namespace nimbrel
