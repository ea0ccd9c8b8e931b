// The lock-screen view offscreen: the exit hint only in the preview, the two faces and the
// scene background under its veil.
#include "app/Application/IslandQmlPlugins.h"
#include "app/Application/SettingsQmlPlugins.h"
#include "app/LockScreen/LockScreenFace.h"
#include "tests/Settings/SettingsFixture.h"
#include "tests/SettingsWindow/FindItem.h"
#include "tests/support/QmlLoadTest.h"

#include <QQuickItem>

#include <gtest/gtest.h>

namespace nimbrel {
namespace {

const QUrl kView(QStringLiteral("qrc:/qt/qml/Nimbrel/LockScreen/LockScreenView.qml"));

// Builds real views on live settings, so a test can change a setting and look at the same view
// again.
class LockScreenViews : public test::SettingsFixture {
protected:
    LockScreenViews() { setCurrentAppLang(AppLang::en); }

    // Pins the clock to Tuesday, 10 March 2026, 09:05:07, so the texts do not depend on when the
    // test runs. The size is fixed as well, since no window provides one. Returns null if the view
    // fails to load; the reasons are then in qml.warnings().
    QQuickItem* make(bool preview) {
        auto* view = qobject_cast<QQuickItem*>(
            qml.create(kView, {{"settings", QVariant::fromValue<QObject*>(settings.get())},
                               {"preview", preview},
                               {"pinnedTime", QDateTime(QDate(2026, 3, 10), QTime(9, 5, 7))}}));
        if (view)
            view->setSize({1440, 900});
        return view;
    }
    // A missing item counts as not shown, so a false result does not tell a hidden item from one
    // that was never made. isVisible() also takes the parents into account: an item inside a
    // hidden one is not shown.
    bool shown(QQuickItem* view, const char* name) {
        QQuickItem* item = test::findItem(view, QLatin1String(name));
        return item && item->isVisible();
    }

    // Declared before qml and therefore destroyed after it, because the loaded views hold a plain
    // pointer to these settings.
    std::unique_ptr<Settings> settings = live();
    test::QmlLoadTest qml;
};

TEST_F(LockScreenViews, TheExitHintShowsInThePreviewOnly) {
    QQuickItem* preview = make(true);
    ASSERT_TRUE(preview) << qml.warnings().join('\n').toStdString();
    EXPECT_TRUE(shown(preview, "exitHint"));
    // The wording is compared in English, which the fixture's constructor selects.
    EXPECT_EQ(test::findItem(preview, QStringLiteral("exitHint"))->property("text").toString(),
              QStringLiteral("Click or press Esc to exit preview"));
    EXPECT_FALSE(shown(make(false), "exitHint"));
}

TEST_F(LockScreenViews, TheFaceAndItsTextsFollowTheSettings) {
    QQuickItem* view = make(false);
    ASSERT_TRUE(view);
    EXPECT_TRUE(shown(view, "digital"));
    EXPECT_FALSE(shown(view, "analog"));
    QQuickItem* time = test::findItem(view, QStringLiteral("time"));
    // Hours and minutes of the pinned time, with a leading zero; the seconds are left out until
    // the setting asks for them.
    EXPECT_EQ(time->property("text").toString(), QStringLiteral("09:05"));
    EXPECT_DOUBLE_EQ(time->property("pixelSize").toDouble(), 230.4);
    EXPECT_EQ(test::findItem(view, QStringLiteral("date"))->property("text").toString(),
              QStringLiteral("Tuesday, March 10"));

    settings->setLockScreenShowSeconds(true);
    settings->setLockScreenShowDate(false);
    // Read through the pointer fetched earlier, so the existing text item has to update in place.
    EXPECT_EQ(time->property("text").toString(), QStringLiteral("09:05:07"));
    EXPECT_FALSE(shown(view, "date"));

    // Exactly one face may be visible, so both are checked after the switch, as they were at the
    // start.
    settings->setLockScreenStyle(ClockStyle::analog);
    EXPECT_TRUE(shown(view, "analog"));
    EXPECT_FALSE(shown(view, "digital"));
}

TEST_F(LockScreenViews, ASceneBackgroundShowsOnlyWithASlug) {
    QQuickItem* view = make(false);
    ASSERT_TRUE(view);
    settings->setLockScreenBackground(LockScreenBackground::scene);
    // Choosing the scene background is not enough by itself: with no slug there is nothing to show
    // yet.
    EXPECT_FALSE(shown(view, "scene")) << "no slug: plain black without the veil";
    settings->setLockScreenSceneSlug(QStringLiteral("aurora-night"));
    EXPECT_TRUE(shown(view, "scene"));
    EXPECT_TRUE(shown(view, "veil"));
    settings->setLockScreenBackground(LockScreenBackground::black);
    // The slug is still set at this point, so the background setting alone has to hide the scene.
    EXPECT_FALSE(shown(view, "scene"));
}

} // namespace
} // namespace nimbrel
