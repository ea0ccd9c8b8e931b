// The quick controls' views load offscreen without a warning, take the centre's state, and
// the dial draws its scale and pointer at fixed levels.
#include "app/Localization/L10n.h"
#include "app/Settings/Settings.h"
#include "app/SystemControls/QuickControls/CornerDialController.h"
#include "app/SystemControls/QuickControls/QcContactSheet.h"
#include "app/SystemControls/QuickControls/SystemControlsCenter.h"
#include "platform/AudioControl/FakeAudioControl.h"
#include "platform/Backlight/FakeBacklight.h"
#include "platform/Storage/UserDefaults.h"
#include "platform/Time/ManualScheduler.h"
#include "tests/SystemControls/QcSheetPixels.h"
#include "tests/support/PngWriter.h"
#include "tests/support/QmlLoadTest.h"

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

namespace nimbrel {
namespace {

// Loads the quick controls' QML files by URL and looks at them from outside: properties of named
// child items, warnings gathered by QmlLoadTest, and pixels of grabbed images. Views are given
// either live settings and a centre, or fixed sheet values that need neither. With live objects, a
// test changes the fake audio, the settings or the centre and expects the bound items to follow.
// Timers of the centre run on the manual scheduler, whereas animations and tooltips run in real
// time and are waited for with qWaitFor().
const QString kModule = QStringLiteral("qrc:/qt/qml/Nimbrel/QuickControls/");

// Members are declared in order of dependence: `centre` uses the clock, the scheduler and the two
// fakes, so it is built after them and destroyed before them.
class ViewTest : public ::testing::Test {
protected:
    ViewTest() {
        env.defaults = &memory;
        env.clock = &clock;
        env.scheduler = &scheduler;
        settings = std::make_unique<Settings>(Settings::Template{}, env);
        centre.configure(*settings);
        // Hands the fake's first state to the centre, a volume of 0.5. A test that changes a field
        // of `audio` has to deliver again.
        audio.deliver();
    }
    // Stores the pointer as a plain QObject*, whatever its class, so that every object enters the
    // property maps as the same type.
    QVariant obj(QObject* o) { return QVariant::fromValue<QObject*>(o); }

