// The system monitor's widget, compact slot and settings pane offscreen: they load without
// warnings, count themselves in as viewers while shown, and show what the sampler has.
#include "app/SystemControls/Monitor/SystemMonitorController.h"
#include "app/SystemControls/Views/SystemMonitorModels.h"
#include "tests/Settings/SettingsFixture.h"
#include "tests/SystemControls/SysFixtureTree.h"
#include "tests/support/QmlLoadTest.h"

#include <gtest/gtest.h>

#include <QQuickItem>

namespace nimbrel {
namespace {

// Runs the monitor's QML views against a real controller whose sampler reads a fixture tree. Tests
// load views through make(), handing them the shared settings and controller with wired(), then
// find items by object name and read their properties. Data flows both ways: a changed setting
// must alter the rows of a loaded view, and a switch in the pane must write to the settings.
// Visibility drives the controller's viewer count, and the first viewer samples at once, which is
// why figures can be checked without advancing the scheduler.
const QString kViews = QStringLiteral("qrc:/qt/qml/Nimbrel/SystemControls/");

class SystemMonitorViews : public test::SettingsFixture {
protected:
    // The tree has to be filled before a view is made, because the first viewer samples
    // immediately. English is set because the value text is compared literally.
    SystemMonitorViews() {
        setCurrentAppLang(AppLang::en);
        tree.cpu(100, 100, 800);
        // The figures are in KiB: 4 * 1024 * 1024 KiB is the 4ull << 30 bytes expected of
        // memTotal, with 1 GiB of it available.
        tree.memory(4 * 1024 * 1024, 1024 * 1024);
        tree.net(0, 0);
        monitor.setSettings(settings.get());
    }

    // Returns null after recording a failure when the file does not load or its root is no
    // QQuickItem, so callers assert the result before using it. EXPECT is needed here because
    // ASSERT cannot be used in a function that returns a value.
    QQuickItem* make(const QString& file, QVariantMap properties = {}) {
        auto* item = qobject_cast<QQuickItem*>(qml.create(QUrl(kViews + file), properties));
        EXPECT_TRUE(item) << qml.warnings().join(u'\n').toStdString();
        return item;
    }
    // The views get plain pointers to objects the fixture owns. Keys named "settings" or "monitor"
    // in `extra` are overwritten.
    QVariantMap wired(QVariantMap extra = {}) {
        extra.insert(QStringLiteral("settings"), QVariant::fromValue<QObject*>(settings.get()));
        extra.insert(QStringLiteral("monitor"), QVariant::fromValue<QObject*>(&monitor));
        return extra;
    }
    // Repeater rows are items of the tree, not QObject children of the view.
    static void collect(QQuickItem* item, QList<QQuickItem*>& out) {
        for (QQuickItem* child : item->childItems()) {
            out << child;
            collect(child, out);
        }
    }
    // Gives the first match in depth-first order, or null; the root itself is not examined.
    // Passing a row as root confines the search to that row, as for the "value" item below.
    static QQuickItem* itemNamed(QQuickItem* root, const QString& name) {
        QList<QQuickItem*> all;
        collect(root, all);
        for (QQuickItem* item : all)
            if (item->objectName() == name)
                return item;
        return nullptr;
    }
    // Visibility is not looked at, so a row that is merely hidden would still be listed. Sorting
    // makes the result independent of layout order.
    static QStringList rowNames(QQuickItem* root) {
        QList<QQuickItem*> all;
        collect(root, all);
        QStringList names;
        for (QQuickItem* item : all)
            if (item->objectName().startsWith(QLatin1String("row_")))
                names << item->objectName().mid(4);
        names.sort();
        return names;
    }

