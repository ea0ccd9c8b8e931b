// When the island hands the keyboard back: only to a window that had it before the click,
// still exists, and only while one of our windows still holds the keyboard.
#include "platform/KeyboardFocus/KeyboardHandback.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QSet>
#include <QWindow>

namespace nimbrel {
namespace {

// What the test and the handback share: the test writes `active` and `existing` between calls, and
// FakeBackend reads them at the moment it is asked. `requests` lives here and not in the backend,
// because the backend is moved into the handback and can't be reached from the test afterwards.
struct FakeWm {
    std::optional<XWindowId> active;
    QSet<XWindowId> existing;
    QList<std::pair<XWindowId, XWindowId>> requests;
};

class FakeBackend final : public ActiveWindowBackend {
public:
    explicit FakeBackend(FakeWm& wm) : m_wm(wm) {}
    std::optional<XWindowId> activeWindow() override { return m_wm.active; }
    bool windowExists(XWindowId window) override { return m_wm.existing.contains(window); }
    // Only records the wish and leaves `active` as it was, so a test that wants the keyboard to
    // move has to set `active` itself.
    void requestActivation(XWindowId window, XWindowId requestor) override {
        m_wm.requests.append({window, requestor});
    }

private:
    // Held by reference, so the FakeWm must outlive the handback that owns this backend; the tests
    // declare `wm` first for that reason.
    FakeWm& m_wm;
};

// Ids known only to the fake, with no X window behind them, while the island's id comes from a
// real QWindow. The cases need all three to differ.
constexpr XWindowId kEditor = 0x400001;
constexpr XWindowId kOther = 0x500001;

struct HandbackCase {
    const char* name;
    std::optional<XWindowId> activeAtClick; // kIsland stands for our window
    std::optional<XWindowId> activeAtClose;
    bool editorStillThere;
    bool givenBack;
};

TEST(KeyboardHandback, GivesTheKeyboardBackOnlyWhenNothingElseTookIt) {
    QWindow island;
    island.create();
    const XWindowId ours = XWindowId(island.winId());
    // The table is built after the island exists because `ours` is known only then. In "user moved
    // on", kEditor is active when the click is noted and kOther when giveBack() runs, so the
    // result is false and nothing is requested.
    const HandbackCase cases[] = {
        {"back to the editor", kEditor, ours, true, true},
        {"user moved on", kEditor, kOther, true, false},
        {"nothing active at close", kEditor, std::nullopt, true, false},
        {"editor closed meanwhile", kEditor, ours, false, false},
        {"nothing had the keyboard", std::nullopt, ours, true, false},
        {"our own window had it", ours, ours, true, false},
    };
    for (const HandbackCase& c : cases) {
        SCOPED_TRACE(c.name);
        FakeWm wm;
        KeyboardHandback handback(std::make_unique<FakeBackend>(wm));
        handback.watch(&island);
        // The order carries the case: `active` must hold the click's value when
        // noteBeforeActivation() runs, and is replaced by the closing value just before
        // giveBack().
        wm.active = c.activeAtClick;
        // Otherwise the set stays empty and windowExists() answers false for kEditor, the only
        // difference between "editor closed meanwhile" and "back to the editor".
        if (c.editorStillThere)
            wm.existing = {kEditor, kOther};
        handback.noteBeforeActivation(ours);
        wm.active = c.activeAtClose;
        EXPECT_EQ(handback.giveBack(), c.givenBack);
        if (c.givenBack) {
            // ASSERT leaves the test function on failure, so front() is not called on an empty
            // list; the remaining cases are then not run.
            ASSERT_EQ(wm.requests.size(), 1);
            EXPECT_EQ(wm.requests.front().first, kEditor);
            EXPECT_EQ(wm.requests.front().second, ours);
        } else {
            EXPECT_TRUE(wm.requests.isEmpty());
        }
        // Once given back (or not), a second close asks nothing.
        EXPECT_FALSE(handback.giveBack());
    }
}

TEST(KeyboardHandback, ASecondClickKeepsTheWindowNotedFirst) {
    QWindow island;
    island.create();
    const XWindowId ours = XWindowId(island.winId());
    FakeWm wm;
    wm.existing = {kEditor};
    KeyboardHandback handback(std::make_unique<FakeBackend>(wm));
    handback.watch(&island);
    wm.active = kEditor;
    handback.noteBeforeActivation(ours);
    // By the second click the island itself is active. Noting it in place of kEditor would lose
    // the window that the keyboard has to return to.
    wm.active = ours;
    handback.noteBeforeActivation(ours);
    EXPECT_EQ(handback.noted(), std::optional<XWindowId>(kEditor));
    EXPECT_TRUE(handback.giveBack());
}

// A click on something that does not type (a tab, a button) gives the keyboard back as soon
// as it is handled, whether the window manager activated the island before that or only
// after; a click that leaves the island wanting the keyboard keeps it there.
TEST(KeyboardHandback, AClickThatTypesNothingGivesTheKeyboardBackAtOnce) {
    const struct {
        const char* name;
        bool wantsKeyboard;
        bool activatedBeforeHandled;
    } cases[] = {
        {"a tab, activated at once", false, true},
        {"a tab, activated late", false, false},
        {"a text field", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWindow island;
        island.create();
        const XWindowId ours = XWindowId(island.winId());
        FakeWm wm;
        wm.existing = {kEditor};
        wm.active = kEditor;
        KeyboardHandback handback(std::make_unique<FakeBackend>(wm));
        // The callback tells the handback whether the island still wants the keyboard. It captures
        // `c` by reference, which holds because the table outlives each handback.
        handback.watch(&island, [&c] { return c.wantsKeyboard; });
        const QPointF at(5, 5);
        QMouseEvent press(QEvent::MouseButtonPress, at, at, Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        // Nothing here calls noteBeforeActivation(): the press has to reach the handback through
        // the window it watches, while kEditor is still active.
        QCoreApplication::sendEvent(&island, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, at, Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(&island, &release);
        // sendEvent() delivers before it returns, and queued work waits for processEvents(), so
        // this puts the activation after the release but ahead of that work.
        if (c.activatedBeforeHandled)
            wm.active = ours;
        QCoreApplication::processEvents(); // the click is handled
        if (!c.activatedBeforeHandled) {
            EXPECT_TRUE(wm.requests.isEmpty()) << "the island does not have it yet";
            wm.active = ours;
            QFocusEvent focus(QEvent::FocusIn);
            // No processEvents() follows, so in the late case the request has to be made while
            // this FocusIn is being delivered.
            QCoreApplication::sendEvent(&island, &focus);
        }
        if (c.wantsKeyboard) {
            EXPECT_TRUE(wm.requests.isEmpty());
            EXPECT_EQ(handback.noted(), std::optional<XWindowId>(kEditor)) << "until it closes";
        } else {
            ASSERT_EQ(wm.requests.size(), 1);
            EXPECT_EQ(wm.requests.front().first, kEditor);
        }
    }
}

TEST(KeyboardHandback, WithoutAWindowManagerNothingHappens) {
    // With no backend to ask, noting a window must leave noted() empty, and giveBack() must report
    // false.
    KeyboardHandback handback(nullptr);
    handback.noteBeforeActivation(1);
    EXPECT_FALSE(handback.noted());
    EXPECT_FALSE(handback.giveBack());
}

} // namespace
} // namespace nimbrel
