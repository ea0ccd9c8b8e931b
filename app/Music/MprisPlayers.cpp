/*
 * Finds the MPRIS players on the session bus, reads them into PlayerState values and turns the
 * chosen one into a NowPlaying record. A reading runs in two rounds: the bus lists its names, then
 * each player is asked for its root and Player properties, and stateFrom() merges the two replies.
 * PlayerActivity has to note a reading before selectPlayer() is asked about it, as the system
 * source ranks players by those times. Bus signals carry no data onward: they just lead to
 * playersChanged(), after which a new reading is expected. Commands take the other direction,
 * through callPlayer(), and report failure in the log alone.
 */
#include "app/Music/MprisPlayers.h"

#include "app/Music/MusicLog.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QPointer>
#include <QSet>

#include <algorithm>
#include <array>
#include <memory>

namespace nimbrel {

namespace {

// Ends in a dot, unlike kRootInterface, so a match means that a player name can follow.
// shortName() cuts exactly this length.
const QString kMprisPrefix = QStringLiteral("org.mpris.MediaPlayer2.");
const QString kMprisPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString kRootInterface = QStringLiteral("org.mpris.MediaPlayer2");
const QString kPlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString kPropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
// A bus with more players than this is not a desktop we serve; the rest are ignored.
constexpr qsizetype kMaxPlayers = 32;
// A player that does not answer within this is left out of the reading, so one hung
// player never holds the poll.
constexpr int kCallTimeoutMs = 2000;

// Bus short names and desktop entries of web browsers.
constexpr std::array kBrowserNames = {"chromium",
                                      "chrome",
                                      "google-chrome",
                                      "brave",
                                      "brave-browser",
                                      "firefox",
                                      "msedge",
                                      "microsoft-edge",
                                      "edge",
                                      "opera",
                                      "vivaldi",
                                      "coccoc",
                                      "librewolf",
                                      "waterfox",
                                      "epiphany",
                                      "falkon",
                                      "plasma-browser-integration",
                                      "safari",
                                      "arc"};
// Words of a browser's identity ("Mozilla Firefox", "Google Chrome", "Cốc Cốc").
constexpr std::array kBrowserIdentityWords = {
    "Safari",  "Chrome",  "Chromium", "Brave",     "Edge",     "Firefox",  "Opera",
    "Vivaldi", "Coc Coc", "Cốc Cốc",  "LibreWolf", "Waterfox", "Epiphany", "Falkon"};

// Strips the D-Bus wrappers from a value so that callers can use ordinary QVariant conversions.
// Variants may be nested, hence the recursion; an object path becomes its string, a map a
// QVariantMap and an array a string list. Any other undecoded argument gives an invalid QVariant,
// which later converts to an empty text, 0 or false.
QVariant plain(const QVariant& value) {
    if (value.metaType() == QMetaType::fromType<QDBusVariant>())
        return plain(value.value<QDBusVariant>().variant());
    if (value.metaType() == QMetaType::fromType<QDBusObjectPath>())
        return value.value<QDBusObjectPath>().path();
    if (value.metaType() == QMetaType::fromType<QDBusArgument>()) {
        const auto arg = value.value<QDBusArgument>();
        switch (arg.currentType()) {
        case QDBusArgument::MapType:
            return qdbus_cast<QVariantMap>(arg);
        case QDBusArgument::ArrayType:
            return qdbus_cast<QStringList>(arg);
        default:
            return {};
        }
    }
    return value;
}

// A text a player sends, cut to `maxChars`; a list (several artists) is joined with ", "
// up to the same length.
QString text(const QVariantMap& map, const QString& key,
             qsizetype maxChars = PlayerState::kMaxTextChars) {
    // A missing key gives an invalid variant, whose toString() is empty, so absent and empty texts
    // look the same to callers.
    const QVariant v = plain(map.value(key));
    if (v.metaType() != QMetaType::fromType<QStringList>())
        return v.toString().left(maxChars);
    QString joined;
    for (const QString& part : v.toStringList()) {
        // Tests the joined text and not the index, so empty entries at the front add no separator.
        if (!joined.isEmpty())
            joined += QStringLiteral(", ");
        // Can be negative, since the separator is added before it is measured: 4095 characters
        // plus ", " make 4097, and with a limit of 4096 the room is -1. The loop stops there and
        // the final left() trims the surplus.
        const qsizetype room = maxChars - joined.size();
        if (room <= 0)
            break;
        // QStringView::first() requires a count within the view's size, so the room is capped by
        // the length of the part.
        joined += QStringView(part).first(std::min(room, part.size()));
    }
    return joined.left(maxChars);
}

// A track's metadata, read entry by entry with each text cut as soon as it is read: a player
// that sends huge titles, artists and albums never has them all in memory at once (the whole
// map decoded first would hold each of them twice over, as wide characters). Only the entries
// the reading uses are kept.
QVariantMap boundedMetadata(const QVariant& value) {
    static const QSet<QString> kUsed = {
        QStringLiteral("xesam:title"),   QStringLiteral("xesam:artist"),
        QStringLiteral("xesam:album"),   QStringLiteral("mpris:artUrl"),
        QStringLiteral("mpris:trackid"), QStringLiteral("xesam:url"),
        QStringLiteral("mpris:length")};
    // The outer variant is peeled off by hand because plain() would decode the whole map at once,
    // which this function exists to avoid.
    QVariant v = value;
    if (v.metaType() == QMetaType::fromType<QDBusVariant>())
        v = v.value<QDBusVariant>().variant();
    // A value that is already a decoded map is passed on whole, unfiltered and uncut; text() still
    // cuts each field read from it. Anything that is no map becomes an empty one.
    if (v.metaType() != QMetaType::fromType<QDBusArgument>())
        return plain(v).toMap();
    // Must stay const: QDBusArgument overloads beginMapEntry(), endMapEntry() and endMap(), and
    // the non-const versions are for writing a message, not for reading one.
    const auto arg = v.value<QDBusArgument>();
    if (arg.currentType() != QDBusArgument::MapType)
        return {};
    QVariantMap out;
    arg.beginMap();
    while (!arg.atEnd()) {
        QString key;
        QDBusVariant entry;
        arg.beginMapEntry();
        // Even an entry that is not kept has to be read and closed before it is skipped, because
        // the argument is a forward stream and the next entry starts where this one ends.
        arg >> key >> entry;
        arg.endMapEntry();
        if (!kUsed.contains(key))
            continue;
        QVariant item = entry.variant();
        // QtDBus hands over simple types such as strings and string lists already decoded, so they
        // can be cut here without another decoding step.
        if (item.metaType() == QMetaType::fromType<QString>()) {
            item = item.toString().left(PlayerState::kMaxTextChars);
        } else if (item.metaType() == QMetaType::fromType<QStringList>()) {
            // As many parts as can show once joined.
            QStringList parts;
            qsizetype length = 0;
            for (const QString& part : item.toStringList()) {
                if (length >= PlayerState::kMaxTextChars)
                    break;
                parts.append(part.left(PlayerState::kMaxTextChars));
                // The 2 stands for the ", " that text() puts between parts. With parts of 2000
                // characters the count goes 2002, 4004, 6006, so three are kept and the fourth is
                // dropped, which is enough to fill 4096.
                length += parts.last().size() + 2;
            }
            item = parts;
        }
        // Turns the remaining wrapped kinds into plain ones, for instance a track id sent as an
        // object path into a string.
        out.insert(key, plain(item));
    }
    arg.endMap();
    return out;
}

// Reads a number whatever type the player used for it. Text such as "1234.5" fails as a whole
// number, is then read as a double and rounded. A missing key or a value that is no number gives
// 0, which callers can't tell from a real 0.
qint64 integer(const QVariantMap& map, const QString& key) {
    bool ok = false;
    const QVariant v = plain(map.value(key));
    const qint64 i = v.toLongLong(&ok);
    if (ok)
        return i;
    const double d = v.toDouble(&ok);
    return ok ? roundHalfAway(d) : 0;
}

// A substring test that ignores case, so "Chrome" is found in "Google Chrome" with no need for
// word boundaries.
bool wordIn(const QString& haystack, const QString& word) {
    return haystack.contains(word, Qt::CaseInsensitive);
}

} // namespace

// ---- classifier --------------------------------------------------------------------------

QString PlayerClassifier::shortName(const QString& busName) {
    // The prefix has to go before the cut at the first dot, as it contains dots itself.
    // "org.mpris.MediaPlayer2.Chromium.instance42" becomes "Chromium.instance42", then "Chromium",
    // then "chromium". A name without the prefix is just cut at its first dot.
    QString name = busName.startsWith(kMprisPrefix) ? busName.mid(kMprisPrefix.size()) : busName;
    const qsizetype dot = name.indexOf(u'.');
    if (dot >= 0)
        name.truncate(dot);
    return name.toLower();
}

// The first match wins, so the order of the tests is part of the rule: the two named players, then
// browsers by bus name or desktop entry, then browsers by identity. Something that matches nothing
// but has a name is `other`; `none` is kept for a player with no name at all.
PlayerKind PlayerClassifier::classify(const QString& busName, const QString& identity,
                                      const QString& desktopEntry) {
    const QString name = shortName(busName);
    const QString entry = desktopEntry.toLower();
    if (name.isEmpty() && identity.isEmpty() && entry.isEmpty())
        return PlayerKind::none;
    if (name == u"spotify" || entry == u"spotify" || entry == u"com.spotify.client")
        return PlayerKind::spotify;
    // The Linux clients of Apple Music publish themselves as "cider" or "Music".
    if (name == u"cider" || entry == u"cider" || identity == u"Music" ||
        identity.compare(u"Apple Music", Qt::CaseInsensitive) == 0 ||
        identity.compare(u"Cider", Qt::CaseInsensitive) == 0)
        return PlayerKind::appleMusic;
    for (const char* browser : kBrowserNames) {
        const QLatin1String b(browser);
        // The dash keeps the prefix test from matching longer words: "firefox-esr" counts as a
        // browser through "firefox-", while "arcade" does not through "arc". QLatin1String is
        // enough because these names are plain ASCII.
        if (name == b || entry == b || entry.startsWith(b + u'-'))
            return PlayerKind::browser;
    }
    for (const char* word : kBrowserIdentityWords) {
        // This list has to be decoded as UTF-8, since "Cốc Cốc" holds characters outside Latin-1.
        if (wordIn(identity, QString::fromUtf8(word)))
            return PlayerKind::browser;
    }
    return PlayerKind::other;
}

QString PlayerClassifier::displayName(PlayerKind kind, const PlayerState& state) {
    switch (kind) {
    case PlayerKind::spotify:
        return QStringLiteral("Spotify");
    case PlayerKind::appleMusic:
        return QStringLiteral("Music");
    default:
        break;
    }
    // The test for an empty name comes after sanitising, so an identity of which nothing is left
    // falls back to the bus name and the player still has a label.
    const QString identity = sanitizedField(state.identity, 128);
    return identity.isEmpty() ? shortName(state.busName) : identity;
}

// ---- activity and selection ----------------------------------------------------------------

void PlayerActivity::note(const QList<PlayerState>& players, qint64 steadyNs) {
    // Expects the complete list of one reading, because a player missing from it is forgotten
    // below. Example: playing at 100 and 200, paused at 300, playing again at 400. The start is
    // 100 until the pause and then 400; the last time seen playing goes from 200 to 400.
    QSet<QString> present;
    for (const PlayerState& p : players) {
        present.insert(p.busName);
        if (p.status == u"Playing") {
            // The start moves only on the change into playing. Without this test each reading
            // would renew it, and all playing players would look equally recent.
            if (!m_wasPlaying.contains(p.busName))
                m_playingSince[p.busName] = steadyNs;
            m_lastPlaying[p.busName] = steadyNs;
            m_wasPlaying.insert(p.busName);
        } else {
            m_wasPlaying.remove(p.busName);
        }
    }
    // Walking m_lastPlaying is enough to clean all three containers, since a name enters the other
    // two only along with an entry here. A player that quits and returns therefore starts afresh.
    for (auto it = m_lastPlaying.begin(); it != m_lastPlaying.end();) {
        if (!present.contains(it.key())) {
            m_playingSince.remove(it.key());
            m_wasPlaying.remove(it.key());
            // erase() returns the next valid iterator; advancing the erased one would be
            // undefined.
            it = m_lastPlaying.erase(it);
        } else {
            ++it;
        }
    }
}

std::optional<QString> PlayerActivity::mostRecent(const QList<PlayerState>& players) const {
    const PlayerState* best = nullptr;
    // Starts below 0 because a player that was never noted reports 0 and must still be eligible.
    // The comparison is strict, so of two players with equal times the earlier in the list wins.
    qint64 bestTime = -1;
    for (const PlayerState& p : players) {
        if (p.status != u"Playing")
            continue;
        const qint64 t = playingSince(p.busName);
        if (t > bestTime) {
            best = &p;
            bestTime = t;
        }
    }
    if (!best) {
        // Paused players: the one that played last; of two that stopped together, the one
        // that started later.
        std::pair<qint64, qint64> bestKey{-1, -1};
        for (const PlayerState& p : players) {
            if (p.status != u"Paused")
                continue;
            // Pairs compare by their first member and then by the second: {500, 300} beats {500,
            // 100}. A player that has been paused since it was first seen has {0, 0}, which still
            // beats the starting {-1, -1}.
            const std::pair<qint64, qint64> key{lastPlaying(p.busName), playingSince(p.busName)};
            if (key > bestKey) {
                best = &p;
                bestKey = key;
            }
        }
    }
    if (!best)
        return std::nullopt;
    return best->busName;
}

std::optional<PlayerState> selectPlayer(const QList<PlayerState>& players, MusicSource source,
                                        const PlayerActivity& activity) {
    QList<PlayerState> candidates;
    for (const PlayerState& p : players) {
        // Players without a usable title are dropped before any ranking, so one that plays
        // something nameless can't hide another that has a track to show.
        if (!sanitizedField(p.title).isEmpty() && (p.status == u"Playing" || p.status == u"Paused"))
            candidates.append(p);
    }
    auto kindOf = [](const PlayerState& p) {
        return PlayerClassifier::classify(p.busName, p.identity, p.desktopEntry);
    };
    if (source == MusicSource::system) {
        const auto bus = activity.mostRecent(candidates);
        if (!bus)
            return std::nullopt;
        // mostRecent() answers with a bus name, so the state is looked up again in the same list
        // it was given.
        for (const PlayerState& p : candidates) {
            if (p.busName == *bus)
                return p;
        }
        return std::nullopt;
    }
    QList<PlayerKind> order;
    if (source == MusicSource::spotify)
        order = {PlayerKind::spotify};
    else if (source == MusicSource::appleMusic)
        order = {PlayerKind::appleMusic};
    else
        order = {PlayerKind::spotify, PlayerKind::appleMusic};
    // Holds the first paused match while the search goes on through all kinds, so a playing player
    // of a later kind beats a paused one of an earlier kind. With Spotify paused and Music
    // playing, `automatic` gives Music. It points into `candidates` and is copied on return.
    const PlayerState* paused = nullptr;
    for (PlayerKind kind : order) {
        for (const PlayerState& p : candidates) {
            if (kindOf(p) != kind)
                continue;
            if (p.status == u"Playing")
                return p;
            if (!paused)
                paused = &p;
        }
    }
    if (paused)
        return *paused;
    return std::nullopt;
}

NowPlaying recordFrom(const PlayerState& state, double nowSeconds) {
    NowPlaying np;
    np.kind = PlayerClassifier::classify(state.busName, state.identity, state.desktopEntry);
    np.app = PlayerClassifier::displayName(np.kind, state);
    np.bundleID = sanitizedField(state.desktopEntry, 128);
    np.title = sanitizedField(state.title);
    np.artist = sanitizedField(state.artist);
    np.album = sanitizedField(state.album);
    np.isPlaying = state.status == u"Playing";
    // MPRIS counts in microseconds, the record in seconds: 215000000 becomes 215.0. A length of 0
    // stands for an unknown duration.
    np.duration = state.lengthUs > 0 ? double(state.lengthUs) / 1e6 : 0.0;
    np.elapsed = std::max(0.0, double(state.positionUs) / 1e6);
    // The anchor is set just for a playing track longer than one second; otherwise timestamp and
    // rate keep the defaults of NowPlaying. A rate of 0 or below would stop or reverse the clock
    // of a playing track, so 1.0 takes its place.
    if (np.isPlaying && np.duration > 1) {
        np.timestamp = nowSeconds;
        np.rate = state.rate > 0 ? state.rate : 1.0;
    }
    np.busName = state.busName;
    // Identifiers and addresses are shortened but not sanitised, as they have to keep the form the
    // player gave them: the track id goes back to it in SetPosition.
    np.trackId = state.trackId.left(1024);
    np.url = state.url.left(4096);
    np.artUrl = state.artUrl.left(4096);
    np.playerCanSeek = state.canSeek;
    return np;
}

// ---- MprisBus ------------------------------------------------------------------------------

MprisBus::MprisBus(QDBusConnection connection, QObject* parent)
    : PlayerBus(parent), m_bus(std::move(connection)) {
    // Players announce what changes (MPRIS requires it of the status and the track), and the
    // bus announces players coming and going: followed here, nothing needs reading while
    // nothing plays.
    const QString dbus = QStringLiteral("org.freedesktop.DBus");
    // True only when all three subscriptions succeed, since each covers changes the others don't
    // report; otherwise the controller keeps polling. The empty service name accepts the signal
    // from any sender, which is needed because players come and go, and the object path and
    // interface do the filtering.
    m_announces = m_bus.isConnected() &&
                  m_bus.connect(dbus, QStringLiteral("/org/freedesktop/DBus"), dbus,
                                QStringLiteral("NameOwnerChanged"), this,
                                SLOT(nameOwnerChanged(QString, QString, QString))) &&
                  m_bus.connect(QString(), kMprisPath, kPropertiesInterface,
                                QStringLiteral("PropertiesChanged"), this,
                                SLOT(propertiesChanged(QDBusMessage))) &&
                  m_bus.connect(QString(), kMprisPath, kPlayerInterface, QStringLiteral("Seeked"),
                                this, SLOT(seeked(qlonglong)));
}

// The owners are ignored: a name that appears, disappears or changes hands calls for the same new
// reading.
void MprisBus::nameOwnerChanged(const QString& name, const QString&, const QString&) {
    if (name.startsWith(kMprisPrefix))
        emit playersChanged();
}

void MprisBus::propertiesChanged(const QDBusMessage& message) {
    // Only the interface's name is read: what changed comes with the reading that follows,
    // so a player announcing huge values costs nothing here.
    const QString interface = message.arguments().value(0).toString();
    // The root interface counts too, because identity and desktop entry decide how a player is
    // classified. A message without arguments gives an empty name and is ignored.
    if (interface == kPlayerInterface || interface == kRootInterface)
        emit playersChanged();
}

// The position sent along is not used; the reading that follows fetches it together with the rest.
void MprisBus::seeked(qlonglong) {
    emit playersChanged();
}

// Works on the two maps alone and makes no bus call. Either map may be empty, in which case the
// fields concerned get an empty text, 0 or the default chosen below.
PlayerState MprisBus::stateFrom(const QString& busName, const QVariantMap& root,
                                const QVariantMap& player) {
    PlayerState s;
    s.busName = busName;
    s.identity = text(root, QStringLiteral("Identity"));
    s.desktopEntry = text(root, QStringLiteral("DesktopEntry"));
    s.status = text(player, QStringLiteral("PlaybackStatus"));
    // Goes through boundedMetadata() first, so that the text() calls below work on the few entries
    // kept, already shortened where they were strings or string lists.
    const QVariantMap meta = boundedMetadata(player.value(QStringLiteral("Metadata")));
    s.title = text(meta, QStringLiteral("xesam:title"));
    s.artist = text(meta, QStringLiteral("xesam:artist"));
    s.album = text(meta, QStringLiteral("xesam:album"));
    s.artUrl = text(meta, QStringLiteral("mpris:artUrl"));
    s.trackId = text(meta, QStringLiteral("mpris:trackid"));
    s.url = text(meta, QStringLiteral("xesam:url"));
    // Negative lengths and positions are raised to 0 here, so later code has no negative times to
    // handle.
    s.lengthUs = std::max<qint64>(0, integer(meta, QStringLiteral("mpris:length")));
    s.positionUs = std::max<qint64>(0, integer(player, QStringLiteral("Position")));
    // Normal speed is assumed only when the property is missing. A value that is no number becomes
    // 0, and recordFrom() replaces that for a playing track.
    const QVariant rate = plain(player.value(QStringLiteral("Rate")));
    s.rate = rate.isValid() ? rate.toDouble() : 1.0;
    s.canSeek = plain(player.value(QStringLiteral("CanSeek"))).toBool();
    const QVariant canControl = plain(player.value(QStringLiteral("CanControl")));
    // A missing CanControl counts as yes, whereas a missing CanSeek above counts as no.
    s.canControl = !canControl.isValid() || canControl.toBool();
    return s;
}

// `done` is called once per reading, also when the bus fails or has no players. The calls of the
// second round go out together, so a reading waits for the slowest answer and not for their sum:
// at most about two timeouts of 2000 ms, one for each round. The watchers are children of this
// object and die with it, so no callback outlives it.
void MprisBus::readPlayers(std::function<void(QList<PlayerState>)> done) {
    QDBusMessage list = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("ListNames"));
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(list, kCallTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, done = std::move(done)](QDBusPendingCallWatcher* w) mutable {
                // A watcher can't be deleted directly inside its own finished signal, so the event
                // loop does it later.
                w->deleteLater();
                QDBusPendingReply<QStringList> reply = *w;
                QStringList names;
                // A failed listing leaves `names` empty and is handled like a bus without players,
                // which also clears m_known.
                if (!reply.isError()) {
                    for (const QString& n : reply.value()) {
                        // The limit counts accepted players, so the many other names on a bus
                        // don't use it up.
                        if (n.startsWith(kMprisPrefix) && names.size() < kMaxPlayers)
                            names.append(n);
                    }
                }
                // Gives the players the same order in each reading. Selection breaks ties by list
                // position, so the chosen player doesn't flip when the bus lists names
                // differently.
                names.sort();
                m_known = names;
                if (names.isEmpty()) {
                    done({});
                    return;
                }
                struct Gather {
                    QList<QVariantMap> root, player;
                    int pending = 0;
                    std::function<void(QList<PlayerState>)> done;
                };
                // Shared by all reply callbacks and freed when the last of them is gone. It needs
                // no lock, as the replies are delivered one after another by the event loop.
                auto gather = std::make_shared<Gather>();
                // Sized in advance so that each reply can be stored at its player's index, in
                // whatever order the replies arrive.
                gather->root.resize(names.size());
                gather->player.resize(names.size());
                // Two replies are awaited for each player, so three players make six.
                gather->pending = int(names.size()) * 2;
                gather->done = std::move(done);
                auto finishOne = [gather, names] {
                    if (--gather->pending > 0)
                        return;
                    QList<PlayerState> states;
                    for (qsizetype i = 0; i < names.size(); ++i) {
                        // The Player reply decides whether a player is listed. A missing root
                        // reply is tolerated: identity and desktop entry stay empty and the bus
                        // name alone classifies it.
                        if (gather->player[i].isEmpty())
                            continue; // gone, or not answering
                        states.append(stateFrom(names[i], gather->root[i], gather->player[i]));
                    }
                    gather->done(states);
                };
                for (qsizetype i = 0; i < names.size(); ++i) {
                    for (int which = 0; which < 2; ++which) {
                        QDBusMessage get = QDBusMessage::createMethodCall(
                            names[i], kMprisPath, kPropertiesInterface, QStringLiteral("GetAll"));
                        get.setArguments({which == 0 ? kRootInterface : kPlayerInterface});
                        // A player may have quit since the names were listed; without this, asking
                        // for its properties could make the bus start it again.
                        get.setAutoStartService(false);
                        auto* gw =
                            new QDBusPendingCallWatcher(m_bus.asyncCall(get, kCallTimeoutMs), this);
                        connect(gw, &QDBusPendingCallWatcher::finished, this,
                                [gather, i, which, finishOne](QDBusPendingCallWatcher* g) {
                                    g->deleteLater();
                                    QDBusPendingReply<QVariantMap> r = *g;
                                    // A failed or late reply leaves the map empty, which
                                    // finishOne() recognises.
                                    if (!r.isError())
                                        (which == 0 ? gather->root : gather->player)[i] = r.value();
                                    // Has to run after errors too, otherwise the count never
                                    // reaches 0 and `done` is never called.
                                    finishOne();
                                });
                    }
                }
            });
}

