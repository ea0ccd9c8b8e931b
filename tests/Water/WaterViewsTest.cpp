// The water views offscreen: each loads without a warning, shows the day's numbers from the
// settings, changes them only through the settings, glides and animates only while shown;
// the settings pane edits the settings in place.
#include "app/Localization/CurrentLanguage.h"
#include "app/Water/Views/WaterItems.h"
#include "app/Water/WaterSound.h"
#include "app/Water/WaterTheme.h"
#include "platform/Sound/RecordingSystemSound.h"
#include "tests/Settings/SettingsFixture.h"
#include "tests/support/OwnTip.h"
#include "tests/support/QmlLoadTest.h"

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

// The views are loaded by resource path at run time, so nothing in the C++ code refers to these
// plugins. In a static build each one has to be named here, at global scope, or its import would
// fail when a view loads.
Q_IMPORT_QML_PLUGIN(NimbrelWaterPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelWeatherPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelPlatformPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelLocalizationPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelDrawingPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelSettingsPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelSettingsWindowControlsPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelWidgetSettingsPlugin)

namespace nimbrel {
namespace {

// Builds the resource address from the bare type name, so "WaterCupView" finds WaterCupView.qml. A
// misspelt name only shows when make() or create() fails to load it.
QUrl view(const char* file) {
    return QUrl(QStringLiteral("qrc:/qt/qml/Nimbrel/Water/%1.qml").arg(QLatin1String(file)));
}

// Ties the views to the fixture's settings and clock. A test changes a setting or advances the
// clock and then reads the items back, found by their object names. The view under test stays the
// same object throughout, so a passing check also proves that its bindings follow the settings.
class WaterViews : public test::SettingsFixture {
protected:
    // The frame source must have the fixture's clock before the first view is made. Each test then
    // starts at 750 ml drunk today of a 2000 ml goal, a progress of 0.375.
    WaterViews() {
        setCurrentAppLang(AppLang::en);
        WaterFrames::source().set(&clock, &scheduler);
        settings->setWaterConsumedML(750);
        settings->setWaterConsumedDate(clock.now());
    }
    // The source keeps pointers to the fixture's clock and scheduler, so they are taken back
    // before the fixture is gone.
    ~WaterViews() override { WaterFrames::source().set(nullptr, nullptr); }

    // Adds the shared settings unless the caller passes its own. A failed load is reported with
    // the QML warnings and returns null; ASSERT cannot be used in a function that returns a value,
    // so callers check the result before using it.
    QQuickItem* make(const char* file, QVariantMap properties = {}) {
        if (!properties.contains(QStringLiteral("settings")))
            properties.insert(QStringLiteral("settings"),
                              QVariant::fromValue<QObject*>(settings.get()));
        auto* item = qobject_cast<QQuickItem*>(qml.create(view(file), properties));
        EXPECT_TRUE(item) << qml.warnings().join(u'\n').toStdString();
        return item;
    }
    // Searches the whole tree below root and takes the first match. Names such as "up" and "value"
    // occur in more than one row of the settings pane, so those lookups start from the row, not
    // from the pane.
    template <typename T = QQuickItem> static T* child(QObject* root, const char* name) {
        auto* found = root->findChild<T*>(QLatin1String(name));
        EXPECT_TRUE(found) << name;
        return found;
    }
    static QString textOf(QObject* root, const char* name) {
        QObject* item = child<QObject>(root, name);
        return item ? item->property("text").toString() : QString();
    }
    // Emits the button's clicked signal directly. No mouse event is involved, so it needs neither
    // a window nor a position, and it also gets through to a disabled button; whether a button is
    // enabled has to be checked separately.
    static void press(QObject* root, const char* name) {
        QObject* button = child<QObject>(root, name);
        ASSERT_TRUE(button);
        QMetaObject::invokeMethod(button, "clicked");
    }
    // Moves only the fixture's clock, in whole milliseconds: 0.3 becomes 300. Anything finer than
    // a millisecond is cut off.
    void seconds(double s) { clock.advance(std::chrono::milliseconds(qint64(s * 1000))); }

