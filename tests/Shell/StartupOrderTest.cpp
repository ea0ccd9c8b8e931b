// What the island's first frame does not need starts once that frame is shown: the gate
// that holds it back, and the application's own start-up going through it. Also the free
// heap handed back once the islands rest after an opening.
#include "app/Agent/EventSender.h"
#include "app/Application/IslandQmlPlugins.h"
#include "app/Application/SettingsQmlPlugins.h"

Q_IMPORT_QML_PLUGIN(NimbrelShellPlugin)

#include "app/Island/PaneFiles.h"
#include "app/Island/State/ScreenNotch.h"
#include "app/LockScreen/LockScreenController.h"
#include "app/Pokemon/Encounters/PokemonDesktopController.h"
#include "app/Pokemon/Store/PokemonStore.h"
#include "app/Shell/FirstFrame.h"
#include "app/Shell/HeapTrim.h"
#include "app/Shell/HotkeyManager.h"
#include "app/Shell/NotchController.h"
#include "app/Shell/NotchWindow.h"
#include "app/SystemControls/QuickControls/SystemControlsCenter.h"
#include "app/Weather/WeatherController.h"
#include "platform/Time/ManualClock.h"
#include "platform/Time/ManualScheduler.h"
#include "tests/support/StartupFixture.h"

