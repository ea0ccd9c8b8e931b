#pragma once

#include <QString>

#include <functional>

namespace nimbrel {

// What the island's rules read of neighbours that the shell does not own. Each answer
// defaults to "nothing going on" and is replaced when its subsystem is started.
struct ShellServices {
    // Title of the now-playing record; empty when nothing plays.
    std::function<QString()> musicTitle = [] {
        return QString();
    };
    // Coding-agent sessions: how many wait for an answer, and whether any is working,
    // waiting or done.
    std::function<int()> agentWaitingCount = [] {
        return 0;
    };
    std::function<bool()> agentHasActive = [] {
        return false;
    };
    // The first-run welcome is showing.
    std::function<bool()> welcomeActive = [] {
        return false;
    };
    // The corner dial of the quick controls is being dragged.
    std::function<bool()> dialDragging = [] {
        return false;
    };
};

} // namespace nimbrel
