/*
 * Gives applications their own volume by routing their streams through private sessions, and
 * publishes the list of applications shown. Each poll groups the current streams by application,
 * then brings sessions and rows in line with those groups. Polls do their work while the engine
 * runs, the mixer is enabled and settings are present. A session borrows one slot of EqShared, and
 * its volume reaches the audio side through that slot's gain. A volume change is stored first,
 * then written to the slot or followed by an early poll that can create the session.
 */
#include "app/Equalizer/EqAppMixer.h"

#include "app/Equalizer/EqLog.h"
#include "app/Settings/Settings.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace nimbrel {

namespace {

// Volumes this close to 1 count as untouched: 1.0005 needs no session, 1.002 does.
constexpr double kUnityTolerance = 0.001;

bool isPidKey(const QString& key) {
    return key.startsWith(QLatin1String("pid."));
}

double sanitizedVolume(double v) {
    return std::isnan(v) ? 1.0 : std::clamp(v, 0.0, 2.0);
}

} // namespace

EqAppMixer::EqAppMixer(EqShared& shared, AppAudio* audio, const Clock& clock, Scheduler& scheduler,
                       qint64 ownPid, QObject* parent)
    : QObject(parent), m_shared(shared), m_audio(audio), m_clock(clock), m_scheduler(scheduler),
      m_ownPid(ownPid ? ownPid : QCoreApplication::applicationPid()) {}

// Teardown goes through m_shared and m_audio, so both must outlive the mixer.
EqAppMixer::~EqAppMixer() {
    destroyAllSessions();
}

void EqAppMixer::setSettings(Settings* settings) {
    m_settings = settings;
    if (!settings)
        return;
    // Earlier versions stored volumes by process id; a reused id would inherit them.
    RealMap volumes = settings->eqAppVolumes();
    bool purged = false;
    for (auto it = volumes.begin(); it != volumes.end();) {
        if (isPidKey(it.key())) {
            it = volumes.erase(it);
            purged = true;
        } else {
            ++it;
        }
    }
    if (purged)
        settings->setEqAppVolumes(volumes);
}

// Process ids get reused, so volumes under a "pid." key live in memory and are not written to the
// settings.
double EqAppMixer::volumeFor(const QString& key) const {
    if (isPidKey(key))
        return sanitizedVolume(m_pidVolumes.value(key, 1.0));
    if (!m_settings)
        return 1.0;
    return sanitizedVolume(m_settings->eqAppVolumes().value(key, 1.0));
}

// Device and rate are set before the poll because createSession reads them. Polling at once
// applies stored volumes without waiting for the first interval.
void EqAppMixer::engineStarted(const QString& outputDevice, double sampleRate) {
    m_outputDevice = outputDevice;
    m_sampleRate = sampleRate;
    m_running = true;
    startPollingIfNeeded();
    pollTick();
}

// Stored and per-process volumes are kept, so a later start builds the sessions again from them.
void EqAppMixer::engineStopped() {
    m_running = false;
    m_poll.cancel();
    destroyAllSessions();
    setApps({});
}

void EqAppMixer::mixerEnabledChanged(bool enabled) {
    m_enabled = enabled;
    if (enabled) {
        startPollingIfNeeded();
        pollTick();
    } else {
        m_poll.cancel();
        destroyAllSessions();
        setApps({});
    }
}

void EqAppMixer::startPollingIfNeeded() {
    if (m_poll.isPending() || !m_running || !m_enabled)
        return;
    m_poll = ScopedTask(m_scheduler, m_scheduler.every(kPollInterval, [this] { pollTick(); }));
}

