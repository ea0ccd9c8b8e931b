#pragma once

#include "app/Media/CameraBackend.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace nimbrel {

class MirrorSession;

// What the island's mirror tab shows: the camera's state and whether the picture is flipped.
// The tab makes one when it comes on screen and drops it when it leaves, so every showing
// starts at idle and mirrored. Main thread only.
class CameraMirror : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)
    Q_PROPERTY(bool mirrored READ mirrored WRITE setMirrored NOTIFY mirroredChanged)
    Q_PROPERTY(QString flipText READ flipText NOTIFY mirroredChanged)

public:
    // Capitalised for QML, which reads enumerators by name.
    enum class Status { Idle, Requesting, Ready, Denied, NoCamera };
    Q_ENUM(Status)

    explicit CameraMirror(QObject* parent = nullptr);
    ~CameraMirror() override;

    Status status() const { return m_status; }
    bool mirrored() const { return m_mirrored; }
    void setMirrored(bool mirrored);
    QString flipText() const;

    // The tab came on screen: opens and starts the camera (queued; the status follows).
    Q_INVOKABLE void start();
    // The tab leaves the screen: the camera is switched off, also when it is still starting.
    Q_INVOKABLE void stop();
    Q_INVOKABLE void toggleMirrored() { setMirrored(!m_mirrored); }
    Q_INVOKABLE void attachOutput(QObject* videoOutput);

    MirrorSession& session() { return *m_session; }

    // Which camera new mirrors use; the real one unless a test sets another. An empty
    // factory restores the real one.
    static void setBackendFactory(CameraBackendFactory factory);

signals:
    void statusChanged();
    void mirroredChanged();

private:
    void setStatus(Status status);

    Status m_status = Status::Idle;
    bool m_mirrored = true;
    std::shared_ptr<MirrorSession> m_session;
};

} // namespace nimbrel
