// The fixed translation between stored key combinations and X11 keysyms and masks.
#include "platform/Hotkeys/KeyTable.h"
#include "platform/Hotkeys/GlobalHotkeys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace nimbrel::hotkeys {
namespace {

// Each row is looked up in both directions, and the two sets catch duplicates: insert returns
// false in second when the value is already there, so the failure is reported at the second of two
// clashing rows.
TEST(KeyTable, EveryRowTranslatesBothWaysAndStandsAlone) {
    std::set<std::uint16_t> codes;
    std::set<std::uint32_t> keysyms;
    for (const KeyRow& row : keyTable()) {
        SCOPED_TRACE(row.keyCode);
        EXPECT_EQ(keysymForKeyCode(row.keyCode), row.keysym);
        EXPECT_EQ(keyCodeForKeysym(row.keysym), row.keyCode);
        EXPECT_TRUE(codes.insert(row.keyCode).second) << "key code twice";
        EXPECT_TRUE(keysyms.insert(row.keysym).second) << "keysym twice";
    }
    // Letters, digits, 11 punctuation keys, 15 other keys, F1 to F20.
    EXPECT_EQ(keyTable().size(), 26u + 10u + 11u + 15u + 20u);
}

// These pairs are written out by hand because the round trip above would still pass if two rows
// had swapped their keysyms. Printable keys use the character itself as keysym. Function keys
// follow no numeric order in the stored codes: 122, 120 and 99 give the consecutive keysyms
// 0xffbe, 0xffbf and 0xffc0.
TEST(KeyTable, KnownKeysOfTheStoredLayout) {
    const struct {
        std::uint16_t keyCode;
        std::uint32_t keysym;
    } rows[] = {
        {17, 't'},     {45, 'n'},     {37, 'l'},     {35, 'p'},     {3, 'f'},      {47, '.'},
        {43, ','},     {49, ' '},     {36, 0xff0d},  {53, 0xff1b},  {48, 0xff09},  {51, 0xff08},
        {123, 0xff51}, {124, 0xff53}, {125, 0xff54}, {126, 0xff52}, {122, 0xffbe}, {120, 0xffbf},
        {99, 0xffc0},  {111, 0xffc9}, {29, '0'},     {18, '1'},     {50, '`'},     {90, 0xffd1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.keyCode);
        EXPECT_EQ(keysymForKeyCode(row.keyCode), row.keysym);
    }
}

// Checked from keysym to key alone, since several keysyms can lead to one key while the way back
// gives just the unshifted one: 'T' and 't' both belong to key 17, but key 17 yields 't'.
TEST(KeyTable, ShiftedKeysymsFindTheirKey) {
    const struct {
        std::uint32_t keysym;
        std::uint16_t keyCode;
    } rows[] = {
        {'T', 17}, {'!', 18}, {'@', 19}, {')', 29}, {'_', 27}, {'+', 24}, {'{', 33},    {'|', 42},
        {':', 41}, {'"', 39}, {'<', 43}, {'>', 47}, {'?', 44}, {'~', 50}, {0xfe20, 48}, // Shift+Tab
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.keysym);
        EXPECT_EQ(keyCodeForKeysym(row.keysym), row.keyCode);
    }
    // Keys a hot key cannot name: the keypad, Print, a non-Latin letter.
    for (std::uint32_t keysym : {0xffb1u, 0xff61u, 0x6c1u, 0u})
        EXPECT_FALSE(keyCodeForKeysym(keysym)) << keysym;
    // The other direction has gaps too. An unknown key code gives an empty result instead of some
    // default keysym that could be grabbed by mistake.
    EXPECT_FALSE(keysymForKeyCode(0x0A)); // the ISO key beside the left Shift
}

// Modifiers translate bit by bit, so combinations are the OR of the single rows: control 0x04 and
// command 0x40 give 0x44, and all four give 0x01 + 0x04 + 0x08 + 0x40 = 0x4d.
TEST(KeyTable, ModifiersMapToXMasksAndBack) {
    const struct {
        std::uint64_t stored;
        std::uint16_t x;
    } rows[] = {
        {0, 0},
        {StoredModifier::shift, 0x01},
        {StoredModifier::control, 0x04},
        {StoredModifier::option, 0x08},
        {StoredModifier::command, 0x40},
        {StoredModifier::control | StoredModifier::command, 0x44},
        {StoredModifier::all, 0x4d},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.stored);
        EXPECT_EQ(xModifierMask(row.stored), row.x);
        EXPECT_EQ(storedModifiers(row.x), row.stored);
    }
    // Caps Lock (0x10000) and NumLock-style extra bits do not reach a grab.
    EXPECT_EQ(xModifierMask(0x10000 | StoredModifier::command), 0x40);
    // In X11, 0x02 is the Lock mask and 0x10 is Mod2. Neither has a stored counterpart, so 0x52
    // comes back as command alone.
    EXPECT_EQ(storedModifiers(0x02 | 0x10 | 0x40), StoredModifier::command);
}

