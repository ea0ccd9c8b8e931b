// The application's own start-up: with a fresh home and no network, the pet pane is
// registered and lists the bundled pets; choosing one installs it through the store the
// islands read, and the compact island then carries the walking pet. With pets installed
// and chosen, the settings window opens and shows every widget pane without a layout loop.
#include "app/Application/IslandQmlPlugins.h"
#include "app/Application/SettingsQmlPlugins.h"

Q_IMPORT_QML_PLUGIN(NimbrelShellPlugin)

#include "app/Island/State/ScreenNotch.h"
#include "app/Island/Welcome/WelcomeCenter.h"
#include "app/Pets/PetStore.h"
#include "app/Shell/AppDelegate.h"
#include "app/Shell/NotchController.h"
#include "app/Shell/NotchWindow.h"
#include "app/WidgetSettings/WidgetPaneRegistry.h"
#include "platform/Storage/Paths.h"
#include "tests/Settings/SettingsFixture.h"
#include "tests/SettingsWindow/FindItem.h"
#include "tests/support/ManualAnimationDriver.h"
#include "tests/support/QmlLoadTest.h"
#include "tests/support/StartupFixture.h"
#include "tests/support/TempHome.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickView>

#include <QDir>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

namespace nimbrel {
namespace {

class PetStartup : public test::SettingsFixture {
protected:
    PetStartup() {
        qputenv("NIMBREL_WEATHER_LOOPBACK_PORT", "9");
        settings->setLanguage(AppLang::en);
        // Seen: the first-run welcome, due 1.2 s into the start, would take the island over
        // on a machine busy enough to be slower than that.
        defaults.setValue(QString::fromLatin1(WelcomeCenter::kSeenKey), true);
        settings->setEqEnabled(false);
    }
    ~PetStartup() override { qunsetenv("NIMBREL_WEATHER_LOOPBACK_PORT"); }

    // Before anything reads the process's paths: the pets land in this home only.
    test::TempHome home;
    std::unique_ptr<Settings> settings = live();
};

TEST_F(PetStartup, BundledPetInstallsAndWalksOnTheIsland) {
    settings->setPetEnabled(true);
    AppDelegate delegate(*settings, defaults);
    delegate.applicationDidFinishLaunching();

    PetStore& pets = PetStore::shared();
    EXPECT_EQ(pets.dir(), QDir(home.dataHome()).filePath("Nimbrel/pets"));
    EXPECT_TRUE(pets.installed().isEmpty());
    ASSERT_GE(pets.catalog().size(), 6);

    const auto pane = delegate.widgetPanes()->pane(WidgetKind::pet);
    ASSERT_TRUE(pane);
    {
        test::QmlLoadTest qml;
        auto* item = qobject_cast<QQuickItem*>(qml.create(
            pane->component, {{"settings", QVariant::fromValue<QObject*>(settings.get())},
                              {"kind", int(WidgetKind::pet)}}));
        ASSERT_TRUE(item) << qml.warnings().join('\n').toStdString();
        EXPECT_TRUE(test::findItem(item, "noInstalled")->isVisible());
    }

    const QString slug = pets.catalog().front().slug;
    pets.select(slug, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pets.hasSelectedPack(); }, 60000));
    EXPECT_TRUE(QFile::exists(QDir(pets.dir()).filePath(slug + "/pet.json")));

    ASSERT_FALSE(delegate.notch()->notches().empty());
    auto* window = dynamic_cast<NotchWindow*>(delegate.notch()->notches().front()->window());
    ASSERT_TRUE(window);
    QQuickItem* layer = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            layer = test::findItem(window->quickWindow()->contentItem(), "closedPetLayer");
            return layer && layer->isVisible() && layer->width() > 0;
        },
        60000));
    QQuickItem* pet = test::findItem(layer, "decorPet");
    ASSERT_TRUE(pet);
    EXPECT_TRUE(pet->isVisible());
    EXPECT_TRUE(layer->property("moving").toBool());
    const double phase = layer->property("phase").toDouble();
    EXPECT_TRUE(QTest::qWaitFor([&] { return layer->property("phase").toDouble() > phase; }, 60000))
        << "the walk moves on the application's beat";

    // It walks inside the closed outline, and clear of the clock in the left slot (and of
    // whatever the right one shows).
    EXPECT_DOUBLE_EQ(layer->property("cornerRadius").toDouble(), 20);
    EXPECT_DOUBLE_EQ(layer->property("wallInset").toDouble(), 3);
    ASSERT_EQ(settings->compactSlotLeft(), CompactSlot::clock);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return layer->property("clearLeft").toDouble() > 12; }, 60000))
        << "the pet keeps clear of the clock's digits";
    for (int look = 0; look < 5; ++look) {
        const double left = pet->x();
        const double right = pet->x() + pet->width();
        EXPECT_GE(left, layer->property("clearLeft").toDouble() + 4 - 1e-6);
        EXPECT_LE(right, layer->width() - layer->property("clearRight").toDouble() - 4 + 1e-6);
        const double at = layer->property("phase").toDouble();
        (void)QTest::qWaitFor([&] { return layer->property("phase").toDouble() != at; }, 5000);
    }

    // The island opens: the closed island's pet is gone within 0.12 s, leaving the open
    // island's panes alone; it walks back in after the island closed.
    ScreenNotch& island = *delegate.notch()->notches().front();
    QQuickItem* closedPet = layer->parentItem();
    ASSERT_TRUE(closedPet && closedPet->objectName() == QStringLiteral("closedPet"));
    {
        test::ManualAnimationDriver time;
        time.step(std::chrono::milliseconds(500));
        ASSERT_DOUBLE_EQ(closedPet->opacity(), 1);
        island.setHovering(true, IslandSpring::Kind::liquid);
        // 0.12 s of fading from its first frame: the fade starts on the opening's frame or,
        // when the change reaches the view while that frame's events are handled (seen on a
        // loaded machine), on the next one. One frame of 16 ms more covers both.
        time.step(std::chrono::milliseconds(120 + 16));
        window->quickWindow()->grabWindow();
        EXPECT_TRUE(!closedPet->isVisible() || closedPet->opacity() < 0.02)
            << "the closed pet on the open island: " << closedPet->opacity();
        time.step(std::chrono::milliseconds(1000));
        EXPECT_FALSE(closedPet->isVisible());
        island.setHovering(false, IslandSpring::Kind::liquidClose);
        time.step(std::chrono::milliseconds(1500));
        EXPECT_DOUBLE_EQ(closedPet->opacity(), 1) << "back on the closed island";
    }
    delegate.applicationWillTerminate();
}

