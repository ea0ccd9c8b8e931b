#pragma once

// The settings keep a recorded key combination the way they always have: a virtual key code
// of the US (ANSI) layout of the other desktop, and modifier flags of its key events. X11
// speaks of keysyms and modifier masks instead. This one fixed table translates between the
// two at the X11 boundary, both ways; nothing else in the program knows either encoding.
//
// The table covers the keys of a US layout that a hot key may use: letters, digits, F1 to
// F20, the arrows and the editing keys, space, return, tab, escape and the punctuation keys.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace nimbrel::hotkeys {

// Modifier flags as stored (the other desktop's key-event flags). Every other bit, such as
// Caps Lock, is dropped on the way in.
namespace StoredModifier {
inline constexpr std::uint64_t shift = 0x20000;
inline constexpr std::uint64_t control = 0x40000;
inline constexpr std::uint64_t option = 0x80000;   // Alt
inline constexpr std::uint64_t command = 0x100000; // Super
inline constexpr std::uint64_t all = shift | control | option | command;
} // namespace StoredModifier

// The core X11 modifier masks a key grab names: Shift, Control, Mod1 (Alt), Mod4 (Super).
namespace XModifier {
inline constexpr std::uint16_t shift = 1u << 0;
inline constexpr std::uint16_t control = 1u << 2;
inline constexpr std::uint16_t alt = 1u << 3;
inline constexpr std::uint16_t super = 1u << 6;
} // namespace XModifier

struct KeyRow {
    std::uint16_t keyCode; // as stored
    std::uint32_t keysym;  // X11, unshifted
};

// Every row, each key code and each keysym once.
std::span<const KeyRow> keyTable();

std::optional<std::uint32_t> keysymForKeyCode(std::uint16_t keyCode);
// Accepts what a key press on a US layout reports with Shift held too: an upper-case letter,
// "!" for the 1 key, ISO_Left_Tab for Tab. Keys outside the table give nothing.
std::optional<std::uint16_t> keyCodeForKeysym(std::uint32_t keysym);
// The keysym of the same key without Shift on a US layout; other keysyms as they are.
std::uint32_t unshiftedKeysym(std::uint32_t keysym);

// A combination as the settings store it.
struct KeyCombination {
    std::uint16_t keyCode = 0;
    std::uint64_t modifiers = 0;
    friend bool operator==(const KeyCombination&, const KeyCombination&) = default;
};

// `modifiers` restricted to the four stored modifier bits.
inline constexpr std::uint64_t maskedModifiers(std::uint64_t modifiers) {
    return modifiers & StoredModifier::all;
}
// A global hot key needs Control, Alt or Super: Shift alone would take a capital letter from
// every application.
inline constexpr bool hasHotkeyModifier(std::uint64_t modifiers) {
    return (modifiers &
            (StoredModifier::control | StoredModifier::option | StoredModifier::command)) != 0;
}

std::uint16_t xModifierMask(std::uint64_t storedModifiers);
std::uint64_t storedModifiers(std::uint16_t xModifierMask);

// The stored display text's modifier part: "⌃", "⌥", "⇧", "⌘" for the flags present, always
// in this order; empty when none is.
std::string modifierSymbols(std::uint64_t storedModifiers);
// The stored display text's key part: a fixed label for fifteen special keys ("Space", "↩",
// "⇥", "⌫", "Esc", the arrows, F1 to F6); otherwise `chars` upper-cased when present and not
// a control character; otherwise "▢".
std::string keyLabel(std::uint16_t keyCode, std::optional<std::string_view> chars);
// The characters the key types without modifiers on a US layout ("a", "1", ";"), or nothing
// for keys that type none.
std::optional<std::string> keyCharacters(std::uint16_t keyCode);
// modifierSymbols() followed by keyLabel() of the key's own characters: "⌥⌘T".
std::string displayText(const KeyCombination& combination);

} // namespace nimbrel::hotkeys
