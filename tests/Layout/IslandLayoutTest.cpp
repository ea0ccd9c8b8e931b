// The island as the application makes it, through the layout check in every language: the
// closed island with each kind of compact content, the open island on every tab (the nook
// page by page, with the corner dial closed and open), every peek, and the first-run
// welcome.
#include "app/Drawing/IslandSprings.h"
#include "app/Grid/Sheets/GridSheetData.h"
#include "app/Island/Welcome/WelcomeCenter.h"
#include "tests/Layout/LayoutWorld.h"

#include <QMetaEnum>

#include <functional>
#include <tuple>

namespace nimbrel::test::layout {
namespace {

using Spring = IslandSpring::Kind;

// Google Test builds a fresh fixture for each test, and the constructor runs before the test body
// calls `start()`. What is set here is therefore in place before the application comes up, and a
// test can still override it in between, as the welcome test does.
class IslandLayout : public LayoutWorld {
public:
    IslandLayout() {
        // The nook holds every widget it has, three to a page.
        agentsActive = true;
        settings->setQuickLinksEnabled(true);
        settings->setWaterWidgetEnabled(true);
        settings->setTickerEnabled(true);
        settings->setSystemMonitorEnabled(true);
        // The page states below visit pages 0 to 2, so at three a page they reach up to nine
        // widgets. A tenth would need a state of its own to be checked.
        settings->setNookPerPage(3);
        // `links` is a local list, so the two new names reach the island only through
        // `setQuickLinks`. The first name is long on purpose, the second short.
        QuickLinkList links = GridSheetData::sampleLinks(6, GridSheetData::islandMatchPalette());
        links[0].name = QStringLiteral("Document Viewer and Editor");
        links[1].name = QStringLiteral("Terminal");
        settings->setQuickLinks(links);
        // The welcome is a scene of its own.
        defaults.setValue(QString::fromLatin1(WelcomeCenter::kSeenKey), true);
    }

    // Tells the check which items must contain their own content. Anything drawn inside a widget
    // or tile is measured against that nearest holder, so a spill into the neighbouring widget is
    // reported even when it stays inside the island.
    static bool holds(const QQuickItem* item) {
        const QString type = typeName(item);
        return type == QLatin1String("NookWidgetView") ||
               type == QLatin1String("IslandTileContent");
    }

    // Back to the closed island with nothing to show.
    void rest() {
        // Only peeking, hovering, the tab and the compact slots are reset. The nook's page and
        // page size, the last peek kind and the tools a state switched on keep their values for
        // the states and languages that follow.
        ScreenNotch* n = notch();
        n->setPeeking(false, Spring::none);
        n->setHovering(false, Spring::none);
        n->setTab(PanelTab::nook);
        settings->setCompactSlotLeft(CompactSlot::none);
        settings->setCompactSlotRight(CompactSlot::none);
    }
    void hover(PanelTab tab) {
        // The tab is chosen before hovering opens the island, so it opens on the right page
        // instead of changing page while open.
        notch()->setTab(tab);
        notch()->setHovering(true, Spring::liquid);
    }
    void peek(PeekKind kind) {
        notch()->setPeekKind(kind);
        notch()->setPeeking(true, kind == PeekKind::charge ? Spring::chargePop : Spring::liquid);
    }

    // Checks the island as it is now, under `view`.
    void look(Report& report, const QString& view, AppLang language) {
        QQuickItem* root = islandRoot();
        // A failed assertion leaves only `look`; the caller's loop goes on with the next state.
        ASSERT_TRUE(root);
        settle(time, root);
        QQuickItem* island = findItem(root, QStringLiteral("island"));
        ASSERT_TRUE(island);
        // Taken after settling, so it is the resting size. An island of 360.4 by 37.6 is reported
        // as 360×38.
        const QString size =
            QStringLiteral("%1×%2").arg(qRound(island->width())).arg(qRound(island->height()));
        // The island is the scene's root, so only what lies in it is checked, and the clips and
        // opacity of the items above it do not count.
        report.add(
            checkDrawn(Scene{view, language.rawValue(), size, island, holds, {}}, *islandWindow()));
    }
};

struct IslandState {
    // Becomes the view's name after `island/`, which the allow list matches by pattern. Renaming
    // "tray" or "agent peek (done)", for example, would detach the entries written for them.
    const char* name;
    // Called on a closed, settled island with three widgets to a page. It may start an animation
    // and return, since `look` settles the island again before measuring.
    std::function<void(IslandLayout&)> enter;
};

TEST_F(IslandLayout, EveryStateFitsInEveryLanguage) {
    start();
    startAgents();
    fillTray();
    ASSERT_TRUE(islandRoot());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(islandWindow(), 60000));

