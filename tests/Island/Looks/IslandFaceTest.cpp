// The preview faces: which colours, rim and scene each background kind draws for the
// chooser's inputs, and the face view loading and painting inside its outline.
#include "app/Island/Looks/FaceLookModel.h"
#include "app/Island/Looks/IslandLooks.h"
#include "tests/Island/Looks/LooksFixture.h"
#include "tests/support/PngWriter.h"
#include "tests/support/QmlLoadTest.h"

#include <gtest/gtest.h>

#include <QMetaEnum>
#include <QQuickItem>

#include <functional>
#include <ostream>

namespace nimbrel {
namespace {

using IslandLooks::faceLook;
using IslandLooks::faceSceneLook;

// The colour is taken by value, so the shared constants passed in keep their own alpha.
QColor alpha(QColor color, double a) {
    color.setAlphaF(float(a));
    return color;
}

// Blue is far above red here, about 255 against 26, and the painted view's centre check relies on
// that gap.
const QColor kBlue = QColor::fromRgbF(0.1f, 0.45f, 1.0f);
const QColor kGrey17 = QColor::fromRgbF(0.17f, 0.17f, 0.17f);
const QColor kGrey02 = QColor::fromRgbF(0.02f, 0.02f, 0.02f);

// One row of the table: the inputs of a face and the look expected from them. The rim members
// default to no rim, so only the glowing kinds spell them out.
struct FaceCase {
    const char* name;
    IslandBackground bg;
    bool applyCustom;
    double dim;
    // May be empty, which leaves the fixture's settings as they are apart from the opacity. It
    // runs after the opacity is set to 0.6 and so can replace it.
    std::function<void(Settings&)> setUp;
    QList<QColor> fill;
    IslandLooks::Rim rim = IslandLooks::Rim::none;
    QList<QColor> rimColors = {};
    bool rimAngular = false;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FaceCase. Without it a failing case is reported as raw bytes.
void PrintTo(const FaceCase& c, std::ostream* os) {
    *os << c.name;
}

void customColour(Settings& s) {
    s.setIslandColorCustom(true);
    s.setIslandColor(kBlue);
}

// The picked blue stays stored, so an expected black shows that following the music wins over the
// picked colour. A face is given no artwork tint to follow.
void customFollowingMusic(Settings& s) {
    customColour(s);
    s.setIslandColorSyncMusic(true);
}

// The settings come from the fixture and the table row from the second base, which is what lets
// TEST_P use a fixture that has no parameter of its own.
class FaceBody : public test::LooksFixture, public ::testing::WithParamInterface<FaceCase> {};

TEST_P(FaceBody, PaintsTheKindWithTheChooserInputs) {
    const FaceCase& c = GetParam();
    // An opacity below 1 makes its share in the alpha visible: 0.6 at dim 1, and 0.6 × 0.5 = 0.3
    // at dim 0.5.
    settings->setOpacity(0.6);
    if (c.setUp)
        c.setUp(*settings);
    const IslandLooks::BackgroundLook look = faceLook(*settings, c.bg, c.applyCustom, c.dim);
    // Stops the test on a different count, because the loop below indexes both lists by the
    // expected size.
    ASSERT_EQ(look.fill.size(), c.fill.size());
    for (qsizetype i = 0; i < c.fill.size(); ++i) {
        // rgb() leaves the alpha out, so colour and alpha fail separately. The alpha gets a
        // tolerance of 0.005, slightly more than one step of 255.
        EXPECT_EQ(look.fill[i].rgb(), c.fill[i].rgb()) << "fill " << i;
        EXPECT_NEAR(look.fill[i].alphaF(), c.fill[i].alphaF(), 0.005) << "fill " << i;
    }
    EXPECT_EQ(look.rim, c.rim);
    // Compared as QColor values, which keep 16 bits per channel, so the expected colours must be
    // made in the same way as the produced ones and not merely look alike.
    EXPECT_EQ(look.rimColors, c.rimColors);
    EXPECT_EQ(look.rimAngular, c.rimAngular);
    EXPECT_DOUBLE_EQ(look.dim, c.dim);
}

// value() throws when a kind has no glow colours. As these are namespace constants, that would end
// the program before the first test runs.
const QList<QColor> kNeon = glowColors(IslandBackground::neon).value();
const QList<QColor> kLed = glowColors(IslandBackground::led).value();

INSTANTIATE_TEST_SUITE_P(
    Kinds, FaceBody,
    ::testing::Values(
        FaceCase{"solid plain", IslandBackground::solid, true, 1, {}, {alpha(Qt::black, 0.6)}},
        FaceCase{"solid dimmed", IslandBackground::solid, true, 0.5, {}, {alpha(Qt::black, 0.3)}},
        FaceCase{
            "solid custom", IslandBackground::solid, true, 1, customColour, {alpha(kBlue, 0.6)}},
        FaceCase{"solid custom on another face",
                 IslandBackground::solid,
                 false,
                 1,
                 customColour,
                 {alpha(Qt::black, 0.6)}},
        FaceCase{"solid custom following music is black",
                 IslandBackground::solid,
                 true,
                 1,
                 customFollowingMusic,
                 {alpha(Qt::black, 0.6)}},
        FaceCase{"classic plain",
                 IslandBackground::classic,
                 true,
                 1,
                 {},
                 {alpha(kGrey17, 0.6), alpha(kGrey02, 0.6)}},
        FaceCase{"classic custom",
                 IslandBackground::classic,
                 true,
                 1,
                 customColour,
                 {alpha(kBlue, 0.6), alpha(Settings::shade(kBlue), 0.6)}},
        FaceCase{"classic following music",
                 IslandBackground::classic,
                 true,
                 1,
                 customFollowingMusic,
                 {alpha(Qt::black, 0.6), alpha(Settings::shade(Qt::black), 0.6)}},
        FaceCase{"classic custom on another face",
                 IslandBackground::classic,
                 false,
                 1,
                 customColour,
                 {alpha(kGrey17, 0.6), alpha(kGrey02, 0.6)}},
        FaceCase{"neon at low opacity keeps its floor",
                 IslandBackground::neon,
                 false,
                 0.5,
                 {},
                 {alpha(Qt::black, 0.82 * 0.5)},
                 IslandLooks::Rim::glow,
                 kNeon,
                 false},
        FaceCase{"neon at high opacity",
                 IslandBackground::neon,
                 false,
                 1,
                 [](Settings& s) { s.setOpacity(0.95); },
                 {alpha(Qt::black, 0.95)},
                 IslandLooks::Rim::glow,
                 kNeon,
                 false},
        FaceCase{"led on another face",
                 IslandBackground::led,
                 false,
                 1,
                 customColour,
                 {alpha(Qt::black, 0.82)},
                 IslandLooks::Rim::glow,
                 kLed,
                 true},
        // With the custom colour applied the stored kind decides: a neon face glows round
        // in the led colours while led is stored, and not at all while solid is.
        FaceCase{"neon face while led is stored",
                 IslandBackground::neon,
                 true,
                 1,
                 [](Settings& s) { s.setIslandBackground(IslandBackground::led); },
                 {alpha(Qt::black, 0.82)},
                 IslandLooks::Rim::glow,
                 kLed,
                 true},
        FaceCase{"neon face while solid is stored",
                 IslandBackground::neon,
                 true,
                 1,
                 [](Settings& s) { s.setIslandBackground(IslandBackground::solid); },
                 {alpha(Qt::black, 0.82)},
                 IslandLooks::Rim::glow,
                 {},
                 false},
        FaceCase{"led face with a custom colour",
                 IslandBackground::led,
                 true,
                 1,
                 customColour,
                 {alpha(Qt::black, 0.82)},
                 IslandLooks::Rim::glow,
                 {kBlue, Settings::shade(kBlue)},
                 false},
        FaceCase{"liquid glass is plain black",
                 IslandBackground::liquidGlass,
                 true,
                 1,
                 customColour,
                 {alpha(Qt::black, 0.6)}},
        FaceCase{
            "weather leaves the body to its scene", IslandBackground::weather, true, 1, {}, {}},
        FaceCase{"video leaves the body to its scene", IslandBackground::video, true, 1, {}, {}}));

class FaceScene : public test::LooksFixture {};

// Codes 61 and 95 count as rain and 2 does not. The character needs rain, the caller's permission
// and the user's switch together, so each false row takes away exactly one of the three.
TEST_F(FaceScene, RainCharacterOnlyWhereAllowedAndRaining) {
    struct Row {
        int code;
        bool showCharacter;
        bool characterOn;
        bool shown;
    };
    for (const Row& r :
         {Row{61, true, true, true}, Row{2, true, true, false}, Row{61, false, true, false},
          Row{61, true, false, false}, Row{95, true, true, true}}) {
        // All rows share one settings object, so each row writes the switch again rather than
        // inheriting it from the row before.
        settings->setIslandCharacterOn(r.characterOn);
        // Night is passed for every row, and isDay has to come back false whatever the code is.
        const IslandLooks::SceneLook look = faceSceneLook(*settings, IslandBackground::weather,
                                                          r.code, false, true, r.showCharacter);
        EXPECT_EQ(look.kind, IslandLooks::SceneKind::weather);
        EXPECT_EQ(look.code, r.code);
        EXPECT_FALSE(look.isDay);
        EXPECT_EQ(look.characterShown, r.shown) << "code " << r.code;
    }
}

TEST_F(FaceScene, SkyAnimatesOnlyWhenTheFaceAndTheSettingAllow) {
    // The weather sky needs both the setting and the face's own flag. Each is switched off once
    // while the other is on, so neither can stand in for the other.
    settings->setWeatherAnimated(false);
    EXPECT_FALSE(
        faceSceneLook(*settings, IslandBackground::weather, 61, true, true, true).animated);
    settings->setWeatherAnimated(true);
    EXPECT_TRUE(faceSceneLook(*settings, IslandBackground::weather, 61, true, true, true).animated);
    EXPECT_FALSE(
        faceSceneLook(*settings, IslandBackground::weather, 61, true, false, true).animated);

    // The season sky ignores the weather setting; no face shows the winter character.
    settings->setWeatherAnimated(false);
    // Winter is the season in which the open island does show a character, so the false
    // characterShown below comes from this being a face and not from the season.
    settings->setSeasonType(SeasonType::winter);
    const IslandLooks::SceneLook season =
        faceSceneLook(*settings, IslandBackground::season, 2, true, true, true);
    EXPECT_EQ(season.kind, IslandLooks::SceneKind::season);
    EXPECT_EQ(season.season, Season::winter);
    EXPECT_TRUE(season.animated);
    EXPECT_FALSE(season.characterShown);
    EXPECT_FALSE(faceSceneLook(*settings, IslandBackground::season, 2, true, false, true).animated);

    // A glowing kind has no scene, even with a rain code and every flag on.
    EXPECT_EQ(faceSceneLook(*settings, IslandBackground::neon, 61, true, true, true).kind,
              IslandLooks::SceneKind::none);
}

TEST_F(FaceScene, ModelFollowsTheSettings) {
    FaceLookModel model;
    // The model gets a plain pointer. Being local to the test, it is destroyed before the fixture
    // that holds the settings.
    model.setSettings(settings.get());
    model.setBg(int(IslandBackground::season));
    model.setDim(0.5);
    // Changed after the model received the settings and without telling the model, so 0.8 × 0.5 =
    // 0.4 can only come out if it does not keep the earlier opacity.
    settings->setOpacity(0.8);
    EXPECT_DOUBLE_EQ(model.sceneOpacity(), 0.4);
    EXPECT_EQ(model.scene(), int(IslandLooks::SceneKind::season));
    model.setBg(int(IslandBackground::solid));
    settings->setIslandColorCustom(true);
    model.setApplyCustom(true);
    // front() on an empty list is undefined, so the size is asserted first. Only rgb is compared
    // after it, as the alpha carries the opacity and the dim.
    ASSERT_EQ(model.look().fill.size(), 1);
    EXPECT_EQ(model.look().fill.front().rgb(), settings->islandColor().rgb());
}

// A face drawn by the view: the custom colour inside the outline, nothing in the corner
// beside the rounded bottom.
constexpr auto kFaceScene = R"(
import QtQuick
import Nimbrel.Island.Looks

Item {
    width: 200
    height: 80
    property alias face: face

    IslandFace {
        id: face
        x: 20
        y: 10
        width: 160
        height: 60
        topRadius: 8
        bottomRadius: 20
        ringInset: 12
        applyCustom: true
    }
}
)";

class FaceView : public test::LooksFixture {
protected:
    // One loader serves every kind in the loop, and its warnings are read after each of them.
    test::QmlLoadTest qml;
};

TEST_F(FaceView, LoadsForEveryKindAndPaintsInsideTheOutline) {
    // The picked blue differs from both the white backdrop and the black default, so the centre
    // pixel tells which of the three was painted.
    customColour(*settings);
    // The kinds are listed from the enum's meta-object, so a newly added kind is loaded here
    // without changing the test.
    const QMetaEnum kinds = QMetaEnum::fromType<IslandBackground>();
    for (int i = 0; i < kinds.keyCount(); ++i) {
        auto* root = qobject_cast<QQuickItem*>(qml.createFromSource(kFaceScene));
        // The cast gives null when creation failed or the root is not an item. The loader's
        // warnings are then the only hint at the reason.
        ASSERT_TRUE(root) << qml.warnings().join(u'\n').toStdString();
        auto* face = root->property("face").value<QQuickItem*>();
        face->setProperty("settings", QVariant::fromValue<QObject*>(settings.get()));
        // The enumerator's value is passed, not its index i, as the two need not be equal.
        face->setProperty("bg", kinds.value(i));
        // On a white backdrop a pixel that the face leaves unpainted stays exactly white.
        const test::ItemGrab grab = test::grabItem(*root, Qt::white);
        ASSERT_FALSE(grab.image.isNull());
        // The grab may have more pixels than the scene has units. Scaling it to 200 × 80 makes
        // pixel coordinates equal scene coordinates, and RGB32 fixes the alpha at 255 so that
        // pixels compare with qRgb().
        const QImage image = grab.image.scaled(200, 80).convertToFormat(QImage::Format_RGB32);
        // The face covers x 20 to 180 and y 10 to 70. This pixel lies in the bottom-left corner of
        // that rectangle but outside the rounded outline, so a face painted as a plain rectangle
        // would colour it.
        EXPECT_EQ(image.pixel(21, 69), qRgb(255, 255, 255)) << kinds.key(i);
        if (IslandBackground(kinds.value(i)) == IslandBackground::solid) {
            // The middle of the face: 20 + 160 / 2 and 10 + 60 / 2.
            const QColor centre(image.pixel(100, 40));
            // The picked colour has blue about 229 levels above red. Blending over white scales
            // that gap by the opacity, so the check holds for any opacity above roughly 0.44 and
            // fails for black or white, where the gap is zero.
            EXPECT_GT(centre.blue(), centre.red() + 100) << centre.name().toStdString();
        }
        EXPECT_TRUE(qml.noWarnings()) << kinds.key(i);
    }
}

} // namespace
} // namespace nimbrel