// Asks for one property instead of a full reading, to keep the round trip short for callers that
// time it. An error, a timeout and a value that is no number all give nothing.
void MprisBus::readPosition(const QString& busName,
                            std::function<void(std::optional<qint64>)> done) {
    QDBusMessage get = QDBusMessage::createMethodCall(busName, kMprisPath, kPropertiesInterface,
                                                      QStringLiteral("Get"));
    get.setArguments({kPlayerInterface, QStringLiteral("Position")});
    get.setAutoStartService(false);
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(get, kCallTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [done = std::move(done)](QDBusPendingCallWatcher* w) {
                w->deleteLater();
                QDBusPendingReply<QDBusVariant> reply = *w;
                if (reply.isError()) {
                    done(std::nullopt);
                    return;
                }
                bool ok = false;
                // Unlike in stateFrom(), a negative position is passed on as it is.
                const qint64 us = reply.value().variant().toLongLong(&ok);
                done(ok ? std::optional<qint64>(us) : std::nullopt);
            });
}

void MprisBus::callPlayer(const QString& busName, const QString& interface, const QString& method,
                          const QVariantList& args) {
    // Commands go to MPRIS names only; an empty or foreign name is dropped without a log line.
    if (!busName.startsWith(kMprisPrefix))
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(busName, kMprisPath, interface, method);
    call.setArguments(args);
    // A control must never launch a player that is not running.
    call.setAutoStartService(false);
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, 4000), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [method, busName](QDBusPendingCallWatcher* w) {
                w->deleteLater();
                // The outcome is not returned to the caller: a command that fails leaves just this
                // warning, and the next reading shows the player's real state.
                if (w->isError())
                    qCWarning(lcMusic).noquote() << "⚠️ Music: control" << method << "->"
                                                 << busName << "failed:" << w->error().name();
            });
}

