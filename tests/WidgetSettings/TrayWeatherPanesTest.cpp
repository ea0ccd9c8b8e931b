// The clock, weather, file tray and clipboard panes offscreen: each loads without a
// warning in the states that change what it shows, and its controls reach the settings.
#include "tests/Settings/SettingsFixture.h"
#include "tests/SettingsWindow/FindItem.h"
#include "tests/support/QmlLoadTest.h"

#include <QDir>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

namespace nimbrel {
namespace {

using test::findItem;

// Builds the resource URL of a pane: ("Weather", "ClockWidgetSettings") gives
// qrc:/qt/qml/Nimbrel/Weather/ClockWidgetSettings.qml. Both arguments go in with a single arg
// call, so text from the first is not searched for the second placeholder.
QUrl pane(const char* module, const char* file) {
    return QUrl(QStringLiteral("qrc:/qt/qml/Nimbrel/%1/%2.qml")
                    .arg(QLatin1String(module), QLatin1String(file)));
}

const QUrl kClock = pane("Weather", "ClockWidgetSettings");
const QUrl kWeather = pane("Weather", "WeatherWidgetSettings");
const QUrl kTray = pane("FileTray", "FileTrayWidgetSettings");
const QUrl kClipboard = pane("FileTray", "ClipboardWidgetSettings");

// Tests either load a pane with show() and work it with click(), or create views without a window.
// They then compare the pane's items with the Settings object behind it, in both directions. The
// order of the members matters: destruction runs from the window back through qml to the Settings
// objects, so these are there for as long as the views.
class TrayWeatherPanes : public test::SettingsFixture {
protected:
    TrayWeatherPanes() { settings->setLanguage(AppLang::en); }

    // The pane of `url` in a shown window of the Widgets page's detail size, so that
    // pointer and key input reach it.
    QQuickItem* show(const QUrl& url) {
        // The page's own model hands its panes the same two properties. The kind is 0 here
        // whichever pane is loaded.
        auto* item = qobject_cast<QQuickItem*>(qml.create(
            url, {{QStringLiteral("settings"), QVariant::fromValue<QObject*>(settings.get())},
                  {QStringLiteral("kind"), 0}}));
        EXPECT_TRUE(item) << qml.warnings().join('\n').toStdString();
        // The expectation above records the failure without stopping, so null goes back to the
        // caller, and each caller asserts on the root it gets.
        if (!item)
            return nullptr;
        window.resize(620, 900);
        // Sets the visual parent, without which the item is neither drawn nor given input. It does
        // not change who owns the object.
        item->setParentItem(window.contentItem());
        item->setSize({620, 900});
        window.show();
        // Input needs an exposed window. The wait ends as soon as that happens, so the long limit
        // costs time only on a slow machine.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window, 60000));
        return item;
    }

    // Sends a real mouse click to the centre of the item, so whatever lies at that point receives
    // it and a disabled item gets no special treatment. A null item fails the test but returns
    // from this function only. Polishing runs from the item up to the root twice, since laying out
    // an ancestor in the first pass can leave an item below it in need of another.
    void click(QQuickItem* item) {
        ASSERT_TRUE(item);
        // Positioners place what was just shown at their next polish: do it now, before
        // the item's place is read.
        for (int pass = 0; pass < 2; ++pass)
            for (QQuickItem* up = item; up; up = up->parentItem())
                up->ensurePolished();
        // Scene coordinates are the window's coordinates. A 40×20 item at (500, 100) is clicked at
        // (520, 110).
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(&window, Qt::LeftButton, {}, centre.toPoint());
    }

    // Finds a named item below root. A miss is reported with the name and returned as null, which
    // click() turns into a failure of its own.
    static QQuickItem* child(QQuickItem* root, const char* name) {
        QQuickItem* item = findItem(root, QLatin1String(name));
        EXPECT_TRUE(item) << name;
        return item;
    }

