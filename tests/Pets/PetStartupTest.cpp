// The application's own start-up: with a fresh home and no network, the pet pane is
// registered and lists the bundled pets; choosing one installs it through the store the
// islands read, and the compact island then carries the walking pet.
#include "app/Application/IslandQmlPlugins.h"
#include "app/Application/SettingsQmlPlugins.h"

Q_IMPORT_QML_PLUGIN(NimbrelShellPlugin)

#include "app/Island/Welcome/WelcomeCenter.h"
#include "app/Pets/PetStore.h"
#include "app/Shell/AppDelegate.h"
#include "app/Shell/NotchController.h"
#include "app/Shell/NotchWindow.h"
#include "app/Shell/ScreenNotch.h"
#include "app/WidgetSettings/WidgetPaneRegistry.h"
#include "platform/Storage/Paths.h"
#include "tests/Settings/SettingsFixture.h"
#include "tests/SettingsWindow/FindItem.h"
#include "tests/support/QmlLoadTest.h"
#include "tests/support/TempHome.h"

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
    ASSERT_TRUE(QTest::qWaitFor([&] { return pets.hasSelectedPack(); }, 5000));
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
        5000));
    QQuickItem* pet = test::findItem(layer, "decorPet");
    ASSERT_TRUE(pet);
    EXPECT_TRUE(pet->isVisible());
    EXPECT_TRUE(layer->property("moving").toBool());
    const double phase = layer->property("phase").toDouble();
    EXPECT_TRUE(QTest::qWaitFor([&] { return layer->property("phase").toDouble() > phase; }, 3000))
        << "the walk moves on the application's beat";
    delegate.applicationWillTerminate();
}

} // namespace
} // namespace nimbrel
