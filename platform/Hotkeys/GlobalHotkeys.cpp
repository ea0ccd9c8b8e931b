/*
 * Holds the fixed table of hot keys and derives from it which combinations are occupied when one
 * slot is recorded anew. The table knows only defaults, so the caller passes in the current
 * combinations of the two recordable slots.
 */
#include "platform/Hotkeys/GlobalHotkeys.h"

#include <array>

namespace nimbrel::hotkeys {
namespace {

constexpr std::uint64_t kAltSuper = StoredModifier::option | StoredModifier::command;

// Kept in id order, which globalHotkeys() promises. Key codes may repeat as long as the modifiers
// differ, as with 45 and 37 here.
constexpr std::array<HotkeyDefinition, 8> kHotkeys{{
    {HotkeyId::toggleIsland, "tools.hkToggleIsland", {45, kAltSuper}, false},
    {HotkeyId::playPause, "tools.hkPlayPause", {35, kAltSuper}, false},
    {HotkeyId::nextTrack, "tools.hkNextTrack", {47, kAltSuper}, false},
    {HotkeyId::previousTrack, "tools.hkPrevTrack", {43, kAltSuper}, false},
    {HotkeyId::lockIsland, "tools.hkLockIsland", {37, kAltSuper}, false},
    {HotkeyId::translateSelection,
     "tools.hkTranslateSelection",
     {45, StoredModifier::command},
     true},
    {HotkeyId::focusMode, "tools.hkFocusMode", {3, kAltSuper}, false},
    {HotkeyId::lockTrigger,
     "tools.hkLockTrigger",
     {37, StoredModifier::control | StoredModifier::command},
     true},
}};

} // namespace

std::span<const HotkeyDefinition> globalHotkeys() {
    return kHotkeys;
}

// For `slot` lockTrigger the result is the six fixed defaults plus `translate`, seven in all;
// `lock` is then ignored, so a slot may keep its own combination.
std::vector<KeyCombination> combinationsTakenBesides(HotkeyId slot, KeyCombination translate,
                                                     KeyCombination lock) {
    std::vector<KeyCombination> taken;
    for (const HotkeyDefinition& hotkey : kHotkeys) {
        if (hotkey.id == slot)
            continue;
        if (hotkey.id == HotkeyId::translateSelection)
            taken.push_back(translate);
        else if (hotkey.id == HotkeyId::lockTrigger)
            taken.push_back(lock);
        else
            taken.push_back(hotkey.defaults);
    }
    return taken;
}

} // namespace nimbrel::hotkeys
