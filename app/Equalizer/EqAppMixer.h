#pragma once

#include "app/Equalizer/AppAudio.h"
#include "app/Equalizer/EqShared.h"
#include "platform/Time/Clock.h"
#include "platform/Time/Scheduler.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSet>

#include <optional>

namespace nimbrel {

class Settings;

// Per-application volumes on top of the equaliser. Applications with a volume other than
// 100 % get a session of their own: a private sink their streams are moved into, whose
// capture applies the gain (30 ms ramp) and writes one of the twelve application slots that
// the render side mixes in. Applications are found by polling the streams every 3 s; helper
// processes fold into the application that started them. Main thread.
//
// Volumes of applications known only by process id ("pid.<n>") live for this run only: a
// later process with the same id must not inherit them.
class EqAppMixer final : public QObject {
    Q_OBJECT
public:
    struct AppEntry {
        qint64 id = 0; // process id of the responsible application
        QString key;   // desktop entry / Flatpak id, or "pid.<n>"
        QString name;
        double volume = 1.0;
        bool playing = false;
        friend bool operator==(const AppEntry&, const AppEntry&) = default;
    };

    static constexpr std::chrono::milliseconds kPollInterval{3000};
    static constexpr std::chrono::milliseconds kImmediatePollGap{1000};
    static constexpr int kMaxAncestors = 8;

    EqAppMixer(EqShared& shared, AppAudio* audio, const Clock& clock, Scheduler& scheduler,
               qint64 ownPid = 0, QObject* parent = nullptr);
    ~EqAppMixer() override;

    void setSettings(Settings* settings);
    void engineStarted(const QString& outputDevice, double sampleRate);
    void engineStopped();
    void mixerEnabledChanged(bool enabled);

    const QList<AppEntry>& apps() const { return m_apps; }
    void setVolume(const AppEntry& entry, double volume);
    // The volume in use for `key`: stored, clamped to 0 … 2, NaN and absent as 1.
    double volumeFor(const QString& key) const;
    void pollTick();
    int sessionCount() const { return int(m_sessions.size()); }

signals:
    void appsChanged();

private:
    struct Session {
        qint64 pid = 0;
        QString key;
        QSet<quint32> streams;
        quint64 handle = 0;
        int slot = -1;
        int missingPolls = 0;
    };
    struct Group {
        qint64 pid = 0;
        QString key;
        QString name;
        QSet<quint32> streams;
        bool playing = false;
        bool regular = false;
    };

    void startPollingIfNeeded();
    void destroyAllSessions();
    void destroySession(Session& session);
    std::optional<Session> createSession(const Group& group, double volume);
    QList<Group> collectGroups();
    void setApps(QList<AppEntry> apps);

    EqShared& m_shared;
    AppAudio* m_audio;
    const Clock& m_clock;
    Scheduler& m_scheduler;
    qint64 m_ownPid;
    QPointer<Settings> m_settings;
    QList<AppEntry> m_apps;
    QString m_outputDevice;
    double m_sampleRate = 48000.0;
    bool m_running = false;
    bool m_enabled = false;
    QMap<QString, Session> m_sessions;
    QHash<QString, double> m_pidVolumes; // "pid.<n>" keys, never stored
    ScopedTask m_poll;
    std::optional<SteadyTime> m_lastImmediatePoll;
};

} // namespace nimbrel
