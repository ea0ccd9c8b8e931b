// The hot keys on a real X server: xdotool presses each combination, xclip owns the
// selection, and a second client of the server holds a combination first. The suite runs
// alone (its grabs and key presses reach the whole display).

#include "app/Shell/HotkeyManager.h"
#include "app/Shell/SelectionAction.h"
#include "platform/Hotkeys/HotkeyBackend.h"
#include "platform/Pasteboard/QtPasteboard.h"
#include "platform/Time/Scheduler.h"
#include "tests/support/LogCapture.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <functional>

namespace nimbrel {
namespace {

using hotkeys::HotkeyId;
using hotkeys::StoredModifier::control;
using hotkeys::StoredModifier::option;
using GrabResult = HotkeyBackend::GrabResult;

// Checks the condition before the deadline, so a condition that already holds succeeds whatever
// the time limit. Between checks it delivers events for up to 20 ms, which is what lets a hot
// key's action run at all.
bool waitUntil(const std::function<bool()>& done, int ms = 60000) {
    QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Runs a helper program with a fixed argument list; true when it exits with status 0.
bool run(const QString& program, const QStringList& arguments) {
    // A program that cannot be started, crashes, returns another status or takes longer than 10
    // seconds gives false. The wait blocks without running this thread's event loop, so actions
    // set off by a key press run later, in waitUntil().
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// True only means that xdotool did its work; whether a hot key fired has to be read from the list
// of fired ids.
bool key(const QString& combination) {
    return run(QStringLiteral("xdotool"), {QStringLiteral("key"), combination});
}

struct X11Hotkeys : ::testing::Test {
    // Declared before the manager, which keeps a plain pointer to it, so that it is destroyed
    // after the manager.
    std::unique_ptr<HotkeyBackend> backend;
    std::unique_ptr<HotkeyManager> manager;
    QList<int> fired;

    void SetUp() override {
        // A skip in SetUp() keeps the test body from running, so the tests may use the manager
        // without checking it for null.
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X display";
        backend = createX11HotkeyBackend();
        ASSERT_TRUE(backend);
        manager = std::make_unique<HotkeyManager>(backend.get());
        for (const auto& row : hotkeys::globalHotkeys()) {
            const int id = int(row.id);
            manager->setAction(row.id, [this, id] { fired.append(id); });
        }
    }

    // Presses `combination` expecting nothing, then `marker` (a held combination of id
    // `markerId`): the server delivers in order, so once the marker arrives, a press of
    // the first would have arrived before it.
    void expectSilent(const QString& combination, const QString& marker, int markerId) {
        fired.clear();
        ASSERT_TRUE(key(combination));
        ASSERT_TRUE(key(marker));
        ASSERT_TRUE(waitUntil([&] { return fired.contains(markerId); }));
        // With super+n as the silent key and super+alt+n as the marker, the list must be exactly
        // 1; if the old combination were still grabbed it would read 6, 1.
        EXPECT_EQ(fired, QList<int>{markerId}) << combination.toStdString();
    }
};

TEST_F(X11Hotkeys, EachDefaultCombinationFiresItsOwnAction) {
    manager->install();
    // The same defaults in xdotool's names: the stored command modifier is super here, option is
    // alt and control is ctrl.
    const struct {
        HotkeyId id;
        const char* keys;
    } rows[] = {
        {HotkeyId::toggleIsland, "super+alt+n"},   {HotkeyId::playPause, "super+alt+p"},
        {HotkeyId::nextTrack, "super+alt+period"}, {HotkeyId::previousTrack, "super+alt+comma"},
        {HotkeyId::lockIsland, "super+alt+l"},     {HotkeyId::translateSelection, "super+n"},
        {HotkeyId::focusMode, "super+alt+f"},      {HotkeyId::lockTrigger, "ctrl+super+l"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.keys);
        EXPECT_TRUE(manager->holds(row.id));
        fired.clear();
        ASSERT_TRUE(key(QString::fromLatin1(row.keys)));
        ASSERT_TRUE(waitUntil([&] { return !fired.isEmpty(); }));
        // One more round of events gives a second, unwanted action the chance to show up before
        // the list is compared.
        QCoreApplication::processEvents();
        EXPECT_EQ(fired, QList<int>{int(row.id)});
    }
}

TEST_F(X11Hotkeys, ALitCapsLockOrNumLockDoesNotSwallowTheKey) {
    manager->install();
    for (const char* lock : {"Caps_Lock", "Num_Lock"}) {
        SCOPED_TRACE(lock);
        // The first tap lights the lock. X counts lit locks among the modifiers of a key press and
        // matches grabs against the exact set, so a grab for the bare combination alone would miss
        // the press.
        ASSERT_TRUE(key(QString::fromLatin1(lock)));
        fired.clear();
        ASSERT_TRUE(key(QStringLiteral("super+alt+p")));
        // The result is kept instead of asserted, so that the lock is put out again before a
        // failure can leave the test; a lit lock would carry over to the tests that follow.
        const bool arrived = waitUntil([&] { return fired.contains(2); });
        ASSERT_TRUE(key(QString::fromLatin1(lock))); // off again, whatever happened
        EXPECT_TRUE(arrived);
    }
}

TEST_F(X11Hotkeys, SwitchedOffNothingFiresAndRecordedAnewOnlyTheNewCombinationDoes) {
    manager->install();
    manager->uninstall();
    fired.clear();
    // Pressed while nothing is grabbed. The press of id 1 after the new installation serves as the
    // marker: a list of 2, 1 would mean the earlier press got through.
    ASSERT_TRUE(key(QStringLiteral("super+alt+p")));
    manager->install();
    ASSERT_TRUE(key(QStringLiteral("super+alt+n")));
    ASSERT_TRUE(waitUntil([&] { return fired.contains(1); }));
    EXPECT_EQ(fired, QList<int>{1}) << "a press while switched off fired";

    // Takes effect while installed: ctrl+alt+t now runs id 6, and the old super+n is then shown to
    // be silent.
    manager->setTranslateCombination({0x11 /* T */, control | option});
    EXPECT_TRUE(manager->holds(HotkeyId::translateSelection));
    fired.clear();
    ASSERT_TRUE(key(QStringLiteral("ctrl+alt+t")));
    ASSERT_TRUE(waitUntil([&] { return fired.contains(6); }));
    expectSilent(QStringLiteral("super+n"), QStringLiteral("super+alt+n"), 1);
}

TEST_F(X11Hotkeys, ACombinationHeldByAnotherClientTakesTheFailurePath) {
    test::LogCapture log({QStringLiteral("nimbrel.hotkeys")});
    auto other = createX11HotkeyBackend(); // a second connection: another X client
    ASSERT_TRUE(other);
    // The id 99 belongs to the other backend alone. X grants a key combination to one client at a
    // time, so the manager's own grab of it is refused and reported as taken.
    ASSERT_EQ(other->grab(99, {0x23 /* P */, option | hotkeys::StoredModifier::command}),
              GrabResult::grabbed);

    manager->install();
    EXPECT_EQ(manager->result(HotkeyId::playPause), GrabResult::taken);
    EXPECT_TRUE(manager->installed());
    EXPECT_TRUE(manager->holds(HotkeyId::nextTrack));
    const QString text = manager->failureText(int(HotkeyId::playPause));
    EXPECT_TRUE(text.contains(QStringLiteral("Alt+Super+P"))) << text.toStdString();
    EXPECT_EQ(log.count(QStringLiteral("registering id=2")), 1);

    // Released by the other client: switching on again takes it.
    other.reset();
    // The refused combination is tried again by an installation, so the keys go off and on once
    // the other client is gone.
    manager->uninstall();
    manager->install();
    EXPECT_TRUE(manager->holds(HotkeyId::playPause));
    fired.clear();
    ASSERT_TRUE(key(QStringLiteral("super+alt+p")));
    ASSERT_TRUE(waitUntil([&] { return fired.contains(2); }));
}

TEST_F(X11Hotkeys, AChangedKeyboardMappingIsGrabbedAnew) {
    if (QStandardPaths::findExecutable(QStringLiteral("xmodmap")).isEmpty())
        GTEST_SKIP() << "xmodmap is not installed";
    manager->install();
    // Attached after install(), so that only grabs renewed by the mapping change are counted.
    QSignalSpy regrabbed(backend.get(), &HotkeyBackend::grabsChanged);
    // P and Q swap keys; the P of xdotool's next press then comes from the other keycode.
    auto swap = [](bool swapped) {
        // On the usual PC keycodes 33 is the P key and 24 the Q key. Passing true crosses their
        // letters and false puts them back.
        const QString p = QStringLiteral("keycode 33 = %1").arg(swapped ? "q Q" : "p P");
        const QString q = QStringLiteral("keycode 24 = %1").arg(swapped ? "p P" : "q Q");
        return run(QStringLiteral("xmodmap"), {QStringLiteral("-e"), p, QStringLiteral("-e"), q});
    };
    ASSERT_TRUE(swap(true));
    // Waits for the new grabs before pressing, as until then they may still sit on the old
    // keycode. The outcomes are collected first and checked only after the mapping is restored,
    // because it belongs to the whole server and would outlive a failed test.
    const bool seen = waitUntil([&] { return !regrabbed.isEmpty(); });
    fired.clear();
    const bool pressed = key(QStringLiteral("super+alt+p"));
    const bool arrived = waitUntil([&] { return fired.contains(2); });
    EXPECT_TRUE(swap(false));
    EXPECT_TRUE(seen);
    EXPECT_TRUE(pressed);
    EXPECT_TRUE(arrived);
}

TEST_F(X11Hotkeys, TheSelectionOfAnotherProgramReachesTheSelectionAction) {
    if (QStandardPaths::findExecutable(QStringLiteral("xclip")).isEmpty())
        GTEST_SKIP() << "xclip is not installed";
    SelectionAction selection(QtPasteboard::system(), Scheduler::main());
    // Replaces the recording action from SetUp(), so this key no longer appears in the list of
    // fired ids.
    manager->setAction(HotkeyId::translateSelection, [&] { selection.trigger(); });
    QSignalSpy taken(&selection, &SelectionAction::textSelected);
    manager->install();

    QProcess xclip;
    // With -quiet xclip stays in the foreground as our child process. That matters because an X
    // selection is served by its owner and is gone once the owner ends.
    xclip.start(QStringLiteral("xclip"), {QStringLiteral("-quiet"), QStringLiteral("-selection"),
                                          QStringLiteral("primary")});
    ASSERT_TRUE(xclip.waitForStarted());
    xclip.write("  selected words \n");
    // xclip reads its input to the end before it offers the selection, so the channel has to be
    // closed.
    xclip.closeWriteChannel();
    ASSERT_TRUE(waitUntil([] {
        return QGuiApplication::clipboard()->text(QClipboard::Selection).contains(u"selected");
    }));

    ASSERT_TRUE(key(QStringLiteral("super+n")));
    const bool arrived = waitUntil([&] { return !taken.isEmpty(); });
    // Ended before the assertion, so that a failure does not leave xclip running.
    xclip.kill();
    xclip.waitForFinished();
    ASSERT_TRUE(arrived);
    EXPECT_EQ(taken.last().at(0).toString(), QStringLiteral("selected words"));
}

} // namespace
} // namespace nimbrel