    // Declared before the loader on purpose: members are destroyed in reverse order, so the views
    // go first and never outlive the settings they are bound to.
    std::unique_ptr<Settings> settings = pristine();
    test::QmlLoadTest qml;
};

TEST_F(WaterViews, EveryViewLoadsWithoutWarnings) {
    for (const char* file : {"MiniWaterView", "WaterCupView", "WaterPeekView", "WaterStepButton"})
        EXPECT_TRUE(make(file)) << file;
    // The style is set before each peek is made, so each picture is loaded from scratch in both
    // layouts.
    for (int style = 0; style <= int(WaterPeekStyle::shark); ++style) {
        settings->setWaterPeekStyle(static_cast<WaterPeekStyle>(style));
        for (bool vertical : {false, true})
            EXPECT_TRUE(make("WaterPeekView", {{"vertical", vertical}}));
    }
    // Without settings (a view made before its island hands them over).
    EXPECT_TRUE(qml.create(view("WaterCupView")));
    // Asked once at the end, because the loader gathers the warnings of all the views made above.
    EXPECT_TRUE(qml.noWarnings());
}

TEST_F(WaterViews, CompactAndCupShowTheDay) {
    settings->setWaterTheme(WaterTheme::sunset);
    QQuickItem* mini = make("MiniWaterView");
    QQuickItem* cup = make("WaterCupView");
    ASSERT_TRUE(mini && cup);
    EXPECT_EQ(textOf(mini, "amount"), QStringLiteral("750ml"));
    auto* drop = child<QQuickItem>(mini, "drop");
    // 750 / 2000 = 0.375, unrounded; only the percentage text cuts it to 37%.
    EXPECT_DOUBLE_EQ(drop->property("progress").toDouble(), 0.375);
    EXPECT_EQ(drop->property("color").value<QColor>(), waterAccent(WaterTheme::sunset));
    EXPECT_EQ(textOf(cup, "percent"), QStringLiteral("37%"));
    EXPECT_EQ(textOf(cup, "goalLabel"), QStringLiteral("750 / 2000 ml"));
    EXPECT_EQ(child<QQuickItem>(cup, "plus")->property("accent").value<QColor>(),
              waterAccent(WaterTheme::sunset));

    // Past the goal the glass is full and the label tells the truth.
    settings->setWaterConsumedML(2250);
    EXPECT_EQ(textOf(cup, "percent"), QStringLiteral("100%"));
    EXPECT_EQ(textOf(cup, "goalLabel"), QStringLiteral("2250 / 2000 ml"));
    EXPECT_EQ(textOf(mini, "amount"), QStringLiteral("2250ml"));
}

TEST_F(WaterViews, YesterdaysCountShowsZeroAndPlusStartsToday) {
    // The 750 ml stay stored and only the date moves back, so a zero below can come only from
    // comparing the dates.
    settings->setWaterConsumedDate(clock.now().addDays(-1));
    settings->setWaterPerDrinkML(300);
    QQuickItem* cup = make("WaterCupView");
    QQuickItem* mini = make("MiniWaterView");
    ASSERT_TRUE(cup && mini);
    EXPECT_EQ(textOf(mini, "amount"), QStringLiteral("0ml"));
    EXPECT_EQ(textOf(cup, "goalLabel"), QStringLiteral("0 / 2000 ml"));
    auto* minus = child<QQuickItem>(cup, "minus");
    EXPECT_FALSE(minus->isEnabled());
    EXPECT_DOUBLE_EQ(minus->opacity(), 0.5);

    // Adds to the shown 0, not to the stored 750: the result is 300 rather than 1050. The compact
    // view reading 300ml proves that the date was moved to today as well, as it would otherwise
    // still show 0.
    press(cup, "plus");
    EXPECT_EQ(settings->waterConsumedML(), 300);
    EXPECT_EQ(textOf(mini, "amount"), QStringLiteral("300ml"));
    EXPECT_TRUE(minus->isEnabled());
    // 300 - 300 = 0, so one minus undoes one plus of the same portion.
    press(cup, "minus");
    EXPECT_EQ(settings->waterConsumedML(), 0);
}

TEST_F(WaterViews, GlassGlidesToANewLevel) {
    QQuickItem* cup = make("WaterCupView");
    ASSERT_TRUE(cup);
    auto* glass = child<WaterGlassItem>(cup, "glass");
    ASSERT_TRUE(glass);
    // First shown: standing at the day's level, no rise from empty.
    EXPECT_DOUBLE_EQ(glass->levelNow(), 0.375);
    settings->setWaterConsumedML(1000);
    // The clock has not moved since the change, so the glide is still at its start.
    EXPECT_DOUBLE_EQ(glass->levelNow(), 0.375);
    seconds(0.3);
    // The way from 0.375 to 0.5 is 0.125. Halfway through the 0.6 s the cubic ease-out leaves 0.5³
    // = 0.125 of it, which gives 0.484375.
    EXPECT_NEAR(glass->levelNow(), 0.375 + 0.125 * (1 - 0.125), 1e-6);
    seconds(0.3);
    EXPECT_DOUBLE_EQ(glass->levelNow(), 0.5);
    // The rain lands on the target at once.
    settings->setWaterConsumedML(1500);
    // The new target is 1500 / 2000 = 0.75, so the strip lies at 68 × 0.25 = 17 in the 50 × 68
    // glass. The drawn water has not started to rise yet, as no time has passed.
    EXPECT_EQ(glass->rainRect(), QRectF(5, 17, 40, 3));
    // The style follows the settings.
    settings->setWaterCupStyle(CupStyle::jar);
    EXPECT_EQ(glass->cupStyle(), int(CupStyle::jar));
}

TEST_F(WaterViews, MovingViewsTickOnlyWhileShown) {
    QQuickWindow window;
    window.resize(200, 200);
    QQuickItem* cup = make("WaterCupView");
    settings->setWaterPeekStyle(WaterPeekStyle::boy);
    QQuickItem* peek = make("WaterPeekView");
    ASSERT_TRUE(cup && peek);
    // A peek made on its own has no size from an island, so the test gives it one.
    peek->setSize({300, 90});
    cup->setParentItem(window.contentItem());
    peek->setParentItem(window.contentItem());
    auto* glass = child<WaterGlassItem>(cup, "glass");
    // Found by type instead of by name. The boy style was set before the peek was made, because
    // the icon style shows a badge in place of a character.
    auto* character = peek->findChild<WaterCharacterItem*>();
    ASSERT_TRUE(glass && character);
    // Being in a window is not enough; the window has to be shown before anything ticks.
    EXPECT_FALSE(glass->ticking());
    window.show();
    EXPECT_TRUE(glass->ticking());
    EXPECT_TRUE(character->ticking());
    // Hides the parent, not the glass itself: the glass has to react to its effective visibility.
    cup->setVisible(false);
    EXPECT_FALSE(glass->ticking());
    // Shown again first, so that the pinned time is the only thing left that can stop the ticking.
    cup->setVisible(true);
    glass->setTime(100); // a pinned moment never moves
    EXPECT_FALSE(glass->ticking());
    // Hiding a window leaves its items' own visible flags true, so an item that watched only those
    // would go on ticking here.
    window.hide();
    EXPECT_FALSE(character->ticking());
}

TEST_F(WaterViews, PeekLaysOutItsPictureAndTexts) {
    struct Case {
        WaterPeekStyle style;
        bool vertical;
        double side;
    };
    // The side of the square for the picture depends on both the style and the layout: the icon
    // takes 42 points beside the text and 46 above it, while a character gets more room.
    const Case cases[] = {
        {WaterPeekStyle::icon, false, 42},
        {WaterPeekStyle::icon, true, 46},
        {WaterPeekStyle::girl, false, 56},
        {WaterPeekStyle::shark, true, 62},
    };
    settings->setWaterTheme(WaterTheme::mint);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.style) << " vertical " << c.vertical);
        settings->setWaterPeekStyle(c.style);
        QQuickItem* peek = make("WaterPeekView", {{"vertical", c.vertical}});
        ASSERT_TRUE(peek);
        peek->setSize({320, 150});
        auto* visual = child<QQuickItem>(peek, "visual");
        EXPECT_DOUBLE_EQ(visual->width(), c.side);
        auto* title = child<QQuickItem>(peek, "title");
        EXPECT_EQ(title->property("text").toString(), QStringLiteral("Time to drink water"));
        if (c.vertical) {
            // The title sits inside a nested layout, so its position is mapped to the peek before
            // it is compared with the picture's.
            EXPECT_GT(title->mapToItem(peek, {0, 0}).y(), visual->y() + visual->height());
        } else {
            EXPECT_DOUBLE_EQ(visual->x(), 18);
            EXPECT_GE(title->mapToItem(peek, {0, 0}).x(), visual->x() + visual->width() + 13);
        }
        if (c.style == WaterPeekStyle::icon) {
            // The picture is held as a Loader holds its content, so the badge is reached through
            // the item property.
            auto* badge = visual->property("item").value<QQuickItem*>();
            ASSERT_TRUE(badge);
            EXPECT_EQ(badge->property("color").value<QColor>(), waterAccent(WaterTheme::mint));
        }
    }
}

