// The feature panes of the Widgets page drawn on a 2× display (OpenGL under Xvfb) side by
// side in one contact sheet, widget-panes-sheet.png, for eyeballing.
#include "app/Agent/Views/AgentPaneModel.h"
#include "app/Equalizer/EqualizerController.h"
#include "app/Equalizer/FakeAudioTap.h"
#include "app/SystemControls/Views/ChargePaneModel.h"
#include "tests/Settings/SettingsFixture.h"
#include "tests/support/LabelledSheet.h"
#include "tests/support/PngWriter.h"
#include "tests/support/QmlLoadTest.h"

#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QQuickItem>

#include <gtest/gtest.h>

#include <iostream>
#include <vector>

namespace nimbrel {
namespace {

// Fixture with live settings and the loader that builds each pane from its QML. Members are
// destroyed in reverse order, so the loader goes before the settings that its panes are bound to.
class WidgetPanesSheet : public test::SettingsFixture {
protected:
    std::unique_ptr<Settings> settings = live();
    test::QmlLoadTest qml;
};

TEST_F(WidgetPanesSheet, ThePanesAtTwiceTheScale) {
    settings->setLanguage(AppLang::en);
    // Must be in place before the hook is switched on below: the text breaks off after an opening
    // brace, so the install is refused and the pane has an error to draw.
    home.writeFile(".claude/settings.json", "{ not json");
    AgentPaneModel agents({*settings, nullptr, home.path().toStdString(), "/x/Nimbrel"});
    agents.setHookInstalled(QStringLiteral("claude"), true); // shows the error row
    agents.setHookInstalled(QStringLiteral("codex"), true);
    // Taking the list also empties it, so the check after the loop sees just what the panes
    // themselves log.
    qml.takeWarnings(); // the refusal to touch the broken file is logged as a warning
    ChargePaneModel charge(*settings, {});
    settings->setChargeSoundPath(home.writeFile("sounds/plug-in chime.wav", "RIFF"));
    FakeAudioTap tap;
    EqualizerController equalizer(tap, clock, scheduler);
    settings->setEqGains({6, 4, 2, 0, -2, -3, -1, 2, 4, 5});

    const QVariant live = QVariant::fromValue<QObject*>(settings.get());
    // The extra properties are those a single pane needs; the settings go to every pane and are
    // added in the loop.
    const struct {
        const char* title;
        const char* url;
        QVariantMap extra;
    } panes[] = {
        {"Agent monitor",
         "qrc:/qt/qml/Nimbrel/Agent/AgentMonitorWidgetSettings.qml",
         {{"model", QVariant::fromValue<QObject*>(&agents)}}},
        {"Equalizer",
         "qrc:/qt/qml/Nimbrel/Equalizer/EqualizerWidgetSettings.qml",
         {{"equalizer", QVariant::fromValue<QObject*>(&equalizer)}}},
        {"Music", "qrc:/qt/qml/Nimbrel/Music/Pane/MusicWidgetSettings.qml", {}},
        {"Charge notifications",
         "qrc:/qt/qml/Nimbrel/SystemControls/ChargeWidgetSettings.qml",
         {{"model", QVariant::fromValue<QObject*>(&charge)}}},
    };
    // The detail area of the 900-point settings window.
    const QSize cell(609, 1100);
    // Filled in the order of the panes, so that one index finds both the image and its title when
    // the cells are built. A failed ASSERT ends the test before the two could get out of step.
    std::vector<QImage> grabs;
    for (const auto& pane : panes) {
        SCOPED_TRACE(pane.title);
        QVariantMap properties = pane.extra;
        properties.insert(QStringLiteral("settings"), live);
        auto* item =
            qobject_cast<QQuickItem*>(qml.create(QUrl(QString::fromLatin1(pane.url)), properties));
        ASSERT_TRUE(item) << qml.warnings().join('\n').toStdString();
        item->setSize(cell);
        const auto grab = test::grabItem(*item, QColor(0xf2, 0xf2, 0xf4));
        ASSERT_FALSE(grab.image.isNull());
        // A pane can load without a warning and still draw nothing. The count is taken against the
        // same grey the grab is laid on, so an empty pane gives 0. The limit is only a floor: at
        // 2× the cell has 1218 × 2200 pixels, about 2.7 million.
        EXPECT_GT(
            test::countDifferingPixels(grab.image, grab.image.rect(), QColor(0xf2, 0xf2, 0xf4)),
            1000);
        grabs.push_back(grab.image);
    }
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join('\n').toStdString();

    // Read from the running application and not checked here: on a 1× display the test still
    // passes and the sheet is simply made for that scale.
    const qreal dpr = qGuiApp->devicePixelRatio();
    std::vector<test::SheetCell> cells;
    for (std::size_t i = 0; i < grabs.size(); ++i)
        cells.push_back({QString::fromLatin1(panes[i].title), grabs[i]});
    // The number of cells is passed as the number of columns, which puts all panes in one row.
    const QImage sheet = test::composeLabelledSheet(cells, int(cells.size()), dpr);
    const QString path =
        test::artifactPath(QDir::currentPath(), QStringLiteral("widget-panes-sheet.png"));
    QString error;
    ASSERT_TRUE(test::writePng(sheet, path, &error)) << error.toStdString();
    std::cout << "contact sheet: " << path.toStdString() << std::endl;
}

} // namespace
} // namespace nimbrel
