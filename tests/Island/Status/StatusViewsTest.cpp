// The status corner's QML and painters: everything loads offscreen without a QML warning,
// the drop fills from below, the rune is stroked where it should be, and the buttons do
// what they say.
#include "app/Settings/Settings.h"
#include "app/SystemControls/BatteryCenter.h"
#include "platform/PowerProfiles/FakePowerProfiles.h"
#include "platform/PowerSource/FakePowerSource.h"
#include "tests/Settings/SettingsFixture.h"
#include "tests/support/PngWriter.h"
#include "tests/support/QmlLoadTest.h"

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// Renders the status corner's parts into images and sends mouse clicks to the assembled corner.
// The drawing tests build one component from inline QML, grab it over black and read the red
// channel at chosen points, so white paint reads high and bare ground near zero. The corner tests
// load the real QML file into a window, find buttons by object name, click their centres and read
// the effect from the settings, the power profile fake or a signal spy. The plugin imports link
// the QML modules in statically and must stay outside the namespace, because they declare symbols
// that the plugins define globally.
Q_IMPORT_QML_PLUGIN(NimbrelIslandStatusPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelDrawingPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelIslandPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelPlatformPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelLocalizationPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelSettingsPlugin)

namespace nimbrel {
namespace {

const QUrl kCornerUrl(QStringLiteral("qrc:/qt/qml/Nimbrel/Island/Status/StatusCorner.qml"));

// Items a Repeater makes are children of the view, not of the QML object tree.
QQuickItem* findItem(QQuickItem* root, QLatin1String name) {
    // Searches depth first and returns the first match; the root's own name is not compared. With
    // no match anywhere the result is null, which callers have to check.
    for (QQuickItem* child : root->childItems()) {
        if (child->objectName() == name)
            return child;
        if (QQuickItem* found = findItem(child, name))
            return found;
    }
    return nullptr;
}

// White paint on black has equal channels, so red alone tells how strongly a pixel is covered.
int red(const QImage& image, int x, int y) {
    return qRed(image.pixel(x, y));
}

// One device pixel per logical pixel, whatever the platform's ratio.
QImage grabLogical(QQuickItem& item) {
    const test::ItemGrab grab = test::grabItem(item, Qt::black);
    // A fatal assertion can't be used in a function that returns a value, so a failed grab is only
    // recorded here and the caller carries on.
    EXPECT_FALSE(grab.image.isNull()) << "the window never showed";
    // At a device ratio of 2 a 40-point item is grabbed as 80 × 80 pixels and scaled back to 40 ×
    // 40, so the coordinates in the tests are the item's own points.
    return grab.image.scaled(qRound(item.width()), qRound(item.height()))
        .convertToFormat(QImage::Format_RGB32);
}

TEST(WaterDropIconView, FillsTheLowerPartOfItsFrameByTheProgress) {
    struct Case {
        double progress;
        bool upperFilled;
        bool lowerFilled;
    };
    // A 40-point drop: (20, 16) lies inside it above the middle, (20, 30) below.
    const Case cases[] = {
        {-0.5, false, false}, {0, false, false}, {0.5, false, true},
        {1, true, true},      {2.5, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "progress " << c.progress);
        test::QmlLoadTest qml;
        auto* item = qobject_cast<QQuickItem*>(
            qml.createFromSource("import QtQuick\nimport Nimbrel.Island.Status\n"
                                 "WaterDropIcon { size: 40; color: \"white\"; progress: " +
                                 QByteArray::number(c.progress) + " }"));
        ASSERT_TRUE(item) << qml.warnings().join(u'\n').toStdString();
        // The implicit width must follow size, since a row uses it to place the icon.
        EXPECT_EQ(item->implicitWidth(), 40);
        const QImage image = grabLogical(*item);
        // Filled is the full colour; unfilled the faint drop (22 % of white), not nothing.
        const auto filled = [&](int y) {
            // 22 % of 255 is about 56, which lies between the two limits: above 30 for a visible
            // drop, below 200 for an unfilled one.
            EXPECT_GT(red(image, 20, y), 30) << "the faint drop must show at y " << y;
            return red(image, 20, y) > 200;
        };
        EXPECT_EQ(filled(16), c.upperFilled);
        EXPECT_EQ(filled(30), c.lowerFilled);
        // Outside the drop: nothing.
        EXPECT_LT(red(image, 2, 2), 10);
        EXPECT_LT(red(image, 37, 8), 10);
    }
}

TEST(BluetoothGlyphView, StrokesTheRuneInsideTheItem) {
    test::QmlLoadTest qml;
    // The rune 28 × 52 with a 4-point line: an item of 32 × 56, the rune inset by 2.
    auto* item = qobject_cast<QQuickItem*>(
        qml.createFromSource("import QtQuick\nimport Nimbrel.Island.Status\n"
                             "BluetoothGlyph { width: 32; height: 56; lineWidth: 4; "
                             "color: \"white\" }"));
    ASSERT_TRUE(item) << qml.warnings().join(u'\n').toStdString();
    const QImage image = grabLogical(*item);
    struct Point {
        const char* what;
        int x, y;
        bool drawn;
    };
    // The rune spans x 2 to 30 and y 2 to 54, so the stem runs at x 16 and the crossing lies at y
    // 28. The outer points sit a quarter of the height from either end, at y 15 and 41. The
    // samples at x 3 and 29 lie just inside the edges. The three undrawn points catch a shape that
    // was closed or filled instead of stroked.
    const Point points[] = {
        {"top of the stem", 16, 3, true},
        {"bottom of the stem", 16, 52, true},
        {"crossing in the middle", 16, 28, true},
        {"upper right point", 29, 15, true},
        {"lower left end", 3, 41, true},
        {"upper left end", 3, 15, true},
        {"left middle, open", 3, 28, false},
        {"right middle, between the points", 29, 28, false},
        {"top left corner", 2, 2, false},
    };
    // Half brightness separates line from ground and leaves room for smoothed edges.
    for (const Point& p : points)
        EXPECT_EQ(red(image, p.x, p.y) > 128, p.drawn) << p.what;
}

// The corner as the island shows it, in a window so that it can be clicked.
class StatusCornerView : public test::SettingsFixture {
protected:
    QQuickItem* show(const QVariantMap& properties) {
        auto* item = qobject_cast<QQuickItem*>(qml.create(kCornerUrl, properties));
        EXPECT_TRUE(item) << qml.warnings().join(u'\n').toStdString();
        // The failure is already recorded; returning null lets the caller stop with its own
        // assertion before using the item.
        if (!item)
            return nullptr;
        window.setColor(Qt::black);
        window.setFlags(Qt::FramelessWindowHint);
        window.setGeometry(0, 0, 400, 40);
        // A freshly created item belongs to no window; it is drawn and receives clicks only once
        // it hangs under the window's content item.
        item->setParentItem(window.contentItem());
        item->setY(10);
        window.show();
        // Clicks sent before the window is exposed could be lost, so the wait comes before any
        // test gets the item.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window, 5000));
        return item;
    }

