#pragma once

#include "app/Equalizer/AppAudio.h"

#include <QObject>

#include <memory>

namespace nimbrel {

// Per-application routing on PipeWire. Each session is a private virtual sink whose capture
// writes one application slot; the application's streams are sent there through the
// session manager's "target.object" metadata and sent back by clearing it again, so the
// session manager keeps no memory of the move.
class PipeWireAppAudio final : public QObject, public AppAudio {
    Q_OBJECT
public:
    explicit PipeWireAppAudio(qint64 ownPid = 0, QObject* parent = nullptr);
    ~PipeWireAppAudio() override;

    QList<AppStream> streams() override;
    qint64 parentOf(qint64 pid) override;
    quint64 createSession(const QString& key, EqAppSlot& slot, EqShared& shared,
                          double sampleRate) override;
    void setSessionStreams(quint64 session, const QSet<quint32>& streams) override;
    void destroySession(quint64 session) override;
    bool sessionAlive(quint64 session) const override;

    // Parent process id from /proc/<pid>/stat, 0 when unknown.
    static qint64 procParentOf(qint64 pid);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace nimbrel
