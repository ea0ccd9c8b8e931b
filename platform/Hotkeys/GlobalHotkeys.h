#pragma once

// The application's eight global hot keys, with their default combinations in the stored
// encoding of KeyTable.h. Two of them (translating the selection, locking the screen) can be
// recorded anew; their current combinations live in the settings.

#include "platform/Hotkeys/KeyTable.h"

#include <span>
#include <string_view>
#include <vector>

namespace nimbrel::hotkeys {

enum class HotkeyId {
    toggleIsland = 1,
    playPause,
    nextTrack,
    previousTrack,
    lockIsland,
    translateSelection,
    focusMode,
    lockTrigger,
};

struct HotkeyDefinition {
    HotkeyId id;
    std::string_view textKey; // the action's name in the interface texts
    KeyCombination defaults;
    bool recordable;
};

// In id order.
std::span<const HotkeyDefinition> globalHotkeys();

// The combinations that a newly recorded `slot` must not take: every fixed hot key's, and
// the other recordable slot's current one (`translate` and `lock` are the current
// combinations of the two recordable slots).
std::vector<KeyCombination> combinationsTakenBesides(HotkeyId slot, KeyCombination translate,
                                                     KeyCombination lock);

} // namespace nimbrel::hotkeys