    QQuickItem* button(QQuickItem* root, const char* name) {
        QQuickItem* found = findItem(root, QLatin1String(name));
        EXPECT_TRUE(found) << name;
        return found;
    }

    void click(QQuickItem* item) {
        // The item may sit deep inside rows, so its centre is mapped to the scene, whose
        // coordinates are those the window's mouse events use.
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    }

    std::unique_ptr<Settings> settings = live();
    FakePowerSource power{BatteryReading{50, false, true}};
    // The first flag says that the profile service exists; the battery button works only then.
    FakePowerProfiles profiles{true, false};
    // Uses the profiles above, so it has to be declared after them.
    BatteryCenter battery{profiles, scheduler};
    QQuickWindow window;
    test::QmlLoadTest qml; // goes first, with the items
};

TEST_F(StatusCornerView, LoadsWithNothingGiven) {
    // No settings, battery or power source is given, so each binding in the corner must tolerate a
    // missing object without a warning.
    QQuickItem* root = show({});
    ASSERT_TRUE(root);
    EXPECT_TRUE(qml.noWarnings());
}

TEST_F(StatusCornerView, ButtonsActAndHiddenItemsLeaveNoGap) {
    QQuickItem* root = show({{"settings", QVariant::fromValue<QObject*>(settings.get())},
                             {"battery", QVariant::fromValue<QObject*>(&battery)},
                             {"powerSource", QVariant::fromValue<QObject*>(&power)}});
    ASSERT_TRUE(root);
    // The signal is declared in QML and has no C++ member to point to, so it is named by its
    // signature.
    QSignalSpy bluetoothTaps(root, SIGNAL(bluetoothTap()));

    QQuickItem* water = button(root, "waterButton");
    QQuickItem* batteryButton = button(root, "batteryButton");
    QQuickItem* bluetooth = button(root, "bluetoothButton");
    ASSERT_TRUE(water && batteryButton && bluetooth);

    // Compared as a difference, so the test depends neither on the stored amount nor on the glass
    // size.
    const qint64 before = settings->waterConsumedML();
    click(water);
    EXPECT_EQ(settings->waterConsumedML(), before + settings->waterPerDrinkML());

    click(batteryButton);
    // Low power already reads true while the request to the service is still unanswered: the
    // button reacts at once and doesn't wait for the reply.
    EXPECT_TRUE(battery.lowPower());
    EXPECT_EQ(profiles.pendingRequests(), 1);

    click(bluetooth);
    EXPECT_EQ(bluetoothTaps.count(), 1);

    // The Bluetooth tab is open: highlighted without the pointer on it.
    QTest::mouseMove(&window, QPoint(399, 39));
    root->setProperty("bluetoothActive", true);
    EXPECT_EQ(bluetooth->opacity(), 1.0);
    EXPECT_DOUBLE_EQ(bluetooth->property("fillOpacity").toDouble(), 0.18);
    root->setProperty("bluetoothActive", false);
    EXPECT_DOUBLE_EQ(bluetooth->opacity(), 0.85);
    EXPECT_DOUBLE_EQ(bluetooth->property("fillOpacity").toDouble(), 0.0);

    const double wide = root->implicitWidth();
    settings->setStatusShowBluetooth(false);
    // The row lays out again before the next frame.
    EXPECT_TRUE(QTest::qWaitFor([&] { return root->implicitWidth() != wide; }, 60000));
    // The width must shrink by exactly 33. An item that merely turned invisible, or a leftover
    // gap, would keep some of it.
    EXPECT_DOUBLE_EQ(root->implicitWidth(), wide - 22 - 11);

    EXPECT_TRUE(qml.noWarnings());
}

TEST_F(StatusCornerView, BatteryCannotBeToggledWithoutAPowerProfileService) {
    FakePowerProfiles absent{false, false};
    BatteryCenter unavailable{absent, scheduler};
    QQuickItem* root = show({{"settings", QVariant::fromValue<QObject*>(settings.get())},
                             {"battery", QVariant::fromValue<QObject*>(&unavailable)},
                             {"powerSource", QVariant::fromValue<QObject*>(&power)}});
    ASSERT_TRUE(root);
    QQuickItem* batteryButton = button(root, "batteryButton");
    ASSERT_TRUE(batteryButton);
    click(batteryButton);
    // Neither a request nor a changed state may result: showing low power here would claim
    // something no service can carry out.
    EXPECT_EQ(absent.pendingRequests(), 0);
    EXPECT_FALSE(unavailable.lowPower());
}

} // namespace
} // namespace nimbrel