    ManualClock clock;
    ManualScheduler scheduler{clock};
    MemoryUserDefaults memory;
    SettingsEnvironment env;
    std::unique_ptr<Settings> settings;
    FakeAudioControl audio;
    // The built-in panel's backlight: the dial offers both modes.
    FakeBacklight backlight;
    SystemControlsCenter centre{SystemControlsCenter::Deps{
        audio, clock, scheduler, &backlight, nullptr, nullptr, [] { return QString(); },
        [](const QString&) { return true; }, nullptr}};
};

// Searches the whole tree below `root` by objectName and returns null when nothing matches or the
// item has another type. `root` itself must not be null, so tests assert the created view first.
QQuickItem* child(QObject* root, const char* name) {
    return root->findChild<QQuickItem*>(QString::fromLatin1(name));
}

TEST_F(ViewTest, EveryViewLoadsWithoutWarnings) {
    test::QmlLoadTest qml;
    // The dial appears twice because it has two ways of being fed: from a live centre, and from
    // sheet values with no centre at all.
    const struct {
        const char* file;
        QVariantMap props;
    } views[] = {
        {"CornerArcSlider.qml", {{"settings", obj(settings.get())}, {"center", obj(&centre)}}},
        {"CornerArcSlider.qml", {{"sheetValue", 0.3}, {"sheetMode", 1}, {"sheetCollapsed", true}}},
        {"QcHudView.qml", {{"settings", obj(settings.get())}, {"center", obj(&centre)}}},
        {"QuickControlsWidgetSettings.qml",
         {{"settings", obj(settings.get())}, {"kind", 14}, {"center", obj(&centre)}}},
        {"QcContactSheet.qml", {{"settings", obj(settings.get())}}},
    };
    // One loader is shared by all rows, so the single check at the end covers the warnings of
    // every view. EXPECT lets the remaining files load after one has failed.
    for (const auto& v : views) {
        QObject* root = qml.create(QUrl(kModule + QLatin1String(v.file)), v.props);
        EXPECT_TRUE(root) << v.file << ": " << qml.warnings().join('\n').toStdString();
    }
    EXPECT_TRUE(qml.noWarnings());
}

TEST_F(ViewTest, PaneWarnsWhileTheVolumeCannotBeSetAndGreysTheHudControls) {
    test::QmlLoadTest qml;
    QObject* pane =
        qml.create(QUrl(kModule + "QuickControlsWidgetSettings.qml"),
                   {{"settings", obj(settings.get())}, {"kind", 14}, {"center", obj(&centre)}});
    ASSERT_TRUE(pane) << qml.warnings().join('\n').toStdString();
    QQuickItem* warning = child(pane, "volumeWarning");
    ASSERT_TRUE(warning);
    EXPECT_FALSE(warning->isVisible());
    // An output whose volume cannot be set, with the sound server still running; the next step
    // takes the server away as well and must change the text, not just keep the warning up.
    audio.settable = false;
    audio.deliver();
    EXPECT_TRUE(warning->property("visible").toBool());
    // It says which is the case: an output without a volume, or no sound server at all.
    EXPECT_EQ(warning->property("text").toString(), L("qc.volNA"));
    audio.serverRuns = false;
    audio.deliver();
    EXPECT_EQ(warning->property("text").toString(), L("qc.volNoServer"));

    QQuickItem* style = child(pane, "hudStyle");
    ASSERT_TRUE(style);
    EXPECT_TRUE(style->isEnabled());
    // Turning the HUD off disables the style control but must not reset the stored choice, which
    // would otherwise be lost when the HUD is turned on again.
    settings->setQuickControlsHUD(false);
    EXPECT_FALSE(style->isEnabled());
    EXPECT_EQ(settings->qcHudStyle(), QStringLiteral("pill")) << "kept while greyed out";
    QQuickItem* hud = child(pane, "previewHud");
    ASSERT_TRUE(hud);
    EXPECT_TRUE(hud->property("shown").toBool()) << "the preview is forced on";
}

TEST_F(ViewTest, HudFollowsTheCentreAndTheStoredLook) {
    test::QmlLoadTest qml;
    QObject* hud = qml.create(QUrl(kModule + "QcHudView.qml"),
                              {{"settings", obj(settings.get())}, {"center", obj(&centre)}});
    ASSERT_TRUE(hud);
    EXPECT_FALSE(hud->property("shown").toBool());
    // Takes the volume from 0.5 to 0, which both brings the HUD up and selects the crossed-out
    // speaker.
    centre.nudgeActive(-0.5);
    // Runs what is already due without moving the clock, so the HUD's time on screen has not begun
    // to run down.
    scheduler.runDue();
    EXPECT_TRUE(hud->property("shown").toBool());
    QQuickItem* icon = child(hud, "hudIcon");
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->property("name").toString(), QStringLiteral("speaker.slash.fill"));
    // The style changes while the HUD is up: the same item must drop its symbol and narrow its
    // body without being created again.
    settings->setQcHudStyle(QStringLiteral("slim"));
    EXPECT_FALSE(icon->isVisible()) << "the slim bar has no symbol";
    EXPECT_EQ(child(hud, "hudBody")->width(), 16);
    // No further change arrives, so the HUD has to be gone once these 1150 ms have passed.
    scheduler.advance(std::chrono::milliseconds(1150));
    EXPECT_FALSE(hud->property("shown").toBool());
}

// Offscreen is the software renderer, which draws no shader effect: the pill goes without
// its shadow there but must show all the same (a layer with an effect would hide it whole).
TEST_F(ViewTest, HudShowsUnderTheSoftwareRenderer) {
    test::QmlLoadTest qml;
    auto* hud = qobject_cast<QQuickItem*>(
        qml.create(QUrl(kModule + "QcHudView.qml"), {{"sheetValue", 0.68},
                                                     {"sheetMode", 0},
                                                     {"forceOn", true},
                                                     {"levelColor", QColor(Qt::red)}}));
    ASSERT_TRUE(hud) << qml.warnings().join('\n').toStdString();
    const auto grab = test::grabItem(*hud, Qt::white);
    ASSERT_FALSE(grab.image.isNull());
    // Makes sure the software renderer really drew the image; under another one the pixels below
    // would say nothing about this case.
    ASSERT_EQ(grab.graphicsApi, QSGRendererInterface::Software);
    const qreal s = grab.image.width() / 76.0;
    // The pill's level near its bottom, above the symbol.
    const QColor low = grab.image.pixelColor(int(38 * s), int(162 * s));
    // High red with low green means the level colour; a pill hidden whole would leave the white
    // ground, which fails on green.
    EXPECT_GT(low.red(), 180) << low.name().toStdString();
    EXPECT_LT(low.green(), 90) << low.name().toStdString();
    EXPECT_TRUE(qml.noWarnings());
}

TEST_F(ViewTest, ModeButtonsNameTheirModeOnHover) {
    test::QmlLoadTest qml;
    auto* slider = qobject_cast<QQuickItem*>(
        qml.create(QUrl(kModule + "CornerArcSlider.qml"),
                   {{"settings", obj(settings.get())}, {"center", obj(&centre)}}));
    ASSERT_TRUE(slider) << qml.warnings().join('\n').toStdString();
    // Hover needs a window that is on screen, so the slider is placed in one. setParentItem() sets
    // only the visual parent and does not hand the slider over to the window.
    QQuickWindow window;
    window.setGeometry(0, 0, 160, 120);
    slider->setParentItem(window.contentItem());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 5000));
    // The controller belonging to this slider; through it the test opens the dial directly,
    // without having to hover first.
    auto* dial = slider->property("controller").value<CornerDialController*>();
    ASSERT_TRUE(dial);

    const struct {
        const char* button;
        const char* key;
    } rows[] = {{"volumeButton", "qc.volume"}, {"brightnessButton", "qc.brightness"}};
    // Each round ends with the pointer away and the tip hidden again, so the next button starts
    // from the same state.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.button);
        QQuickItem* button = child(slider, row.button);
        ASSERT_TRUE(button);
        QObject* tip = button->findChild<QObject*>(QStringLiteral("modeTip"));
        ASSERT_TRUE(tip);
        // The text is set before the tip is ever shown, so it can be checked without waiting.
        EXPECT_EQ(tip->property("text").toString(), L(QString::fromLatin1(row.key)));
        EXPECT_FALSE(tip->property("visible").toBool());

        // Over the button of the open dial, the tip shows after the usual delay. The pointer
        // comes once the dial has grown in: hover goes to what is on screen.
        dial->openDial();
        QQuickItem* open = child(slider, "dialOpen");
        // Waits for the end value of the fade. The long limit only matters on a slow machine, as
        // the wait ends as soon as the condition holds.
        ASSERT_TRUE(QTest::qWaitFor([&] { return open->opacity() == 1.0; }, 60000));
        // Sent in scene coordinates, which match the window's because the slider sits in its
        // content item.
        const QPoint centreOfButton =
            button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint();
        QTest::mouseMove(&window, centreOfButton);
        EXPECT_TRUE(QTest::qWaitFor([&] { return tip->property("visible").toBool(); }, 60000));
        // The dial is 130 wide, so x 150 is to the right of it but still within the 160 of the
        // window.
        QTest::mouseMove(&window, QPoint(150, 5));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !tip->property("visible").toBool(); }, 60000));
    }
    EXPECT_TRUE(qml.noWarnings()) << qml.warnings().join('\n').toStdString();
}

