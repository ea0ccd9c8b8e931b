// The wild Pokémon's panel on the desktop: what one moment of it looks like, that the waiting
// Pokémon is shown from frames drawn once and swapped only when its clip moves on (and not
// at all while hidden), that a throw draws its steps until they rest, and what the pointer
// does on it, and what assistive technology sees of it. Offscreen, where the pictures go
// through a backing store.
#include "tests/Pokemon/StoreFixture.h"

#include "app/Localization/CurrentLanguage.h"
#include "app/Pokemon/Encounters/PokemonEncounterDetails.h"
#include "app/Pokemon/Encounters/PokemonEncounterPanel.h"
#include "app/Pokemon/Encounters/PokemonThrowTimeline.h"
#include "platform/IslandWindow/IslandWindowX11.h"

#include <QAccessible>
#include <QPainter>
#include <QScreen>
#include <QTest>

#include <string>

using namespace nimbrel;
using namespace nimbrel::test;

namespace {

using Phase = PokemonEncounter::Phase;

const QColor kMagenta(255, 0, 255);
const QPointF kCentre = kEncounterStage.center();

QImage sprite() {
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(kMagenta);
    return image;
}

struct SceneCase {
    const char* name;
    Phase phase;
    bool stone;
    bool known;
    double t; // seconds since the throw
    double r; // seconds since the result
    // A point and what it shows: 'm' the creature (magenta), 'g' the glow's tint, 'x' some
    // other opaque art (ball, stone), 'y' yellow sparkle, '.' nothing.
    std::vector<std::pair<QPointF, char>> expected;
};

class EncounterScene : public ::testing::TestWithParam<SceneCase> {};

TEST_P(EncounterScene, ShowsWhatTheMomentHas) {
    const SceneCase& c = GetParam();
    PokemonEncounterScene scene;
    scene.exists = true;
    scene.phase = c.phase;
    scene.stone = c.stone;
    scene.stoneID = c.stone ? QStringLiteral("charizardite-x") : QString();
    scene.known = c.known;
    scene.tint = QColor(0, 160, 255);
    scene.sprite = sprite();
    scene.motion = PokemonThrowTimeline::frame(c.phase, c.stone, c.t, c.r, false);
    const QImage picture = PokemonEncounterPanelWindow::draw(scene, 1);
    ASSERT_EQ(picture.size(), QSize(120, 100));
    for (const auto& [at, what] : c.expected) {
        const QColor pixel = picture.pixelColor(at.toPoint());
        SCOPED_TRACE(testing::Message()
                     << "at " << at.x() << "," << at.y() << " expecting '" << what
                     << "', found rgba " << pixel.red() << "," << pixel.green() << ","
                     << pixel.blue() << "," << pixel.alpha());
        switch (what) {
        case 'm':
            EXPECT_GT(pixel.alpha(), 120);
            EXPECT_GT(pixel.red(), 200);
            EXPECT_LT(pixel.green(), 40);
            EXPECT_GT(pixel.blue(), 200);
            break;
        case 'g':
            EXPECT_GT(pixel.alpha(), 10);
            EXPECT_LT(pixel.alpha(), 200);
            EXPECT_NEAR(pixel.hsvHue(), scene.tint.hsvHue(), 4);
            break;
        case 'x':
            EXPECT_EQ(pixel.alpha(), 255);
            EXPECT_FALSE(pixel.red() > 200 && pixel.green() < 40 && pixel.blue() > 200);
            break;
        case 'y':
            EXPECT_GT(pixel.alpha(), 100);
            EXPECT_GT(pixel.red(), 150);
            EXPECT_GT(pixel.green(), 150);
            EXPECT_LT(pixel.blue(), 80);
            break;
        default:
            EXPECT_EQ(pixel.alpha(), 0);
        }
    }
}

// The ball's centre at throw time t.
QPointF ballAt(double t) {
    const PokemonThrowFrame f = PokemonThrowTimeline::frame(Phase::throwing, false, t, 0, false);
    return kCentre + QPointF(f.ballX, f.ballY);
}

INSTANTIATE_TEST_SUITE_P(
    Moments, EncounterScene,
    ::testing::Values(SceneCase{"WaitingInItsGlow",
                                Phase::waiting,
                                false,
                                true,
                                0,
                                0,
                                {{kCentre, 'm'}, {{60, 19}, 'g'}, {{29, 50}, 'g'}, {{2, 2}, '.'}}},
                      SceneCase{"UnknownSpeciesStandsWithoutGlow",
                                Phase::waiting,
                                false,
                                false,
                                0,
                                0,
                                {{kCentre, 'm'}, {{60, 16}, '.'}}},
                      SceneCase{"StoneWithoutCreatureOrGlow",
                                Phase::waiting,
                                true,
                                true,
                                0,
                                0,
                                {{kCentre, 'x'}, {{33, 23}, '.'}, {{60, 16}, '.'}}},
                      SceneCase{"BallInFlight",
                                Phase::throwing,
                                false,
                                true,
                                0.3,
                                0,
                                {{kCentre, 'm'}, {ballAt(0.3), 'x'}, {{60, 16}, '.'}}},
                      SceneCase{"AbsorbedIntoTheBall",
                                Phase::throwing,
                                false,
                                true,
                                1.3,
                                0,
                                {{kCentre + QPointF(0, 9), 'x'}, {{33, 23}, '.'}}},
                      SceneCase{"CaughtSparkles",
                                Phase::caught,
                                false,
                                true,
                                3.5,
                                0.5,
                                {{kCentre + QPointF(25, 0), 'y'}, {{33, 23}, '.'}}},
                      SceneCase{"EscapingUpAndAway",
                                Phase::escaped,
                                false,
                                true,
                                3.5,
                                0.5,
                                {{kCentre + QPointF(30, -8.75), 'm'}, {{33, 50}, '.'}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Equal pictures, or where the first one differs.
::testing::AssertionResult samePicture(const QImage& have, const QImage& want) {
    if (have.size() != want.size())
        return ::testing::AssertionFailure()
               << "size " << have.width() << "x" << have.height() << ", expected " << want.width()
               << "x" << want.height();
    for (int y = 0; y < have.height(); ++y)
        for (int x = 0; x < have.width(); ++x)
            if (have.pixel(x, y) != want.pixel(x, y))
                return ::testing::AssertionFailure()
                       << "at " << x << "," << y << ": "
                       << QString::number(have.pixel(x, y), 16).toStdString() << ", expected "
                       << QString::number(want.pixel(x, y), 16).toStdString();
    return ::testing::AssertionSuccess();
}

struct EncounterPanelWindow : StoreFixture {
    std::unique_ptr<PokemonStore> store = makeStore();
    std::unique_ptr<PokemonEncounterPanelWindow> panel;

    void SetUp() override {
        panel = std::make_unique<PokemonEncounterPanelWindow>(*store);
        islandwindow::prepare(panel.get());
        panel->setReduceMotion(false);
    }
    double now() const { return store->now().secondsSinceReference(); }
    void showPanel() {
        panel->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get(), 60000));
    }
    // What the window shows now, and what it should show for the store's moment. The
    // offscreen screen keeps no alpha: the panel shows there as over black.
    QImage shown() const {
        return panel->screen()
            ->grabWindow(panel->winId())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }
    QImage expected(std::optional<int> clipFrame = std::nullopt) const {
        QImage picture = PokemonEncounterPanelWindow::draw(panel->scene(clipFrame), 1);
        picture.setDevicePixelRatio(1);
        QImage overBlack(picture.size(), QImage::Format_RGB32);
        overBlack.fill(Qt::black);
        QPainter(&overBlack).drawImage(0, 0, picture);
        return overBlack;
    }
};

TEST_F(EncounterPanelWindow, TheWaitingPokemonSwapsItsFramesOnlyWhenTheClipMovesOn) {
    placeEncounter(*store, {25, false});
    const PokemonAnimationClip* clip = store->animation({25, false}, false);
    ASSERT_TRUE(clip);
    showPanel();
    // Every frame was drawn once, when the panel showed.
    EXPECT_EQ(panel->pictureCount(), clip->frames().size());
    EXPECT_EQ(panel->shownPicture(), clip->index(now()));
    EXPECT_TRUE(samePicture(shown(), expected(panel->shownPicture())));
    ASSERT_EQ(scheduler.pendingCount(), 1u);

    // Over two loops of the clip, each wake-up comes when the shared timeline reaches the
    // next frame (never sooner than a twelfth of a second) and shows that frame.
    int previous = panel->shownPicture();
    const double end = now() + 2 * clip->duration();
    while (now() < end) {
        const auto delay = scheduler.nextDelay();
        ASSERT_TRUE(delay);
        EXPECT_GE(*delay, PokemonEncounterPanelWindow::kMinFrameInterval);
        advance(int(delay->count()));
        EXPECT_EQ(panel->shownPicture(), clip->index(now()));
        EXPECT_NE(panel->shownPicture(), previous) << "a wake-up that changed nothing";
        previous = panel->shownPicture();
    }
    EXPECT_TRUE(samePicture(shown(), expected(panel->shownPicture())));
}

TEST_F(EncounterPanelWindow, AHiddenPanelSchedulesNothing) {
    placeEncounter(*store, {25, false});
    EXPECT_FALSE(panel->animating());
    showPanel();
    EXPECT_TRUE(panel->animating());
    panel->hide();
    EXPECT_FALSE(panel->animating());
    EXPECT_EQ(scheduler.pendingCount(), 0u);
    showPanel();
    EXPECT_TRUE(panel->animating());
    // With reduce motion the Pokémon stands still: one picture, no wake-ups.
    panel->setReduceMotion(true);
    EXPECT_FALSE(panel->animating());
    EXPECT_EQ(scheduler.pendingCount(), 0u);
    EXPECT_TRUE(samePicture(shown(), expected()));
    // The encounter gone, nothing is left to do either.
    panel->setReduceMotion(false);
    EXPECT_TRUE(panel->animating());
    store->publishEncounter(std::nullopt);
    EXPECT_FALSE(panel->animating());
}

TEST_F(EncounterPanelWindow, AThrowDrawsItsStepsUntilTheyRest) {
    placeEncounter(*store, {25, false});
    showPanel();
    store->throwBall(std::nullopt);
    // The waiting frames stop; the throw's steps are drawn as they come.
    EXPECT_FALSE(panel->animating());
    EXPECT_EQ(panel->shownPicture(), -1);
    advance(300);
    ASSERT_TRUE(panel->scene().motion.ballVisible);
    EXPECT_TRUE(samePicture(shown(), expected()));
    // Through the result until everything rests (the result comes 3.2 s after the throw,
    // the picture rests 2.5 s later, the encounter goes 2.8 s after the result): no step is
    // due any more, and the last picture stays.
    advance(5600);
    ASSERT_TRUE(store->encounter());
    EXPECT_NE(store->encounter()->phase, Phase::throwing);
    const auto next = scheduler.nextDelay();
    EXPECT_TRUE(!next || *next > std::chrono::milliseconds(PokemonThrowTimeline::kFrameMs));
    EXPECT_TRUE(samePicture(shown(), expected()));
}

TEST_F(EncounterPanelWindow, ThePointerOnThePokemon) {
    placeEncounter(*store, {25, false});
    std::vector<bool> hovers;
    int menus = 0;
    panel->onHover = [&](bool inside) {
        hovers.push_back(inside);
    };
    panel->onMenu = [&] {
        ++menus;
    };
    showPanel();
    const QPoint pokemon = kEncounterStage.center().toPoint();
    const QPoint beside(5, 5);

    QTest::mouseMove(panel.get(), pokemon);
    QTest::mouseMove(panel.get(), beside);
    EXPECT_EQ(hovers, (std::vector<bool>{true, false}));
    // A right click asks for the ball menu; a click beside the Pokémon does nothing.
    QTest::mouseClick(panel.get(), Qt::RightButton, {}, pokemon);
    EXPECT_EQ(menus, 1);
    QTest::mouseClick(panel.get(), Qt::LeftButton, {}, beside);
    EXPECT_EQ(store->encounter()->phase, Phase::waiting);
    // A click throws a Poké Ball; clicks during the throw do nothing.
    QTest::mouseClick(panel.get(), Qt::LeftButton, {}, pokemon);
    EXPECT_EQ(store->encounter()->phase, Phase::throwing);
    EXPECT_EQ(store->encounter()->ball, PokemonBall::poke);
    QTest::mouseClick(panel.get(), Qt::RightButton, {}, pokemon);
    EXPECT_EQ(menus, 1);
    // Hidden while the pointer is on it: the pointer counts as gone.
    panel->hide();
    EXPECT_EQ(hovers.back(), false);
}

struct AccessibleCase {
    const char* name;
    AppLang lang;
    bool stone;
    const char* label;       // what a click does, as its name
    const char* description; // the hover hint, also the information panel's last line
};

class EncounterPanelAccessible : public EncounterPanelWindow,
                                 public ::testing::WithParamInterface<AccessibleCase> {
protected:
    ~EncounterPanelAccessible() override { setCurrentAppLang(AppLang::vi); }
};

TEST_P(EncounterPanelAccessible, IsAButtonNamedForWhatAClickDoes) {
    const AccessibleCase& c = GetParam();
    setCurrentAppLang(c.lang);
    QAccessibleInterface* button = QAccessible::queryAccessibleInterface(panel.get());
    ASSERT_TRUE(button);
    // No encounter: nothing to say, nothing to press.
    EXPECT_EQ(button->text(QAccessible::Name), QString());
    EXPECT_TRUE(button->state().disabled);

    placeEncounter(*store, {25, false},
                   c.stone ? std::optional<QString>(QStringLiteral("charizardite-x"))
                           : std::nullopt);
    showPanel();
    EXPECT_EQ(button->role(), QAccessible::Button);
    EXPECT_EQ(button->window(), panel.get());
    EXPECT_FALSE(button->state().invisible);
    EXPECT_FALSE(button->state().disabled);
    EXPECT_EQ(button->text(QAccessible::Name), QString::fromUtf8(c.label));
    EXPECT_EQ(button->text(QAccessible::Description), QString::fromUtf8(c.description));
    EXPECT_EQ(encounterDetails(*store).hoverText, QString::fromUtf8(c.description));
    EXPECT_EQ(button->rect().size(), kEncounterStage.toAlignedRect().size());

    // Its press is a click: a Poké Ball thrown, after which it can no longer be pressed.
    QAccessibleActionInterface* actions = button->actionInterface();
    ASSERT_TRUE(actions);
    ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    actions->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_TRUE(store->encounter());
    EXPECT_EQ(store->encounter()->phase, Phase::throwing);
    EXPECT_TRUE(button->state().disabled);
    const QUuid thrownAt = store->encounter()->id;
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(store->encounter()->id, thrownAt);
    EXPECT_EQ(store->encounter()->phase, Phase::throwing);
    panel->hide();
    EXPECT_TRUE(button->state().invisible);
}

INSTANTIATE_TEST_SUITE_P(
    WildOrStone, EncounterPanelAccessible,
    ::testing::Values(AccessibleCase{"WildInEnglish", AppLang::en, false, "Click to catch",
                                     "Click Pokémon: regular Poké Ball · Hover: choose a ball"},
                      AccessibleCase{"StoneInEnglish", AppLang::en, true,
                                     "Click to collect Mega Stone", "Click to collect Mega Stone"},
                      AccessibleCase{"WildInVietnamese", AppLang::vi, false, "Bấm để bắt",
                                     "Bấm Pokémon: Poké Ball thường · Rê chuột: chọn bóng"},
                      AccessibleCase{"StoneInVietnamese", AppLang::vi, true, "Bấm để nhặt Đá Mega",
                                     "Bấm để nhặt Đá Mega"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
