// The battery gauge, the charge peek and the Bluetooth row offscreen: symbols by level, the
// bolt only while charging, the no-battery form, the gauge following its power source, and
// the battery pill only where a device reports a level.
#include "platform/PowerSource/FakePowerSource.h"
#include "tests/support/QmlLoadTest.h"

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QTest>

#include <functional>

namespace nimbrel {
namespace {

// make() joins this prefix and a bare file name without adding a separator, so the trailing slash
// has to stay. BluetoothPane.qml lies in the Island folder, which is why its tests spell out their
// own URL instead of calling make().
const QString kViews = QStringLiteral("qrc:/qt/qml/Nimbrel/SystemControls/");

class BatteryViews : public ::testing::Test {
protected:
    // Returns null, with the QML warnings in the failure text, when the file does not load or its
    // root is not an item. EXPECT_TRUE only records the failure and lets the test run on, so a
    // caller has to ASSERT the pointer before it uses it.
    QQuickItem* make(const char* file, QVariantMap properties = {}) {
        auto* item =
            qobject_cast<QQuickItem*>(qml.create(QUrl(kViews + QLatin1String(file)), properties));
        EXPECT_TRUE(item) << qml.warnings().join(u'\n').toStdString();
        return item;
    }
    // The name is a QML objectName, searched for through the whole QObject tree below root. A
    // missing part comes back as null, and where a test dereferences the result directly, a
    // renamed part crashes it instead of failing it.
    static QQuickItem* part(QQuickItem* root, const char* name) {
        return root->findChild<QQuickItem*>(QLatin1String(name));
    }
    // An absent part gives an empty string, so a wrong or renamed item shows up as a failed
    // comparison rather than a null dereference.
    static QString symbolOf(QQuickItem* root, const char* name) {
        QQuickItem* item = part(root, name);
        return item ? item->property("name").toString() : QString();
    }

