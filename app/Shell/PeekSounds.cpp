/*
 * Apart from named(), reads a peek's switch and sound from the settings at each call, so a changed
 * setting counts from the next peek on.
 */
#include "app/Shell/PeekSounds.h"

#include "app/Settings/Settings.h"
#include "platform/Sound/SystemSound.h"

namespace nimbrel {

PeekSounds::PeekSounds(SystemSound& sound, std::function<bool(const QString&)> playFile)
    : m_sound(sound), m_playFile(std::move(playFile)) {}

void PeekSounds::charge(const Settings& s) {
    if (!s.chargeSoundEnabled())
        return;
    // Falls through to the named sound when no path is set, no player was given, or the player
    // answers false.
    if (!s.chargeSoundPath().isEmpty() && m_playFile && m_playFile(s.chargeSoundPath()))
        return;
    m_sound.play(s.chargeSoundName());
}

void PeekSounds::water(const Settings& s) {
    if (s.waterSoundEnabled())
        m_sound.play(s.waterSoundName());
}

void PeekSounds::agent(const Settings& s, AgentState state) {
    if (!s.agentSoundEnabled())
        return;
    m_sound.play(state == AgentState::waiting ? s.agentWaitingSoundName() : s.agentSoundName());
}

void PeekSounds::named(const QString& name) {
    m_sound.play(name);
}

} // namespace nimbrel
