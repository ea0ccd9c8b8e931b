// The key-combination recorder: what it records, refuses and cancels, and its labels.
#include "app/SettingsWindow/Controls/HotkeyLabels.h"
#include "app/SettingsWindow/Controls/HotkeyRecorderModel.h"
#include "platform/Hotkeys/KeyTable.h"
#include "tests/Settings/SettingsFixture.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace nimbrel {
namespace {

using Slot = HotkeyRecorderModel::Slot;
namespace StoredModifier = hotkeys::StoredModifier;

// Feeds Qt key presses to a hotkey recorder and checks what reaches the settings. A click starts
// recording; a press then ends it by storing a combination, is swallowed, or is refused with an
// error that stays until a combination is accepted or recording is cancelled. The tests compare
// the stored code, modifiers and display text before and after to show when nothing was written.
// The last two look at the labels, which are built from the stored values, and at the key table's
// conversions, which need no recorder.
constexpr int kCtrl = Qt::ControlModifier;
constexpr int kAlt = Qt::AltModifier;
constexpr int kShift = Qt::ShiftModifier;
constexpr int kSuper = Qt::MetaModifier;

// Tests start on the translate slot, and translate() reads that slot's settings even after a test
// has moved the recorder to another.
class HotkeyRecorderTest : public test::SettingsFixture {
protected:
    HotkeyRecorderTest() {
        recorder.setSettings(settings.get());
        recorder.setSlot(Slot::Translate);
    }

    // The three values describe one hotkey and are written together. The display text is the
    // symbol form, separate from the recorder's label(), which uses names.
    struct Stored {
        quint16 keyCode;
        quint64 modifiers;
        QString display;
    };
    // Returns a copy, so a value taken before an action stays fixed while the settings change.
    Stored translate() const {
        return {settings->translateKeyCode(), settings->translateModifiers(),
                settings->translateHotkeyDisplay()};
    }