// Without a backlight or a monitor to dim, the open dial offers the volume alone.
TEST_F(ViewTest, DialOffersNoBrightnessWithoutARoute) {
    // A second centre that shares the settings, clock and scheduler but has a null backlight and a
    // callback that answers false.
    FakeAudioControl noPanelAudio;
    SystemControlsCenter noPanel{SystemControlsCenter::Deps{
        noPanelAudio, clock, scheduler, nullptr, nullptr, nullptr, [] { return QString(); },
        [](const QString&) { return false; }, nullptr}};
    noPanel.configure(*settings);
    noPanelAudio.deliver();
    test::QmlLoadTest qml;
    // The fixture's centre goes through the same steps for comparison: its button must show, so a
    // hidden one can only come from the missing route.
    for (auto* c : {&centre, &noPanel}) {
        auto* slider = qobject_cast<QQuickItem*>(
            qml.create(QUrl(kModule + "CornerArcSlider.qml"),
                       {{"settings", obj(settings.get())}, {"center", obj(c)}}));
        ASSERT_TRUE(slider) << qml.warnings().join('\n').toStdString();
        QQuickItem* sun = child(slider, "brightnessButton");
        QQuickItem* speaker = child(slider, "volumeButton");
        ASSERT_TRUE(sun && speaker);
        slider->property("controller").value<CornerDialController*>()->openDial();
        // Both buttons are hidden until the dial is open. Waiting for the speaker keeps the sun
        // from being judged too early.
        ASSERT_TRUE(QTest::qWaitFor([&] { return speaker->isVisible(); }, 60000));
        EXPECT_EQ(sun->isVisible(), c == &centre);
    }
    EXPECT_TRUE(qml.noWarnings()) << qml.warnings().join('\n').toStdString();
}

// Without a display (Qt Quick's software renderer, which draws no layer mask) the contact
// sheet still shows its dials inside the mock corners, as on a display.
TEST(QcSheetOffscreen, DrawsTheDialsWithoutADisplay) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("qc.png"));
    ASSERT_EQ(QcContactSheet::render(path), 0);
    const QImage image(path);
    ASSERT_FALSE(image.isNull());
    // Worked out from the file itself, as the sheet is 726 points wide, so the probes fit whatever
    // scale it was written at.
    const qreal dpr = image.width() / 726.0;
    test::expectDialsDrawn(image, dpr);
    test::writePng(image, test::artifactPath(dir.path(), QStringLiteral("qc_sheet_offscreen.png")));
}

