// The equaliser's views load offscreen without a QML warning, in the states that build
// different parts, and a drag on a band reaches the settings.
#include "app/Equalizer/EqualizerController.h"
#include "app/Equalizer/FakeAudioTap.h"
#include "app/Equalizer/Views/EqContactSheet.h"
#include "app/Equalizer/Views/EqSliderItems.h"
#include "app/Localization/L10n.h"
#include "tests/Settings/SettingsFixture.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/LogCapture.h"
#include "tests/support/PngWriter.h"
#include "tests/support/QmlLoadTest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <cmath>

// Loads the equaliser's QML from the compiled-in module and checks what it draws, how it answers
// mouse events and what it writes. The fixture's tests hand the views one settings object and a
// controller over a fake tap, so states are arranged through the settings and the tap, and results
// are read back from the settings or the items. QML warnings collect in one loader per test, so an
// expected one has to be taken out before the final check for none. The later tests use no
// fixture: they render the contact sheet to a file and drive a single slider in its own window.
// The imports pull in the statically linked QML plugins that the views rely on.
Q_IMPORT_QML_PLUGIN(NimbrelPlatformPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelLocalizationPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelDrawingPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelSettingsPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelIslandPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelIslandPagerPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelEqualizerPlugin)

namespace nimbrel {
namespace {

using State = EqualizerController::State;

// The file name is appended directly, so the trailing slash is needed.
const QString kModule = QStringLiteral("qrc:/qt/qml/Nimbrel/Equalizer/");

class ViewLoadTest : public test::SettingsFixture {
protected:
    ViewLoadTest() {
        settings = pristine();
        controller = std::make_unique<EqualizerController>(tap, clock, scheduler);
        controller->configure(*settings);
    }

    // The result is null if loading fails or the root object is not a visual item. The reasons are
    // in qml.warnings(), which is why callers print them when the check fails.
    QQuickItem* create(const char* file, const QVariantMap& properties) {
        return qobject_cast<QQuickItem*>(
            qml.create(QUrl(kModule + QLatin1String(file)), properties));
    }
    // The pointers are wrapped as plain QObject* so that they can be passed as initial properties.
    // The size is the same as that of the windows in which tests show the panel.
    QVariantMap panelInputs() {
        return {{"settings", QVariant::fromValue<QObject*>(settings.get())},
                {"controller", QVariant::fromValue<QObject*>(controller.get())},
                {"width", 462},
                {"height", 290}};
    }