#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace nimbrel {
namespace {

using namespace std::chrono_literals;

TEST(FirstFrameGate, OpensAtTheFirstFrameOrTheFallbackAndRunsItsWorkOnce) {
    enum class Window { none, shown, neverShown };
    const struct {
        const char* name;
        Window window;
        std::chrono::milliseconds advance; // manual time passed after watching
        bool openBeforeEvents;             // open before the event loop turns
        bool openAfter;
    } cases[] = {
        {"no window: the next turn", Window::none, 0ms, true, true},
        {"a shown window: its first frame", Window::shown, 0ms, false, true},
        {"a window that never draws: not before the fallback", Window::neverShown, 2999ms, false,
         false},
        {"a window that never draws: the fallback", Window::neverShown, 3000ms, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ManualClock clock;
        ManualScheduler scheduler(clock);
        FirstFrameGate gate(scheduler, 3000ms);
        int runs = 0;
        QStringList order;
        gate.then([&] {
            ++runs;
            order << "first";
            // Work handed over once open runs at once.
            gate.then([&] { order << "nested"; });
        });
        gate.then([&] { order << "second"; });
        std::unique_ptr<QQuickWindow> window;
        if (c.window != Window::none) {
            window = std::make_unique<QQuickWindow>();
            window->resize(40, 40);
            if (c.window == Window::shown)
                window->show();
        }
        gate.watch(window.get());
        EXPECT_FALSE(gate.isOpen());
        scheduler.advance(c.advance);
        EXPECT_EQ(gate.isOpen(), c.openBeforeEvents);
        if (c.window == Window::shown)
            EXPECT_TRUE(QTest::qWaitFor([&] { return gate.isOpen(); }, 60000));
        else
            QCoreApplication::processEvents();
        EXPECT_EQ(gate.isOpen(), c.openAfter);
        if (!c.openAfter)
            continue;
        EXPECT_EQ(order, (QStringList{"first", "nested", "second"}));
        // Nothing runs twice: later frames and the fallback's time find the gate open.
        scheduler.advance(10000ms);
        if (window)
            window->requestUpdate();
        QCoreApplication::processEvents();
        EXPECT_EQ(runs, 1);
        bool late = false;
        gate.then([&] { late = true; });
        EXPECT_TRUE(late);
    }
}

TEST(HeapRest, HandsBackOnceEveryIslandHasRestedAfterBeingBusy) {
    const int a = 0;
    const int b = 0;
    // One step: an island's state, or (island null) time passing.
    struct Step {
        const void* island;
        bool busy;
        std::chrono::milliseconds wait;
    };
    const struct {
        const char* name;
        std::vector<Step> steps;
        int handedBack;
    } cases[] = {
        {"never busy: nothing to hand back", {{&a, false, 0ms}, {nullptr, false, 60s}}, 0},
        {"closed for the whole rest",
         {{&a, true, 0ms}, {&a, false, 0ms}, {nullptr, false, 10s}},
         1},
        {"not before the rest is over",
         {{&a, true, 0ms}, {&a, false, 0ms}, {nullptr, false, 9999ms}},
         0},
        {"an opening within the rest starts it again",
         {{&a, true, 0ms},
          {&a, false, 0ms},
          {nullptr, false, 9s},
          {&a, true, 0ms},
          {&a, false, 0ms},
          {nullptr, false, 9s}},
         0},
        {"one island still open holds it",
         {{&a, true, 0ms}, {&b, true, 0ms}, {&a, false, 0ms}, {nullptr, false, 60s}},
         0},
        {"the last island closing starts it",
         {{&a, true, 0ms},
          {&b, true, 0ms},
          {&a, false, 0ms},
          {&b, false, 0ms},
          {nullptr, false, 10s}},
         1},
        {"once per rest, however long",
         {{&a, true, 0ms}, {&a, false, 0ms}, {&a, false, 0ms}, {nullptr, false, 600s}},
         1},
        {"each rest after an opening",
         {{&a, true, 0ms},
          {&a, false, 0ms},
          {nullptr, false, 10s},
          {&a, true, 0ms},
          {&a, false, 0ms},
          {nullptr, false, 10s}},
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ManualClock clock;
        ManualScheduler scheduler(clock);
        int trims = 0;
        HeapRest rest(scheduler, [&] { ++trims; });
        for (const Step& step : c.steps) {
            if (step.island)
                rest.setBusy(step.island, step.busy);
            else
                scheduler.advance(step.wait);
        }
        EXPECT_EQ(trims, c.handedBack);
        EXPECT_EQ(rest.handedBack(), c.handedBack);
    }
}

using StartupOrder = test::StartupFixture;

TEST_F(StartupOrder, TheIslandsRestAfterAnOpeningAndNotWhileOpen) {
    AppDelegate delegate(*settings, defaults);
    delegate.applicationDidFinishLaunching();
    ASSERT_TRUE(delegate.heapRest());
    ASSERT_FALSE(delegate.notch()->notches().empty());
    ScreenNotch& island = *delegate.notch()->notches().front();
    EXPECT_FALSE(delegate.heapRest()->resting());
    island.setHovering(true);
    QCoreApplication::processEvents();
    EXPECT_FALSE(delegate.heapRest()->resting());
    island.setHovering(false);
    // Once no island is open or peeking (a busy machine may still show a start-up peek).
    EXPECT_TRUE(QTest::qWaitFor([&] { return delegate.heapRest()->resting(); }, 60000));
    delegate.applicationWillTerminate();
}

TEST_F(StartupOrder, TheWeatherStartsOnceTheIslandHasDrawnItsFirstFrame) {
    AppDelegate delegate(*settings, defaults);
    delegate.applicationDidFinishLaunching();
    ASSERT_TRUE(delegate.firstFrame());
    ASSERT_TRUE(delegate.weather());
    // Start-up has made the weather but not started it: the island has not drawn yet.
    EXPECT_FALSE(delegate.firstFrame()->isOpen());
    EXPECT_FALSE(delegate.weather()->started());
    // Generous: on a loaded machine the first frame takes a while.
    EXPECT_TRUE(QTest::qWaitFor([&] { return delegate.firstFrame()->isOpen(); }, 60000));
    EXPECT_TRUE(delegate.weather()->started());
    delegate.applicationWillTerminate();
}

TEST_F(StartupOrder, WhatTheFirstFrameDoesNotDrawStartsOnceItIsShown) {
    AppDelegate delegate(*settings, defaults);
    QSignalSpy started(&delegate, &AppDelegate::started);
    delegate.applicationDidFinishLaunching();
    // The islands are made and shown; the services behind them wait for the first frame.
    ASSERT_FALSE(delegate.notch()->notches().empty());
    EXPECT_FALSE(delegate.firstFrame()->isOpen());
    EXPECT_FALSE(delegate.isStarted());
    EXPECT_FALSE(delegate.hotkeys());
    EXPECT_FALSE(delegate.lockScreen());
    EXPECT_FALSE(delegate.pokemonDesktop());
    ASSERT_TRUE(delegate.quickControls());
    EXPECT_FALSE(delegate.quickControls()->audioConnected());
    // The closed island only hands the game's store on to its open panes: none yet.
    auto* window = dynamic_cast<NotchWindow*>(delegate.notch()->notches().front()->window());
    ASSERT_TRUE(window && window->rootItem());
    EXPECT_FALSE(window->rootItem()->property("pokemon").value<QObject*>());
    ASSERT_TRUE(test::waitUntilStarted(delegate));
    EXPECT_TRUE(delegate.firstFrame()->isOpen());
    EXPECT_EQ(started.count(), 1);
    EXPECT_TRUE(delegate.hotkeys());
    EXPECT_TRUE(delegate.lockScreen());
    ASSERT_TRUE(delegate.pokemonDesktop());
    EXPECT_TRUE(delegate.pokemonDesktop()->running());
    // The quick controls follow the output volume.
    EXPECT_TRUE(delegate.quickControls()->audioConnected());
    EXPECT_EQ(window->rootItem()->property("pokemon").value<QObject*>(), &PokemonStore::shared());
    delegate.applicationWillTerminate();
}

// An agent's event that the hook had to leave in the queue folder while the application
// runs (the socket turned it away) shows without another start.
TEST_F(StartupOrder, AnAgentEventQueuedWhileRunningShowsWithoutARestart) {
    AppDelegate delegate(*settings, defaults);
    delegate.applicationDidFinishLaunching();
    ASSERT_TRUE(test::waitUntilStarted(delegate));
    ASSERT_FALSE(delegate.agentsActive());
    const AgentEvent asks{"queued", AgentKind::codex, "PermissionRequest", {}, {}, {}, {}, 0};
    const double now = double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
    ASSERT_FALSE(
        EventSender::writeToQueue(encodeEvent(asks) + "\n", AgentPaths::queueDir(), now).empty());
    // Within a second on any machine; the wait is generous only so a loaded one passes.
    EXPECT_TRUE(QTest::qWaitFor([&] { return delegate.agentsActive(); }, 30000));
    delegate.applicationWillTerminate();
}

TEST_F(StartupOrder, AQuitBeforeTheFirstFrameEndsCleanly) {
    // Quit (and the delegate gone) while the services behind the first frame wait: nothing
    // of theirs is stopped or saved that never started, and they never start.
    {
        AppDelegate delegate(*settings, defaults);
        QSignalSpy started(&delegate, &AppDelegate::started);
        delegate.applicationDidFinishLaunching();
        EXPECT_FALSE(delegate.isStarted());
        delegate.applicationWillTerminate();
        EXPECT_EQ(started.count(), 0);
    }
    QCoreApplication::processEvents();
}

TEST_F(StartupOrder, TheTabTheIslandOpensOnCompilesInTheBackgroundAfterTheFirstFrame) {
    AppDelegate delegate(*settings, defaults);
    delegate.applicationDidFinishLaunching();
    EXPECT_TRUE(delegate.firstIslandPanes().empty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return delegate.firstFrame()->isOpen(); }, 60000));
    QList<QUrl> files;
    for (const auto& pane : delegate.firstIslandPanes()) {
        // Each compiles without an error.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !pane->isLoading(); }, 60000));
        EXPECT_TRUE(pane->isReady()) << pane->errorString().toStdString();
        files.append(pane->url());
    }
    // The open pane and the nook with its widgets; no other tab's pane.
    EXPECT_TRUE(
        files.contains(QUrl(QStringLiteral("qrc:/qt/qml/Nimbrel/Island/ExpandedPane.qml"))));
    EXPECT_TRUE(files.contains(island::paneFile(island::Pane::nook)));
    EXPECT_TRUE(files.contains(island::nookWidgetFile(NookWidget::clock, false)));
    EXPECT_FALSE(files.contains(island::paneFile(island::Pane::equalizer)));
    EXPECT_FALSE(files.contains(island::paneFile(island::Pane::khay)));
    delegate.applicationWillTerminate();
}

} // namespace
} // namespace nimbrel
