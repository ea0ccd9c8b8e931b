// The background sheet as the application builds it: the General tab's background row of
// the settings window that start-up makes opens the sheet on the live settings and the
// application's scene store, and a swatch chosen there changes the island's background and
// the options shown.
#include "app/Application/IslandQmlPlugins.h"
#include "app/Application/SettingsQmlPlugins.h"

Q_IMPORT_QML_PLUGIN(NimbrelShellPlugin)

#include "app/Scenes/IslandSceneStore.h"
#include "app/SettingsWindow/SettingsWindowController.h"
#include "app/Shell/AppDelegate.h"
#include "tests/Settings/SettingsFixture.h"
#include "tests/SettingsWindow/FindItem.h"
#include "tests/support/LogCapture.h"
#include "tests/support/QmlLoadTest.h"

#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include <gtest/gtest.h>

namespace nimbrel {
namespace {

class BackgroundSheetStartup : public test::SettingsFixture {
protected:
    BackgroundSheetStartup() {
        settings->setLanguage(AppLang::en);
        settings->setEqEnabled(false);
        settings->setIslandBackground(IslandBackground::neon);
    }

    static void click(QQuickItem* item) {
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(item->window(), Qt::LeftButton, {}, centre.toPoint());
    }

    std::unique_ptr<Settings> settings = live();
    test::LogCapture qmlLog{test::QmlLoadTest::defaultCategories()};
};

TEST_F(BackgroundSheetStartup, TheGeneralTabOpensTheSheetOnTheLiveSettings) {
    AppDelegate delegate(*settings, defaults);
    delegate.applicationDidFinishLaunching();
    ASSERT_TRUE(delegate.settingsWindow());
    delegate.settingsWindow()->show();
    QQuickView* window = delegate.settingsWindow()->window();
    ASSERT_TRUE(window && QTest::qWaitForWindowExposed(window));
    window->rootObject()->setProperty("tab", 0);

    QQuickItem* row = test::findItem(window->contentItem(), QStringLiteral("backgroundRow"));
    ASSERT_TRUE(row);
    // Scroll the General form until the row is in the window.
    for (QQuickItem* up = row->parentItem(); up; up = up->parentItem()) {
        if (up->property("contentY").isValid()) {
            const QPointF inForm =
                row->mapToItem(up->property("contentItem").value<QQuickItem*>(), QPointF(0, 0));
            up->setProperty("contentY", std::max(0.0, inForm.y() - 100));
            break;
        }
    }
    auto* sheet = window->rootObject()->findChild<QObject*>(QStringLiteral("backgroundSheet"));
    ASSERT_TRUE(sheet);
    EXPECT_FALSE(sheet->property("visible").toBool());
    click(row);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->property("opened").toBool(); }, 3000));

    auto* chooser = sheet->property("chooser").value<QObject*>();
    ASSERT_TRUE(chooser);
    EXPECT_EQ(chooser->property("settings").value<QObject*>(), settings.get());
    EXPECT_EQ(chooser->property("store").value<QObject*>(),
              static_cast<QObject*>(delegate.scenes()));

    QQuickItem* content = sheet->property("contentItem").value<QQuickItem*>();
    ASSERT_TRUE(content);
    QQuickItem* expanded = test::findItem(content, QStringLiteral("expandedFace"));
    ASSERT_TRUE(expanded);
    EXPECT_EQ(expanded->property("bg").toInt(), int(IslandBackground::neon));
    QQuickItem* colorCard = test::findItem(content, QStringLiteral("colorCard"));
    QQuickItem* weatherCard = test::findItem(content, QStringLiteral("weatherCard"));
    ASSERT_TRUE(colorCard && weatherCard);
    EXPECT_TRUE(colorCard->isVisible());
    EXPECT_FALSE(weatherCard->isVisible());

    // The weather swatch: the island's background, the neon it replaced remembered, and
    // the weather's own options.
    QQuickItem* swatch =
        test::findItem(content, QStringLiteral("swatch%1").arg(int(IslandBackground::weather)));
    ASSERT_TRUE(swatch);
    click(swatch);
    EXPECT_EQ(settings->islandBackground(), IslandBackground::weather);
    EXPECT_EQ(settings->weatherBgPrev(), IslandBackground::neon);
    EXPECT_EQ(expanded->property("bg").toInt(), int(IslandBackground::weather));
    EXPECT_EQ(expanded->property("weatherCode").toInt(), 61) << "the preview rains";
    EXPECT_FALSE(colorCard->isVisible());
    EXPECT_TRUE(weatherCard->isVisible());

    QQuickItem* done = test::findItem(content, QStringLiteral("done"));
    ASSERT_TRUE(done);
    click(done);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !sheet->property("visible").toBool(); }, 3000));

    QStringList warnings = qmlLog.texts();
    warnings.removeIf([](const QString& t) {
        return !t.contains(u"BackgroundSheet") && !t.contains(u"IslandFace") &&
               !t.contains(u"GeneralSettingsView");
    });
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
    delegate.applicationWillTerminate();
}

} // namespace
} // namespace nimbrel
