#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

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
    // The island's Pokémon tab is asked for the Pokédex (false) or the album (true): the
    // Pokédex's navigation follows.
    std::function<void(bool album)> openPokemon = [](bool) {
    };
    // The first-run welcome is showing.
    std::function<bool()> welcomeActive = [] {
        return false;
    };
    // The corner dial of the quick controls is being dragged.
    std::function<bool()> dialDragging = [] {
        return false;
    };
    // A pet pack is chosen for the pets that walk on the island.
    std::function<bool()> petPackSelected = [] {
        return false;
    };
    // The machine has an internal battery; assumed until the power source says otherwise.
    std::function<bool()> hasBattery = [] {
        return true;
    };
    // Opens the settings window; none until it exists.
    std::function<void()> openSettings;
};

// Announces that an answer of ShellServices may have changed (a track, an agent, the
// welcome, the battery), so the islands look again.
class ShellEvents final : public QObject {
    Q_OBJECT
signals:
    void changed();
};

} // namespace nimbrel