    const std::vector<IslandState> states{
        {"compact clock·battery",
         [](IslandLayout& w) {
             w.settings->setCompactSlotLeft(CompactSlot::clock);
             w.settings->setCompactSlotRight(CompactSlot::battery);
         }},
        {"compact weather·water",
         [](IslandLayout& w) {
             w.settings->setCompactSlotLeft(CompactSlot::weather);
             w.settings->setCompactSlotRight(CompactSlot::water);
         }},
        {"compact ticker·system monitor",
         [](IslandLayout& w) {
             w.settings->setCompactSlotLeft(CompactSlot::ticker);
             w.settings->setCompactSlotRight(CompactSlot::systemMonitor);
         }},
        {"charge peek",
         [](IslandLayout& w) {
             w.notch()->setCharge(42, false, false);
             w.peek(PeekKind::charge);
         }},
        {"music peek",
         [](IslandLayout& w) {
             w.peek(PeekKind::music);
         }},
        {"water peek",
         [](IslandLayout& w) {
             w.peek(PeekKind::water);
         }},
        {"agent peek (waiting)",
         [](IslandLayout& w) {
             // Both texts are long enough to test the one-line limit; the allow list accepts their
             // ellipses in the agent peeks. The next state has the same layout with short texts.
             w.notch()->setAgentPeek(
                 AgentState::waiting,
                 QStringLiteral("Finished refactoring the settings store and its tests"),
                 QStringLiteral("an-unusually-long-project-folder-name"));
             w.peek(PeekKind::agent);
         }},
        {"agent peek (done)",
         [](IslandLayout& w) {
             w.notch()->setAgentPeek(AgentState::done, QStringLiteral("Renamed the helpers"),
                                     QStringLiteral("api"));
             w.peek(PeekKind::agent);
         }},
        {"Pokémon capture peek",
         [](IslandLayout& w) {
             w.notch()->setPokemonPeek(PeekPokemon{130, true}, false);
             w.peek(PeekKind::pokemon);
         }},
        {"nook page 1",
         [](IslandLayout& w) {
             // Pages count from zero, so the state named page 1 asks for 0.
             w.settings->setNookPage(0);
             w.hover(PanelTab::nook);
         }},
        {"nook page 2",
         [](IslandLayout& w) {
             w.settings->setNookPage(1);
             w.hover(PanelTab::nook);
         }},
        {"nook page 3",
         [](IslandLayout& w) {
             w.settings->setNookPage(2);
             w.hover(PanelTab::nook);
         }},
        {"nook, one widget a page",
         [](IslandLayout& w) {
             w.settings->setNookPerPage(1);
             w.settings->setNookPage(0);
             w.hover(PanelTab::nook);
         }},
        {"nook with the dial open",
         [](IslandLayout& w) {
             w.settings->setNookPerPage(3);
             w.settings->setNookPage(0);
             w.hover(PanelTab::nook);
             // The nook gets 1.5 s of the test's clock to open before the dial is looked up in it.
             w.time.step(std::chrono::milliseconds(1500));
             QQuickItem* dial = findItem(w.islandRoot(), QStringLiteral("cornerDial"));
             ASSERT_TRUE(dial);
             QObject* controller = dial->property("controller").value<QObject*>();
             ASSERT_TRUE(controller);
             // The method is called by name, so the string must match an invokable method of the
             // controller.
             QMetaObject::invokeMethod(controller, "openDial");
         }},
        {"tray",
         [](IslandLayout& w) {
             w.hover(PanelTab::khay);
         }},
        {"Bluetooth",
         [](IslandLayout& w) {
             w.hover(PanelTab::bluetooth);
         }},
        {"calculator",
         [](IslandLayout& w) {
             w.hover(PanelTab::calculator);
         }},
        {"translator",
         [](IslandLayout& w) {
             // The tool is enabled before its tab is opened, and stays enabled afterwards.
             w.settings->setTranslateEnabled(true);
             w.hover(PanelTab::translate);
         }},
        {"focus",
         [](IslandLayout& w) {
             w.settings->setFocusToolEnabled(true);
             w.hover(PanelTab::focus);
         }},
        {"clipboard",
         [](IslandLayout& w) {
             w.hover(PanelTab::clipboard);
         }},
        {"equaliser",
         [](IslandLayout& w) {
             w.settings->setEqEnabled(true);
             w.hover(PanelTab::equalizer);
         }},
        {"Pokémon",
         [](IslandLayout& w) {
             w.hover(PanelTab::pokemon);
         }},
    };

