// The wild encounter's windows on a real X display, with real pointer input (xdotool): the
// panels never take the keyboard focus, so hovering opens the information panel, a click on
// one of its ball rows throws that ball, and the right-click ball menu works by holding the
// pointer and the keyboard while it is open (a choice throws, a click outside or Escape
// closes it).
#include "tests/Pokemon/StoreFixture.h"

#include "app/Application/IslandQmlPlugins.h"
#include "app/Pokemon/Encounters/PokemonDesktopController.h"
#include "app/Pokemon/Encounters/PokemonEncounterWindow.h"
#include "platform/Icons/QmlModules.h"
#include "platform/IslandWindow/IslandWindowX11.h"
#include "platform/UserPresence/FakeUserPresence.h"
#include "tests/platform/PointerMonitor/XdoTool.h"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>

using namespace nimbrel;
using namespace nimbrel::test;

namespace {

struct EncounterOnScreen : StoreFixture {
    std::unique_ptr<PokemonStore> store = makeStore();
    QQmlEngine engine;
    std::unique_ptr<PokemonEncounterWindow> panels;
    FakeIdleTime idle;
    std::unique_ptr<PokemonDesktopController> controller;

    void SetUp() override {
        if (XdoTool::path().isEmpty())
            GTEST_SKIP() << "xdotool is not installed";
        registerQmlModules(engine);
        panels = std::make_unique<PokemonEncounterWindow>(engine, *store);
        controller = std::make_unique<PokemonDesktopController>(
            PokemonDesktopController::Deps{*store, clock, scheduler, random, &idle, *panels});
        ASSERT_TRUE(store->commit([](PokemonProgress& p) {
            p.grantBalls(PokemonBall::great, 3);
            return true;
        }));
        ASSERT_TRUE(XdoTool::placeAt(3, 3));
        controller->start();
        placeEncounter(*store, {25, false});
        ASSERT_TRUE(panels->window());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panels->window(), 60000));
    }
    void TearDown() override {
        controller.reset();
        panels.reset();
    }
    static QQuickItem* findItem(QQuickItem* root, const QString& name) {
        for (QQuickItem* child : root->childItems()) {
            if (child->objectName() == name)
                return child;
            if (QQuickItem* found = findItem(child, name))
                return found;
        }
        return nullptr;
    }
    // The Pokémon's centre on the screen.
    QPoint pokemonCentre() const {
        return panels->window()->mapToGlobal(kEncounterStage.center().toPoint());
    }
    // The global centre of a named item in one of the windows.
    static QPoint centreOf(QQuickWindow* window, const char* name) {
        QQuickItem* item = findItem(window->contentItem(), QString::fromLatin1(name));
        if (!item)
            return {-1, -1};
        return item->mapToGlobal(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }
    static bool clickAt(QPoint at, int button = 1) {
        return XdoTool::placeAt(at.x(), at.y()) &&
               XdoTool::run({QStringLiteral("click"), QString::number(button)});
    }
    PokemonEncounter::Phase phase() const { return store->encounter()->phase; }
};

TEST_F(EncounterOnScreen, HoverOpensTheInformationPanelWhoseBallRowsThrow) {
    const QPoint pokemon = pokemonCentre();
    ASSERT_TRUE(XdoTool::placeAt(pokemon.x(), pokemon.y()));
    QTRY_VERIFY_WITH_TIMEOUT(panels->infoWindow() && panels->infoWindow()->isVisible(), 5000);
    QQuickWindow* info = panels->infoWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(info, 60000));
    // Beside the Pokémon (34 points from the panel's centre), sharing its vertical centre.
    const QRect panel = panels->window()->geometry();
    const QPointF expected = PokemonDesktopController::infoOrigin(
        controller->panelOrigin(), info->size(), *panels->panelScreenArea());
    EXPECT_EQ(info->position(), expected.toPoint());
    EXPECT_NEAR(info->geometry().center().y(), panel.center().y(), 1);
    EXPECT_GE(std::abs(info->geometry().center().x() - panel.center().x()), 34);

    // Across into the panel: it stays open, and a ball without stock cannot be thrown.
    ASSERT_TRUE(clickAt(centreOf(info, "ballRow2")));
    QTest::qWait(100);
    EXPECT_TRUE(info->isVisible());
    EXPECT_EQ(phase(), PokemonEncounter::Phase::waiting);
    ASSERT_TRUE(clickAt(centreOf(info, "ballRow1")));
    QTRY_COMPARE_WITH_TIMEOUT(phase(), PokemonEncounter::Phase::throwing, 5000);
    EXPECT_EQ(store->encounter()->ball, PokemonBall::great);
    EXPECT_EQ(store->progress().quantity(PokemonBall::great), 2);
    // The throw closes the information panel; neither panel took the keyboard.
    EXPECT_FALSE(info->isVisible());
    EXPECT_NE(QGuiApplication::focusWindow(), panels->window());
    EXPECT_NE(QGuiApplication::focusWindow(), info);
}