    // The order matters at the end of a test: the QML loader is declared last and so goes first,
    // before the controller and settings that its views were given.
    FakeAudioTap tap;
    std::unique_ptr<Settings> settings;
    std::unique_ptr<EqualizerController> controller;
    test::QmlLoadTest qml;
};

TEST_F(ViewLoadTest, PanelLoadsInEachState) {
    // The rows share one fixture and nothing is undone between them. The power stays off in the
    // third row and the mixer stays on in the fourth, so reordering the rows changes what they
    // cover.
    struct Case {
        const char* name;
        std::function<void()> arrange;
    } const cases[] = {
        {"defaults",
         [] {
         }},
        {"power off",
         [this] {
             settings->setEqPowerOn(false);
         }},
        {"mixer on, running",
         [this] {
             settings->setEqAppMixerEnabled(true);
             settings->setEqEnabled(true);
             tap.completeStart(true);
         }},
        {"not available",
         [this] {
             // This row comes last because nothing in the loop sets the flag back.
             equalizerAvailable = false;
         }},
    };
    for (const Case& c : cases) {
        c.arrange();
        QQuickItem* panel = create("EqualizerPanelView.qml", panelInputs());
        ASSERT_TRUE(panel) << c.name << ": " << qml.warnings().join('\n').toStdString();
        const auto grab = test::grabItem(*panel, Qt::black);
        // A panel that loads but paints nothing would leave the black background and count 0. The
        // limit is only a floor: 500 is under half a percent of the 462 by 290 points.
        EXPECT_GT(test::countDifferingPixels(grab.image, grab.image.rect(), Qt::black), 500)
            << c.name;
        // This holds for the last two rows. The model is reached through the panel's property and
        // called by name, as the test sees it only as a QObject.
        if (settings->eqAppMixerEnabled()) {
            QObject* model = panel->property("model").value<QObject*>();
            ASSERT_TRUE(model);
            QMetaObject::invokeMethod(model, "changePage", Q_ARG(int, 1));
            EXPECT_EQ(model->property("page").toInt(), 1);
            // The picture is not used: drawing the panel again makes page 1 go through layout and
            // painting, so that its warnings are in before the check below.
            test::grabItem(*panel, Qt::black);
        }
        EXPECT_TRUE(qml.noWarnings()) << c.name;
    }
}

// The preset menu marks the current entry with a check and draws nothing beside the others.
TEST_F(ViewLoadTest, PresetMenuChecksOnlyTheCurrentEntry) {
    // The id has to be one from the preset table, otherwise no entry would be checked and the
    // final count would be 0.
    settings->setEqPreset(QStringLiteral("rock"));
    QQuickItem* panel = create("EqualizerPanelView.qml", panelInputs());
    ASSERT_TRUE(panel) << qml.warnings().join('\n').toStdString();
    // A popup can open only when its item is in a window, so grabbing the panel offscreen as in
    // the other tests is not enough here.
    QQuickWindow window;
    window.resize(462, 290);
    panel->setParentItem(window.contentItem());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 60000));
    QObject* menu = panel->findChild<QObject*>(QStringLiteral("presetMenu"));
    ASSERT_TRUE(menu);
    QMetaObject::invokeMethod(menu, "open");
    // The opened property turns true only once the menu is fully open, after any enter transition.
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->property("opened").toBool(); }, 60000));
    const int count = menu->property("count").toInt();
    // Without this floor an empty menu would skip the loop and its checks.
    ASSERT_GT(count, 10);
    int checked = 0;
    for (int i = 0; i < count; ++i) {
        QQuickItem* item = nullptr;
        QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem*, item), Q_ARG(int, i));
        if (!item || !item->property("checkable").toBool())
            continue; // the separator
        auto* mark = item->property("indicator").value<QQuickItem*>();
        ASSERT_TRUE(mark) << i;
        const bool current = item->property("checked").toBool();
        checked += current ? 1 : 0;
        // isVisible() also depends on the parents, so it tells the marks apart only while the menu
        // is open. In a closed menu it would be false for every entry.
        EXPECT_EQ(mark->isVisible(), current) << item->property("text").toString().toStdString();
    }
    EXPECT_EQ(checked, 1);
    panel->setParentItem(nullptr);
    EXPECT_TRUE(qml.noWarnings()) << qml.warnings().join('\n').toStdString();
}

// The hint says what to do next: a hint wider than the panel wraps onto more lines and
// keeps its end, and the panel still holds it.
TEST_F(ViewLoadTest, LongHintWrapsInsideThePanel) {
    settings->setEqEnabled(true);
    // The failure text becomes the hint's text, so it is made long enough to need more than one
    // line at a width of 462.
    tap.completeStart(false, QStringLiteral("the output went away while the chain was being "
                                            "built; check that PipeWire is running, then try "
                                            "switching the equaliser off and on"));
    ASSERT_EQ(controller->state(), State::Error);
    // It is removed before the panel is built, so that the last check judges the QML alone.
    qml.takeWarnings(); // the controller's own line about the failed start
    QQuickItem* panel = create("EqualizerPanelView.qml", panelInputs());
    ASSERT_TRUE(panel) << qml.warnings().join('\n').toStdString();
    test::grabItem(*panel, Qt::black); // lays the page out
    auto* hint = panel->findChild<QQuickItem*>(QStringLiteral("hintText"));
    ASSERT_TRUE(hint);
    // The text property holds the whole string even when the display cuts it, so this proves only
    // that the message arrived complete. The truncated check below proves that all of it is shown.
    EXPECT_TRUE(hint->property("text").toString().endsWith(QLatin1String("off and on")));
    EXPECT_GE(hint->property("lineCount").toInt(), 2);
    EXPECT_FALSE(hint->property("truncated").toBool());
    // The hint's position is relative to its own parent, so its rectangle is converted to the
    // panel's coordinates before it is compared with the panel's edges.
    const QRectF drawn = hint->mapRectToItem(panel, QRectF(0, 0, hint->width(), hint->height()));
    EXPECT_LE(drawn.bottom(), panel->height());
    EXPECT_LE(drawn.right(), panel->width());
    EXPECT_TRUE(qml.noWarnings());
}

