#pragma once

#include "app/Media/AmbientOutput.h"
#include "app/Media/CameraBackend.h"
#include "app/Media/MediaModule.h"
#include "platform/AudioControl/AudioControl.h"
#include "platform/Sound/SystemSound.h"

#include <QPointer>

namespace nimbrel {

// Stand-ins for the media library's objects. Each opens the library on its first real use
// and passes everything on from then; when the library cannot be opened they behave as the
// real ones do on a machine without a sound server or a camera. Main thread only.

class LazySystemSound final : public SystemSound {
public:
    explicit LazySystemSound(MediaModuleSource module = {});
    ~LazySystemSound() override;
    void play(const QString& name, double volume = 1.0) override;

private:
    MediaObject<SystemSound> m_real;
};

// start() only keeps the handler: the sound server is reached once open() is called (behind
// the first frame) or the volume is first asked for or set. Until then, and for good when
// the library is missing, the server does not answer.
class LazyAudioControl final : public AudioControl {
public:
    LazyAudioControl(QString virtualSink, QString virtualPlayback, MediaModuleSource module = {});
    ~LazyAudioControl() override;

    void open();
    // Whether open() ran, with the library found or not.
    bool isOpen() const { return m_real.asked(); }
    void start(UpdateHandler onUpdate) override;
    void refresh() override;
    void setVolume(double level) override;
    bool serverAnswers() const override;

private:
    QString m_virtualSink;
    QString m_virtualPlayback;
    UpdateHandler m_onUpdate;
    MediaObject<AudioControl> m_real;
};

class LazyAmbientOutput final : public AmbientOutput {
public:
    explicit LazyAmbientOutput(MediaModuleSource module = {});
    ~LazyAmbientOutput() override;
    bool start(AmbientSource& source, QString* error) override;
    void pause() override;

private:
    MediaObject<AmbientOutput> m_real;
};

class LazyCameraBackend final : public CameraBackend {
public:
    explicit LazyCameraBackend(MediaModuleSource module = {});
    ~LazyCameraBackend() override;
    Open open() override;
    bool isRunning() const override;
    void start() override;
    void stop() override;
    void setVideoOutput(QObject* output) override;

private:
    MediaObject<CameraBackend> m_real;
    // Kept until the camera exists, which takes it then.
    QPointer<QObject> m_output;
};

} // namespace nimbrel
