#pragma once

#include "app/Agent/AgentState.h"

#include <QString>

#include <functional>

namespace nimbrel {

class Settings;
class SystemSound;

// The sounds of the island's peeks, each behind its own switch in the settings.
class PeekSounds {
public:
    // playFile plays a sound file and answers false when the file cannot be played (it is
    // missing, unreadable or not a sound); then the named sound plays instead.
    PeekSounds(SystemSound& sound, std::function<bool(const QString& path)> playFile = {});

    // Charger connected, battery full, or the charge test.
    void charge(const Settings& settings);
    // The water reminder and its test.
    void water(const Settings& settings);
    // An agent that waits (waiting sound) or reached any other state (the agent sound).
    void agent(const Settings& settings, AgentState state);
    // A named sound, played whatever the switches say (the agent test).
    void named(const QString& name);

private:
    SystemSound& m_sound;
    std::function<bool(const QString&)> m_playFile;
};

} // namespace nimbrel
