#include "app/Media/MediaStandIns.h"

namespace nimbrel {

const MediaModule* mediaModule(const MediaModuleSource& source) {
    return source ? source() : MediaModule::shared();
}

// ---- system sounds -------------------------------------------------------------------------

LazySystemSound::LazySystemSound(MediaModuleSource module) : m_module(std::move(module)) {}
LazySystemSound::~LazySystemSound() = default;

void LazySystemSound::play(const QString& name, double volume) {
    if (!m_opened) {
        m_opened = true;
        if (const MediaModule* media = mediaModule(m_module))
            m_real.reset(media->createSystemSound());
    }
    if (m_real)
        m_real->play(name, volume);
}

// ---- output volume -------------------------------------------------------------------------

LazyAudioControl::LazyAudioControl(QString virtualSink, QString virtualPlayback,
                                   MediaModuleSource module)
    : m_module(std::move(module)), m_virtualSink(std::move(virtualSink)),
      m_virtualPlayback(std::move(virtualPlayback)) {}

LazyAudioControl::~LazyAudioControl() = default;

void LazyAudioControl::open() {
    if (m_opened)
        return;
    m_opened = true;
    if (const MediaModule* media = mediaModule(m_module))
        m_real.reset(media->createAudioControl(m_virtualSink, m_virtualPlayback));
    if (m_real && m_onUpdate)
        m_real->start(m_onUpdate);
    else if (!m_real && m_onUpdate)
        m_onUpdate(std::nullopt, false);
}

void LazyAudioControl::start(UpdateHandler onUpdate) {
    m_onUpdate = std::move(onUpdate);
    if (m_real)
        m_real->start(m_onUpdate);
    else if (m_opened && m_onUpdate)
        m_onUpdate(std::nullopt, false);
}

void LazyAudioControl::refresh() {
    if (!m_opened) {
        // Opening reads the volume anyway.
        open();
        return;
    }
    if (m_real)
        m_real->refresh();
    else if (m_onUpdate)
        m_onUpdate(std::nullopt, false);
}

void LazyAudioControl::setVolume(double level) {
    open();
    if (m_real)
        m_real->setVolume(level);
}

bool LazyAudioControl::serverAnswers() const {
    return m_real && m_real->serverAnswers();
}

// ---- ambient output ------------------------------------------------------------------------

LazyAmbientOutput::LazyAmbientOutput(MediaModuleSource module) : m_module(std::move(module)) {}
LazyAmbientOutput::~LazyAmbientOutput() = default;

bool LazyAmbientOutput::start(AmbientSource& source, QString* error) {
    if (!m_opened) {
        m_opened = true;
        if (const MediaModule* media = mediaModule(m_module))
            m_real.reset(media->createAmbientOutput());
    }
    if (m_real)
        return m_real->start(source, error);
    *error = QStringLiteral("the media library is missing");
    return false;
}

void LazyAmbientOutput::pause() {
    if (m_real)
        m_real->pause();
}

// ---- camera --------------------------------------------------------------------------------

LazyCameraBackend::LazyCameraBackend(MediaModuleSource module) : m_module(std::move(module)) {}
LazyCameraBackend::~LazyCameraBackend() = default;

CameraBackend::Open LazyCameraBackend::open() {
    if (!m_opened) {
        m_opened = true;
        if (const MediaModule* media = mediaModule(m_module))
            m_real.reset(media->createCameraBackend());
        if (m_real && m_output)
            m_real->setVideoOutput(m_output);
    }
    return m_real ? m_real->open() : Open::noCamera;
}

bool LazyCameraBackend::isRunning() const {
    return m_real && m_real->isRunning();
}

void LazyCameraBackend::start() {
    if (m_real)
        m_real->start();
}

void LazyCameraBackend::stop() {
    if (m_real)
        m_real->stop();
}

void LazyCameraBackend::setVideoOutput(QObject* output) {
    m_output = output;
    if (m_real)
        m_real->setVideoOutput(output);
}

} // namespace nimbrel
