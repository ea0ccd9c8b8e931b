#include "platform/Sound/QtSystemSound.h"

#include <QAudioDevice>
#include <QLoggingCategory>
#include <QMediaDevices>
#include <QSoundEffect>

#include <cmath>

Q_LOGGING_CATEGORY(lcSound, "nimbrel.sound")

namespace nimbrel {

namespace {
// Unknown names come from stored settings; remembering every one ever seen would let a
// corrupt file grow this set without bound.
constexpr qsizetype kMaxReportedUnknown = 32;
} // namespace

QtSystemSound::QtSystemSound() = default;
QtSystemSound::~QtSystemSound() = default;

void QtSystemSound::play(const QString& name, double volume) {
    if (!isKnown(name)) {
        reportUnknown(name);
        return;
    }
    if (QMediaDevices::defaultAudioOutput().isNull()) {
        if (!m_reportedNoOutput) {
            m_reportedNoOutput = true;
            qCWarning(lcSound) << "⚠️ Sound: no audio output, system sounds stay silent";
        }
        return;
    }
    QSoundEffect* effect = effectFor(name);
    effect->setVolume(std::isfinite(volume) ? std::clamp(volume, 0.0, 1.0) : 0.0);
    // A sound still playing starts again from the top, as a repeated alert should.
    effect->stop();
    effect->play();
}

QSoundEffect* QtSystemSound::effectFor(const QString& name) {
    auto it = m_effects.find(name);
    if (it != m_effects.end())
        return it->second.get();
    auto effect = std::make_unique<QSoundEffect>();
    QSoundEffect* raw = effect.get();
    QObject::connect(raw, &QSoundEffect::statusChanged, raw, [this, raw, name] {
        if (raw->status() == QSoundEffect::Error && !m_reportedPlaybackError) {
            m_reportedPlaybackError = true;
            qCWarning(lcSound).noquote() << "⚠️ Sound:" << name << "could not be played";
        }
    });
    // Loading is asynchronous; a play() before it finishes is kept and honoured.
    effect->setSource(url(name));
    m_effects.emplace(name, std::move(effect));
    return raw;
}

void QtSystemSound::reportUnknown(const QString& name) {
    if (m_reportedUnknown.contains(name) || m_reportedUnknown.size() >= kMaxReportedUnknown)
        return;
    m_reportedUnknown.insert(name);
    // Quoted and cut short: the name comes from outside and may hold anything.
    qCWarning(lcSound) << "⚠️ Sound: unknown name" << name.left(64) << "- playing nothing";
}

} // namespace nimbrel