void MprisBus::send(const QString& busName, PlayerCommand command) {
    switch (command) {
    case PlayerCommand::PlayPause:
        callPlayer(busName, kPlayerInterface, QStringLiteral("PlayPause"), {});
        break;
    case PlayerCommand::Next:
        callPlayer(busName, kPlayerInterface, QStringLiteral("Next"), {});
        break;
    case PlayerCommand::Previous:
        callPlayer(busName, kPlayerInterface, QStringLiteral("Previous"), {});
        break;
    case PlayerCommand::Pause:
        callPlayer(busName, kPlayerInterface, QStringLiteral("Pause"), {});
        break;
    case PlayerCommand::Raise:
        // Raise belongs to the root interface, while the other commands belong to the Player
        // interface.
        callPlayer(busName, kRootInterface, QStringLiteral("Raise"), {});
        break;
    }
}

void MprisBus::setPosition(const QString& busName, const QString& trackId, qint64 us) {
    // The argument types matter, since D-Bus matches a method by signature: SetPosition takes an
    // object path and a 64-bit integer. `trackId` must be a valid object path, so the caller
    // checks it first.
    callPlayer(busName, kPlayerInterface, QStringLiteral("SetPosition"),
               {QVariant::fromValue(QDBusObjectPath(trackId)), QVariant::fromValue(qlonglong(us))});
}

void MprisBus::seekBy(const QString& busName, qint64 offsetUs) {
    // The offset is relative to the player's own position, and a negative one moves back.
    callPlayer(busName, kPlayerInterface, QStringLiteral("Seek"),
               {QVariant::fromValue(qlonglong(offsetUs))});
}

} // namespace nimbrel
