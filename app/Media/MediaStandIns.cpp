/*
 * Each class forwards to a real object held in a MediaObject; what matters is which calls may
 * create it. Playing a sound, starting the ambient output, opening the camera, and opening,
 * refreshing or setting the volume do so. The others use made(), so asking for state or stopping
 * never loads the library. An update handler or video output given too early is kept and passed on
 * at creation.
 */
#include "app/Media/MediaStandIns.h"

namespace nimbrel {

// ---- system sounds -------------------------------------------------------------------------

LazySystemSound::LazySystemSound(MediaModuleSource module) : m_real(std::move(module)) {}
LazySystemSound::~LazySystemSound() = default;

void LazySystemSound::play(const QString& name, double volume) {
    if (SystemSound* real =
            m_real.get([](const MediaModule& media) { return media.createSystemSound(); }))
        real->play(name, volume);
}

// ---- output volume -------------------------------------------------------------------------

LazyAudioControl::LazyAudioControl(QString virtualSink, QString virtualPlayback,
                                   MediaModuleSource module)
    : m_virtualSink(std::move(virtualSink)), m_virtualPlayback(std::move(virtualPlayback)),
      m_real(std::move(module)) {}

LazyAudioControl::~LazyAudioControl() = default;

// Runs its body once, since get() marks the object as asked even on failure. Without a handler the
// real control is made but not started; start() does that later. With the library missing, a
// waiting handler is told at once that there is no volume.
void LazyAudioControl::open() {
    if (m_real.asked())
        return;
    AudioControl* real = m_real.get([this](const MediaModule& media) {
        return media.createAudioControl(m_virtualSink, m_virtualPlayback);
    });
    if (real && m_onUpdate)
        real->start(m_onUpdate);
    else if (!real && m_onUpdate)
        m_onUpdate(std::nullopt, false);
}

// Three cases: a real control takes the handler at once; a library already found missing is
// answered from inside this call; before open() the handler is only stored.
void LazyAudioControl::start(UpdateHandler onUpdate) {
    m_onUpdate = std::move(onUpdate);
    if (AudioControl* real = m_real.made())
        real->start(m_onUpdate);
    else if (m_real.asked() && m_onUpdate)
        m_onUpdate(std::nullopt, false);
}

void LazyAudioControl::refresh() {
    if (!m_real.asked()) {
        // Opening reads the volume anyway.
        open();
        return;
    }
    // With the library missing, each refresh is still answered, so a listener that waits for an
    // update gets one.
    if (AudioControl* real = m_real.made())
        real->refresh();
    else if (m_onUpdate)
        m_onUpdate(std::nullopt, false);
}

// On the first call open() starts the real control with the stored handler before the level is
// set; later it returns at once.
void LazyAudioControl::setVolume(double level) {
    open();
    if (AudioControl* real = m_real.made())
        real->setVolume(level);
}

bool LazyAudioControl::serverAnswers() const {
    const AudioControl* real = m_real.made();
    return real && real->serverAnswers();
}

// ---- ambient output ------------------------------------------------------------------------

LazyAmbientOutput::LazyAmbientOutput(MediaModuleSource module) : m_real(std::move(module)) {}
LazyAmbientOutput::~LazyAmbientOutput() = default;

// `error` must not be null: it is written without a test when the library is missing.
bool LazyAmbientOutput::start(AmbientSource& source, QString* error) {
    if (AmbientOutput* real =
            m_real.get([](const MediaModule& media) { return media.createAmbientOutput(); }))
        return real->start(source, error);
    *error = QStringLiteral("the media library is missing");
    return false;
}

// If nothing was made, nothing is playing, so there is no stream to close.
void LazyAmbientOutput::pause() {
    if (AmbientOutput* real = m_real.made())
        real->pause();
}

// ---- camera --------------------------------------------------------------------------------

LazyCameraBackend::LazyCameraBackend(MediaModuleSource module) : m_real(std::move(module)) {}
LazyCameraBackend::~LazyCameraBackend() = default;

// The real camera is made once, but its open() runs on each call, so a denied attempt can be
// repeated. An output set earlier is attached before the camera opens; m_output is a QPointer, so
// one destroyed meanwhile reads as null and is skipped.
CameraBackend::Open LazyCameraBackend::open() {
    CameraBackend* real = m_real.get([this](const MediaModule& media) {
        CameraBackend* made = media.createCameraBackend();
        if (made && m_output)
            made->setVideoOutput(m_output);
        return made;
    });
    return real ? real->open() : Open::noCamera;
}

bool LazyCameraBackend::isRunning() const {
    const CameraBackend* real = m_real.made();
    return real && real->isRunning();
}

// A start before open() does nothing and is not remembered; the caller has to open first and then
// start.
void LazyCameraBackend::start() {
    if (CameraBackend* real = m_real.made())
        real->start();
}

void LazyCameraBackend::stop() {
    if (CameraBackend* real = m_real.made())
        real->stop();
}

// A null output is passed on as well, which detaches the picture; before creation it just clears
// the one kept.
void LazyCameraBackend::setVideoOutput(QObject* output) {
    m_output = output;
    if (CameraBackend* real = m_real.made())
        real->setVideoOutput(output);
}

} // namespace nimbrel