// A cup theme's name shows on hover in the program's own dark tip, also on the settings
// window's light grey.
TEST_F(WaterViews, ACupThemesNameIsTheProgramsOwnTip) {
    RecordingSystemSound system;
    WaterSound sound(system, *settings);
    QQuickItem* pane = make("WaterReminderWidgetSettings",
                            {{"kind", 0}, {"waterSound", QVariant::fromValue<QObject*>(&sound)}});
    ASSERT_TRUE(pane);
    QQuickWindow window;
    window.resize(560, 900);
    pane->setParentItem(window.contentItem());
    pane->setSize({560, 900});
    window.show();
    // A tip needs a window that is really on screen. The 60000 ms are only an upper limit; the
    // wait ends as soon as the window is exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 60000));
    auto* themes = child<QQuickItem>(pane, "themes");
    ASSERT_TRUE(themes && !themes->childItems().isEmpty());
    test::expectOwnTip(themes->childItems().first());
    // The window is a local and goes before the pane does. The parent item is only a visual parent
    // and not an owner, so the pane is taken out of the window first.
    pane->setParentItem(nullptr);
    EXPECT_TRUE(qml.noWarnings());
}

TEST_F(WaterViews, PaneEditsTheSettingsInPlace) {
    RecordingSystemSound system;
    WaterSound sound(system, *settings);
    // The sound object is handed over as a plain pointer and stays owned by this test; it has to
    // exist before the pane is made.
    QQuickItem* pane = make("WaterReminderWidgetSettings",
                            {{"kind", 0}, {"waterSound", QVariant::fromValue<QObject*>(&sound)}});
    ASSERT_TRUE(pane);
    pane->setSize({560, 900});

    // With the reminder off, the goal, interval and sound sections are disabled; the test
    // still asks for a peek and logs nothing.
    auto* goal = child<QQuickItem>(pane, "goal");
    EXPECT_FALSE(goal->isEnabled());
    EXPECT_FALSE(child<QQuickItem>(pane, "autoLog")->isEnabled());
    EXPECT_TRUE(child<QQuickItem>(pane, "testNow")->isEnabled());
    press(pane, "testNow");
    press(pane, "testNow");
    // The test button raises a counter instead of setting a flag, so a second press is again a
    // change that a listener can notice.
    EXPECT_EQ(settings->waterTestPing(), 2);
    EXPECT_EQ(settings->waterConsumedML(), 750);

    settings->setWaterReminderEnabled(true);
    // The same item as before, now enabled: the pane follows the switch without being made again.
    EXPECT_TRUE(goal->isEnabled());
    EXPECT_EQ(textOf(goal, "value"), QStringLiteral("2000 ml"));
    press(goal, "up");
    EXPECT_EQ(settings->waterDailyGoalML(), 2100);
    // Set directly to the upper limit, so the next press must leave it at 5000 instead of reaching
    // 5100.
    settings->setWaterDailyGoalML(5000);
    press(goal, "up");
    EXPECT_EQ(settings->waterDailyGoalML(), 5000);
    // Back to 2000, as the number of drinks below is expected for that goal and not for 5000.
    settings->setWaterDailyGoalML(2000);
    EXPECT_EQ(textOf(pane, "drinks"), QStringLiteral("8 times/day"));

    auto* interval = child<QQuickItem>(pane, "interval");
    EXPECT_EQ(textOf(interval, "value"), QStringLiteral("1 h"));
    // One step is 15 minutes: 60 + 15 = 75, shown as "1 h 15 min". At 15, the lower limit, a press
    // down changes nothing.
    press(interval, "up");
    EXPECT_EQ(textOf(interval, "value"), QStringLiteral("1 h 15 min"));
    settings->setWaterIntervalMinutes(15);
    press(interval, "down");
    EXPECT_EQ(settings->waterIntervalMinutes(), 15);

    // The sound picker and preview show only while the sound is on; the preview plays the
    // chosen sound whatever the switch says.
    auto* picker = child<QQuickItem>(pane, "soundPicker");
    // Position 11 in soundNames() is "Submarine", the sound that fresh settings start with and the
    // one the preview has to play.
    EXPECT_EQ(picker->property("currentIndex").toInt(), 11);
    press(pane, "previewSound");
    EXPECT_EQ(system.playedNames(), QStringList{"Submarine"});
    settings->setWaterSoundEnabled(false);
    EXPECT_FALSE(picker->isVisible());
    EXPECT_FALSE(child<QQuickItem>(pane, "previewSound")->isVisible());
    // A stored name that is not in the list selects nothing, -1, instead of falling back to
    // another sound, and must not cause a QML warning either.
    settings->setWaterSoundName(QStringLiteral("Not a sound"));
    EXPECT_EQ(picker->property("currentIndex").toInt(), -1);
    EXPECT_TRUE(qml.noWarnings());
}

} // namespace
} // namespace nimbrel
