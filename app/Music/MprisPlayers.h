#pragma once

#include "app/Music/NowPlaying.h"
#include "app/Settings/SettingsValues.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

namespace nimbrel {

// One MPRIS player as read off the bus, each text cut to a length no view needs more of.
struct PlayerState {
    // Titles, names and addresses beyond this many characters are cut when read.
    static constexpr qsizetype kMaxTextChars = 4096;

    QString busName; // org.mpris.MediaPlayer2.<name>[.instance…]
    QString identity;
    QString desktopEntry;
    QString status; // "Playing", "Paused" or "Stopped"
    QString title;
    QString artist; // xesam:artist entries joined with ", "
    QString album;
    QString artUrl;
    QString trackId;
    QString url;
    qint64 lengthUs = 0;
    qint64 positionUs = 0;
    double rate = 1;
    bool canSeek = false;
    bool canControl = true;

    friend bool operator==(const PlayerState&, const PlayerState&) = default;
};

// The one place that decides which kind of player a service is.
namespace PlayerClassifier {
// `busName` with the MPRIS prefix and any ".instance…" suffix removed, lower case.
QString shortName(const QString& busName);
PlayerKind classify(const QString& busName, const QString& identity, const QString& desktopEntry);
// The name shown for the player: "Spotify" and "Music" for the two named players, else
// the player's identity, else its short bus name.
QString displayName(PlayerKind kind, const PlayerState& state);
} // namespace PlayerClassifier

// When each player was last seen starting or holding playback, for the "most recently
// active player" of the system source. Times are steady nanoseconds.
class PlayerActivity {
public:
    // Records one reading of all players at `steadyNs`.
    void note(const QList<PlayerState>& players, qint64 steadyNs);
    qint64 playingSince(const QString& busName) const { return m_playingSince.value(busName); }
    qint64 lastPlaying(const QString& busName) const { return m_lastPlaying.value(busName); }
    // The most recently active player among `players`: the one that started playing last,
    // else the paused one that played last. Stopped players never count.
    std::optional<QString> mostRecent(const QList<PlayerState>& players) const;

private:
    QHash<QString, qint64> m_playingSince;
    QHash<QString, qint64> m_lastPlaying;
    QSet<QString> m_wasPlaying;
};

// The player a source reads from: `system` → the most recently active player; `spotify` /
// `appleMusic` → that player; `automatic` → Spotify then Music, the first playing one,
// else the first paused one. Nothing when no such player has a track.
std::optional<PlayerState> selectPlayer(const QList<PlayerState>& players, MusicSource source,
                                        const PlayerActivity& activity);

// The record of one player's reading, its texts sanitised. `nowSeconds` anchors the
// position of a playing track.
NowPlaying recordFrom(const PlayerState& state, double nowSeconds);

enum class PlayerCommand { PlayPause, Next, Previous, Pause, Raise };

// The session bus's media players, read and driven asynchronously. Callbacks run on the
// main thread, later, from the event loop; none runs after the bus is destroyed.
class PlayerBus : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~PlayerBus() override = default;

    virtual void readPlayers(std::function<void(QList<PlayerState>)> done) = 0;
    // Position in µs, or nothing when the player does not answer.
    virtual void readPosition(const QString& busName,
                              std::function<void(std::optional<qint64>)> done) = 0;
    virtual void send(const QString& busName, PlayerCommand command) = 0;
    virtual void setPosition(const QString& busName, const QString& trackId, qint64 us) = 0;
    virtual void seekBy(const QString& busName, qint64 offsetUs) = 0;
    // The bus names of the players present at the last reading.
    virtual QStringList knownPlayers() const = 0;
    // Whether playersChanged() reports players coming and going and their announced changes;
    // a bus that cannot tell must be read again and again to follow them.
    virtual bool announcesChanges() const { return false; }

signals:
    // A player came or went, announced a change of its properties, or moved its position.
    void playersChanged();
};

// PlayerBus over QtDBus. Calls never start a service that is not running.
class MprisBus final : public PlayerBus {
    Q_OBJECT
public:
    explicit MprisBus(QDBusConnection connection, QObject* parent = nullptr);

    void readPlayers(std::function<void(QList<PlayerState>)> done) override;
    void readPosition(const QString& busName,
                      std::function<void(std::optional<qint64>)> done) override;
    void send(const QString& busName, PlayerCommand command) override;
    void setPosition(const QString& busName, const QString& trackId, qint64 us) override;
    void seekBy(const QString& busName, qint64 offsetUs) override;
    QStringList knownPlayers() const override { return m_known; }
    bool announcesChanges() const override { return m_announces; }

    // Fills a player's fields from GetAll replies of the root and Player interfaces.
    static PlayerState stateFrom(const QString& busName, const QVariantMap& root,
                                 const QVariantMap& player);

private slots:
    void nameOwnerChanged(const QString& name, const QString& oldOwner, const QString& newOwner);
    void propertiesChanged(const QDBusMessage& message);
    void seeked(qlonglong positionUs);

private:
    void callPlayer(const QString& busName, const QString& interface, const QString& method,
                    const QVariantList& args);

    QDBusConnection m_bus;
    QStringList m_known;
    bool m_announces = false;
};

} // namespace nimbrel
