// The application's own start-up: the lock-screen controller it starts shows the preview
// and the screensaver in real windows, the lock key's action follows the trigger mode, and
// the settings window builds the mirror pane registered at start-up.
#include "app/Application/IslandQmlPlugins.h"
#include "app/Application/SettingsQmlPlugins.h"

Q_IMPORT_QML_PLUGIN(NimbrelShellPlugin)

#include "app/Island/Welcome/WelcomeCenter.h"
#include "app/LockScreen/LockScreenController.h"
#include "app/LockScreen/LockScreenLauncher.h"
#include "app/LockScreen/QuickLock.h"
#include "app/LockScreen/SystemLock.h"
#include "app/Shell/AppDelegate.h"
#include "app/WidgetSettings/WidgetPaneRegistry.h"
#include "tests/Settings/SettingsFixture.h"
#include "tests/support/HttpFixtureServer.h"
#include "tests/support/LogCapture.h"
#include "tests/support/WaitUntilStarted.h"

#include <QGuiApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace nimbrel {
namespace {

class LockScreenStartup : public test::SettingsFixture {
protected:
    LockScreenStartup() {
        qputenv("NIMBREL_WEATHER_LOOPBACK_PORT", QByteArray::number(server.baseUrl().port()));
        settings->setEqEnabled(false);
        // Seen: the first-run welcome, due 1.2 s into the start, would take the island over
        // on a machine busy enough to be slower than that.
        defaults.setValue(QString::fromLatin1(WelcomeCenter::kSeenKey), true);
    }
    ~LockScreenStartup() override { qunsetenv("NIMBREL_WEATHER_LOOPBACK_PORT"); }

    test::HttpFixtureServer server;
    std::unique_ptr<Settings> settings = live();
};

TEST_F(LockScreenStartup, TheStartedControllerShowsThePreviewAndTheScreensaver) {
    AppDelegate delegate(*settings, defaults);
    delegate.applicationDidFinishLaunching();
    ASSERT_TRUE(test::waitUntilStarted(delegate));
    LockScreenController* lock = delegate.lockScreen();
    ASSERT_TRUE(lock);
    const int screens = int(QGuiApplication::screens().size());

    LockScreenLauncher::preview()();
    EXPECT_TRUE(lock->isPreview());
    EXPECT_EQ(lock->windowCount(), screens);

    // The lock key in screensaver mode.
    settings->setLockTriggerMode(LockTriggerMode::screensaver);
    runQuickLock(*settings, *delegate.systemLock());
    EXPECT_TRUE(lock->screensaverActive());
    EXPECT_EQ(lock->windowCount(), screens);
    EXPECT_TRUE(lock->cursorHidden());
    lock->hide();
    EXPECT_FALSE(lock->cursorHidden());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // In lock mode it asks the session to lock instead (no service answers here).
    settings->setLockTriggerMode(LockTriggerMode::lock);
    QSignalSpy finished(delegate.systemLock(), &SystemLock::finished);
    runQuickLock(*settings, *delegate.systemLock());
    EXPECT_FALSE(lock->screensaverActive());
    EXPECT_TRUE(finished.wait(60000));
    delegate.applicationWillTerminate();
}

TEST_F(LockScreenStartup, TheMirrorAndLockScreenPanesAreRegistered) {
    AppDelegate delegate(*settings, defaults);
    delegate.applicationDidFinishLaunching();
    ASSERT_TRUE(test::waitUntilStarted(delegate));
    const auto mirror = delegate.widgetPanes()->pane(WidgetKind::mirror);
    ASSERT_TRUE(mirror);
    EXPECT_TRUE(mirror->component.toString().endsWith(u"Mirror/MirrorWidgetSettings.qml"));
    const auto lock = delegate.widgetPanes()->pane(WidgetKind::lockScreen);
    ASSERT_TRUE(lock);
    EXPECT_TRUE(lock->component.toString().endsWith(u"LockScreen/LockScreenWidgetSettings.qml"));
    // The pane's preview button reaches the started controller.
    auto* model = lock->properties().value(QStringLiteral("model")).value<QObject*>();
    ASSERT_TRUE(model);
    QMetaObject::invokeMethod(model, "showPreview");
    EXPECT_TRUE(delegate.lockScreen()->isPreview());
    delegate.lockScreen()->hide();
    delegate.applicationWillTerminate();
}

// The test displays have no DPMS: the start-up says once that display sleep is not
// followed, and the lock screen runs on without it.
TEST_F(LockScreenStartup, SaysWhetherDisplaySleepIsFollowed) {
    test::LogCapture log({QStringLiteral("nimbrel.lockscreen")}, QtInfoMsg);
    AppDelegate delegate(*settings, defaults);
    delegate.applicationDidFinishLaunching();
    ASSERT_TRUE(test::waitUntilStarted(delegate));
    const QStringList lines = log.texts().filter(QStringLiteral("LockScreen: display sleep"));
    ASSERT_EQ(lines.size(), 1) << log.texts().join('\n').toStdString();
    EXPECT_EQ(lines.first(), u"LockScreen: display sleep not followed (the X server has no DPMS)");
    ASSERT_TRUE(delegate.lockScreen());
    delegate.applicationWillTerminate();
}

} // namespace
} // namespace nimbrel
