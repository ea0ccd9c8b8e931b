// The island's focus panel and the focus pane offscreen: they load without a warning, show
// the timer they are given, drive it, and reach the focus room only through the launcher.
#include "app/Focus/FocusLauncher.h"
#include "app/Focus/FocusRingItem.h"
#include "app/Focus/FocusTimer.h"
#include "app/Localization/CurrentLanguage.h"
#include "tests/Settings/SettingsFixture.h"
#include "tests/support/QmlLoadTest.h"

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QtQml/qqmlextensionplugin.h>

// Static QML plugins have to be referenced from the executable, or the linker may drop them and
// the views' imports would fail to resolve when a test loads them.
Q_IMPORT_QML_PLUGIN(NimbrelFocusPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelPlatformPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelLocalizationPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelDrawingPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelSettingsPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelSettingsWindowControlsPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelWidgetSettingsPlugin)

namespace nimbrel {
namespace {

using namespace std::chrono_literals;

QUrl view(const char* file) {
    return QUrl(QStringLiteral("qrc:/qt/qml/Nimbrel/Focus/%1.qml").arg(QLatin1String(file)));
}

// Views are built against a timer that runs on a manual scheduler, so time moves only when a test
// advances it. Members are destroyed in reverse order: qml goes first, then the timer the views
// were given, then the scheduler the timer refers to. Keep that order when adding members.
class FocusViews : public test::SettingsFixture {
protected:
    // The tests compare visible text, so the language is pinned before any view is loaded.
    FocusViews() { setCurrentAppLang(AppLang::en); }
    // The launcher is shared by the whole process, and the openers set by the tests capture a
    // local counter by reference. Clearing the opener here keeps a later test from calling into a
    // dead stack frame, and gives the next test a launcher that cannot open anything.
    ~FocusViews() override { FocusLauncher::shared().setOpener({}); }

    // Returns null when the file does not load or its root is not a QQuickItem. The failure is
    // recorded with the QML warnings but does not stop the test, so callers assert on the result.
    QQuickItem* make(const char* file, QVariantMap properties = {}) {
        auto* item = qobject_cast<QQuickItem*>(qml.create(view(file), properties));
        EXPECT_TRUE(item) << qml.warnings().join(u'\n').toStdString();
        return item;
    }
    // Searches the whole object tree by objectName, so the names used here must match those set in
    // the QML. A missing child is reported by name and returned as null.
    template <typename T = QQuickItem> static T* child(QObject* root, const char* name) {
        auto* found = root->findChild<T*>(QLatin1String(name));
        EXPECT_TRUE(found) << name;
        return found;
    }
    // A missing item gives an empty string, so the caller's comparison fails as well instead of
    // crashing.
    static QString textOf(QObject* root, const char* name) {
        QObject* item = child<QObject>(root, name);
        return item ? item->property("text").toString() : QString();
    }
    // Raises the button's clicked signal through the meta-object and sends no mouse event, so
    // position, visibility and hit testing play no part. The assertion leaves only this helper;
    // the calling test carries on.
    static void click(QObject* root, const char* name) {
        QObject* button = child<QObject>(root, name);
        ASSERT_TRUE(button);
        QMetaObject::invokeMethod(button, "clicked");
    }