TEST_F(ViewTest, DialDrawsTheScaleAroundThePointer) {
    test::QmlLoadTest qml;
    auto* dial = qobject_cast<QQuickItem*>(
        qml.create(QUrl(kModule + "CornerArcSlider.qml"),
                   {{"sheetValue", 0.0}, {"sheetMode", 0}, {"sheetNoScrim", true}}));
    ASSERT_TRUE(dial);
    // The ground is black and the scrim is switched off, so a pixel that differs from black was
    // painted by the dial. This is what allows an exact count of zero below.
    const auto grab = test::grabItem(*dial, Qt::black);
    ASSERT_FALSE(grab.image.isNull());
    const qreal s = grab.image.width() / 130.0;
    // Turns a box in dial units into image pixels, at least one pixel each way, so that rounding
    // down cannot leave an empty area to count in.
    auto px = [s](double x, double y, double w, double h) {
        return QRect(int(x * s), int(y * s), std::max(1, int(w * s)), std::max(1, int(h * s)));
    };
    // The yellow pointer at 45° (from the centre (56, 72) up and right).
    const QColor mid =
        grab.image.pixelColor(px(56 + 45 * 0.7071, 72 - 45 * 0.7071, 1, 1).topLeft());
    // The probe is 45 from the centre along the diagonal: 45 × 0.7071 is about 31.8, which gives
    // the point (87.8, 40.2).
    EXPECT_GT(mid.red(), 200);
    EXPECT_GT(mid.green(), 160);
    EXPECT_LT(mid.blue(), 90);
    // Ticks clockwise of the pointer at level 0 (near 10°), none counter-clockwise (near 80°).
    EXPECT_GT(test::countDifferingPixels(grab.image, px(56 + 42, 72 - 10, 8, 6), Qt::black), 0);
    // At level 0 there is nothing below zero to show, so the side past the pointer has to stay
    // untouched black.
    EXPECT_EQ(test::countDifferingPixels(grab.image, px(56 + 5, 72 - 50, 6, 6), Qt::black), 0);
    // The percentage.
    EXPECT_GT(test::countDifferingPixels(grab.image, px(48, 70, 14, 10), Qt::black), 0);
}

// In the island's bottom-left corner the dial's scrim stops at the island's wall and follows
// its rounded corner: nothing dark past the outline.
TEST_F(ViewTest, DialScrimStaysInsideTheIsland) {
    test::QmlLoadTest qml;
    auto* dial = qobject_cast<QQuickItem*>(qml.create(
        QUrl(kModule + "CornerArcSlider.qml"),
        {{"sheetValue", 0.5}, {"sheetMode", 0}, {"wallInset", 11}, {"cornerRadius", 24}}));
    ASSERT_TRUE(dial) << qml.warnings().join('\n').toStdString();
    // Grabs the painting item alone, without the rest of the dial, since the scrim is what is
    // measured.
    QQuickItem* painter = child(dial, "dialTicks");
    ASSERT_TRUE(painter);
    const auto grab = test::grabItem(*painter, Qt::white);
    ASSERT_FALSE(grab.image.isNull());
    // The painter starts 16 left of the dial's box.
    const qreal s = grab.image.width() / 146.0;
    // Takes points in the dial's own units and shifts them by the 16 of overhang, so x −8 is read
    // at 8 in the image.
    auto at = [&](double x, double y) {
        return grab.image.pixelColor(int((x + 16) * s), int(y * s));
    };
    EXPECT_EQ(at(5, 60), QColor(Qt::white)) << "left of the wall";
    EXPECT_EQ(at(-8, 70), QColor(Qt::white)) << "in the overhang";
    // With the wall at 11, the floor at 100 and a radius of 24, the corner's centre is (35, 76).
    // This point is 22 away from it in both directions, about 31 in all, and so lies outside the
    // curve.
    EXPECT_EQ(at(13, 98), QColor(Qt::white)) << "outside the rounded corner";
    // Right of the wall at 11 the scrim has to darken the white; without this check, painting
    // nothing would pass the three above.
    EXPECT_LT(at(20, 60).lightness(), 200) << "the scrim inside the island";
    EXPECT_TRUE(qml.noWarnings()) << qml.warnings().join('\n').toStdString();
}

} // namespace
} // namespace nimbrel
