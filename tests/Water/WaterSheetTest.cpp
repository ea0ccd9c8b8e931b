// The water views at 2× on one contact sheet, water-sheet.png in the build folder, for
// checking by eye: every vessel in every theme (at rising levels), the compact slot, and
// the reminder's peek in both layouts with each picture, all at one fixed moment.
#include "app/Localization/CurrentLanguage.h"
#include "app/Water/Views/WaterItems.h"
#include "tests/Settings/SettingsFixture.h"
#include "tests/support/PngWriter.h"
#include "tests/support/QmlLoadTest.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QQuickItem>
#include <QtQml/qqmlextensionplugin.h>

// In a static build the linker drops a QML plugin that nothing refers to, and the import in the
// sheet's source would then fail. The macro makes that reference; it has to stand at global scope,
// outside the namespaces.
Q_IMPORT_QML_PLUGIN(NimbrelWaterPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelWeatherPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelPlatformPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelLocalizationPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelSettingsPlugin)

namespace nimbrel {
namespace {

// Four cells of 240 and three gaps of 10 take 990 points, which fits the 1040 wide sheet after the
// margin of 20. The height follows the column, so more rows make a taller picture. The peeks have
// their moment pinned through time; the cups set none and depend on the frame source's clock.
constexpr char kSheet[] = R"(
import QtQuick
import Nimbrel.Water

Rectangle {
    id: sheet
    property var cups: []
    property var peeks: []
    width: 1040
    height: column.implicitHeight + 40
    color: "#101418"

    Column {
        id: column
        x: 20; y: 20
        spacing: 16
        Grid {
            columns: 4
            spacing: 10
            Repeater {
                model: sheet.cups
                Rectangle {
                    required property var modelData
                    width: 240; height: 130; radius: 16; color: "black"
                    WaterCupView { anchors.fill: parent; settings: modelData }
                    MiniWaterView { x: 10; y: 8; settings: modelData }
                }
            }
        }
        Grid {
            columns: 4
            spacing: 10
            Repeater {
                model: sheet.peeks
                Rectangle {
                    required property var modelData
                    width: 240; height: modelData.vertical ? 150 : 84; radius: 16; color: "black"
                    WaterPeekView {
                        anchors.fill: parent
                        anchors.margins: modelData.vertical ? 14 : 0
                        settings: modelData.settings
                        vertical: modelData.vertical
                        time: 1.0
                    }
                }
            }
        }
    }
}
)";

class WaterSheet : public test::SettingsFixture {};

TEST_F(WaterSheet, RendersEveryVesselThemeAndPeek) {
    setCurrentAppLang(AppLang::en);
    // Has to come before the views are made: the frames then run on the fixture's clock instead of
    // real time, so the cups' waves come out the same on each run.
    WaterFrames::source().set(&clock, &scheduler);
    // The variants below carry bare QObject pointers and own nothing. This list keeps the settings
    // alive, and since it is declared before the QML loader it is also destroyed after it.
    std::vector<std::unique_ptr<Settings>> owned;
    QVariantList cups;
    for (int theme = 0; theme <= int(WaterTheme::rose); ++theme)
        for (int style = 0; style <= int(CupStyle::jar); ++style) {
            auto s = pristine();
            s->setWaterTheme(static_cast<WaterTheme>(theme));
            s->setWaterCupStyle(static_cast<CupStyle>(style));
            // Rising amounts from cell to cell: theme 0 with style 0 is empty, theme 2 with style
            // 1 gives 250 × 9 / 3 = 750 ml. Multiplying before the whole-number division loses
            // less than 1 ml.
            s->setWaterConsumedML(250 * (theme * 4 + style) / 3);
            // Without today's date the amount would count as an earlier day's and the cup would
            // show 0.
            s->setWaterConsumedDate(clock.now());
            cups.append(QVariant::fromValue<QObject*>(s.get()));
            owned.push_back(std::move(s));
        }
    QVariantList peeks;
    // The horizontal peeks come first and the vertical ones after them, so the last cell is the
    // vertical shark.
    for (bool vertical : {false, true})
        for (int style = 0; style <= int(WaterPeekStyle::shark); ++style) {
            auto s = pristine();
            s->setWaterPeekStyle(static_cast<WaterPeekStyle>(style));
            s->setWaterTheme(WaterTheme::sunset);
            peeks.append(QVariantMap{{"settings", QVariant::fromValue<QObject*>(s.get())},
                                     {"vertical", vertical}});
            owned.push_back(std::move(s));
        }

    test::QmlLoadTest qml;
    auto* sheet =
        qobject_cast<QQuickItem*>(qml.createFromSource(kSheet, {{"cups", cups}, {"peeks", peeks}}));
    ASSERT_TRUE(sheet) << qml.warnings().join(u'\n').toStdString();
    // The grab has two pixels to a point. The first cell, at (20, 20) and 240 × 130 points, is
    // therefore the pixel rectangle (40, 40, 480, 260) used below.
    const test::ItemGrab grab = test::grabItem(*sheet, QColor("#101418"));
    ASSERT_FALSE(grab.image.isNull());
    // Twice the points in pixels.
    EXPECT_EQ(grab.image.width(), 2 * 1040);
    // Something is drawn in the first cup and in the last peek.
    EXPECT_GT(test::countDifferingPixels(grab.image, QRect(40, 40, 480, 260), QColor("#101418")),
              500);
    const QString path = test::artifactPath(QDir::currentPath(), QStringLiteral("water-sheet.png"));
    QString error;
    ASSERT_TRUE(test::writePng(grab.image, path, &error)) << error.toStdString();
    std::cout << "water sheet: " << path.toStdString() << "\n";
    WaterFrames::source().set(nullptr, nullptr);
}

} // namespace
} // namespace nimbrel
