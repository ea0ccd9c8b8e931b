// The open island's own controls as the application starts them: the closed island shows
// neither the tab header's buttons nor the status corner's items nor the file drop zones,
// so they are made only as the island first opens (the zones at the first file drag). Once
// made, the header has a button for each tab and switches the island's tab, the status
// corner shows the items the user chose, and the zones stand in the island.
#include "app/Application/IslandQmlPlugins.h"
#include "app/Application/SettingsQmlPlugins.h"

Q_IMPORT_QML_PLUGIN(NimbrelShellPlugin)

#include "app/Island/State/ScreenNotch.h"
#include "tests/support/StartedIsland.h"
#include "tests/support/StartupFixture.h"

#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

namespace nimbrel {
namespace {

class IslandControlsStartup : public test::StartupFixture {
public:
    // The delegate started, with its first island's window shown.
    test::StartedIsland startShown(AppDelegate& delegate) {
        delegate.applicationDidFinishLaunching();
        test::StartedIsland started = test::startedIsland(delegate);
        EXPECT_TRUE(started.view) << "no island view on the first screen";
        if (started.view)
            EXPECT_TRUE(QTest::qWaitForWindowExposed(started.window->quickWindow(), 60000));
        return started;
    }
};

// The header's tab buttons: its children other than the repeater that makes them.
QList<QQuickItem*> tabButtons(QQuickItem* header) {
    QList<QQuickItem*> buttons;
    for (QQuickItem* child : header->childItems())
        if (!child->inherits("QQuickRepeater"))
            buttons.append(child);
    return buttons;
}

TEST_F(IslandControlsStartup, TheHeaderAndTheStatusCornerAreMadeAsTheIslandFirstOpens) {
    settings->setCalculatorEnabled(true);
    settings->setStatusCornerEnabled(true);
    settings->setStatusOrder({StatusItem::date, StatusItem::clock});
    AppDelegate delegate(*settings, defaults);
    const test::StartedIsland started = startShown(delegate);
    ASSERT_TRUE(started.view);
    ScreenNotch& island = *delegate.notch()->notches().front();

    // Closed: neither is made, nor the corner dial.
    for (const char* name : {"tabHeader", "topRightCluster", "cornerDial"})
        EXPECT_FALSE(started.root->findChild<QQuickItem*>(QLatin1String(name))) << name;

    // Open: a button for each tab (the nook's, the calculator's, …), and the chosen items.
    island.setHovering(true, IslandSpring::Kind::liquid);
    QQuickItem* header = nullptr;
    QQuickItem* cluster = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            header = started.root->findChild<QQuickItem*>(QStringLiteral("tabHeader"));
            cluster = started.root->findChild<QQuickItem*>(QStringLiteral("topRightCluster"));
            return header && cluster;
        },
        60000));
    const int entries = started.view->property("headerEntries").toList().size();
    EXPECT_GE(entries, 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tabButtons(header).size() == entries; }, 60000));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            QQuickItem* date = test::findItem(cluster, QStringLiteral("dateText"));
            QQuickItem* clock = test::findItem(cluster, QStringLiteral("clockText"));
            return date && clock && date->isVisible() && clock->isVisible();
        },
        60000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return header->opacity() == 1; }, 60000))
        << "the header shows";

    // The date is the interface language's short date: German writes day and month
    // "28.12.", Korean "12. 28.".
    QQuickItem* date = test::findItem(cluster, QStringLiteral("dateText"));
    for (const AppLang lang : {AppLang(AppLang::de), AppLang(AppLang::ko)}) {
        settings->setLanguage(lang);
        const QDate today = QDate::currentDate();
        const QString day = QString::number(today.day());
        const QString month = QString::number(today.month());
        const QString want = lang == AppLang::de ? day + u'.' + month + u'.'
                                                 : month + QStringLiteral(". ") + day + u'.';
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return date->property("text").toString().contains(want); }, 60000))
            << date->property("text").toString().toStdString() << " lacks " << want.toStdString();
    }

    // The calculator's button switches the island to its tab.
    QQuickItem* calculator = nullptr;
    for (QQuickItem* button : tabButtons(header))
        if (button->property("modelData").toMap().value(QStringLiteral("pane")).toInt() ==
            int(PanelTab::calculator))
            calculator = button;
    ASSERT_TRUE(calculator);
    QMetaObject::invokeMethod(calculator, "clicked");
    EXPECT_EQ(island.tab(), PanelTab::calculator);

    // Closed again and reopened, the same controls are there: they are kept once made.
    island.setHovering(false, IslandSpring::Kind::liquidClose);
    ASSERT_TRUE(QTest::qWaitFor([&] { return header->opacity() == 0; }, 60000));
    EXPECT_FALSE(tabButtons(header).isEmpty());
    EXPECT_TRUE(test::findItem(cluster, QStringLiteral("clockText")));
    QStringList warnings = qmlLog.texts();
    warnings.removeIf([](const QString& t) {
        return !t.contains(u"TabHeader") && !t.contains(u"TabButton") &&
               !t.contains(u"TopRightCluster") && !t.contains(u"StatusCorner");
    });
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
    delegate.applicationWillTerminate();
}

// The first item made from the QML type `type` (its class is named after the file).
QQuickItem* findByType(QQuickItem& root, const char* type) {
    const QByteArray prefix = QByteArray(type) + "_QMLTYPE_";
    for (QQuickItem* item : root.findChildren<QQuickItem*>())
        if (QByteArray(item->metaObject()->className()).startsWith(prefix))
            return item;
    return nullptr;
}

TEST_F(IslandControlsStartup, TheDropZonesAreMadeAtTheFirstFileDrag) {
    settings->setFileTrayEnabled(true);
    AppDelegate delegate(*settings, defaults);
    const test::StartedIsland started = startShown(delegate);
    ASSERT_TRUE(started.view);
    ScreenNotch& island = *delegate.notch()->notches().front();
    EXPECT_FALSE(findByType(*started.root, "DropZones")) << "made before any drag";

    island.setDragOver(true, IslandSpring::Kind::liquid);
    QQuickItem* zones = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (zones = findByType(*started.root, "DropZones")) != nullptr; }, 60000));
    EXPECT_TRUE(zones->isVisible());
    EXPECT_EQ(zones->opacity(), 1);
    // The tray's zone, drawn where the island has opened.
    QQuickItem* box = started.root->findChild<QQuickItem*>(QStringLiteral("island"));
    ASSERT_TRUE(box);
    ASSERT_TRUE(QTest::qWaitFor([&] { return box->height() > 100; }, 60000));
    EXPECT_GT(zones->height(), 100);

    // The drag leaves: the zones fade with it and stay made for the next one.
    island.setDragOver(false, IslandSpring::Kind::liquidClose);
    EXPECT_EQ(zones->opacity(), 0);
    EXPECT_EQ(findByType(*started.root, "DropZones"), zones);
    delegate.applicationWillTerminate();
}

} // namespace
} // namespace nimbrel
