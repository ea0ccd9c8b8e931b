#pragma once

#include <QList>
#include <QSet>
#include <QString>

#include <QtGlobal>

namespace nimbrel {

class EqAppSlot;
class EqShared;

// One playback stream of an application, as the sound server reports it.
struct AppStream {
    quint32 id = 0; // the server's object id of the stream
    qint64 pid = 0; // the process playing it (0 when unknown)
    QString appId;  // desktop entry or Flatpak id; empty when the stream names none
    QString name;   // the application's display name
    bool playing = false;
    // A desktop application (with a desktop entry) rather than a background helper.
    bool regular = false;
};

// What the per-application mixer needs from the sound server. Main thread.
class AppAudio {
public:
    virtual ~AppAudio() = default;

    virtual QList<AppStream> streams() = 0;
    // Parent of `pid`, or 0 when unknown.
    virtual qint64 parentOf(qint64 pid) = 0;
    // A private sink for one application whose capture writes `slot` with its ramped gain
    // (and tells `shared` when it carries sound). Returns a handle, 0 on failure (nothing
    // left behind).
    virtual quint64 createSession(const QString& key, EqAppSlot& slot, EqShared& shared,
                                  double sampleRate) = 0;
    // Routes exactly `streams` into the session's sink; streams no longer listed go back.
    virtual void setSessionStreams(quint64 session, const QSet<quint32>& streams) = 0;
    // Moves the session's streams back, forgets their routing and removes the sink.
    virtual void destroySession(quint64 session) = 0;
    // False once the session is gone without being destroyed (the connection to the sound
    // server was lost and made again): its streams play on the default output by then.
    virtual bool sessionAlive(quint64 session) const = 0;
};

} // namespace nimbrel
