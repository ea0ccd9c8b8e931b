// NookPager.qml in a window: it loads without a warning, lays its pages, rows and dots out,
// pages when a dot is clicked, and pages once for a two-finger swipe sent as real wheel
// events, while the scroll still reaches the view beneath.
#include "app/Drawing/SwipeArbiter.h"
#include "app/Island/Pager/NookPagerModel.h"
#include "tests/support/QmlLoadTest.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(NimbrelDrawingPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelIslandPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelIslandPagerPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelAgentPlugin)

namespace nimbrel {
namespace {

// A 300 × 80 pager of three pages (the second holds two widgets) over a view that counts
// the wheel events reaching it. The dots hang below the pager, so the window is taller.
constexpr auto kScene = R"(
import QtQuick
import Nimbrel.Island.Pager

Item {
    property int wheels: 0
    width: 300
    height: 110

    WheelHandler {
        onWheel: parent.wheels += 1
    }

    NookPager {
        objectName: "pager"
        width: 300
        height: 80
        pages: [["clock"], ["clock", "weather"], ["music"]]
        widgetDelegate: Component {
            Text {
                required property var modelData
                objectName: "widget"
                text: modelData.widget + (modelData.compact ? " compact" : "")
            }
        }
    }
}
)";

// Items a Repeater makes are children of their visual parent only.
void collectItems(QQuickItem* item, const QString& name, QList<QQuickItem*>& found) {
    for (QQuickItem* child : item->childItems()) {
        if (child->objectName() == name)
            found.append(child);
        collectItems(child, name, found);
    }
}

QList<QQuickItem*> items(QQuickItem* root, const QString& name) {
    QList<QQuickItem*> found;
    collectItems(root, name, found);
    return found;
}

class NookPagerView : public ::testing::Test {
protected:
    void SetUp() override {
        scene = qobject_cast<QQuickItem*>(qml.createFromSource(kScene));
        ASSERT_TRUE(scene) << qml.warnings().join(u'\n').toStdString();
        pager = scene->findChild<QQuickItem*>(QStringLiteral("pager"));
        ASSERT_TRUE(pager);
        model = pager->property("model").value<NookPagerModel*>();
        ASSERT_TRUE(model);
        window.setGeometry(0, 0, 300, 110);
        window.setFlags(Qt::FramelessWindowHint);
        scene->setParentItem(window.contentItem());
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 5000));
    }

    QList<QQuickItem*> widgets(const char* cellName) const {
        const QList<QQuickItem*> cells = items(pager, QLatin1String(cellName));
        EXPECT_EQ(cells.size(), 1) << cellName;
        return cells.isEmpty() ? QList<QQuickItem*>() : items(cells[0], QStringLiteral("widget"));
    }

    void swipe(QPoint angle) {
        QWheelEvent event(QPointF(150, 40), window.mapToGlobal(QPointF(150, 40)), QPoint(), angle,
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QGuiApplication::sendEvent(&window, &event);
    }

    QQuickWindow window;
    test::QmlLoadTest qml; // goes first, with the scene
    QQuickItem* scene = nullptr;
    QQuickItem* pager = nullptr;
    NookPagerModel* model = nullptr;
};

