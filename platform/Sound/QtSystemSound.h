#pragma once

#include "platform/Sound/SystemSound.h"

#include <QSet>

#include <map>
#include <memory>

class QSoundEffect;

namespace nimbrel {

// SystemSound on Qt Multimedia. Each sound gets its own QSoundEffect the first time it is
// played and keeps it, so repeating a sound costs no decoding. Without an audio output (no
// sound server, no device) sounds are skipped and that is logged once. Main thread only.
class QtSystemSound final : public SystemSound {
public:
    QtSystemSound();
    ~QtSystemSound() override;
    QtSystemSound(const QtSystemSound&) = delete;
    QtSystemSound& operator=(const QtSystemSound&) = delete;

    void play(const QString& name, double volume = 1.0) override;

private:
    QSoundEffect* effectFor(const QString& name);
    void reportUnknown(const QString& name);

    std::map<QString, std::unique_ptr<QSoundEffect>> m_effects;
    QSet<QString> m_reportedUnknown;
    bool m_reportedNoOutput = false;
    bool m_reportedPlaybackError = false;
};

} // namespace nimbrel