QList<EqAppMixer::Group> EqAppMixer::collectGroups() {
    QList<Group> groups;
    if (!m_audio)
        return groups;
    const QList<AppStream> streams = m_audio->streams();
    // Processes that name their application: the anchors helpers are folded into.
    QHash<qint64, const AppStream*> anchors;
    // The anchors point into `streams`, which must stay unchanged until the grouping is done. The
    // first named stream of a process becomes its anchor.
    for (const AppStream& s : streams) {
        if (s.pid > 0 && !s.appId.isEmpty() && !anchors.contains(s.pid))
            anchors.insert(s.pid, &s);
    }
    QHash<QString, int> index;
    for (const AppStream& s : streams) {
        if (s.pid <= 0 || s.pid == m_ownPid)
            continue;
        const AppStream* owner = s.appId.isEmpty() ? nullptr : &s;
        bool ours = false;
        qint64 cur = s.pid;
        // A stream without an application id climbs its parents until one is an anchor. With 520 →
        // 510 → 500 and only 500 named "org.example.Player", the stream of 520 joins that
        // application. The step limit bounds the climb.
        for (int step = 1; !owner && step < kMaxAncestors; ++step) {
            cur = m_audio->parentOf(cur);
            // 0 means the parent is unknown and 1 is the init process, so neither can own the
            // stream.
            if (cur < 2)
                break;
            if (cur == m_ownPid) {
                ours = true;
                break;
            }
            owner = anchors.value(cur, nullptr);
        }
        if (ours)
            continue;
        // Without an owner the process stands for itself, for example as "pid.520".
        const QString key = owner ? owner->appId : QStringLiteral("pid.%1").arg(s.pid);
        auto it = index.find(key);
        // Process id, name and kind come from the first stream seen for a key; later ones add
        // their id and playing state.
        if (it == index.end()) {
            Group g;
            g.pid = owner ? owner->pid : s.pid;
            g.key = key;
            g.name = owner ? owner->name : s.name;
            if (g.name.isEmpty())
                g.name = key.section(QLatin1Char('.'), -1);
            g.regular = owner ? owner->regular : s.regular;
            it = index.insert(key, int(groups.size()));
            groups.append(g);
        }
        Group& g = groups[*it];
        g.streams.insert(s.id);
        g.playing = g.playing || s.playing;
    }
    return groups;
}

void EqAppMixer::pollTick() {
    if (!m_running || !m_enabled || !m_settings)
        return;
    const QList<Group> groups = collectGroups();
    // A session the sound server lost is made again below, so its application keeps its
    // volume.
    for (auto it = m_sessions.begin(); it != m_sessions.end();) {
        if (m_audio && !m_audio->sessionAlive(it->handle)) {
            qCWarning(lcEq).noquote() << "⚠️ EQ mixer: session" << it.key() << "lost — again";
            // This frees the slot, so the group loop below can take it again in the same tick.
            destroySession(*it);
            it = m_sessions.erase(it);
        } else {
            ++it;
        }
    }
    QHash<QString, const Group*> byKey;
    for (const Group& g : groups)
        byKey.insert(g.key, &g);

    for (auto it = m_sessions.begin(); it != m_sessions.end(); ++it) {
        const Group* g = byKey.value(it.key(), nullptr);
        if (!g)
            continue;
        Session& s = it.value();
        s.missingPolls = 0;
        // Refreshing the gain on each poll also picks up a volume changed directly in the
        // settings.
        m_shared.appSlots[s.slot]->gain.store(float(volumeFor(s.key)));
        if (g->streams != s.streams) {
            s.streams = g->streams;
            m_audio->setSessionStreams(s.handle, s.streams);
        }
    }

    QList<AppEntry> rows;
    for (const Group& g : groups) {
        const double volume = volumeFor(g.key);
        const bool hasSession = m_sessions.contains(g.key);
        const bool unity = std::fabs(volume - 1.0) <= kUnityTolerance;
        // A silent background helper at normal volume gets no row; a session or a changed volume
        // keeps it listed.
        if (!hasSession && !g.regular && !g.playing && unity)
            continue;
        rows.append(AppEntry{g.pid, g.key, g.name, volume, g.playing});
        // Returning to 1 does not end an existing session, which avoids rerouting a playing
        // stream. If creation fails, the row stays and the next poll tries again.
        if (!hasSession && !unity) {
            if (auto session = createSession(g, volume))
                m_sessions.insert(g.key, *session);
        }
    }
    // The process id settles equal names, so the order stays stable and setApps sees no false
    // change.
    std::sort(rows.begin(), rows.end(), [](const AppEntry& a, const AppEntry& b) {
        const QString la = a.name.toLower(), lb = b.name.toLower();
        return la != lb ? la < lb : a.id < b.id;
    });
    setApps(rows);

    for (auto it = m_sessions.begin(); it != m_sessions.end();) {
        if (byKey.contains(it.key())) {
            ++it;
            continue;
        }
        // One missed poll is tolerated, so a short gap between two streams keeps the session. The
        // second miss in a row ends it; being seen again resets the count.
        if (++it.value().missingPolls < 2) {
            ++it;
            continue;
        }
        destroySession(it.value());
        it = m_sessions.erase(it);
    }
}

