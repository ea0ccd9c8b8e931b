/*
 * Converts between stored key codes and keysyms by linear search over one constant table, and
 * builds display text from a second, smaller one. The table lists unshifted keysyms only, so a
 * lookup that starts from a keysym first passes through unshiftedKeysym(). displayText() chains
 * the rest: key code to keysym, keysym to character, character to label, with the modifier symbols
 * in front. Nothing here keeps state, so calls may come in any order.
 */
#include "platform/Hotkeys/KeyTable.h"

#include <array>

namespace nimbrel::hotkeys {
namespace {

// X11 keysyms (X11/keysymdef.h) of the keys below.
namespace Keysym {
constexpr std::uint32_t backSpace = 0xff08;
constexpr std::uint32_t tab = 0xff09;
// Has no row of its own in kAllRows; unshiftedKeysym() turns it into tab before the search.
constexpr std::uint32_t isoLeftTab = 0xfe20; // Shift+Tab
constexpr std::uint32_t returnKey = 0xff0d;
constexpr std::uint32_t escape = 0xff1b;
constexpr std::uint32_t home = 0xff50;
constexpr std::uint32_t left = 0xff51;
constexpr std::uint32_t up = 0xff52;
constexpr std::uint32_t right = 0xff53;
constexpr std::uint32_t down = 0xff54;
constexpr std::uint32_t pageUp = 0xff55;
constexpr std::uint32_t pageDown = 0xff56;
constexpr std::uint32_t end = 0xff57;
constexpr std::uint32_t help = 0xff6a;
constexpr std::uint32_t deleteKey = 0xffff;
constexpr std::uint32_t f1 = 0xffbe; // F2 … F20 follow one by one
} // namespace Keysym

// Counts from 1, so fKey(1) is f1 itself and fKey(20) is 0xffbe + 19 = 0xffd1.
constexpr std::uint32_t fKey(int n) {
    return Keysym::f1 + std::uint32_t(n - 1);
}

// clang-format off
// Key codes of the other desktop's ANSI layout, with the keysym of the same key.
constexpr std::array<KeyRow, 82> kAllRows{{
    {0x00, 'a'},  {0x0B, 'b'},  {0x08, 'c'},  {0x02, 'd'},  {0x0E, 'e'},  {0x03, 'f'},
    {0x05, 'g'},  {0x04, 'h'},  {0x22, 'i'},  {0x26, 'j'},  {0x28, 'k'},  {0x25, 'l'},
    {0x2E, 'm'},  {0x2D, 'n'},  {0x1F, 'o'},  {0x23, 'p'},  {0x0C, 'q'},  {0x0F, 'r'},
    {0x01, 's'},  {0x11, 't'},  {0x20, 'u'},  {0x09, 'v'},  {0x0D, 'w'},  {0x07, 'x'},
    {0x10, 'y'},  {0x06, 'z'},

    {0x1D, '0'},  {0x12, '1'},  {0x13, '2'},  {0x14, '3'},  {0x15, '4'},  {0x17, '5'},
    {0x16, '6'},  {0x1A, '7'},  {0x1C, '8'},  {0x19, '9'},

    {0x1B, '-'},  {0x18, '='},  {0x21, '['},  {0x1E, ']'},  {0x2A, '\\'}, {0x29, ';'},
    {0x27, '\''}, {0x2B, ','},  {0x2F, '.'},  {0x2C, '/'},  {0x32, '`'},

    {0x31, ' '},
    {0x24, Keysym::returnKey},
    {0x30, Keysym::tab},
    {0x33, Keysym::backSpace},
    {0x35, Keysym::escape},
    {0x75, Keysym::deleteKey},
    {0x72, Keysym::help},
    {0x73, Keysym::home},
    {0x77, Keysym::end},
    {0x74, Keysym::pageUp},
    {0x79, Keysym::pageDown},
    {0x7B, Keysym::left},
    {0x7C, Keysym::right},
    {0x7D, Keysym::down},
    {0x7E, Keysym::up},

    {0x7A, fKey(1)},  {0x78, fKey(2)},  {0x63, fKey(3)},  {0x76, fKey(4)},  {0x60, fKey(5)},
    {0x61, fKey(6)},  {0x62, fKey(7)},  {0x64, fKey(8)},  {0x65, fKey(9)},  {0x6D, fKey(10)},
    {0x67, fKey(11)}, {0x6F, fKey(12)}, {0x69, fKey(13)}, {0x6B, fKey(14)}, {0x71, fKey(15)},
    {0x6A, fKey(16)}, {0x40, fKey(17)}, {0x4F, fKey(18)}, {0x50, fKey(19)}, {0x5A, fKey(20)},
}};
// clang-format on

// What Shift turns the keys of a US layout into.
constexpr std::array<std::pair<char, char>, 21> kShifted{{
    {'!', '1'},  {'@', '2'}, {'#', '3'},  {'$', '4'}, {'%', '5'}, {'^', '6'}, {'&', '7'},
    {'*', '8'},  {'(', '9'}, {')', '0'},  {'_', '-'}, {'+', '='}, {'{', '['}, {'}', ']'},
    {'|', '\\'}, {':', ';'}, {'"', '\''}, {'<', ','}, {'>', '.'}, {'?', '/'}, {'~', '`'},
}};

// Labels of the special keys in the stored display text.
struct SpecialLabel {
    // Written in decimal below but in hex in kAllRows: 49 here is 0x31 there, the space key.
    std::uint16_t keyCode;
    std::string_view label;
};
// A key that is missing here and types no character, such as F7 or Delete, gets the "▢" label from
// keyLabel().
constexpr std::array<SpecialLabel, 15> kSpecialLabels{{
    {49, "Space"},
    {36, "↩"},
    {48, "⇥"},
    {51, "⌫"},
    {53, "Esc"},
    {123, "←"},
    {124, "→"},
    {125, "↓"},
    {126, "↑"},
    {122, "F1"},
    {120, "F2"},
    {99, "F3"},
    {118, "F4"},
    {96, "F5"},
    {97, "F6"},
}};

} // namespace

std::span<const KeyRow> keyTable() {
    return kAllRows;
}

// Key code 0 is a real key ("a"), so a missing row has to be reported as nullopt and not as zero.
std::optional<std::uint32_t> keysymForKeyCode(std::uint16_t keyCode) {
    for (const KeyRow& row : kAllRows) {
        if (row.keyCode == keyCode)
            return row.keysym;
    }
    return std::nullopt;
}

// Letters are shifted by arithmetic, as their keysyms equal their ASCII codes: 'T' (0x54) becomes
// 0x54 - 0x41 + 0x61 = 0x74, 't'.
std::uint32_t unshiftedKeysym(std::uint32_t keysym) {
    if (keysym >= 'A' && keysym <= 'Z')
        return keysym - 'A' + 'a';
    if (keysym == Keysym::isoLeftTab)
        return Keysym::tab;
    for (const auto& [shifted, base] : kShifted) {
        if (keysym == std::uint32_t(shifted))
            return std::uint32_t(base);
    }
    return keysym;
}

// Without the unshifting step a press with Shift held would find no row: '{' becomes '[', which
// gives 0x21.
std::optional<std::uint16_t> keyCodeForKeysym(std::uint32_t keysym) {
    const std::uint32_t base = unshiftedKeysym(keysym);
    for (const KeyRow& row : kAllRows) {
        if (row.keysym == base)
            return row.keyCode;
    }
    return std::nullopt;
}

// Tests each flag by itself, so unknown bits fall away. Option with command, 0x180000, gives 0x08
// | 0x40 = 0x48.
std::uint16_t xModifierMask(std::uint64_t stored) {
    std::uint16_t mask = 0;
    if (stored & StoredModifier::shift)
        mask |= XModifier::shift;
    if (stored & StoredModifier::control)
        mask |= XModifier::control;
    if (stored & StoredModifier::option)
        mask |= XModifier::alt;
    if (stored & StoredModifier::command)
        mask |= XModifier::super;
    return mask;
}

// The reverse of xModifierMask() for the four modifiers; lock and pointer button bits in an X11
// state are dropped.
std::uint64_t storedModifiers(std::uint16_t x) {
    std::uint64_t stored = 0;
    if (x & XModifier::shift)
        stored |= StoredModifier::shift;
    if (x & XModifier::control)
        stored |= StoredModifier::control;
    if (x & XModifier::alt)
        stored |= StoredModifier::option;
    if (x & XModifier::super)
        stored |= StoredModifier::command;
    return stored;
}

// The order of these tests is the order of the symbols in the text, and it differs from the order
// of the bit values.
std::string modifierSymbols(std::uint64_t stored) {
    std::string text;
    if (stored & StoredModifier::control)
        text += "⌃";
    if (stored & StoredModifier::option)
        text += "⌥";
    if (stored & StoredModifier::shift)
        text += "⇧";
    if (stored & StoredModifier::command)
        text += "⌘";
    return text;
}

std::string keyLabel(std::uint16_t keyCode, std::optional<std::string_view> chars) {
    // The fixed labels come first because the space character would pass the printable test below
    // and yield a blank label instead of "Space".
    for (const SpecialLabel& special : kSpecialLabels) {
        if (special.keyCode == keyCode)
            return std::string(special.label);
    }
    // The cast matters where char is signed: the first byte of a multi-byte UTF-8 character would
    // otherwise be negative and count as a control character.
    if (chars && !chars->empty() && static_cast<unsigned char>(chars->front()) >= 32) {
        std::string upper(*chars);
        // The characters a US layout types are ASCII; other bytes pass unchanged.
        for (char& c : upper) {
            if (c >= 'a' && c <= 'z')
                c = char(c - 'a' + 'A');
        }
        return upper;
    }
    return "▢";
}

std::optional<std::string> keyCharacters(std::uint16_t keyCode) {
    const auto keysym = keysymForKeyCode(keyCode);
    // Within this range a keysym equals its ASCII code. Outside it the cast to char below would
    // cut the value short: Return, 0xff0d, would become the control character 0x0d.
    if (!keysym || *keysym < 0x20 || *keysym > 0x7e)
        return std::nullopt;
    return std::string(1, char(*keysym));
}

std::string displayText(const KeyCombination& combination) {
    // Kept in a local because keyLabel() receives only a view into this string. For key code 0x11
    // with option and command it holds "t", and the result is "⌥⌘T".
    const auto chars = keyCharacters(combination.keyCode);
    return modifierSymbols(combination.modifiers) +
           keyLabel(combination.keyCode, chars ? std::optional<std::string_view>(*chars)
                                               : std::optional<std::string_view>());
}

} // namespace nimbrel::hotkeys