TEST_F(ViewLoadTest, PiecesAndSheetLoad) {
    EXPECT_TRUE(create("EqBandSlider.qml", {{"value", -6}, {"level", 0.5}, {"freqLabel", "1kHz"}}));
    // Three gains instead of ten: a short list has to load without a warning too.
    EXPECT_TRUE(create("EqBandPreview.qml", {{"gains", QVariantList{1, 2, 3}}}));
    EXPECT_TRUE(create("EqAppMixerPage.qml",
                       {{"controller", QVariant::fromValue<QObject*>(controller.get())},
                        {"width", 462},
                        {"height", 280}}));
    QQuickItem* sheet =
        create("EqContactSheet.qml", {{"settings", QVariant::fromValue<QObject*>(settings.get())},
                                      {"demoLevels", QVariantList{0.5, 0.5}}});
    ASSERT_TRUE(sheet) << qml.warnings().join('\n').toStdString();
    // The panel at 560 points and the padding of 24 on both sides.
    EXPECT_EQ(sheet->implicitWidth(), 560 + 48);
    EXPECT_TRUE(qml.noWarnings());
}

TEST_F(ViewLoadTest, DraggingABandWritesTheGainAndMakesThePresetManual) {
    QQuickItem* panel = create("EqualizerPanelView.qml", panelInputs());
    ASSERT_TRUE(panel);
    QQuickWindow window;
    panel->setParentItem(window.contentItem());
    window.resize(462, 290);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 60000));

    // The first band's track: find it by its type among the panel's descendants.
    QQuickItem* track = nullptr;
    // A std::function lets the lambda call itself. The search visits each child before that
    // child's own children and keeps the first match, which the gain at index 0 below relies on.
    std::function<void(QQuickItem*)> find = [&](QQuickItem* item) {
        for (QQuickItem* child : item->childItems()) {
            if (!track && QByteArray(child->metaObject()->className()) == "nimbrel::EqBandTrack")
                track = child;
            find(child);
        }
    };
    find(panel);
    ASSERT_TRUE(track);
    // With a 24-point thumb, y = 12 is the thumb's centre at the top of its travel. On a 150-point
    // track that is 75 - 12 = 63 points above the middle, the full +12 dB.
    const QPointF top = track->mapToScene(QPointF(track->width() / 2, 12));
    QTest::mousePress(&window, Qt::LeftButton, {}, top.toPoint());
    QTest::mouseRelease(&window, Qt::LeftButton, {}, top.toPoint());
    // The position was rounded to whole points, and one point is 12 / 63, about 0.19 dB, so the
    // tolerance of 0.5 covers the rounding.
    EXPECT_NEAR(settings->eqGains().value(0), 12, 0.5);
    EXPECT_EQ(settings->eqPreset(), QLatin1String("custom"));

    // The double click lands where a single click has just written 12, so a result of 0 can come
    // only from the reset.
    QTest::mouseDClick(&window, Qt::LeftButton, {}, top.toPoint());
    EXPECT_EQ(settings->eqGains().value(0), 0) << "a double click resets the band";
    window.hide();
    EXPECT_TRUE(qml.noWarnings());
}

} // namespace
} // namespace nimbrel

namespace nimbrel {
namespace {

TEST(EqContactSheet, PanelWidthFollowsTheNotch) {
    // With no notch or a narrow one of 100 the width stays at 560, and a notch of 250 widens the
    // panel to 630.
    EXPECT_EQ(EqContactSheet::panelWidth(std::nullopt), 560);
    EXPECT_EQ(EqContactSheet::panelWidth(100), 560);
    EXPECT_EQ(EqContactSheet::panelWidth(250), 630);
}

TEST(EqContactSheet, WritesThePictureOrFails) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sheet.png"));
    // render returns 0 on success and 1 on failure, like a process exit status.
    ASSERT_EQ(EqContactSheet::render(path), 0);
    const QImage image(path);
    ASSERT_FALSE(image.isNull());
    // 560 points of panel and 24 of padding on each side, at the display's scale.
    const qreal dpr = qGuiApp->devicePixelRatio();
    // The image is measured in device pixels: 608 points give 1216 pixels at a scale of 2 and 760
    // at 1.25.
    EXPECT_EQ(image.width(), qRound(608 * dpr));