    ManualScheduler timerScheduler{clock};
    FocusTimer timer{timerScheduler};
    test::QmlLoadTest qml;
};

TEST_F(FocusViews, PanelShowsAndDrivesItsTimer) {
    QQuickItem* panel = make("FocusToolPanel", {{"timer", QVariant::fromValue<QObject*>(&timer)}});
    ASSERT_TRUE(panel);
    EXPECT_EQ(textOf(panel, "clock"), "25:00");
    EXPECT_EQ(textOf(panel, "modeLabel"), "FOCUS");
    EXPECT_EQ(child(panel, "ring")->property("color").value<QColor>(), timer.accent());

    click(panel, "startPause");
    EXPECT_TRUE(timer.running());
    // 25:00 less 90 seconds is 23:30. The text has to follow the timer through its bindings, since
    // nothing here refreshes the panel.
    timerScheduler.advance(90s);
    EXPECT_EQ(textOf(panel, "clock"), "23:30");
    EXPECT_EQ(child(panel, "startPause")->property("color").value<QColor>(), timer.accent());
    click(panel, "startPause");
    EXPECT_FALSE(timer.running());

    // Skipping a paused focus period moves to the break, which changes the label, the length and
    // the ring's colour together.
    click(panel, "skip");
    EXPECT_EQ(textOf(panel, "modeLabel"), "BREAK");
    EXPECT_EQ(textOf(panel, "clock"), "05:00");
    EXPECT_EQ(child(panel, "ring")->property("color").value<QColor>(),
              QColor::fromRgbF(0.55f, 0.70f, 0.95f));

    // A reset during a break returns to the break's own 05:00, not to the 25:00 of a focus period,
    // and stops the timer.
    timer.start();
    timerScheduler.advance(30s);
    click(panel, "reset");
    EXPECT_EQ(textOf(panel, "clock"), "05:00");
    EXPECT_FALSE(timer.running());
}

TEST_F(FocusViews, ExpandShowsOnlyOnceTheRoomCanOpen) {
    QQuickItem* panel = make("FocusToolPanel", {{"timer", QVariant::fromValue<QObject*>(&timer)}});
    ASSERT_TRUE(panel);
    // With no opener set, the button is hidden. The opener is set after the panel has loaded, so
    // the check that follows also proves that visibility tracks the launcher live and is not read
    // once at creation.
    EXPECT_FALSE(child(panel, "expand")->isVisible());
    int opened = 0;
    FocusLauncher::shared().setOpener([&] { ++opened; });
    EXPECT_TRUE(child(panel, "expand")->isVisible());
    // The panel only emits expand; whoever hosts it makes the connection to the launcher, which
    // the test does here. The string form of connect is used because a signal declared in QML has
    // no C++ member pointer.
    QObject::connect(panel, SIGNAL(expand()), &FocusLauncher::shared(), SLOT(open()));
    click(panel, "expand");
    EXPECT_EQ(opened, 1);
}

TEST_F(FocusViews, PaneSwitchesTheTabAndOpensTheRoom) {
    auto settings = pristine();
    int opened = 0;
    FocusLauncher::shared().setOpener([&] { ++opened; });
    QQuickItem* pane =
        make("FocusWidgetSettings",
             {{"settings", QVariant::fromValue<QObject*>(settings.get())}, {"kind", 0}});
    ASSERT_TRUE(pane);
    pane->setSize({560, 700});

    QObject* toggle = child<QObject>(pane, "enableFocus");
    EXPECT_FALSE(toggle->property("checked").toBool());
    // The property is set before the signal is raised, so a handler that reads it sees the new
    // state.
    toggle->setProperty("checked", true);
    QMetaObject::invokeMethod(toggle, "toggled");
    EXPECT_TRUE(settings->focusToolEnabled());

    // The button works whether or not the tab is on.
    settings->setFocusToolEnabled(false);
    QMetaObject::invokeMethod(child<QObject>(pane, "openRoom"), "clicked");
    EXPECT_EQ(opened, 1);

    // The preview is the island's panel on the one shared timer.
    QQuickItem* preview = child(pane, "preview");
    EXPECT_EQ(preview->property("timer").value<QObject*>(), &FocusTimer::shared());
    click(preview, "startPause");
    EXPECT_TRUE(FocusTimer::shared().running());
    // The shared timer outlives this test, so it is stopped and put back for whatever runs next in
    // the process.
    FocusTimer::shared().pause();
    FocusTimer::shared().reset();
}

TEST(FocusHotkeyHint, NamesTheKeysAsThisDesktopDoes) {
    // This test has no fixture to pin the language, so it does so itself before comparing the
    // English text.
    setCurrentAppLang(AppLang::en);
    EXPECT_EQ(FocusLauncher::hotkeyHint(),
              "Tip: press Alt+Super+F to toggle fullscreen Focus mode from anywhere.");
}

TEST(FocusRing, ClampsProgress) {
    FocusRingItem ring;
    // Each case leaves a value different from the one before it (0.4, 0, 1, 0), so a setter that
    // ignored an input would be noticed. NaN needs its own rule because std::clamp would pass it
    // through.
    const std::pair<double, double> cases[] = {{0.4, 0.4}, {-1, 0}, {2, 1}, {qQNaN(), 0}};
    for (const auto& [given, kept] : cases) {
        ring.setProgress(given);
        EXPECT_DOUBLE_EQ(ring.progress(), kept);
    }
}

} // namespace
} // namespace nimbrel
