/*
 * Plays the sound named in the settings, reading switch and name at each call, so a change takes
 * effect from the next play on.
 */
#include "app/Water/WaterSound.h"

#include "app/Settings/Settings.h"
#include "platform/Sound/SystemSound.h"

namespace nimbrel {

WaterSound::WaterSound(SystemSound& sound, const Settings& settings, QObject* parent)
    : QObject(parent), m_sound(sound), m_settings(settings) {}

void WaterSound::play() {
    if (m_settings.waterSoundEnabled())
        m_sound.play(m_settings.waterSoundName());
}

void WaterSound::preview() {
    m_sound.play(m_settings.waterSoundName());
}

} // namespace nimbrel