TEST_F(EncounterOnScreen, TheBallMenuWorksWithoutFocus) {
    const QPoint pokemon = pokemonCentre();
    ASSERT_TRUE(clickAt(pokemon, 3));
    QTRY_VERIFY_WITH_TIMEOUT(panels->menuWindow() && panels->menuWindow()->isVisible(), 5000);
    PokemonBallMenuWindow* menu = panels->menuWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu, 60000));
    QTRY_VERIFY_WITH_TIMEOUT(menu->grabbing(), 5000);

    // Escape closes it (the keyboard is held although nothing of ours has the focus).
    ASSERT_TRUE(XdoTool::run({QStringLiteral("key"), QStringLiteral("Escape")}));
    QTRY_VERIFY_WITH_TIMEOUT(!menu->isVisible(), 5000);
    // So does a click anywhere outside it, and the Pokémon still waits.
    ASSERT_TRUE(clickAt(pokemon, 3));
    QTRY_VERIFY_WITH_TIMEOUT(menu->isVisible() && menu->grabbing(), 5000);
    ASSERT_TRUE(clickAt({menu->geometry().right() + 200, menu->geometry().bottom() + 200}));
    QTRY_VERIFY_WITH_TIMEOUT(!menu->isVisible(), 5000);
    EXPECT_EQ(phase(), PokemonEncounter::Phase::waiting);

    // A choice throws that ball and closes the menu.
    ASSERT_TRUE(clickAt(pokemon, 3));
    QTRY_VERIFY_WITH_TIMEOUT(menu->isVisible() && menu->grabbing(), 5000);
    ASSERT_TRUE(clickAt(centreOf(menu, "menuBall1")));
    QTRY_COMPARE_WITH_TIMEOUT(phase(), PokemonEncounter::Phase::throwing, 5000);
    EXPECT_EQ(store->encounter()->ball, PokemonBall::great);
    QTRY_VERIFY_WITH_TIMEOUT(!menu->isVisible(), 5000);
    EXPECT_FALSE(menu->grabbing());
}

// The Pokémon's pictures live on the X server. Without a compositing manager the panel shows
// only the Pokémon's own pixels: its glow and shadow, which would show as a black box, are
// left out, and around it clicks reach the desktop.
TEST_F(EncounterOnScreen, ClippedToThePokemonWithoutACompositor) {
    PokemonEncounterPanelWindow* panel = panels->window();
    EXPECT_TRUE(panel->serverSide());
    EXPECT_EQ(islandwindow::boundingRegion(panel), std::nullopt);
    panels->setClipped(true);
    const std::optional<QRegion> shape = islandwindow::boundingRegion(panel);
    ASSERT_TRUE(shape);
    const qreal dpr = panel->devicePixelRatio();
    const QRect stage((kEncounterStage.topLeft() * dpr).toPoint(),
                      (kEncounterStage.size() * dpr).toSize());
    EXPECT_FALSE(shape->isEmpty());
    EXPECT_EQ(shape->intersected(stage), *shape);
    const QImage frame = PokemonEncounterPanelWindow::draw(
        panel->scene(panel->shownPicture() >= 0 ? std::optional<int>(panel->shownPicture())
                                                : std::nullopt),
        dpr);
    EXPECT_EQ(*shape, PictureWindow::opaqueRegion(frame));
    panels->setClipped(false);
    EXPECT_EQ(islandwindow::boundingRegion(panel), std::nullopt);
}

// Without a compositing manager the information panel's transparent corners would show
// black: it is cut to its rounded outline, and what is left is what it draws. No pixel inside
// the cut is more than three quarters transparent, none outside it more than a third covered
// (the corners' antialiased edge lies between).
TEST_F(EncounterOnScreen, TheInformationPanelKeepsItsRoundCornersWithoutACompositor) {
    const QPoint pokemon = pokemonCentre();
    ASSERT_TRUE(XdoTool::placeAt(pokemon.x(), pokemon.y()));
    QTRY_VERIFY_WITH_TIMEOUT(panels->infoWindow() && panels->infoWindow()->isVisible(), 5000);
    QQuickWindow* info = panels->infoWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(info, 60000));
    EXPECT_EQ(islandwindow::boundingRegion(info), std::nullopt) << "whole while composited";

    panels->setClipped(true);
    const std::optional<QRegion> shape = islandwindow::boundingRegion(info);
    ASSERT_TRUE(shape);
    const QImage drawn = info->grabWindow().convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(drawn.isNull());
    const QRect all(QPoint(0, 0), drawn.size());
    EXPECT_FALSE(shape->contains(QPoint(0, 0)));
    EXPECT_FALSE(shape->contains(QPoint(all.right(), all.bottom())));
    EXPECT_TRUE(shape->contains(all.center()));
    EXPECT_TRUE(shape->contains(QPoint(all.center().x(), 0))) << "the straight edges stay";
    int blackInside = 0;
    int drawnOutside = 0;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            const int alpha = qAlpha(drawn.pixel(x, y));
            if (shape->contains(QPoint(x, y)))
                blackInside += alpha < 64;
            else
                drawnOutside += alpha > 160;
        }
    }
    EXPECT_EQ(blackInside, 0) << "transparent pixels left in the cut show black";
    EXPECT_EQ(drawnOutside, 0) << "the cut takes pixels the panel draws";

    // A compositing manager again: the panel is drawn whole, its corners transparent.
    panels->setClipped(false);
    EXPECT_EQ(islandwindow::boundingRegion(info), std::nullopt);
}

} // namespace