    std::unique_ptr<Settings> settings = live();
    // Settings of views made for one look only; they outlive the views.
    std::vector<std::unique_ptr<Settings>> others;
    test::QmlLoadTest qml;
    QQuickWindow window;
};

// Creates each pane with its settings already in the wanted state, so the bindings are evaluated
// in that state from the start. The views are not put in a window, since only loading them counts
// here.
TEST_F(TrayWeatherPanes, EveryPaneLoadsWithoutWarningsInEachOfItsStates) {
    const struct {
        const char* name;
        QUrl url;
        std::function<void(Settings&)> state;
    } rows[] = {
        {"clock", kClock,
         [](Settings&) {
         }},
        {"clock, analog, off, synced", kClock,
         [](Settings& s) {
             s.setClockStyle(ClockStyle::analog);
             s.setClockEnabled(false);
             s.setClockColorSyncMusic(true);
         }},
        {"weather", kWeather,
         [](Settings&) {
         }},
        {"weather, test code by night with the sky", kWeather,
         [](Settings& s) {
             s.setWeatherTestMode(true);
             s.setWeatherTestCode(65);
             s.setWeatherTestDay(false);
             s.setWeatherThemeBackground(true);
             s.setWeatherShowWind(true);
         }},
        {"file tray", kTray,
         [](Settings&) {
         }},
        {"file tray, upload off, auto-upload on, chosen folder", kTray,
         [](Settings& s) {
             s.setUploadLinkEnabled(false);
             s.setScreenshotAutoUpload(true);
             // The pane has to load with a stored path whether or not such a folder is on disk.
             s.setScreenshotFolder(QStringLiteral("/nonexistent/shots"));
         }},
        {"clipboard", kClipboard,
         [](Settings&) {
         }},
        {"clipboard, on", kClipboard,
         [](Settings& s) {
             s.setClipboardEnabled(true);
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The reference stays good while the vector grows: only the unique_ptrs move, not the
        // Settings they point to.
        Settings& own = *others.emplace_back(live());
        own.setLanguage(AppLang::en);
        row.state(own);
        QObject* view =
            qml.create(row.url, {{QStringLiteral("settings"), QVariant::fromValue<QObject*>(&own)},
                                 {QStringLiteral("kind"), 0}});
        EXPECT_TRUE(view) << qml.warnings().join('\n').toStdString();
        // Checked inside the loop so that a failure carries the name of its row.
        EXPECT_TRUE(qml.noWarnings());
    }
}

TEST_F(TrayWeatherPanes, TheClockSectionsFollowTheEnableSwitchAndTheThemePickerTheFace) {
    QQuickItem* root = show(kClock);
    ASSERT_TRUE(root);
    QQuickItem* clockSection = child(root, "clockSection");
    QQuickItem* colorSection = child(root, "colorSection");
    QQuickItem* colorWell = child(root, "colorWell");
    QQuickItem* picker = child(root, "themePicker");
    ASSERT_TRUE(clockSection && colorSection && colorWell && picker);
    // The starting point: the clock is on and its custom colour is off.
    EXPECT_TRUE(clockSection->isEnabled());
    EXPECT_FALSE(colorWell->isEnabled()) << "until a custom colour is on";

    // From control to settings and back: the click clears the flag, and both sections are disabled
    // because of it.
    click(child(root, "clockEnabled"));
    EXPECT_FALSE(settings->clockEnabled());
    EXPECT_FALSE(clockSection->isEnabled());
    EXPECT_FALSE(colorSection->isEnabled());

    // The other direction: values written from C++ reach the open pane at once, with no event loop
    // run in between.
    settings->setClockEnabled(true);
    settings->setClockColorCustom(true);
    EXPECT_TRUE(colorWell->isEnabled());

    // The list of themes depends on the clock style: five entries for the initial style, four for
    // analog, and the text shown has to be one from the new list.
    EXPECT_EQ(picker->property("count").toInt(), 5);
    settings->setClockStyle(ClockStyle::analog);
    EXPECT_EQ(picker->property("count").toInt(), 4);
    EXPECT_EQ(picker->property("currentText").toString(), QStringLiteral("Classic"));
    EXPECT_TRUE(qml.noWarnings());
}

TEST_F(TrayWeatherPanes, TheCityIsStoredAtEveryKeystrokeAndShownInThePreview) {
    QQuickItem* root = show(kWeather);
    ASSERT_TRUE(root);
    QQuickItem* field = child(root, "cityField");
    QQuickItem* location = child(root, "previewLocation");
    ASSERT_TRUE(field && location);
    EXPECT_EQ(location->property("text").toString(), QStringLiteral("Your location"));
    // The click gives the field the keyboard focus that the key events below depend on.
    click(field);
    QTest::keyClick(&window, 'h');
    // Read after one key, with no Return and no loss of focus, so the value cannot have waited for
    // the end of editing.
    EXPECT_EQ(settings->weatherCity(), QStringLiteral("h"));
    QTest::keyClick(&window, 'u');
    QTest::keyClick(&window, 'e');
    EXPECT_EQ(settings->weatherCity(), QStringLiteral("hue"));
    EXPECT_EQ(location->property("text").toString(), QStringLiteral("hue"));

    // The island switch makes the weather the background and gives the old one back.
    settings->setIslandBackground(IslandBackground::neon);
    // Neon was set just above so that the second click has a known value to go back to: neon,
    // weather, neon.
    click(child(root, "islandBg"));
    EXPECT_EQ(settings->islandBackground(), IslandBackground::weather);
    click(child(root, "islandBg"));
    EXPECT_EQ(settings->islandBackground(), IslandBackground::neon);
    EXPECT_TRUE(qml.noWarnings());
}

TEST_F(TrayWeatherPanes, TheTrayPaneShowsItsZonesFolderAndStepperAsTheSettingsSay) {
    QQuickItem* root = show(kTray);
    ASSERT_TRUE(root);
    QQuickItem* zones = child(root, "zones");
    ASSERT_TRUE(zones);
    // One zone for the tray and one for upload links; switching the links off removes a zone and
    // disables the auto-upload row.
    EXPECT_EQ(zones->property("count").toInt(), 2);
    settings->setUploadLinkEnabled(false);
    EXPECT_EQ(zones->property("count").toInt(), 1);
    EXPECT_FALSE(child(root, "autoUploadRow")->isEnabled());

    QQuickItem* autoButton = child(root, "autoFolderButton");
    QQuickItem* autoTag = child(root, "autoTag");
    ASSERT_TRUE(autoButton && autoTag);
    // No folder has been chosen yet. The tag and the button exclude each other: the tag shows
    // while the folder is automatic, the button once one is chosen.
    EXPECT_FALSE(autoButton->isVisible());
    EXPECT_TRUE(autoTag->isVisible());
    const QString shots = home.path() + QStringLiteral("/Shots");
    ASSERT_TRUE(QDir().mkpath(shots));
    settings->setScreenshotFolder(shots);
    EXPECT_TRUE(autoButton->isVisible());
    EXPECT_FALSE(autoTag->isVisible());
    // Only the label shortens the home directory: the setting holds home.path() + "/Shots" while
    // the pane shows "~/Shots".
    EXPECT_EQ(child(root, "folderPath")->property("text").toString(), QStringLiteral("~/Shots"));
    click(autoButton);
    // An empty string is the stored form of "automatic", so the button clears the setting and does
    // not write a default path.
    EXPECT_TRUE(settings->screenshotFolder().isEmpty());

    // "Choose…" starts in the folder in use; what the chooser accepts is stored in full.
    ASSERT_TRUE(QDir().mkpath(settings->environment().paths.screenshotsDir()));
    // Searched among the QObject children, since a dialog is not an item of the visual tree.
    auto* dialog = root->findChild<QObject*>(QStringLiteral("folderDialog"));
    ASSERT_TRUE(dialog);
    // The pane was made outside a window here (the page makes it inside one).
    dialog->setProperty("parentWindow", QVariant::fromValue<QWindow*>(&window));
    click(child(root, "chooseFolderButton"));
    EXPECT_TRUE(dialog->property("visible").toBool());
    // The chosen folder was cleared above, so the folder in use is the environment's own
    // screenshots directory.
    EXPECT_EQ(dialog->property("currentFolder").toUrl(),
              QUrl::fromLocalFile(settings->environment().paths.screenshotsDir()));
    // The choice is played through the dialog's property and its accept method, with no clicking
    // inside the chooser.
    dialog->setProperty("selectedFolder", QUrl::fromLocalFile(shots));
    QMetaObject::invokeMethod(dialog, "accept");
    EXPECT_EQ(settings->screenshotFolder(), shots);

    // Starts one step above the floor: the first click goes from 1 to 0, which reads as "Off", and
    // the second has to stay at 0.
    settings->setScreenshotShowSeconds(1);
    QQuickItem* stepper = child(root, "expandStepper");
    ASSERT_TRUE(stepper);
    click(child(stepper, "stepDown"));
    EXPECT_EQ(settings->screenshotShowSeconds(), 0);
    EXPECT_EQ(child(root, "expandValue")->property("text").toString(),
              QStringLiteral("Off (just add to tray)"));
    click(child(stepper, "stepDown"));
    EXPECT_EQ(settings->screenshotShowSeconds(), 0);
    EXPECT_TRUE(qml.noWarnings());
}

TEST_F(TrayWeatherPanes, TheClipboardLimitStepsOnlyWhileTheHistoryIsOn) {
    QQuickItem* root = show(kClipboard);
    ASSERT_TRUE(root);
    QQuickItem* row = child(root, "limitRow");
    ASSERT_TRUE(row);
    EXPECT_FALSE(row->isEnabled());
    // The history is off at first, so the click lands on a disabled row and the limit keeps its
    // initial 50.
    click(child(row, "stepUp"));
    EXPECT_EQ(settings->clipboardMaxItems(), 50);

    click(child(root, "clipboardEnabled"));
    EXPECT_TRUE(settings->clipboardEnabled());
    // The same click now takes effect, one step being 10: 50 becomes 60.
    click(child(row, "stepUp"));
    EXPECT_EQ(settings->clipboardMaxItems(), 60);
    EXPECT_EQ(child(root, "limitValue")->property("text").toString(), QStringLiteral("60"));
    EXPECT_TRUE(qml.noWarnings());
}

} // namespace
} // namespace nimbrel