TEST_F(NookPagerView, LaysOutPagesRowsAndDotsAndPagesFromADot) {
    QSignalSpy edited(pager, SIGNAL(pageEdited(int)));
    EXPECT_EQ(model->pageCount(), 3);
    EXPECT_EQ(model->width(), 300);

    // The second page: two compact widgets sharing the row around one divider.
    ASSERT_EQ(widgets("cell1").size(), 2);
    const QList<QQuickItem*> pair = widgets("cell1");
    EXPECT_EQ(pair[0]->property("text").toString(), "clock compact");
    EXPECT_EQ(pair[1]->property("text").toString(), "weather compact");
    ASSERT_TRUE(QTest::qWaitFor([&] { return pair[1]->x() == 137.5 + 25; }, 60000))
        << "laid out: " << pair[1]->x();
    EXPECT_EQ(pair[0]->width(), 137.5);
    EXPECT_EQ(pair[0]->height(), 80);
    const QList<QQuickItem*> alone = widgets("cell0");
    ASSERT_EQ(alone.size(), 1);
    EXPECT_EQ(alone[0]->property("text").toString(), "clock");
    EXPECT_EQ(alone[0]->width(), 300);

    auto* dots = pager->findChild<QQuickItem*>(QStringLiteral("dots"));
    ASSERT_TRUE(dots);
    EXPECT_EQ(dots->width(), 16 + 6 + 6 + 2 * 6);
    EXPECT_EQ(dots->y() + dots->height(), 100) << "20 below the strip";

    // The third dot spans x 164…170, y 94…100 in the window; its hit area reaches 5 further.
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, QPoint(167, 90));
    ASSERT_EQ(edited.size(), 1);
    EXPECT_EQ(edited.at(0).at(0).toInt(), 2);
    EXPECT_EQ(model->page(), 2);
    EXPECT_TRUE(model->isHidden(1)) << "the page passed over stays out of sight";
    // The slide plays (with its blur where shader effects draw) and settles quietly.
    EXPECT_TRUE(QTest::qWaitFor([&] { return model->transitionGen() == 0; }, 60000));
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return pager->property("shownPosition").toReal() == 2; }, 60000));
    EXPECT_TRUE(qml.noWarnings());
}

// While the island springs open the row widens in every frame: its dividers move with it,
// the same items throughout.
TEST_F(NookPagerView, DividersFollowTheRowsWidthAsTheSameItems) {
    const QList<QQuickItem*> cells = items(pager, QStringLiteral("cell1"));
    ASSERT_EQ(cells.size(), 1);
    const QList<QQuickItem*> pair = widgets("cell1");
    ASSERT_EQ(pair.size(), 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pair[1]->x() == 137.5 + 25; }, 60000));
    const QList<QQuickItem*> dividers = items(cells[0], QStringLiteral("divider"));
    ASSERT_EQ(dividers.size(), 1);
    const QPointer<QQuickItem> divider = dividers[0];
    EXPECT_EQ(divider->x(), 137.5 + 12);
    for (const double width : {320.0, 360.0, 400.0}) {
        pager->setWidth(width);
        const double expected = (width - 25) / 2 + 12;
        ASSERT_TRUE(QTest::qWaitFor([&] { return pair[1]->x() == expected + 13; }, 60000))
            << width << ": laid out: " << pair[1]->x();
        ASSERT_TRUE(divider) << width << ": the divider was made again";
        EXPECT_EQ(divider->x(), expected) << width;
        EXPECT_EQ(items(cells[0], QStringLiteral("divider")).size(), 1) << width;
    }
    EXPECT_TRUE(qml.noWarnings());
}

TEST_F(NookPagerView, ATwoFingerSwipePagesOnceAndTheScrollGoesOn) {
    QSignalSpy edited(pager, SIGNAL(pageEdited(int)));
    // Touchpad scrolling as X11 reports it: angle deltas off the 120 clicks, no phases.
    for (int i = 0; i < 12; ++i)
        swipe({-80, 4});
    ASSERT_EQ(edited.size(), 1);
    EXPECT_EQ(edited.at(0).at(0).toInt(), 1);
    EXPECT_EQ(scene->property("wheels").toInt(), 12) << "the view beneath saw every event";

    // Wheel clicks, however many, page nothing.
    // The idle gap ends the swipe.
    ASSERT_TRUE(QTest::qWaitFor([] { return !SwipeArbiter::shared().gestureActive(); }, 60000));
    for (int i = 0; i < 6; ++i)
        swipe({-120, 0});
    EXPECT_EQ(edited.size(), 1);
    EXPECT_TRUE(qml.noWarnings());
}

} // namespace
} // namespace nimbrel
