// The lock screen's pane: its rules on the live settings, and the pane offscreen.
#include "app/LockScreen/LockScreenPaneModel.h"
#include "app/Scenes/IslandScene.h"
#include "app/Scenes/SceneStore.h"
#include "platform/Http/HttpClient.h"
#include "tests/Settings/SettingsFixture.h"
#include "tests/SettingsWindow/FindItem.h"
#include "tests/support/QmlLoadTest.h"

#include <QQuickItem>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace nimbrel {
namespace {

// The model works on real settings, while its two actions only count their calls, so nothing is
// locked or shown.
class LockScreenPane : public test::SettingsFixture {
protected:
    // The tests compare English labels. The members are already built when this body runs, but the
    // labels are asked for later, in the tests.
    LockScreenPane() { setCurrentAppLang(AppLang::en); }

    std::unique_ptr<Settings> settings = live();
    // The settings and both counters come before the model because members are built in
    // declaration order, and the model takes the settings by reference and callbacks that change
    // the counters.
    int quickLocks = 0;
    int previews = 0;
    // The null pointer stands where a scene store would go, so these tests cover the model without
    // one. The first callback is the quick lock, the second the preview.
    LockScreenPaneModel model{*settings, nullptr, [this] { ++quickLocks; },
                              [this] {
                                  ++previews;
                              }};
};

TEST_F(LockScreenPane, TheThemePickerIsTheShownFacesOwn) {
    // Asks the model anew at each call, so the same lambda gives the digital list first and the
    // analog list after the style changes.
    auto labels = [this] {
        QStringList out;
        for (const QVariant& v : model.themes())
            out << v.toMap().value(QStringLiteral("label")).toString();
        return out;
    };
    EXPECT_EQ(labels(), (QStringList{"Default", "LED", "Classic", "Minimal", "Neon"}));
    // Indices count from zero in the list just checked, so 4 is the fifth label, Neon.
    model.setThemeIndex(4);
    EXPECT_EQ(settings->lockScreenDigitalTheme(), DigitalTheme::neon);

    model.setStyle(int(ClockStyle::analog));
    EXPECT_EQ(labels(), (QStringList{"Classic", "Minimal", "Modern", "Bold"}));
    // The index now refers to the analog list, where nothing has been chosen yet. The 4 picked for
    // the digital face does not carry over.
    EXPECT_EQ(model.themeIndex(), 0);
    model.setThemeIndex(3);
    EXPECT_EQ(settings->lockScreenAnalogTheme(), AnalogTheme::bold);
    EXPECT_EQ(settings->lockScreenDigitalTheme(), DigitalTheme::neon) << "each face keeps its own";
    // The analog list has four entries, so 9 names none of them and Bold has to stay.
    model.setThemeIndex(9); // out of range: nothing
    EXPECT_EQ(settings->lockScreenAnalogTheme(), AnalogTheme::bold);
}

TEST_F(LockScreenPane, TheQuickLockButtonFollowsTheTriggerMode) {
    EXPECT_EQ(model.triggerSymbol(), QStringLiteral("lock.fill"));
    model.setTriggerMode(int(LockTriggerMode::screensaver));
    EXPECT_EQ(settings->lockTriggerMode(), LockTriggerMode::screensaver);
    EXPECT_EQ(model.triggerSymbol(), QStringLiteral("moon.stars.fill"));
    // triggerNow() runs the first callback and showPreview() the second. Counting both separately
    // would reveal swapped ones.
    model.triggerNow();
    model.showPreview();
    EXPECT_EQ(quickLocks, 1);
    EXPECT_EQ(previews, 1);
}

TEST_F(LockScreenPane, TheSceneGridChoosesForTheLockScreenOnly) {
    // The grid depends on the background setting alone here: it is hidden at first and appears
    // once the background is a scene.
    EXPECT_FALSE(model.sceneGridShown());
    model.setBackground(int(LockScreenBackground::scene));
    EXPECT_TRUE(model.sceneGridShown());
    const QVariantList cells = model.sceneCells();
    // One cell for each catalog entry. The checks below also rely on cells and catalog having the
    // same order, since entry 2 is looked up in both.
    ASSERT_EQ(cells.size(), IslandScenes::catalog().size());
    for (const QVariant& cell : cells)
        EXPECT_FALSE(cell.toMap().value(QStringLiteral("selected")).toBool());

    const QString slug = IslandScenes::catalog().at(2).slug;
    model.chooseScene(slug);
    EXPECT_EQ(settings->lockScreenSceneSlug(), slug);
    EXPECT_TRUE(model.sceneCells().at(2).toMap().value(QStringLiteral("selected")).toBool());
    // The slug is checked against the known scenes, so a text shaped like a path never reaches the
    // settings and the earlier choice stays.
    model.chooseScene(QStringLiteral("../../etc")); // not a scene: refused
    EXPECT_EQ(settings->lockScreenSceneSlug(), slug);

    // Back to black and again to a scene: the choice is still there.
    model.setBackground(int(LockScreenBackground::black));
    model.setBackground(int(LockScreenBackground::scene));
    EXPECT_EQ(settings->lockScreenSceneSlug(), slug);
}

// A cell carries the download mark only for a scene the host offers: ours come with the
// program, and without a host the rest are their posters.
TEST_F(LockScreenPane, OnlyScenesTheHostOffersAreMarkedForDownload) {
    using State = LockScreenPaneModel::CellState;
    QTemporaryDir dir;
    HttpClient http;
    // Runs the same checks without and with a host. Only the base address differs, so a changed
    // state can come only from that.
    for (const bool host : {false, true}) {
        SceneStore::Options options;
        options.folder = dir.path();
        options.base = host ? QUrl(QStringLiteral("http://127.0.0.1:9/")) : QUrl();
        // Maps a scene's slug to the path of its clip. The test writes no file there and only asks
        // for states.
        options.bundled = {{QStringLiteral("nimbrel-night-rain"), dir.filePath("clip.mp4")}};
        SceneStore scenes(IslandScenes::library(), http, defaults, options);
        LockScreenPaneModel pane{*settings, &scenes, [] {},
                                 [] {
                                 }};
        // This scene is not among the bundled ones: with a host it can be downloaded, without one
        // only its poster is left.
        EXPECT_EQ(pane.cellState(QStringLiteral("moon")),
                  host ? State::NotDownloaded : State::Poster)
            << host;
        EXPECT_EQ(pane.cellState(QStringLiteral("nimbrel-night-rain")), State::Poster) << host;
    }
}

TEST_F(LockScreenPane, ProgressShowsInWholePercents) {
    const struct {
        // The percentage is cut off, not rounded: 0.379 is 37.9 percent and shows 37%, and 0.999
        // shows 99%. That way 100% does not appear before the download is complete.
        double fraction;
        const char* text;
    } rows[] = {{0, "0%"}, {0.379, "37%"}, {0.999, "99%"}, {1, "100%"}};
    for (const auto& row : rows)
        EXPECT_EQ(LockScreenPaneModel::percentText(row.fraction), QLatin1String(row.text));
}

TEST_F(LockScreenPane, ThePaneLoadsAndDimsTheOverlaySectionsWhileOff) {
    test::QmlLoadTest qml;
    auto* pane = qobject_cast<QQuickItem*>(qml.create(
        QUrl(QStringLiteral("qrc:/qt/qml/Nimbrel/LockScreen/LockScreenWidgetSettings.qml")),
        {{"settings", QVariant::fromValue<QObject*>(settings.get())},
         {"kind", 0},
         {"model", QVariant::fromValue<QObject*>(&model)}}));
    ASSERT_TRUE(pane) << qml.warnings().join('\n').toStdString();
    // No window lays the pane out here, so it gets its size by hand.
    pane->setSize({560, 700});
    // The lock screen is off in fresh settings. The clock and background sections are disabled
    // then, while the trigger section stays usable.
    EXPECT_FALSE(test::findItem(pane, QStringLiteral("clockSection"))->isEnabled());
    EXPECT_FALSE(test::findItem(pane, QStringLiteral("backgroundSection"))->isEnabled());
    EXPECT_TRUE(test::findItem(pane, QStringLiteral("triggerSection"))->isEnabled());
    // The same pane is checked again without reloading, so its bindings have to follow the live
    // settings.
    settings->setLockScreenEnabled(true);
    EXPECT_TRUE(test::findItem(pane, QStringLiteral("clockSection"))->isEnabled());

    settings->setLockScreenBackground(LockScreenBackground::scene);
    QQuickItem* grid = test::findItem(pane, QStringLiteral("sceneGrid"));
    ASSERT_TRUE(grid);
    // The named element can exist without content. A non-null "item" shows that the grid inside it
    // was really created.
    EXPECT_TRUE(grid->property("item").value<QQuickItem*>());
    EXPECT_TRUE(test::findItem(pane, QStringLiteral("previewView")));
}

// A scene that downloads shows a small spinner above its percentage; the others make none.
TEST_F(LockScreenPane, ADownloadingSceneShowsASpinnerAboveItsPercentage) {
    using State = LockScreenPaneModel::CellState;
    // Builds one cell by hand with the keys the grid reads, so a download can be shown at 37%
    // without any transfer. The slug doubles as the name.
    const auto cell = [](const char* slug, State state, const char* percent) {
        return QVariantMap{{"slug", QString::fromLatin1(slug)},
                           {"name", QString::fromLatin1(slug)},
                           {"state", int(state)},
                           {"percent", QString::fromLatin1(percent)},
                           {"selected", false}};
    };
    // A plain map takes the model's place: QML reads its "sceneCells" entry just as it would a
    // property of an object.
    const QVariantMap cells{{"sceneCells", QVariantList{cell("moon", State::Downloading, "37%"),
                                                        cell("rain", State::Ready, "")}}};
    test::QmlLoadTest qml;
    auto* grid = qobject_cast<QQuickItem*>(
        qml.create(QUrl(QStringLiteral("qrc:/qt/qml/Nimbrel/LockScreen/LockSceneGrid.qml")),
                   {{"model", cells}}));
    ASSERT_TRUE(grid) << qml.warnings().join('\n').toStdString();
    grid->setSize({400, 240});
    QQuickItem* downloading = test::findItem(grid, QStringLiteral("scene-moon"));
    QQuickItem* ready = test::findItem(grid, QStringLiteral("scene-rain"));
    ASSERT_TRUE(downloading && ready);
    // Searched inside one cell and not in the whole grid, because the ready cell holds an element
    // of the same name.
    QQuickItem* spinner = test::findItem(downloading, QStringLiteral("downloadSpinner"));
    ASSERT_TRUE(spinner);
    EXPECT_TRUE(spinner->isVisible());
    EXPECT_TRUE(spinner->property("item").value<QQuickItem*>()) << "the spinner is made";
    QQuickItem* idle = test::findItem(ready, QStringLiteral("downloadSpinner"));
    ASSERT_TRUE(idle);
    // The element is present in the ready cell too, but its "item" stays null, so an idle scene
    // costs no spinner.
    EXPECT_FALSE(idle->property("item").value<QQuickItem*>()) << "none where nothing downloads";
    // Also catches a key missing from the hand-made map, where a binding would complain about an
    // undefined value.
    EXPECT_TRUE(qml.noWarnings()) << qml.warnings().join('\n').toStdString();
}

} // namespace
} // namespace nimbrel