    std::unique_ptr<Settings> settings = live();
    HotkeyRecorderModel recorder;
};

TEST_F(HotkeyRecorderTest, AcceptedCombinationsAreWrittenAndEndRecording) {
    const struct {
        int key;
        int modifiers;
        // Zero is a real code, that of the A key, so it cannot be used to mean that no key is set.
        quint16 keyCode;
        // The stored bits are not Qt's: Shift is 0x20000, Ctrl 0x40000, Alt 0x80000 and Super
        // 0x100000. Alt with Super gives 0x180000, all four give 0x1E0000. The keypad flag in the
        // ⌘K row has no stored bit and is dropped.
        quint64 stored;
        // The symbols come in the fixed order ⌃⌥⇧⌘. Qt reports Shift+Tab as Backtab, which has to
        // lead back to the Tab key, code 48.
        const char* display;
    } rows[] = {
        {Qt::Key_T, kAlt | kSuper, 17, 0x180000, "⌥⌘T"},
        {Qt::Key_Space, kCtrl | kAlt | kShift | kSuper, 49, 0x1E0000, "⌃⌥⇧⌘Space"},
        {Qt::Key_K, kSuper | Qt::KeypadModifier, 40, 0x100000, "⌘K"},
        // Shift turns "1" into "!" and "a" into "A": the key is still the 1 or the A key.
        {Qt::Key_Exclam, kCtrl | kShift, 18, 0x60000, "⌃⇧1"},
        {Qt::Key_A, kAlt | kShift, 0, 0xA0000, "⌥⇧A"},
        {Qt::Key_F3, kCtrl, 99, 0x40000, "⌃F3"},
        {Qt::Key_Up, kAlt, 126, 0x80000, "⌥↑"},
        {Qt::Key_Backtab, kCtrl | kShift, 48, 0x60000, "⌃⇧⇥"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.display);
        // An accepted combination ends recording, so each row needs its own click.
        recorder.click();
        ASSERT_TRUE(recorder.recording());
        EXPECT_TRUE(recorder.keyPressed(row.key, row.modifiers));
        EXPECT_FALSE(recorder.recording());
        const Stored now = translate();
        EXPECT_EQ(now.keyCode, row.keyCode);
        EXPECT_EQ(now.modifiers, row.stored);
        EXPECT_EQ(now.display, QString::fromUtf8(row.display));
    }
}

TEST_F(HotkeyRecorderTest, KeysThatMakeNoHotkeyAreSwallowedAndRecordingGoesOn) {
    const Stored before = translate();
    // One click serves the whole table, since none of these keys may end the recording.
    recorder.click();
    const struct {
        int key;
        int modifiers;
        const char* why;
    } rows[] = {
        {Qt::Key_A, 0, "a plain letter"},
        {Qt::Key_A, kShift, "Shift alone takes every capital A"},
        {Qt::Key_A, Qt::KeypadModifier, "no modifier of a hot key"},
        {Qt::Key_Control, kCtrl, "a modifier key on its own"},
        {Qt::Key_Super_L, kSuper, "a modifier key on its own"},
        {Qt::Key_Print, kCtrl, "a key outside the table"},
        {Qt::Key_Eacute, kCtrl, "a key outside the table"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        // True means the recorder consumed the key, not that it recorded it. Otherwise keys
        // pressed while recording would also act on the window.
        EXPECT_TRUE(recorder.keyPressed(row.key, row.modifiers)) << "not swallowed";
        EXPECT_TRUE(recorder.recording());
        // An unusable key is no conflict, so it must not raise the error meant for combinations
        // already taken.
        EXPECT_EQ(recorder.error(), HotkeyRecorderModel::RecorderError::None);
    }
    EXPECT_EQ(translate().keyCode, before.keyCode);
    EXPECT_EQ(translate().modifiers, before.modifiers);
    EXPECT_EQ(translate().display, before.display);
}

TEST_F(HotkeyRecorderTest, ACombinationOfAnotherHotkeyIsRefusedWithTheErrorState) {
    const Stored before = translate();
    recorder.click();
    // Toggle the island (Alt+Super+N), and the lock screen's current Ctrl+Super+L.
    for (int modifiers : {kAlt | kSuper, kCtrl | kSuper}) {
        // The loop varies only the modifiers; the key follows from them, N for Alt+Super and L for
        // Ctrl+Super.
        const int key = modifiers == (kAlt | kSuper) ? Qt::Key_N : Qt::Key_L;
        EXPECT_TRUE(recorder.keyPressed(key, modifiers));
        EXPECT_TRUE(recorder.recording());
        EXPECT_EQ(recorder.error(), HotkeyRecorderModel::RecorderError::Taken);
        EXPECT_EQ(translate().keyCode, before.keyCode);
    }
    // A free combination is then taken and clears the error.
    EXPECT_TRUE(recorder.keyPressed(Qt::Key_T, kCtrl | kAlt));
    EXPECT_FALSE(recorder.recording());
    EXPECT_EQ(recorder.error(), HotkeyRecorderModel::RecorderError::None);
    EXPECT_EQ(translate().display, QStringLiteral("⌃⌥T"));

    // The lock slot may not take what the translate slot now has; its own old one it may.
    recorder.setSlot(Slot::LockScreen);
    // The combination accepted above ended recording, and changing the slot does not start it
    // again.
    recorder.click();
    recorder.keyPressed(Qt::Key_T, kCtrl | kAlt);
    EXPECT_EQ(recorder.error(), HotkeyRecorderModel::RecorderError::Taken);
    // The refusal left recording on, so this press needs no further click. The slot's own
    // combination does not count as taken, and 37 is the code of L.
    recorder.keyPressed(Qt::Key_L, kCtrl | kSuper);
    EXPECT_FALSE(recorder.recording());
    EXPECT_EQ(settings->lockScreenHotkeyKeyCode(), 37);
}

TEST_F(HotkeyRecorderTest, EscapeOrASecondClickCancels) {
    const Stored before = translate();
    const struct {
        const char* how;
        std::function<void(HotkeyRecorderModel&)> cancel;
    } rows[] = {
        {"Escape",
         [](HotkeyRecorderModel& r) {
             EXPECT_TRUE(r.keyPressed(Qt::Key_Escape, 0));
         }},
        {"Super+Escape",
         [](HotkeyRecorderModel& r) {
             // Escape cancels with modifiers too; Super+Escape must not be stored as a hotkey.
             EXPECT_TRUE(r.keyPressed(Qt::Key_Escape, kSuper));
         }},
        {"a second click",
         [](HotkeyRecorderModel& r) {
             r.click();
         }},
        {"the view going away",
         [](HotkeyRecorderModel& r) {
             r.stop();
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.how);
        // Each way of cancelling leaves the recorder idle, which this click relies on: during a
        // recording it would cancel instead of start.
        recorder.click();
        recorder.keyPressed(Qt::Key_N, kAlt | kSuper); // refused first: the error goes too
        row.cancel(recorder);
        EXPECT_FALSE(recorder.recording());
        EXPECT_EQ(recorder.error(), HotkeyRecorderModel::RecorderError::None);
        EXPECT_EQ(translate().keyCode, before.keyCode);
        EXPECT_EQ(translate().display, before.display);
    }
    // Not recording, keys pass by.
    EXPECT_FALSE(recorder.keyPressed(Qt::Key_T, kCtrl));
}

TEST_F(HotkeyRecorderTest, LabelsUseThisDesktopsNamesInTheInterfaceLanguage) {
    settings->setLanguage(AppLang::en);
    EXPECT_EQ(recorder.label(), QStringLiteral("Super+N"));
    recorder.setSlot(Slot::LockScreen);
    EXPECT_EQ(recorder.label(), QStringLiteral("Ctrl+Super+L"));
    // Only the modifier names are translated: Ctrl turns into Strg and Shift into Umschalt, while
    // Super and the key's name stay. The label must follow the language without the slot being set
    // again.
    settings->setLanguage(AppLang::de);
    EXPECT_EQ(recorder.label(), QStringLiteral("Strg+Super+L"));
    EXPECT_EQ(HotkeyLabels::linuxLabel({49, StoredModifier::all}),
              QStringLiteral("Strg+Alt+Umschalt+Super+Space"));
    EXPECT_EQ(HotkeyLabels::keyName(111), QStringLiteral("F12"));
    EXPECT_EQ(HotkeyLabels::keyName(41), QStringLiteral(";"));
    // A code without a name gets a placeholder box, so a label is never left without its key.
    EXPECT_EQ(HotkeyLabels::keyName(0x0A), QStringLiteral("▢"));
}

TEST(HotkeyKeys, EveryTableKeyPressedInQtRoundTripsToItsStoredCode) {
    // Qt reports a key as its character (letters upper-case) or as a named key; the stored
    // code of that key, turned back into a keysym, is the key's own.
    for (const hotkeys::KeyRow& row : hotkeys::keyTable()) {
        SCOPED_TRACE(row.keyCode);
        // Zero marks a key without a counterpart. A row added to the table but not covered below
        // then fails at the assert instead of being skipped.
        int qtKey = 0;
        // Letters are lower-case keysyms but upper-case Qt keys: 'a', 0x61, becomes 0x41. Other
        // characters below 0x80 are the same number in both. Function keys run in parallel from
        // F1, so keysym 0xffc0, two after 0xffbe, is F3.
        if (row.keysym >= 'a' && row.keysym <= 'z')
            qtKey = int(row.keysym - 'a' + 'A');
        else if (row.keysym < 0x80)
            qtKey = int(row.keysym);
        else if (row.keysym >= 0xffbe && row.keysym < 0xffbe + 20)
            qtKey = Qt::Key_F1 + int(row.keysym - 0xffbe);
        else {
            const std::pair<quint32, int> named[] = {
                {0xff0d, Qt::Key_Return},   {0xff09, Qt::Key_Tab},    {0xff08, Qt::Key_Backspace},
                {0xff1b, Qt::Key_Escape},   {0xffff, Qt::Key_Delete}, {0xff6a, Qt::Key_Help},
                {0xff50, Qt::Key_Home},     {0xff57, Qt::Key_End},    {0xff55, Qt::Key_PageUp},
                {0xff56, Qt::Key_PageDown}, {0xff51, Qt::Key_Left},   {0xff53, Qt::Key_Right},
                {0xff54, Qt::Key_Down},     {0xff52, Qt::Key_Up},
            };
            for (const auto& [keysym, key] : named)
                if (keysym == row.keysym)
                    qtKey = key;
        }
        ASSERT_NE(qtKey, 0) << "no Qt key for keysym " << row.keysym;
        const auto keysym = HotkeyLabels::keysymForQtKey(qtKey);
        ASSERT_TRUE(keysym);
        const auto keyCode = hotkeys::keyCodeForKeysym(*keysym);
        ASSERT_TRUE(keyCode);
        EXPECT_EQ(*keyCode, row.keyCode);
        // The way back must give the same keysym, which would fail if two rows shared one code.
        EXPECT_EQ(hotkeys::keysymForKeyCode(*keyCode), row.keysym);
    }
}

} // namespace
} // namespace nimbrel