    Report report(QStringLiteral("island"));
    for (const AppLang language : languages()) {
        setLanguage(language);
        for (const IslandState& state : states) {
            SCOPED_TRACE(state.name);
            rest();
            // `rest()` leaves the page size alone, and the one-widget state sets it to 1.
            settings->setNookPerPage(3);
            // The island comes to rest closed first, so no state starts from the middle of the
            // previous one's animation.
            settle(time, islandRoot());
            state.enter(*this);
            // What the state asked of the island holds until it is checked: nothing running
            // beside the test (a grace check, a wild encounter, another program) changed it.
            const auto shown = [this] {
                const ScreenNotch* n = notch();
                return std::tuple(n->hovering(), n->peeking(), n->tab(), n->peekKind());
            };
            // Read before `look` lets time pass. The tray gives (true, false, khay, …); a peek
            // arriving during the check would turn the second value true and fail the comparison.
            const auto asked = shown();
            look(report, QStringLiteral("island/") + QString::fromUtf8(state.name), language);
            EXPECT_TRUE(shown() == asked)
                << "the island changed on its own while " << state.name << " was checked";
        }
    }
    rest();
    report.finish();
}

TEST_F(IslandLayout, TheWelcomeFitsInEveryLanguage) {
    // Undoes the constructor's value, and must come before `start()` so that the application
    // starts with the welcome unseen.
    defaults.setValue(QString::fromLatin1(WelcomeCenter::kSeenKey), false);
    start();
    auto* welcome = islandRoot()->property("welcome").value<WelcomeCenter*>();
    ASSERT_TRUE(welcome);
    ASSERT_TRUE(QTest::qWaitFor([&] { return welcome->active(); }, 60000));
    Report report(QStringLiteral("welcome"));
    for (const AppLang language : languages()) {
        setLanguage(language);
        settle(time, islandRoot());
        // The word is written by hand over ~3 s before the button shows: jump to its end.
        QQuickItem* view = nullptr;
        for (QQuickItem* item : visualItems(islandRoot())) {
            // `typeName` drops the suffix QML adds, so `WelcomeIslandView_QMLTYPE_12` matches too.
            if (typeName(item) == QLatin1String("WelcomeIslandView"))
                view = item;
        }
        ASSERT_TRUE(view);
        // The animation is stopped before the clock is set, or its next tick could overwrite the
        // time. 3.1 lies just past the end of the writing.
        view->findChild<QObject*>(QStringLiteral("scriptRun"))->setProperty("running", false);
        view->findChild<QObject*>(QStringLiteral("scriptClock"))->setProperty("time", 3.1);
        look(report, QStringLiteral("island/welcome"), language);
    }
    report.finish();
}

} // namespace
} // namespace nimbrel::test::layout
