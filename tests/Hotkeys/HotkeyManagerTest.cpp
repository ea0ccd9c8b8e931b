// The hot keys' bookkeeping over the fake backend, and the selection hot key's reading of
// the selection and the clipboard.

#include "app/Shell/HotkeyManager.h"
#include "app/Shell/SelectionAction.h"
#include "platform/Hotkeys/FakeHotkeyBackend.h"
#include "platform/Pasteboard/FakePasteboard.h"
#include "platform/Time/ManualClock.h"
#include "platform/Time/ManualScheduler.h"
#include "tests/support/LogCapture.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace nimbrel {
namespace {

using hotkeys::HotkeyId;
using hotkeys::KeyCombination;
using hotkeys::StoredModifier::command;
using hotkeys::StoredModifier::control;
using hotkeys::StoredModifier::option;
using GrabResult = HotkeyBackend::GrabResult;

// Two rounds, because handling an event in the first may post another one, which the second then
// delivers.
void drainEvents() {
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// Gives every global hot key an action that appends its id, so the list shows both which actions
// ran and in what order.
struct ManagerFixture : ::testing::Test {
    FakeHotkeyBackend backend;
    // Holds a pointer to the fake, which is declared first and so outlives it.
    HotkeyManager manager{&backend};
    QList<int> fired;

    ManagerFixture() {
        for (const auto& row : hotkeys::globalHotkeys()) {
            const int id = int(row.id);
            manager.setAction(row.id, [this, id] { fired.append(id); });
        }
    }
};

TEST_F(ManagerFixture, InstallGrabsTheEightDefaultsAndPressesRunTheirActions) {
    manager.install();
    ASSERT_EQ(backend.grabs().size(), 8);
    EXPECT_TRUE(manager.installed());
    // press() reports whether a grab matched the combination, so the assertion fails on a default
    // that was not really grabbed.
    for (const auto& row : hotkeys::globalHotkeys()) {
        EXPECT_EQ(backend.grabs().value(int(row.id)), row.defaults) << int(row.id);
        ASSERT_TRUE(backend.press(row.defaults));
    }
    // Presses run from the event loop, not inside the backend's handling.
    EXPECT_TRUE(fired.isEmpty());
    drainEvents();
    EXPECT_EQ(fired, (QList<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(ManagerFixture, InstallAndUninstallAreIdempotentAndKeepTheActions) {
    manager.install();
    manager.install();
    // Eight calls and not sixteen: the second install() finds the keys held and grabs nothing
    // more.
    EXPECT_EQ(backend.grabCalls, 8);
    manager.uninstall();
    manager.uninstall();
    EXPECT_TRUE(backend.grabs().isEmpty());
    EXPECT_FALSE(manager.installed());
    manager.install();
    // Key 35 with option and command is the play/pause default, id 2. Its action was set only in
    // the constructor, so its running shows that uninstall() leaves the actions in place.
    backend.press({35, option | command});
    drainEvents();
    EXPECT_EQ(fired, QList<int>{2});
}

TEST_F(ManagerFixture, APressQueuedBeforeSwitchingOffIsDropped) {
    manager.install();
    // The press is accepted and queued here but delivered only by drainEvents(), when the keys are
    // already off. Whether to run the action must therefore be decided at delivery.
    backend.press({35, option | command});
    manager.uninstall();
    drainEvents();
    EXPECT_TRUE(fired.isEmpty());
}

TEST_F(ManagerFixture, RecordingAnewWhileInstalledGrabsTheNewCombinationOnly) {
    manager.install();
    const KeyCombination fresh{17, control | option}; // ⌃⌥T
    // Changes the held grab at once, without another install(). The old combination, key 45 with
    // command, is released, while the new one still runs the action of id 6.
    manager.setTranslateCombination(fresh);
    EXPECT_EQ(backend.grabs().value(int(HotkeyId::translateSelection)), fresh);
    EXPECT_FALSE(backend.press({45, command}));
    backend.press(fresh);
    drainEvents();
    EXPECT_EQ(fired, QList<int>{6});
}

TEST_F(ManagerFixture, RecordingWhileSwitchedOffOnlyKeepsTheCombination) {
    const KeyCombination fresh{37, control | option};
    manager.setLockCombination(fresh);
    // While switched off, a new combination is only remembered; the first grab happens in
    // install().
    EXPECT_EQ(backend.grabCalls, 0);
    manager.install();
    EXPECT_EQ(backend.grabs().value(int(HotkeyId::lockTrigger)), fresh);
}

TEST_F(ManagerFixture, ARefusedGrabIsReportedLoggedOnceAndTriedAgain) {
    test::LogCapture log({QStringLiteral("nimbrel.hotkeys")});
    const KeyCombination playPause{35, option | command};
    backend.takenElsewhere = {playPause};
    // The two installations meet the same refusal twice, yet only one line may reach the log.
    manager.install();
    manager.uninstall();
    manager.install();

    EXPECT_EQ(manager.result(HotkeyId::playPause), GrabResult::taken);
    EXPECT_FALSE(manager.holds(HotkeyId::playPause));
    EXPECT_TRUE(manager.holds(HotkeyId::nextTrack));
    EXPECT_TRUE(manager.installed()) << "seven others are held";
    EXPECT_EQ(log.count(QStringLiteral("registering id=2 (Alt+Super+P)")), 1)
        << "logged once, with the combination as this desktop names it: "
        << log.texts().join('\n').toStdString();
    EXPECT_TRUE(
        manager.failureText(int(HotkeyId::playPause)).contains(QStringLiteral("Alt+Super+P")))
        << manager.failureText(2).toStdString();
    EXPECT_TRUE(manager.failureText(int(HotkeyId::nextTrack)).isEmpty());

    // Freed by the other program: the next installation takes it.
    backend.takenElsewhere.clear();
    // The freed combination is picked up by switching off and on again. In between, no failure
    // text is given, since a key that nobody asked for has not failed.
    manager.uninstall();
    EXPECT_TRUE(manager.failureText(2).isEmpty()) << "nothing to report while switched off";
    manager.install();
    EXPECT_TRUE(manager.holds(HotkeyId::playPause));
}

TEST_F(ManagerFixture, InstalledSaysWhatIsHeldNotWhatWasAsked) {
    for (const auto& row : hotkeys::globalHotkeys())
        backend.takenElsewhere.append(row.defaults);
    // With all eight refused, switchedOn() still tells what was asked for, while installed() needs
    // at least one key that is really held.
    manager.install();
    EXPECT_TRUE(manager.switchedOn());
    EXPECT_FALSE(manager.installed());
}

TEST(HotkeyManagerWithoutDisplay, EveryHotkeyReportsFailedAndNothingCrashes) {
    // A null backend stands for a session without a display, so each call below has to cope with
    // having nothing to grab from.
    HotkeyManager manager(nullptr);
    manager.install();
    EXPECT_FALSE(manager.installed());
    EXPECT_FALSE(manager.failureText(1).isEmpty());
    manager.setTranslateCombination({17, control | option});
    manager.uninstall();
}

// The action's waiting runs on the manual scheduler, so time passes only in advance(). The spy is
// declared after the action because it connects to its signal.
struct SelectionFixture : ::testing::Test {
    ManualClock clock;
    ManualScheduler scheduler{clock};
    FakePasteboard pasteboard;
    SelectionAction action{&pasteboard, scheduler};
    QSignalSpy spy{&action, &SelectionAction::textSelected};

    QString taken() const { return spy.isEmpty() ? QString() : spy.last().at(0).toString(); }
};

TEST_F(SelectionFixture, TheSelectionIsTakenAtOnceTrimmed) {
    // The clipboard is filled as well, to show that the selection is preferred over it.
    pasteboard.copyText(QStringLiteral("old clipboard"));
    pasteboard.selected = QStringLiteral("  \tguten Morgen\n");
    action.trigger();
    ASSERT_EQ(spy.size(), 1);
    EXPECT_EQ(taken(), QStringLiteral("guten Morgen"));
    EXPECT_FALSE(action.waiting());
}

TEST_F(SelectionFixture, WithoutASelectionTheOldClipboardIsNeverSent) {
    pasteboard.copyText(QStringLiteral("hunter2"));
    // A selection of nothing but white space counts as none. The clipboard text was there before
    // the press, so it must not be mistaken for a fresh copy, even after a full second.
    pasteboard.selected = QStringLiteral(" \n ");
    action.trigger();
    scheduler.advance(std::chrono::milliseconds(1000));
    EXPECT_TRUE(spy.isEmpty());
    EXPECT_FALSE(action.waiting());
}

TEST_F(SelectionFixture, AClipboardChangedSoonAfterThePressIsTaken) {
    action.trigger();
    scheduler.advance(std::chrono::milliseconds(100));
    pasteboard.copyText(QStringLiteral(" copied just now "));
    // The copy came 100 ms into the wait; another 15 ms is enough for the next poll to notice it.
    scheduler.advance(std::chrono::milliseconds(15));
    ASSERT_EQ(spy.size(), 1);
    EXPECT_EQ(taken(), QStringLiteral("copied just now"));
}

TEST_F(SelectionFixture, ClipboardChangesAfterTheWaitOrMarkedSecretAreNotTaken) {
    action.trigger();
    // One poll interval beyond the wait, so that a poll falls after the deadline and ends the
    // waiting.
    scheduler.advance(SelectionAction::kWait + SelectionAction::kPollInterval);
    EXPECT_FALSE(action.waiting());
    pasteboard.copyText(QStringLiteral("too late"));
    scheduler.advance(std::chrono::milliseconds(100));
    EXPECT_TRUE(spy.isEmpty());

    action.trigger();
    // This change comes well inside the wait, so the concealed mark is the only thing that keeps
    // it from being taken.
    pasteboard.copyText(QStringLiteral("s3cret"), /*concealed=*/true);
    scheduler.advance(SelectionAction::kWait);
    EXPECT_TRUE(spy.isEmpty());
}

TEST_F(SelectionFixture, ALongSelectionIsCutWithoutSplittingACharacter) {
    // The emoji takes two UTF-16 units. After kMaxChars - 1 letters a plain cut at kMaxChars would
    // keep only its first half, so the whole character is dropped and the result is one unit
    // shorter than the limit.
    QString text(SelectionAction::kMaxChars - 1, QLatin1Char('a'));
    text += QString::fromUtf8("😀tail");
    pasteboard.selected = text;
    action.trigger();
    ASSERT_EQ(spy.size(), 1);
    EXPECT_EQ(taken().size(), SelectionAction::kMaxChars - 1);
}

} // namespace
} // namespace nimbrel