// Shift by itself is ordinary typing and does not count, but it may accompany a modifier that
// does, as the last value of the loop shows.
TEST(KeyTable, OnlyControlAltOrSuperMakeAHotkey) {
    EXPECT_FALSE(hasHotkeyModifier(0));
    EXPECT_FALSE(hasHotkeyModifier(StoredModifier::shift));
    EXPECT_FALSE(hasHotkeyModifier(0x10000)); // Caps Lock
    for (std::uint64_t m :
         {StoredModifier::control, StoredModifier::option, StoredModifier::command,
          StoredModifier::shift | StoredModifier::option})
        EXPECT_TRUE(hasHotkeyModifier(m)) << m;
}

// The symbols come out in the fixed order control, option, shift, command, followed by the key's
// label. A letter is shown as a capital although its keysym is lower case: key 45 is 'n' in the
// table and N here.
TEST(KeyTable, DisplayTextsOfTheStoredFormat) {
    const struct {
        KeyCombination combination;
        const char* text;
    } rows[] = {
        {{45, StoredModifier::command}, "⌘N"},
        {{37, StoredModifier::control | StoredModifier::command}, "⌃⌘L"},
        {{17, StoredModifier::option | StoredModifier::command}, "⌥⌘T"},
        {{49, StoredModifier::all}, "⌃⌥⇧⌘Space"},
        {{126, StoredModifier::control}, "⌃↑"},
        {{97, StoredModifier::option}, "⌥F6"},
        {{98, StoredModifier::option}, "⌥▢"}, // F7 has no label of its own and types nothing
        {{47, StoredModifier::command}, "⌘."},
        {{0x75, StoredModifier::command}, "⌘▢"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(displayText(row.combination), row.text);
    }
    // The second argument is the text the key types, used for a key without a label of its own.
    // Printable text becomes the label. A control character such as a tab, or no text at all,
    // falls back to the box.
    EXPECT_EQ(keyLabel(0x0A, std::string_view("é")), "é");
    EXPECT_EQ(keyLabel(0x0A, std::string_view("\t")), "▢");
    EXPECT_EQ(keyLabel(0x0A, std::nullopt), "▢");
}

// Ids start at 1 while the span is indexed from 0, so hotkeys[5] is the entry with id 6. The size
// is asserted first because the fixed indexes below rely on it.
TEST(GlobalHotkeys, EightInIdOrderWithTheirDefaults) {
    const auto hotkeys = globalHotkeys();
    ASSERT_EQ(hotkeys.size(), 8u);
    for (std::size_t i = 0; i < hotkeys.size(); ++i)
        EXPECT_EQ(int(hotkeys[i].id), int(i) + 1);
    EXPECT_EQ(displayText(hotkeys[0].defaults), "⌥⌘N");
    EXPECT_EQ(displayText(hotkeys[5].defaults), "⌘N");
    EXPECT_EQ(displayText(hotkeys[7].defaults), "⌃⌘L");
    EXPECT_EQ(std::count_if(hotkeys.begin(), hotkeys.end(),
                            [](const HotkeyDefinition& h) { return h.recordable; }),
              2);
}

TEST(GlobalHotkeys, ASlotIsNotTakenByItselfButByTheOtherSlot) {
    const KeyCombination translate{17, StoredModifier::control};
    const KeyCombination lock{37, StoredModifier::control | StoredModifier::command};
    // Eight hot keys less the one being asked about leave seven. The two combinations passed in
    // stand for the translate and lock slots, and the remaining entries come from the defaults,
    // which is why Option+Command+N is found below.
    const auto forTranslate =
        combinationsTakenBesides(HotkeyId::translateSelection, translate, lock);
    EXPECT_EQ(forTranslate.size(), 7u);
    EXPECT_NE(std::find(forTranslate.begin(), forTranslate.end(), lock), forTranslate.end());
    EXPECT_EQ(std::find(forTranslate.begin(), forTranslate.end(), translate), forTranslate.end());
    const KeyCombination toggleIsland{45, StoredModifier::option | StoredModifier::command};
    EXPECT_NE(std::find(forTranslate.begin(), forTranslate.end(), toggleIsland),
              forTranslate.end());

    // The same two combinations seen from the other slot: now translate is taken and lock is free,
    // so recording a slot's present combination again is no conflict.
    const auto forLock = combinationsTakenBesides(HotkeyId::lockTrigger, translate, lock);
    EXPECT_NE(std::find(forLock.begin(), forLock.end(), translate), forLock.end());
    EXPECT_EQ(std::find(forLock.begin(), forLock.end(), lock), forLock.end());
}

} // namespace
} // namespace nimbrel::hotkeys