std::optional<EqAppMixer::Session> EqAppMixer::createSession(const Group& group, double volume) {
    if (!m_audio || m_outputDevice.isEmpty() || group.streams.isEmpty())
        return std::nullopt;
    int free = -1;
    for (int i = 0; i < EqShared::kAppSlots; ++i) {
        // A slot not made yet is free; it is made when it is taken below.
        const EqAppSlot* slot = m_shared.appSlots[i].existing();
        if (!slot || !slot->active.load()) {
            free = i;
            break;
        }
    }
    if (free < 0) {
        qCWarning(lcEq).noquote() << "⚠️ EQ mixer: no free slot (12) — skipping" << group.key;
        return std::nullopt;
    }
    // The slot is fully prepared before the session exists, since its capture may write to it from
    // then on. Equal target and current gains make the sound start at its volume instead of
    // gliding from the previous user's.
    EqAppSlot& slot = *m_shared.appSlots[free];
    slot.gain.store(float(volume));
    slot.curGain.store(float(volume));
    slot.rampCoef.store(EqAppSlot::rampCoefficient(m_sampleRate));
    slot.ring.reset();
    const quint64 handle = m_audio->createSession(group.key, slot, m_shared, m_sampleRate);
    if (!handle) {
        qCWarning(lcEq).noquote() << "⚠️ EQ mixer: session for" << group.key << "failed";
        return std::nullopt;
    }
    // Activation comes after the handle check, so a failed session leaves the slot free. Release
    // order publishes the preparation above to a reader that acquires the flag.
    slot.active.store(true, std::memory_order_release);
    Session s{group.pid, group.key, group.streams, handle, free, 0};
    m_audio->setSessionStreams(handle, s.streams);
    qCInfo(lcEq).noquote() << QStringLiteral("EQ mixer: session %1 (pid %2) — %3 streams, vol %4")
                                  .arg(group.key)
                                  .arg(group.pid)
                                  .arg(s.streams.size())
                                  .arg(volume);
    return s;
}

// The entry in m_sessions is left for the caller to erase.
void EqAppMixer::destroySession(Session& session) {
    EqAppSlot& slot = *m_shared.appSlots[session.slot];
    // The render side stops reading before the writer goes away.
    slot.active.store(false, std::memory_order_release);
    if (m_audio && session.handle)
        m_audio->destroySession(session.handle);
    slot.gain.store(1.0f);
    slot.curGain.store(1.0f);
}

void EqAppMixer::destroyAllSessions() {
    for (Session& s : m_sessions)
        destroySession(s);
    m_sessions.clear();
}

void EqAppMixer::setApps(QList<AppEntry> apps) {
    // Polls often find nothing new, so the signal is sent just for a real difference.
    if (apps == m_apps)
        return;
    m_apps = std::move(apps);
    emit appsChanged();
}

void EqAppMixer::setVolume(const AppEntry& entry, double volume) {
    if (!m_settings)
        return;
    const double v = sanitizedVolume(volume);
    // A volume of 1 removes the entry, as volumeFor falls back to 1 for a missing key.
    const bool unity = std::fabs(v - 1.0) < kUnityTolerance;
    if (isPidKey(entry.key)) {
        if (unity)
            m_pidVolumes.remove(entry.key);
        else
            m_pidVolumes.insert(entry.key, v);
    } else {
        RealMap volumes = m_settings->eqAppVolumes();
        if (unity)
            volumes.remove(entry.key);
        else
            volumes.insert(entry.key, v);
        m_settings->setEqAppVolumes(volumes);
    }
    // The copy is edited so that setApps can compare it with the old rows and emit the change.
    QList<AppEntry> rows = m_apps;
    for (AppEntry& row : rows) {
        if (row.id == entry.id) {
            row.volume = v;
            break;
        }
    }
    setApps(rows);
    // A running session takes the new gain at once and needs no poll.
    if (auto it = m_sessions.find(entry.key); it != m_sessions.end()) {
        m_shared.appSlots[it->slot]->gain.store(float(v));
        return;
    }
    // Dragging a slider calls this many times, so early polls are spaced by kImmediatePollGap;
    // changes in between are picked up by the regular poll.
    const SteadyTime now = m_clock.steadyNow();
    if (std::fabs(v - 1.0) > kUnityTolerance &&
        (!m_lastImmediatePoll || now - *m_lastImmediatePoll > kImmediatePollGap)) {
        m_lastImmediatePoll = now;
        pollTick();
    }
}

} // namespace nimbrel