    // The folder does not exist, so the write has to fail, and render must not create the folder
    // to make it succeed.
    const QString nowhere = dir.filePath(QStringLiteral("missing/sheet.png"));
    EXPECT_EQ(EqContactSheet::render(nowhere), 1);
    EXPECT_FALSE(QFileInfo::exists(nowhere));
}

TEST(EqContactSheet, AFullDiskKeepsTheOldPicture) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sheet.png"));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old picture");
    old.close();
    test::LogCapture log({QStringLiteral("nimbrel.equalizer")});
    int status = 0;
    {
        // A limit of 1024 bytes per file stands in for the full disk, since the picture needs more
        // than that. The inner scope ends the limit as soon as render returns, before the results
        // are read.
        test::FileSizeLimit full(1024);
        status = EqContactSheet::render(path);
    }
    EXPECT_EQ(status, 1);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "old picture");
    // Hidden files are listed as well, so a temporary file left behind under a dotted name would
    // fail the test.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("sheet.png")});
    EXPECT_EQ(log.count(QStringLiteral("write: File too large")), 1)
        << log.texts().join('\n').toStdString();
}

} // namespace
} // namespace nimbrel

namespace nimbrel {
namespace {

// The horizontal slider under the pointer: a drag lands on a stepped value or the middle,
// and a double click sets the middle even when the value already is the middle.
TEST(EqHSliderInput, DragStepsAndDoubleClickSetsTheMiddle) {
    QQuickWindow window;
    // The slider is a child of the window's content item but lives on the stack. Declared after
    // the window, it is destroyed first and detaches itself; in the other order the window would
    // delete it as its child.
    EqHSlider slider(window.contentItem());
    slider.setSize({130, 16});
    slider.setFrom(-12);
    slider.setTo(12);
    slider.setStep(0.5);
    slider.setKnob(11);
    // The reported value is fed back into the slider, so slider.value() below reads what the drag
    // reported.
    QObject::connect(&slider, &EqHSlider::moved, &slider, &EqHSlider::setValue);
    QSignalSpy moved(&slider, &EqHSlider::moved);
    window.resize(130, 16);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 60000));

    // x for a value: knob/2 + (v − lower) / 24 × travel (119 points).
    auto xFor = [](double v) {
        // For 6 this gives 5.5 + 18 / 24 × 119 = 94.75, rounded to 95. Pixel 95 reads back as
        // about 6.05, which the 0.5 step brings to 6.
        return qRound(5.5 + (v + 12) / 24 * 119);
    };
    QTest::mousePress(&window, Qt::LeftButton, {}, QPoint(xFor(6), 8));
    QTest::mouseRelease(&window, Qt::LeftButton, {}, QPoint(xFor(6), 8));
    ASSERT_FALSE(moved.isEmpty());
    // The comparison can be exact because multiples of 0.5 have an exact binary form.
    EXPECT_EQ(std::fmod(slider.value(), 0.5), 0.0) << slider.value();
    EXPECT_NEAR(slider.value(), 6, 0.5);

    slider.setValue(0);
    // The drag's reports are dropped so that the checks below see only those of the double click.
    moved.clear();
    QTest::mouseDClick(&window, Qt::LeftButton, {}, QPoint(xFor(0), 8));
    ASSERT_FALSE(moved.isEmpty()) << "the middle is written again";
    // The last report is the one that counts, because a double click begins with an ordinary press
    // that may report a value of its own.
    EXPECT_EQ(moved.last().at(0).toDouble(), 0);
    EXPECT_EQ(slider.value(), 0);
}

} // namespace
} // namespace nimbrel
