// The aquarium at 2× on one contact sheet, aquarium-sheet.png in the build folder, for
// checking by eye: a tank of each species (a grown fish and a new-born one), the playable
// view with a hungry fish and the time-away banner, the shop, and the settings pane's
// preview of an empty tank, all at one fixed moment.
#include "app/Aquarium/AquariumGame.h"
#include "app/Aquarium/SwimmingTank.h"
#include "app/Aquarium/Views/AquariumItems.h"
#include "app/Aquarium/Views/AquariumModels.h"
#include "app/Localization/CurrentLanguage.h"
#include "platform/Storage/UserDefaults.h"
#include "platform/Time/ManualClock.h"
#include "platform/Time/ManualScheduler.h"
#include "platform/Time/RandomSource.h"
#include "tests/support/PngWriter.h"
#include "tests/support/QmlLoadTest.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QQuickItem>
#include <QTimeZone>
#include <QtQml/qqmlextensionplugin.h>

#include <iostream>

// Statically linked QML modules have to be imported by name, or the engine cannot find them when
// the sheet loads.
Q_IMPORT_QML_PLUGIN(NimbrelAquariumPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelPlatformPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelLocalizationPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelSettingsPlugin)

namespace nimbrel {
namespace {

// The test fills the four game properties when it creates the sheet. Three tanks and two gaps take
// 3 × 325 + 2 × 16 = 1007, which with the left margin of 20 fits the width of 1040. The height
// follows the column, so more rows of tanks make the sheet taller.
constexpr char kSheet[] = R"(
import QtQuick
import Nimbrel.Aquarium

Rectangle {
    id: sheet
    property var tanks: []
    property var viewGame: null
    property var shopGame: null
    property var emptyGame: null
    width: 1040
    height: column.implicitHeight + 40
    color: "#101418"

    Column {
        id: column
        x: 20; y: 20
        spacing: 16
        Grid {
            columns: 3
            spacing: 16
            Repeater {
                model: sheet.tanks
                SwimmingTank {
                    required property var modelData
                    width: 325; height: 200
                    game: modelData
                    interactive: true
                    cornerRadius: 14
                }
            }
        }
        Row {
            spacing: 16
            AquariumView { width: 420; height: 360; game: sheet.viewGame }
            AquariumShop { width: 420; height: 360; game: sheet.shopGame; closable: true }
        }
        AquariumPreview { width: 500; height: 168; game: sheet.emptyGame }
    }
}
)";

TEST(AquariumSheet, RendersEveryFishInItsTankTheViewTheShopAndThePreview) {
    setCurrentAppLang(AppLang::en);
    ManualClock clock{QDateTime(QDate(2026, 3, 10), QTime(9, 0), QTimeZone::utc())};
    ManualScheduler scheduler{clock};
    SeededRandom random{11};
    // The canvases share this frame source, so it is set before any of them is created.
    AquariumFrames::source().set(&clock, &scheduler);

    // Declared before the games, so that the games are destroyed first and never outlive their
    // storage. Holding both through pointers keeps their addresses fixed while the vectors grow.
    std::vector<std::unique_ptr<MemoryUserDefaults>> stores;
    std::vector<std::unique_ptr<AquariumGame>> games;
    // Each game gets storage of its own, since all of them use the same key. The record is stored
    // first because the game reads it in its constructor. The returned pointer stays owned by the
    // vector.
    auto gameOf = [&](QList<Fish> fish, double awaySeconds = 0, qint64 coins = 50) {
        AquariumSaveData data;
        data.coins = coins;
        data.fish = std::move(fish);
        data.capacity = 6;
        data.lastSeen = clock.now().addSecs(-qint64(awaySeconds));
        stores.push_back(std::make_unique<MemoryUserDefaults>());
        stores.back()->setValue(QString::fromLatin1(AquariumSave::kKey),
                                AquariumSave::encode(data));
        games.push_back(std::make_unique<AquariumGame>(
            AquariumGame::Deps{*stores.back(), clock, scheduler, random}));
        return games.back().get();
    };
    // A fish fed more than 100 s ago counts as hungry, so the 300 and 200 passed below give one
    // hungry fish each to the view and the shop.
    auto fish = [&](FishSpecies species, double growth, double seed, double fedAgo = 0) {
        Fish f;
        f.id = QUuid::createUuid();
        f.species = species;
        f.birth = clock.now();
        f.fed = clock.now().addSecs(-qint64(fedAgo));
        f.growth = growth;
        f.seed = seed;
        return f;
    };

    // One tank for each species, with growth 1 for the grown fish and 0 for the new-born. The
    // different seeds keep the two fish from sharing one.
    QVariantList tanks;
    for (FishSpecies species : allSpecies())
        tanks.append(QVariant::fromValue<QObject*>(
            gameOf({fish(species, 1, 0.15), fish(species, 0, 0.62)})));
    // The time away is 7500 s, or 2 h 5 min, well over the minute needed for a report, so the
    // banner has something to show.
    AquariumGame* viewGame =
        gameOf({fish(FishSpecies::koi, 1, 0.3), fish(FishSpecies::goldfish, 0.4, 0.55, 300),
                fish(FishSpecies::arowana, 0.8, 0.8)},
               2 * 3600 + 5 * 60, 1234);
    // 3200 coins pay for an arowana at 3000 but not for a dragon at 9000, so the shop shows both
    // kinds of price.
    AquariumGame* shopGame = gameOf(
        {fish(FishSpecies::angel, 1, 0.3), fish(FishSpecies::guppy, 0.37, 0.6, 200)}, 0, 3200);
    AquariumGame* emptyGame = gameOf({});

    test::QmlLoadTest qml;
    auto* sheet = qobject_cast<QQuickItem*>(
        qml.createFromSource(kSheet, {{"tanks", tanks},
                                      {"viewGame", QVariant::fromValue<QObject*>(viewGame)},
                                      {"shopGame", QVariant::fromValue<QObject*>(shopGame)},
                                      {"emptyGame", QVariant::fromValue<QObject*>(emptyGame)}}));
    ASSERT_TRUE(sheet) << qml.warnings().join(u'\n').toStdString();
    // Pinning every canvas to the same moment stops its own ticking, so the grab does not depend
    // on when it is taken.
    const double t = SwimmingTank::referenceSeconds(clock.now()) + 7.3;
    for (auto* canvas : sheet->findChildren<SwimmingTankCanvas*>())
        canvas->setTime(t);

    // The grab has two pixels to each unit, so the first tank, at 20, 20 and 325 × 200 in size,
    // covers 650 × 400 pixels from 40, 40. The area counted below lies inside it and holds 216000
    // pixels, of which more than 100000 must differ from the background. The color has to match
    // the one in the sheet.
    const test::ItemGrab grab = test::grabItem(*sheet, QColor("#101418"));
    ASSERT_FALSE(grab.image.isNull());
    EXPECT_EQ(grab.image.width(), 2 * 1040);
    // The first tank's water is drawn.
    EXPECT_GT(test::countDifferingPixels(grab.image, QRect(40, 40, 600, 360), QColor("#101418")),
              100000);
    const QString path =
        test::artifactPath(QDir::currentPath(), QStringLiteral("aquarium-sheet.png"));
    QString error;
    ASSERT_TRUE(test::writePng(grab.image, path, &error)) << error.toStdString();
    std::cout << "aquarium sheet: " << path.toStdString() << "\n";
    // The clock and the scheduler are locals, so the shared source lets go of them before they are
    // destroyed.
    AquariumFrames::source().set(nullptr, nullptr);
    setCurrentAppLang(AppLang::vi);
}

} // namespace
} // namespace nimbrel