class PetSettingsWindow : public test::StartupFixture {};

// Choosing a pet once froze the program: the clip picker's cells were as tall as themselves,
// so the window's layout never settled, and the settings window froze again at every start
// once a pack was installed. Now the window opens with both pets chosen, every widget pane
// shows in turn with nothing logged, and the choices are in the defaults file.
TEST_F(PetSettingsWindow, OpensWithPetsChosenAndShowsEveryWidgetPane) {
    settings->setPetEnabled(true);
    // The music pane shows its pet rows (with their clip picker) for the pet visualiser.
    settings->setCompactVisualizer(VisualizerType::pet);
    AppDelegate delegate(*settings, defaults);
    delegate.applicationDidFinishLaunching();

    PetStore& pets = PetStore::shared();
    ASSERT_GE(pets.catalog().size(), 2);
    const QString walking = pets.catalog().at(0).slug;
    const QString music = pets.catalog().at(1).slug;
    pets.select(music, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pets.hasRolePack(true); }, 60000));
    ASSERT_GT(pets.clipCount(music), 1) << "the picker shows only for packs of several clips";

    // Every pane in turn; the pet is chosen while its own pane shows, as from its list.
    for (int k = 0; k <= int(WidgetKind::quickControls); ++k) {
        const auto kind = WidgetKind(k);
        if (!WidgetKindInfo::available(kind, settings->environment().equalizerAvailable))
            continue; // listed greyed out, never shown
        QQuickItem* pane = openWidgetPane(delegate, kind);
        ASSERT_TRUE(pane) << "pane " << k << ": " << qmlLog.texts().join('\n').toStdString();
        if (kind == WidgetKind::pet) {
            pets.select(walking, false);
            ASSERT_TRUE(QTest::qWaitFor([&] { return pets.hasSelectedPack(); }, 60000));
        }
        QQuickWindow* window = delegate.settingsWindow()->window();
        // Two frames drawn after the pane appeared (each grab lays out, polishes and draws
        // the window at once): any loop has shown by then.
        for (int frame = 0; frame < 2; ++frame)
            ASSERT_FALSE(window->grabWindow().isNull()) << "pane " << k << " drew no frame";
        EXPECT_TRUE(window->isExposed());
        // What QML says about the views (the platform's own notices aside).
        QStringList warnings = qmlLog.texts();
        warnings.removeIf([](const QString& t) { return !t.contains(u".qml"); });
        ASSERT_TRUE(warnings.isEmpty()) << "pane " << k << ":\n"
                                        << warnings.join('\n').toStdString();
        if (kind == WidgetKind::pet || kind == WidgetKind::music) {
            QQuickItem* cell = test::findItem(pane, QStringLiteral("clip_0"));
            ASSERT_TRUE(cell) << "pane " << k << " shows its clip picker";
            EXPECT_GT(cell->height(), 60);
            EXPECT_LT(cell->height(), 200) << "a clip cell is as tall as its picture and label";
        }
    }

    // Both choices are in the defaults file, as the next start reads them.
    QFile file(QDir(home.configHome()).filePath(QStringLiteral("Nimbrel/defaults.json")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject stored = QJsonDocument::fromJson(file.readAll()).object();
    EXPECT_EQ(stored.value(QStringLiteral("petSelectedSlug")).toString(), walking);
    EXPECT_EQ(stored.value(QStringLiteral("petMusicSelectedSlug")).toString(), music);
    delegate.applicationWillTerminate();
}

} // namespace
} // namespace nimbrel
