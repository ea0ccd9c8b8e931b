// The HUD and the contact sheet drawn on an X display (their shadows and masks are shader
// effects): the level fill, its colour and the sheet's picture.
#include "app/Settings/Settings.h"
#include "app/SystemControls/QuickControls/QcContactSheet.h"
#include "platform/Storage/UserDefaults.h"
#include "platform/Time/ManualScheduler.h"
#include "tests/SystemControls/QcSheetPixels.h"
#include "tests/support/PngWriter.h"
#include "tests/support/QmlLoadTest.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QQuickItem>
#include <QTemporaryDir>

namespace nimbrel {
namespace {

// Draws the HUD and the contact sheet and judges them by single pixels. The HUD is created with
// fixed sheet values, so no centre or settings are needed, and its image is grabbed on white. The
// contact sheet goes through its own render() to a PNG, which is loaded again and measured. Probe
// points are in item or sheet units and are scaled to the image's real size.
const QUrl kHud(QStringLiteral("qrc:/qt/qml/Nimbrel/QuickControls/QcHudView.qml"));

TEST(QuickControlsRender, HudStylesFillFromTheBottomInTheLevelColour) {
    test::QmlLoadTest qml;
    const struct {
        const char* style;
        double value;
    } cases[] = {{"pill", 0.68}, {"bars", 0.68}, {"slim", 0.68}, {"pill", 0.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        auto* hud =
            qobject_cast<QQuickItem*>(qml.create(kHud, {{"sheetValue", c.value},
                                                        {"sheetMode", 0},
                                                        {"forceOn", true},
                                                        {"hudStyle", QString::fromLatin1(c.style)},
                                                        {"levelColor", QColor(Qt::red)}}));
        ASSERT_TRUE(hud) << qml.warnings().join('\n').toStdString();
        const auto grab = test::grabItem(*hud, Qt::white);
        ASSERT_FALSE(grab.image.isNull());
        // The HUD's box is 76 wide, so this is the number of image pixels per unit at whatever
        // ratio the display has.
        const qreal s = grab.image.width() / 76.0;
        auto at = [&](double x, double y) {
            return grab.image.pixelColor(int(x * s), int(y * s));
        };
        // The body spans y 22…178, centred at x 38.
        // Above the symbol of the pill, on the lowest segment of the bars.
        const QColor low = at(38, QString::fromLatin1(c.style) == u"bars" ? 140 : 162);
        // At 0.68 of a body 156 high the fill is about 106, so its top lies near y 72: this point
        // is above it, the low one below.
        const QColor high = at(38, 40);
        if (c.value > 0) {
            EXPECT_GT(low.red(), 180) << "level colour near the bottom";
            // White ground is also high in red; only the low green tells the level colour from it.
            EXPECT_LT(low.green(), 90);
        } else {
            EXPECT_LT(low.red(), 90) << "empty at 0";
        }
        EXPECT_LT(high.red(), 120) << "dark above the level";
        // The grab's white shows through here, which proves that the item paints no background of
        // its own.
        EXPECT_GT(at(4, 100).red(), 200) << "the box is clear outside the body";
    }
}

TEST(QuickControlsRender, SheetIsWrittenAtTwiceTheScaleOrFails) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("qc.png"));
    ASSERT_EQ(QcContactSheet::render(path), 0);
    const QImage image(path);
    ASSERT_FALSE(image.isNull());
    const qreal dpr = qGuiApp->devicePixelRatio();
    // Two corners of 330, a gap of 18 and two margins of 24 make 726 sheet points.
    EXPECT_EQ(image.width(), qRound(726 * dpr));
    test::expectDialsDrawn(image, dpr);
    // The grey ground.
    EXPECT_EQ(image.pixelColor(2, 2).red(), 115);
    test::writePng(image, test::artifactPath(dir.path(), QStringLiteral("qc_sheet.png")));

    // The folder does not exist, so the file cannot be written and render() reports 1.
    EXPECT_EQ(QcContactSheet::render(dir.filePath(QStringLiteral("missing/qc.png"))), 1);
}

} // namespace
} // namespace nimbrel
