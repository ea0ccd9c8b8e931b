// The screensaver in real windows on an X display: a window per screen drawing the clock,
// the pointer blank, and the arming table for presses, keys and wheel turns that reach the
// windows.
#include "app/Application/IslandQmlPlugins.h"
#include "app/LockScreen/LockScreenController.h"
#include "app/LockScreen/QtLockWindowHost.h"
#include "platform/Icons/QmlModules.h"
#include "tests/Settings/SettingsFixture.h"

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace nimbrel {
namespace {

using namespace std::chrono_literals;

// Settings, engine and host come before the controller because members are built in this order and
// destroyed in reverse: the controller goes first, while the host it uses and the engine behind
// the windows are still there. The scheduler handed to the controller is the fixture's, so a test
// moves the arming time forward itself.
class ScreensaverWindows : public test::SettingsFixture {
protected:
    ScreensaverWindows() { registerQmlModules(engine); }
    ~ScreensaverWindows() override {
        // This body runs before the members are destroyed, so windows still waiting for their
        // deferred deletion are gone while the engine exists. A test still showing the screensaver
        // when an ASSERT ends it is cleaned up here too.
        controller.hide();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Looks windows up by title among all top-level windows of the program, since the host does
    // not hand them out here. A hidden window does not count, even if it has not been deleted yet.
    static QList<QQuickView*> shownWindows() {
        QList<QQuickView*> out;
        for (QWindow* w : QGuiApplication::topLevelWindows())
            if (auto* view = qobject_cast<QQuickView*>(w);
                view && view->isVisible() && view->title() == u"Nimbrel lock screen")
                out << view;
        return out;
    }

    std::unique_ptr<Settings> settings = live();
    QQmlEngine engine;
    QtLockWindowHost host{engine, *settings, nullptr};
    LockScreenController controller{{*settings, host, clock, scheduler, nullptr, {}}};
};

TEST_F(ScreensaverWindows, CoversEveryScreenWithTheClockAndABlankPointer) {
    controller.showScreensaver();
    const QList<QQuickView*> views = shownWindows();
    ASSERT_EQ(views.size(), QGuiApplication::screens().size());
    for (QQuickView* view : views) {
        EXPECT_EQ(view->geometry(), view->screen()->geometry());
        ASSERT_TRUE(view->rootObject());
        EXPECT_FALSE(view->rootObject()->property("preview").toBool());
    }
    // overrideCursor() is null when no override is set, so this has to stop the test before the
    // next line dereferences it.
    ASSERT_TRUE(QGuiApplication::overrideCursor());
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BlankCursor);
    controller.hide();
    EXPECT_FALSE(QGuiApplication::overrideCursor());
    // Nothing here returns to an event loop, so deferred deletions have to be delivered by hand
    // before looking for leftovers.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(shownWindows().isEmpty());
}

// At 100 ms a plain key and a wheel turn are ignored while Escape and a click already end the
// screensaver; at 600 ms the key and the wheel end it as well. Arming therefore has to happen
// after 100 ms and by 600 ms.
TEST_F(ScreensaverWindows, InputReachingTheWindowsEndsItOnlyOnceArmed) {
    enum Kind { key, escape, click, wheel };
    const struct {
        Kind kind;
        std::chrono::milliseconds after;
        bool ends;
    } rows[] = {
        {key, 100ms, false},  {wheel, 100ms, false}, {escape, 100ms, true},
        {click, 100ms, true}, {key, 600ms, true},    {wheel, 600ms, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.kind << " after " << row.after.count());
        controller.showScreensaver();
        QList<QQuickView*> views = shownWindows();
        ASSERT_FALSE(views.isEmpty());
        scheduler.advance(row.after);
        QWindow* window = views.front();
        const QPointF at(50, 50);
        switch (row.kind) {
        case key: {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
            // sendEvent delivers before it returns, so the event can live on the stack and the
            // controller can be asked straight after the switch.
            QCoreApplication::sendEvent(window, &press);
            break;
        }
        case escape: {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(window, &press);
            break;
        }
        case click: {
            QMouseEvent press(QEvent::MouseButtonPress, at, window->mapToGlobal(at), Qt::LeftButton,
                              Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(window, &press);
            break;
        }
        case wheel: {
            // An angle delta of 120 is one notch of an ordinary wheel; the pixel delta stays
            // empty, as with a mouse that reports none.
            QWheelEvent turn(at, window->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                             Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(window, &turn);
            break;
        }
        }
        EXPECT_EQ(controller.screensaverActive(), !row.ends);
        // Rows that must not end the screensaver leave it showing, so it is hidden and its windows
        // deleted before the next row starts the arming time anew.
        controller.hide();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
} // namespace nimbrel
