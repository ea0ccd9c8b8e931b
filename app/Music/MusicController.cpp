/*
 * Keeps the one record of what is playing and lets artwork, lyrics and lyric timing follow it. A
 * reading goes from refresh() through onPlayers() to applyUpdate(), where reconcile() compares it
 * with the current record and its flags decide what is fetched again. Controls go out through the
 * bus, some change the record at once, and an early reading then confirms or corrects it. Delayed
 * and asynchronous callbacks first check that the controller still exists, and those that belong
 * to one track compare its key before they touch what is shown. m_refreshing allows one reading at
 * a time.
 */
#include "app/Music/MusicController.h"

#include "app/Music/LyricTiming.h"
#include "app/Music/MusicLog.h"
#include "app/Settings/Observe.h"
#include "app/Settings/Settings.h"
#include "platform/Http/HttpClient.h"
#include "platform/Time/Clock.h"

#include <QPointer>

#include <algorithm>
#include <cmath>
#include <utility>

namespace nimbrel {

namespace {

// Gives the names used in the log. The "?" after the switch is for a value outside the enum.
const char* commandName(PlayerCommand command) {
    switch (command) {
    case PlayerCommand::PlayPause:
        return "PlayPause";
    case PlayerCommand::Next:
        return "Next";
    case PlayerCommand::Previous:
        return "Previous";
    case PlayerCommand::Pause:
        return "Pause";
    case PlayerCommand::Raise:
        return "Raise";
    }
    return "?";
}

// Playback status plays no part: the first player of the kind in list order is taken, even a
// stopped one, so that a control can start it.
std::optional<QString> firstOfKind(const QList<PlayerState>& players, PlayerKind kind) {
    for (const PlayerState& p : players) {
        if (PlayerClassifier::classify(p.busName, p.identity, p.desktopEntry) == kind)
            return p.busName;
    }
    return std::nullopt;
}

} // namespace

// ---- pure rules --------------------------------------------------------------------------

NowPlayingUpdate reconcile(const NowPlaying& now, NowPlaying np, double seekHoldUntil,
                           double nowSeconds) {
    // Merges a reading into the current record without side effects; the caller stores the
    // returned record and hold time. The main aim is to keep the old position anchor whenever the
    // new reading agrees with it, so that a steadily playing track gives an unchanged record and
    // no signal.
    NowPlayingUpdate u;
    const bool sameTrack = np.trackKey() == now.trackKey();

    // After a seek a player may still report the old position for a while. Seeking from 30 s to
    // 120 s, a reading of 31 s lies about 90 s from the expected position, so the anchor set by
    // seek() is kept. The hold ends when a reading comes within 2 s of the expected position or
    // when its time has run out.
    if (seekHoldUntil > 0) {
        if (nowSeconds > seekHoldUntil) {
            seekHoldUntil = 0;
        } else if (sameTrack) {
            const double live = now.liveElapsed(nowSeconds);
            if (std::abs(np.elapsed - live) < 2) {
                seekHoldUntil = 0;
            } else {
                np.elapsed = now.elapsed;
                np.timestamp = now.timestamp;
                np.rate = now.rate;
            }
        }
    }

    // Readings vary a little around the true position. If the record expects 42.3 s and the player
    // says 41.9 s, the old anchor stays, and with nothing else different the records compare
    // equal. A larger gap is taken as a real jump and the new anchor is used.
    if (sameTrack && np.isPlaying && now.isPlaying && np.duration == now.duration) {
        const double live = now.liveElapsed(nowSeconds);
        if (std::abs(np.elapsed - live) < 2) {
            np.timestamp = now.timestamp;
            np.rate = now.rate;
            np.elapsed = now.elapsed;
        }
    }

    if (sameTrack) {
        // Uses the same limit of one second as recordFrom(), below which a track gets no anchor.
        // This catches players that name a track before they know its length.
        u.durationArrived = now.duration <= 1 && np.duration > 1;
        // A kept anchor gives a difference of 0, so this is about anchors just replaced. A record
        // without a timestamp has no anchor and can't jump.
        u.anchorJumped = np.timestamp > 0 && std::abs(np.timestamp - now.timestamp) > 3;
        // An address that vanishes is not a change, so the artwork already shown stays; one that
        // arrives late or differs is.
        u.artChanged = !np.artUrl.isEmpty() && np.artUrl != now.artUrl;
    }
    u.trackChanged = !sameTrack;
    // Has to be worked out before `np` is moved into the result below.
    u.changed = np != now;
    // True just when something appears where nothing was shown, or the reverse; going from one
    // track to another is not animated.
    u.animate = now.title.isEmpty() != np.title.isEmpty();
    u.seekHoldUntil = seekHoldUntil;
    u.record = std::move(np);
    return u;
}

std::optional<QString> routeTarget(const NowPlaying& now, MusicSource source,
                                   const QList<PlayerState>& players,
                                   const PlayerActivity& activity) {
    // A shown Spotify or Apple Music track gets the control whatever the source setting says, so a
    // button acts on what the user sees.
    if ((now.isAppleMusic() || now.isSpotify()) && !now.busName.isEmpty())
        return now.busName;
    switch (source) {
    case MusicSource::system:
        if (!now.busName.isEmpty())
            return now.busName;
        return activity.mostRecent(players);
    case MusicSource::spotify:
        return firstOfKind(players, PlayerKind::spotify);
    case MusicSource::automatic:
    case MusicSource::appleMusic:
        // Reached when neither named player is shown. `automatic` then goes to the Apple Music
        // client, although selectPlayer() looks at Spotify first.
        return firstOfKind(players, PlayerKind::appleMusic);
    }
    return std::nullopt;
}

// Keeps the target between the start and one second before the end, so a seek doesn't run into the
// next track: for a track of 200 s, 250 gives 199 and -5 gives 0. The upper limit is applied last,
// so a duration below 1 would give a negative result.
double clampedSeek(double requested, double duration) {
    double t = std::max(requested, 0.0);
    return std::min(t, duration - 1);
}

// ---- controller ----------------------------------------------------------------------------

MusicController::MusicController(Settings& settings, Clock& clock, Scheduler& scheduler,
                                 HttpClient& http, QDBusConnection bus, MusicEndpoints endpoints,
                                 QObject* parent)
    : MusicController(settings, clock, scheduler, http, *new MprisBus(std::move(bus)),
                      std::move(endpoints), parent) {
    // The delegated constructor has already stored the new bus in m_bus; this takes ownership of
    // it. With the other constructor m_ownedBus stays empty, and the caller has to keep the bus
    // alive for as long as the controller.
    m_ownedBus.reset(m_bus);
}

// The pacer decides when a lyrics lookup may begin and calls startLyricsLookup() for it. The
// boolean returned there tells it whether a lookup is now running.
MusicController::MusicController(Settings& settings, Clock& clock, Scheduler& scheduler,
                                 HttpClient& http, PlayerBus& players, MusicEndpoints endpoints,
                                 QObject* parent)
    : QObject(parent), m_settings(settings), m_clock(clock), m_scheduler(scheduler),
      m_bus(&players), m_lyricsFetcher(http, std::move(endpoints.lyrics)),
      m_artworkFetcher(http, std::move(endpoints.artwork)),
      m_lyricPacer(clock, scheduler,
                   [this](const QString& signature) { return startLyricsLookup(signature); }) {}

MusicController::~MusicController() = default;

// Wall-clock seconds, the scale of the record's anchors. Activity times, colour steps and round
// trips use the steady clock instead, and the two must not be mixed.
double MusicController::nowSeconds() const {
    return epochSeconds(m_clock.now());
}

void MusicController::start() {
    // A second call would connect the signal and both observers again, and each change would then
    // be handled twice.
    if (m_started)
        return;
    m_started = true;
    // Connected before the first reading, so that a change announced while that reading is on its
    // way is noted and leads to another one.
    connect(m_bus, &PlayerBus::playersChanged, this, &MusicController::playersAnnounced);
    refresh();
    updatePolling();
    QPointer<MusicController> self(this);
    // The switches take effect on the next turn of the main loop, never inside the
    // setter that announced them.
    observe(&m_settings, &Settings::musicEnabled, &Settings::musicEnabledChanged, this,
            [this, self](bool on) {
                m_scheduler.after(std::chrono::milliseconds(0), [self, on] {
                    // The task sits in the scheduler, which may outlive the controller, so the
                    // pointer is checked when it runs.
                    if (!self)
                        return;
                    if (on)
                        self->refresh();
                    else
                        self->setNow(NowPlaying{}, true);
                    // Needed for both directions: switching off has to stop the timer, switching
                    // on may have to start it.
                    self->updatePolling();
                });
            });
    observe(&m_settings, &Settings::lyricsEnabled, &Settings::lyricsEnabledChanged, this,
            [this, self](bool on) {
                m_scheduler.after(std::chrono::milliseconds(0), [self, on] {
                    if (!self)
                        return;
                    if (on) {
                        self->refreshLyrics();
                    } else {
                        // A lookup still waiting for its turn is dropped first, so it doesn't
                        // start for lyrics that nobody wants.
                        self->m_lyricPacer.drop();
                        self->setLyrics({});
                    }
                });
            });
    qCInfo(lcMusic) << "Music: started, polling every" << kPollInterval.count() << "ms";
}

void MusicController::playersAnnounced() {
    // A player often announces several changes at once: one reading for them all, and one
    // more after a reading already on its way, which may have left before the change.
    if (m_refreshing) {
        m_readAgain = true;
        return;
    }
    // A reading that is planned but has not left yet will include this change too.
    if (m_announced.isPending())
        return;
    m_announced =
        ScopedTask(m_scheduler, m_scheduler.after(kAnnouncedDelay, [this] { refresh(); }));
}

void MusicController::updatePolling() {
    // The players are read again and again only while one plays (its position moves, and
    // a player may change its track without a word), or when the bus cannot announce them.
    const bool playing = std::any_of(m_players.begin(), m_players.end(), [](const PlayerState& p) {
        return p.status == QLatin1String("Playing");
    });
    const bool poll =
        m_started && m_settings.musicEnabled() && (!m_bus->announcesChanges() || playing);
    // Called after each reading, so a timer already running is left alone; starting it anew each
    // time would keep pushing the next poll back. When the last playing player pauses on a bus
    // that announces changes, the reading that shows it also ends the polling.
    if (!poll)
        m_pollTask.cancel();
    else if (!m_pollTask.isPending())
        m_pollTask =
            ScopedTask(m_scheduler, m_scheduler.every(kPollInterval, [this] { refresh(); }));
}

void MusicController::refresh() {
    // A call during a running reading is dropped, not queued. playersAnnounced() sets m_readAgain
    // for the case where the later state matters.
    if (!m_settings.musicEnabled() || m_refreshing)
        return;
    m_refreshing = true;
    QPointer<MusicController> self(this);
    m_bus->readPlayers([self](QList<PlayerState> players) {
        if (self)
            self->onPlayers(players);
    });
}

void MusicController::onPlayers(const QList<PlayerState>& players) {
    // Comes before selectPlayer(), which needs the activity times to include this reading.
    m_activity.note(players, qint64(m_clock.steadyNow().count()));
    // Kept for updatePolling() and for routing controls between readings, also while music is
    // switched off.
    m_players = players;
    if (!m_settings.musicEnabled()) {
        // Switched off while the reading was on its way: the empty record stands.
        m_refreshing = false;
    } else {
        const auto chosen = selectPlayer(players, m_settings.musicSource(), m_activity);
        // No suitable player means an empty record, which goes through the same comparison and so
        // clears artwork and lyrics like any other track change.
        applyUpdate(chosen ? recordFrom(*chosen, nowSeconds()) : NowPlaying{});
    }
    updatePolling();
    // Both branches above have cleared m_refreshing by now; if it were still set,
    // playersAnnounced() would just set the flag again and no reading would follow.
    if (std::exchange(m_readAgain, false))
        playersAnnounced();
}

void MusicController::applyUpdate(const NowPlaying& incoming) {
    m_refreshing = false;
    NowPlayingUpdate u = reconcile(m_now, incoming, m_seekHoldUntil, nowSeconds());
    // Stored even when the record is unchanged, because the hold can end without any visible
    // difference.
    m_seekHoldUntil = u.seekHoldUntil;
    // Comes before the fetches below, which take the title, the track key and the duration from
    // m_now.
    if (u.changed)
        setNow(u.record, u.animate);
    if (u.trackChanged) {
        if (!m_now.title.isEmpty())
            qCInfo(lcMusic).noquote() << "Music: track changed on" << m_now.busName
                                      << (m_now.isPlaying ? "(playing)" : "(paused)");
        else
            qCInfo(lcMusic) << "Music: nothing playing";
        fetchArtwork();
        refreshLyrics();
        // The correction belongs to the previous track's player and position, so the new track
        // starts from 0 until it has been measured.
        m_lyricsSync = 0;
        calibrateLyricsSync();
    } else if (u.durationArrived) {
        // The duration is part of the lyrics key, so a length that arrives late leads to a new
        // cache entry and possibly a new lookup.
        refreshLyrics();
        calibrateLyricsSync();
    } else if (u.anchorJumped) {
        calibrateLyricsSync();
    }
    // Kept apart from the chain above because artwork can change along with a duration or a jump.
    // A track change has already fetched it.
    if (!u.trackChanged && u.artChanged)
        fetchArtwork();
}

void MusicController::setNow(const NowPlaying& record, bool animate) {
    if (record == m_now)
        return;
    // Has to be compared before m_now is overwritten.
    const bool otherTrack = record.trackKey() != m_now.trackKey();
    m_now = record;
    if (otherTrack)
        m_lyricPacer.trackShown(m_now.title.isEmpty() ? QString() : m_now.trackKey());
    // Set before the signal, so that listeners reading it in their handler get the value for this
    // change.
    m_nowChangeAnimated = animate;
    emit nowChanged();
}

void MusicController::setArtwork(const QImage& image) {
    // Only an empty image following an empty one is skipped. Other images are not compared, so
    // setting the same picture again still signals.
    if (image.isNull() && m_artwork.isNull())
        return;
    m_artwork = image;
    emit artworkChanged();
}

void MusicController::setArtworkColor(const QColor& color) {
    if (color == m_artworkColor)
        return;
    m_artworkColor = color;
    // m_artworkColor is the target and m_shownArtworkColor the colour on its way there. A new
    // target during a transition redirects the running spring, and the frame beat is started only
    // if it is not already active.
    m_colorSpring.retarget(color, m_clock.steadyNow());
    if (!m_colorBeat.active())
        m_colorBeat.start(FrameTicker::of(m_scheduler), [this] { stepArtworkColor(); });
    emit artworkColorChanged();
}

void MusicController::stepArtworkColor() {
    const SteadyTime now = m_clock.steadyNow();
    // The colour is taken before the beat may stop, so the last step still publishes the final
    // value.
    const QColor shown = m_colorSpring.value(now);
    if (m_colorSpring.settled(now))
        m_colorBeat.stop();
    if (shown != m_shownArtworkColor) {
        m_shownArtworkColor = shown;
        emit artworkColorChanged();
    }
}

void MusicController::setLyrics(const LyricLines& lines, bool notFound) {
    // Callers pass true for any finished lookup, also a successful one. The flag survives only if
    // there are no lines, which separates "nothing found" from "not looked up yet".
    notFound = notFound && lines.isEmpty();
    if (lines == m_lyrics && notFound == m_lyricsNotFound)
        return;
    m_lyrics = lines;
    m_lyricsNotFound = notFound;
    emit lyricsChanged();
}

QDateTime MusicController::clockNow() const {
    return m_clock.now();
}

double MusicController::liveElapsed(const QDateTime& at) const {
    return m_now.liveElapsed(epochSeconds(at));
}

double MusicController::liveElapsedNow() const {
    return m_now.liveElapsed(nowSeconds());
}

// ---- controls ------------------------------------------------------------------------------

bool MusicController::route(PlayerCommand command) {
    // The result tells whether a command was sent, not whether the player obeyed it; the answer
    // comes later and on the bus side.
    const auto target = routeTarget(m_now, m_settings.musicSource(), m_players, m_activity);
    if (!target) {
        qCInfo(lcMusic) << "Music: control" << commandName(command) << "-> no player";
        return false;
    }
    qCInfo(lcMusic).noquote() << "Music: control" << commandName(command) << "->" << *target;
    m_bus->send(*target, command);
    return true;
}

// Reads a little later instead of at once, as the player needs time to act on the command. If a
// reading is running at that moment, refresh() skips this one.
void MusicController::syncSoon() {
    QPointer<MusicController> self(this);
    m_scheduler.after(kSyncSoonDelay, [self] {
        if (self)
            self->refresh();
    });
}

void MusicController::playPause() {
    if (route(PlayerCommand::PlayPause)) {
        // Optimistic, whenever the command went out (also before the player has named its
        // track): the island shows the new state at once; the early poll corrects it.
        NowPlaying np = m_now;
        np.isPlaying = !np.isPlaying;
        if (np.isPlaying) {
            // The position counts on from the moment of resuming. With the old timestamp the time
            // spent paused would be added to it. A rate of 0 becomes 1, as in recordFrom().
            np.timestamp = nowSeconds();
            if (np.rate == 0)
                np.rate = 1;
        }
        setNow(np, false);
    }
    syncSoon();
}

// No local change here, as in previousTrack(): what plays next is unknown until the player reports
// it.
void MusicController::nextTrack() {
    route(PlayerCommand::Next);
    syncSoon();
}

void MusicController::previousTrack() {
    route(PlayerCommand::Previous);
    syncSoon();
}

void MusicController::seek(double seconds) {
    // Infinite or undefined seconds must not get further, since the conversion to an integer below
    // would have no defined result.
    if (!m_now.canSeek() || m_now.busName.isEmpty() || !std::isfinite(seconds))
        return;
    const double t = clampedSeek(seconds, m_now.duration);
    // The player is sent whole seconds, while the record keeps the exact target. For 83.4 the
    // player gets 83000000 µs and the record 83.4 s, well within the 2 s that reconcile()
    // tolerates.
    const qint64 whole = roundHalfAway(t);
    const qint64 us = whole * 1000000;
    // SetPosition needs the track's id; without a valid one the relative Seek stands in.
    if (m_now.trackId.startsWith(u'/')) {
        m_bus->setPosition(m_now.busName, m_now.trackId, us);
    } else {
        const double live = m_now.liveElapsed(nowSeconds());
        // Turns the target into a distance from the current position: from 50 s to 80 s gives
        // +30000000 µs, and the way back gives a negative value.
        m_bus->seekBy(m_now.busName, us - roundHalfAway(live * 1e6));
    }
    qCInfo(lcMusic).noquote() << "Music: seek ->" << m_now.busName << whole << "s";
    NowPlaying np = m_now;
    np.elapsed = t;
    np.timestamp = nowSeconds();
    setNow(np, false);
    // Without the hold, the early reading requested next could still carry the old position and
    // throw the display back.
    m_seekHoldUntil = nowSeconds() + kSeekHoldSeconds;
    syncSoon();
    calibrateLyricsSync();
}

void MusicController::openNowPlayingTab() {
    // Raise is sent for browsers alone; with any other player this does nothing.
    if (!m_now.isBrowser() || m_now.busName.isEmpty())
        return;
    qCInfo(lcMusic).noquote() << "Music: raise ->" << m_now.busName;
    m_bus->send(m_now.busName, PlayerCommand::Raise);
}

void MusicController::closeNowPlaying() {
    if (m_now.isBrowser()) {
        if (!m_now.busName.isEmpty()) {
            qCInfo(lcMusic).noquote()
                << "Music: close ->" << m_now.busName
                << "paused instead (a browser tab cannot be closed over MPRIS)";
            // Sent before the record is cleared, because the bus name is taken from it.
            m_bus->send(m_now.busName, PlayerCommand::Pause);
        }
        setNow(NowPlaying{}, true);
        setArtwork({});
    } else if (m_now.isPlaying) {
        // Routed while the record still describes the player, then shown as paused without waiting
        // for its answer. For a player already paused, just the early reading follows.
        route(PlayerCommand::Pause);
        NowPlaying np = m_now;
        np.isPlaying = false;
        setNow(np, false);
    }
    syncSoon();
}

void MusicController::fixAXPermission() {
    qCInfo(lcMusic) << "Music: no media-key permission to repair on this system";
}

// ---- artwork -------------------------------------------------------------------------------

void MusicController::fetchArtwork() {
    if (m_now.title.isEmpty()) {
        setArtwork({});
        return;
    }
    // Remembers which track the request was for. If another track is shown when the answer
    // arrives, the answer is dropped, as its image and colour would belong to the wrong track.
    const QString token = m_now.trackKey();
    const bool browser = m_now.isBrowser();
    QPointer<MusicController> self(this);
    m_artworkFetcher.fetch(m_now, m_artworkColor, [self, token, browser](ArtworkResult result) {
        if (!self || self->m_now.trackKey() != token)
            return;
        self->setArtwork(result.image);
        // Uses the kind noted at the time of the request; other players leave the last tab address
        // untouched.
        if (browser)
            self->m_lastTabUrl = result.tabUrl;
        self->setArtworkColor(result.color);
    });
}

// ---- lyrics --------------------------------------------------------------------------------

QString MusicController::lyricsKey(const NowPlaying& track) {
    // The duration is rounded to seconds so that small differences between readings share one
    // cache entry. A track whose length is still unknown has another key than the same track once
    // it is known.
    return joinKeyParts(
        {track.title, track.artist, track.album, QString::number(roundHalfAway(track.duration))});
}

bool MusicController::lyricsWanted() const {
    // Of browsers, only those recognised as a web music app qualify, so ordinary videos cause no
    // lookups.
    return m_settings.lyricsEnabled() && !m_now.title.isEmpty() &&
           (!m_now.isBrowser() || m_now.isWebMusicApp());
}

void MusicController::refreshLyrics() {
    if (!lyricsWanted()) {
        m_lyricPacer.drop();
        setLyrics({});
        return;
    }
    const QString key = lyricsKey(m_now);
    // Empty results are cached too. They are shown as "not found" at once and save a repeated
    // lookup.
    if (const LyricLines* cached = m_lyricsCache.find(key)) {
        m_lyricPacer.drop();
        setLyrics(*cached, true);
        return;
    }
    // Clears the previous track's lines while the answer is awaited, without claiming that nothing
    // was found.
    setLyrics({});
    // The lookup already running for this very track answers it.
    if (m_lyricsLookupKey == key) {
        m_lyricPacer.drop();
        return;
    }
    // The pacer is given the track key, not the lyrics key; startLyricsLookup() checks it against
    // the track shown at that time.
    m_lyricPacer.request(m_now.trackKey());
}

bool MusicController::startLyricsLookup(const QString& signature) {
    // Time may have passed since the request, so the setting and the track are checked again.
    // False tells the pacer that no lookup was started.
    if (!lyricsWanted() || m_now.trackKey() != signature)
        return false;
    // Worked out anew, since the duration may have arrived while the request was waiting.
    const QString key = lyricsKey(m_now);
    if (const LyricLines* cached = m_lyricsCache.find(key)) {
        setLyrics(*cached, true);
        return false;
    }
    // Set before the lookup, because the callback resets it; set afterwards, an immediate answer
    // would leave it standing and block later lookups of this track.
    m_lyricsLookupKey = key;
    LyricQuery query{m_now.title, m_now.artist, m_now.album, m_now.duration};
    QPointer<MusicController> self(this);
    m_lyricsFetcher.lookup(query, [self, key, signature](LyricLines lines) {
        if (!self)
            return;
        self->m_lyricsLookupKey.reset();
        // Stored even when another track is shown by now, so that going back to this one finds its
        // lyrics in the cache.
        self->m_lyricsCache.store(key, lines);
        if (self->m_now.trackKey() == signature)
            self->setLyrics(lines, true);
        // Reached whatever the result and whichever track is shown, so the pacer can let the next
        // lookup start.
        self->m_lyricPacer.finished();
    });
    return true;
}

void MusicController::calibrateLyricsSync() {
    // One measurement at a time: a call made while another is pending is ignored.
    if (!m_settings.lyricsEnabled() || m_now.title.isEmpty() || m_lyricsCalibrating)
        return;
    // Any MPRIS player reports its own position; a browser's is too coarse to trust.
    if (m_now.isBrowser() || m_now.busName.isEmpty()) {
        m_lyricsSync = 0;
        return;
    }
    m_lyricsCalibrating = true;
    const QString signature = m_now.trackKey();
    const QString busName = m_now.busName;
    QPointer<MusicController> self(this);
    // Waits before measuring so that a player that has just changed track or position can settle.
    m_scheduler.after(kCalibrationDelay, [self, signature, busName] {
        if (!self)
            return;
        const SteadyTime t0 = self->m_clock.steadyNow();
        self->m_bus->readPosition(busName, [self, signature, t0](std::optional<qint64> us) {
            if (!self)
                return;
            // Cleared before the checks below; returning with it still set would prevent any
            // further calibration.
            self->m_lyricsCalibrating = false;
            if (self->m_now.trackKey() != signature || !us)
                return;
            const SteadyTime t1 = self->m_clock.steadyNow();
            // The reported position is assumed to date from the middle of the round trip. With 40
            // ms between question and answer, the record is asked for its position 20 ms ago. If
            // it says 61.20 s and the player 61.50 s, the difference is +0.30 s, so the player is
            // ahead.
            const double halfTrip = std::chrono::duration<double>(t1 - t0).count() / 2.0;
            const double estimate = self->m_now.liveElapsed(self->nowSeconds() - halfTrip);
            const double difference = double(*us) / 1e6 - estimate;
            self->m_lyricsSync = LyricTiming::calibratedSync(self->m_lyricsSync, difference);
        });
    });
}

// -1 stands for no line to show, and currentLyric() treats any negative index that way.
int MusicController::currentLyricIndex(const QDateTime& at) const {
    if (!m_settings.lyricsEnabled() || m_lyrics.isEmpty())
        return -1;
    // The measured correction is applied here, at lookup time, so a new calibration takes effect
    // without changing the lines or the record.
    return LyricTiming::lineIndexAt(m_lyrics,
                                    LyricTiming::lyricTimeFor(liveElapsed(at), m_lyricsSync));
}

std::optional<QString> MusicController::currentLyric(const QDateTime& at) const {
    const int index = currentLyricIndex(at);
    if (index < 0)
        return std::nullopt;
    return LyricTiming::displayText(m_lyrics[index]);
}

} // namespace nimbrel