    test::SysFixtureTree tree;
    std::unique_ptr<Settings> settings = pristine();
    // The initializer calls tree.root(), so `tree` must stay declared above. Both sampler roots
    // point into that tree, which keeps the memory figures fixed.
    SystemMonitorController monitor{
        std::make_unique<SystemSampler>(SystemSampler::Roots{tree.root(), tree.root()}), clock,
        scheduler};
    // Declared last, so it is destroyed first, while the settings and monitor are still alive.
    test::QmlLoadTest qml;
};

TEST_F(SystemMonitorViews, EveryFileLoadsWithoutWarnings) {
    // Without a monitor or settings: the widget's views are given none; the pane is always
    // handed both, and copes with none.
    const QVariantMap none{{QStringLiteral("settings"), QVariant::fromValue<QObject*>(nullptr)},
                           {QStringLiteral("monitor"), QVariant::fromValue<QObject*>(nullptr)}};
    const struct {
        const char* file;
        QVariantMap bare;
    } files[] = {
        {"SystemMonitorView.qml", {}},
        {"MiniSystemMonitorView.qml", {}},
        {"SystemMonitorWidgetSettings.qml", none},
    };
    for (const auto& f : files) {
        EXPECT_TRUE(make(QLatin1String(f.file), f.bare)) << f.file;
        EXPECT_TRUE(make(QLatin1String(f.file), wired())) << f.file;
    }
    // Checked after all six loads, three files each bare and wired.
    EXPECT_TRUE(qml.noWarnings()) << qml.warnings().join(u'\n').toStdString();
}

TEST_F(SystemMonitorViews, WidgetRowsFollowTheSwitches) {
    settings->setSystemMonitorEnabled(true);
    QQuickItem* view = make(QStringLiteral("SystemMonitorView.qml"), wired({{"width", 250}}));
    ASSERT_TRUE(view);
    EXPECT_EQ(monitor.viewers(), 1);
    EXPECT_EQ(monitor.m().memTotal, 4ull << 30) << "the first viewer sampled at once";
    EXPECT_EQ(rowNames(view), (QStringList{"arrow.up.arrow.down", "cpu", "internaldrive",
                                           "memorychip", "thermometer.medium"}));
    auto* ram = itemNamed(view, QStringLiteral("row_memorychip"));
    ASSERT_TRUE(ram);
    auto* value = itemNamed(ram, QStringLiteral("value"));
    ASSERT_TRUE(value);
    // 4 GiB less the 1 GiB available leaves 3 GiB used, and 3 / 4 is 75%.
    EXPECT_EQ(value->property("text").toString(), QStringLiteral("75% · 3.0 GB"));

    // No event loop turn separates the setters from the check, so the rows have to disappear
    // synchronously in the view already loaded.
    settings->setSysmonShowDisk(false);
    settings->setSysmonShowNet(false);
    settings->setSysmonShowTemp(false);
    EXPECT_EQ(rowNames(view), (QStringList{"cpu", "memorychip"}));
}

TEST_F(SystemMonitorViews, AViewerThatGoesAwayCountsItselfOut) {
    auto viewer = std::make_unique<SystemMonitorViewer>();
    viewer->setMonitor(&monitor);
    EXPECT_EQ(monitor.viewers(), 0) << "not on screen yet";
    viewer->setActive(true);
    EXPECT_EQ(monitor.viewers(), 1);
    // Destroyed while still active: the destructor alone must give the count back, or the
    // controller would keep a viewer that no longer exists.
    viewer.reset();
    EXPECT_EQ(monitor.viewers(), 0);
}

TEST_F(SystemMonitorViews, HiddenViewsAreNoViewers) {
    QQuickItem* mini = make(QStringLiteral("MiniSystemMonitorView.qml"), wired());
    ASSERT_TRUE(mini);
    EXPECT_EQ(monitor.viewers(), 1);
    mini->setVisible(false);
    EXPECT_EQ(monitor.viewers(), 0);
    mini->setVisible(true);
    EXPECT_EQ(monitor.viewers(), 1);
    auto* text = mini->findChild<QQuickItem*>(QStringLiteral("text"));
    ASSERT_TRUE(text);
    // Which metric the slot shows is left open: a percentage or a network rate will do.
    EXPECT_TRUE(text->property("text").toString().endsWith(u'%') ||
                text->property("text").toString().endsWith(QLatin1String("KB/s")));
}

TEST_F(SystemMonitorViews, PaneSamplesOnceEvenWithTheWidgetOffAndEditsTheSettings) {
    // With the widget switched on, the sample below would not show that the pane alone is enough
    // to trigger one.
    ASSERT_FALSE(settings->systemMonitorEnabled());
    QQuickItem* pane = make(QStringLiteral("SystemMonitorWidgetSettings.qml"),
                            wired({{"width", 500}, {"height", 600}}));
    ASSERT_TRUE(pane);
    EXPECT_EQ(monitor.m().memTotal, 4ull << 30) << "the preview shows real figures";

    auto* enable = pane->findChild<QObject*>(QStringLiteral("enableMonitor"));
    ASSERT_TRUE(enable);
    EXPECT_FALSE(enable->property("checked").toBool());
    // In Qt Quick Controls, toggle() flips `checked` without emitting toggled, which is kept for
    // user interaction. The signal is therefore invoked by hand so that the pane's handler runs.
    QMetaObject::invokeMethod(enable, "toggle");
    QMetaObject::invokeMethod(enable, "toggled");
    EXPECT_TRUE(settings->systemMonitorEnabled());

    auto* gpu = pane->findChild<QObject*>(QStringLiteral("showGPU"));
    ASSERT_TRUE(gpu);
    QMetaObject::invokeMethod(gpu, "toggle");
    QMetaObject::invokeMethod(gpu, "toggled");
    EXPECT_FALSE(settings->sysmonShowGPU());
}

} // namespace
} // namespace nimbrel