    test::QmlLoadTest qml;
};

TEST_F(BatteryViews, GaugeFollowsThePowerSource) {
    // The reading holds the percentage, then charging, then plugged in. 57 lies in the 38 to 62
    // step, hence battery.50, while the text keeps the exact figure.
    FakePowerSource source(BatteryReading{57, false, true});
    QQuickItem* gauge =
        make("MiniBatteryView.qml", {{"powerSource", QVariant::fromValue<QObject*>(&source)},
                                     {"colors", QVariantList{QColor(Qt::red)}}});
    ASSERT_TRUE(gauge);
    EXPECT_EQ(symbolOf(gauge, "symbol"), QStringLiteral("battery.50"));
    EXPECT_EQ(part(gauge, "level")->property("text").toString(), QStringLiteral("57%"));
    EXPECT_FALSE(part(gauge, "bolt")->isVisible()) << "plugged in but not charging";
    EXPECT_EQ(part(gauge, "symbol")->property("color").value<QColor>(), QColor(Qt::red));

    // The gauge is not touched between readings, so these checks pass only if it hears of the
    // change from the source by itself. 90 is past the 88 threshold and gives battery.100, and
    // charging is now true, so the bolt appears.
    source.setReading(BatteryReading{90, true, true});
    EXPECT_EQ(symbolOf(gauge, "symbol"), QStringLiteral("battery.100"));
    EXPECT_TRUE(part(gauge, "bolt")->isVisible());

    // The reading before this one was charging. Losing the battery therefore has to hide a bolt
    // that was showing, as well as replace the symbol and the percentage.
    source.setReading(std::nullopt);
    EXPECT_EQ(symbolOf(gauge, "symbol"), QStringLiteral("battery.slash"));
    EXPECT_EQ(part(gauge, "level")->property("text").toString(), QStringLiteral("—"));
    EXPECT_FALSE(part(gauge, "bolt")->isVisible()) << "never a bolt without a battery";
    EXPECT_TRUE(qml.noWarnings()) << qml.warnings().join(u'\n').toStdString();
}

TEST_F(BatteryViews, GaugeWithoutASourceShowsNoBattery) {
    QQuickItem* gauge = make("MiniBatteryView.qml");
    ASSERT_TRUE(gauge);
    EXPECT_EQ(symbolOf(gauge, "symbol"), QStringLiteral("battery.slash"));
    // No colors were passed either, so this also fixes white as the default tint.
    EXPECT_EQ(part(gauge, "symbol")->property("color").value<QColor>(), QColor(Qt::white));
}

TEST_F(BatteryViews, ChargePeekPluggedAndUnplugged) {
    struct Case {
        bool unplugged, full;
        const char* state;
        QColor tint;
        bool bolt;
    };
    // The first two cases differ only in full and expect the same result: a full battery on the
    // charger looks like a charging one in everything checked here. The level of 76 lies in the 63
    // to 87 step, so the battery symbol is battery.75 in each case.
    for (const Case& c : {Case{false, false, "bolt.fill", QColor(52, 199, 89), true},
                          Case{false, true, "bolt.fill", QColor(52, 199, 89), true},
                          Case{true, false, "powerplug.fill", QColor(255, 149, 0), false}}) {
        QQuickItem* view = make("ChargeCompactView.qml",
                                {{"percent", 76}, {"unplugged", c.unplugged}, {"full", c.full}});
        ASSERT_TRUE(view);
        EXPECT_EQ(symbolOf(view, "state"), QLatin1String(c.state));
        EXPECT_EQ(part(view, "state")->property("color").value<QColor>(), c.tint);
        EXPECT_EQ(symbolOf(view, "battery"), QStringLiteral("battery.75"));
        EXPECT_EQ(part(view, "level")->property("text").toString(), QStringLiteral("76%"));
        EXPECT_EQ(part(view, "bolt")->isVisible(), c.bolt);
    }
}

TEST_F(BatteryViews, BluetoothRowShowsThePillOnlyWithALevel) {
    // A level of 45 falls in the 38 to 62 symbol step and in the 20 to 49 tint band, so the pill
    // is expected to show battery.50percent in yellow. The empty detail string must hide the
    // detail line, not leave a blank one.
    QQuickItem* row =
        make("BluetoothDeviceRow.qml", {{"device", QVariantMap{{"id", "AA"},
                                                               {"name", "Mouse"},
                                                               {"symbol", "magicmouse"},
                                                               {"detail", ""},
                                                               {"battery", 45}}}});
    ASSERT_TRUE(row);
    EXPECT_EQ(symbolOf(row, "symbol"), QStringLiteral("magicmouse"));
    QQuickItem* pill = part(row, "pill");
    ASSERT_TRUE(pill);
    EXPECT_TRUE(pill->isVisible());
    // The row's device icon and the pill's battery icon are both named "symbol", so this search
    // starts at the pill to be sure of getting the second one.
    QQuickItem* pillSymbol = pill->findChild<QQuickItem*>(QStringLiteral("symbol"));
    ASSERT_TRUE(pillSymbol);
    EXPECT_EQ(pillSymbol->property("name").toString(), QStringLiteral("battery.50percent"));
    EXPECT_EQ(pillSymbol->property("color").value<QColor>(), QColor(255, 204, 0));
    EXPECT_FALSE(part(row, "detail")->isVisible());

    // The battery key is left out altogether, which is how an unknown level is passed. A value of
    // 0 would be a real level, so the pill has to depend on whether the key is there.
    QQuickItem* none =
        make("BluetoothDeviceRow.qml", {{"device", QVariantMap{{"id", "BB"},
                                                               {"name", "Keyboard"},
                                                               {"symbol", "keyboard"},
                                                               {"detail", "Case 60%"}}}});
    ASSERT_TRUE(none);
    EXPECT_FALSE(part(none, "pill")->isVisible());
    EXPECT_TRUE(part(none, "detail")->isVisible());
    EXPECT_TRUE(qml.noWarnings()) << qml.warnings().join(u'\n').toStdString();
}

// The island's Bluetooth tab lists the controller's devices, one row each.
TEST_F(BatteryViews, BluetoothTabListsTheDevices) {
    const QVariantList devices{
        QVariantMap{{"id", "AA"}, {"name", "Headset"}, {"symbol", "airpodspro"}, {"battery", 80}},
        QVariantMap{{"id", "BB"}, {"name", "Mouse"}, {"symbol", "magicmouse"}}};
    auto* pane = qobject_cast<QQuickItem*>(
        qml.create(QUrl(QStringLiteral("qrc:/qt/qml/Nimbrel/Island/BluetoothPane.qml")),
                   {{"devices", devices}, {"width", 400}, {"height", 200}}));
    ASSERT_TRUE(pane) << qml.warnings().join(u'\n').toStdString();
    // Repeater rows are items of the tree, not QObject children of the pane.
    QStringList names;
    // The lambda calls itself, which needs a named std::function captured by reference; a plain
    // auto variable cannot be used inside its own initialiser.
    std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
        for (QQuickItem* child : item->childItems()) {
            if (child->objectName() == QLatin1String("name"))
                names << child->property("text").toString();
            walk(child);
        }
    };
    walk(pane);
    // Sorting takes the order of the item tree out of the comparison. A missing or doubled row
    // still fails, because the lists then differ in length.
    names.sort();
    EXPECT_EQ(names, (QStringList{"Headset", "Mouse"}));
    EXPECT_TRUE(qml.noWarnings()) << qml.warnings().join(u'\n').toStdString();
}

// The list's scroll bar shows only when the devices do not fit the pane.
TEST_F(BatteryViews, BluetoothTabScrollsOnlyWhenTheDevicesDoNotFit) {
    // One row fits the 160 pixel height and twelve do not, so the same steps check both the hidden
    // and the shown handle.
    for (const int count : {1, 12}) {
        SCOPED_TRACE(count);
        QVariantList devices;
        for (int i = 0; i < count; ++i)
            devices << QVariantMap{{"id", QString::number(i)},
                                   {"name", "Mouse"},
                                   {"symbol", "magicmouse"},
                                   {"battery", 50}};
        auto* pane = qobject_cast<QQuickItem*>(
            qml.create(QUrl(QStringLiteral("qrc:/qt/qml/Nimbrel/Island/BluetoothPane.qml")),
                       {{"devices", devices}, {"width", 400}, {"height", 160}}));
        ASSERT_TRUE(pane) << qml.warnings().join(u'\n').toStdString();
        QQuickItem* bar = nullptr;
        std::function<void(QQuickItem*)> find = [&](QQuickItem* item) {
            for (QQuickItem* child : item->childItems()) {
                // The class is matched by its name as a string, so the test needs no private Qt
                // Quick header. The orientation check passes over a horizontal bar; the walk does
                // not stop at a match, so the last vertical bar found is the one used.
                if (child->inherits("QQuickScrollBar") &&
                    child->property("orientation").toInt() == Qt::Vertical)
                    bar = child;
                find(child);
            }
        };
        find(pane);
        ASSERT_TRUE(bar);
        // In use (scrolled, under the pointer), its handle shows where there is something
        // to scroll; the view learns its content's size once the rows are laid out.
        bar->setProperty("active", true);
        auto* handle = bar->property("contentItem").value<QQuickItem*>();
        ASSERT_TRUE(handle);
        // The handle's opacity must be above 0 for twelve devices and exactly 0 for one, and the
        // bar itself must be visible in both cases. Layout takes some turns of the event loop, so
        // the condition is polled; the wait ends as soon as it holds, and 5 s is only the upper
        // bound.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return (handle->opacity() > 0) == (count > 1) && bar->isVisible(); }, 5000))
            << "size " << bar->property("size").toDouble() << ", handle " << handle->opacity();
    }
    EXPECT_TRUE(qml.noWarnings()) << qml.warnings().join(u'\n').toStdString();
}

} // namespace
} // namespace nimbrel
