// The outline item and the scrolling title as views use them: they load offscreen without
// a QML warning, draw what their properties say, and the title's animation follows its
// model.
#include "app/Drawing/MarqueeText.h"
#include "tests/support/PngWriter.h"
#include "tests/support/QmlLoadTest.h"

#include <gtest/gtest.h>

#include <utility>

#include <QCoreApplication>
#include <QFont>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <ostream>
#include <utility>

Q_IMPORT_QML_PLUGIN(NimbrelDrawingPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelIslandPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelPlatformPlugin)

namespace nimbrel {
namespace {

const QColor kBackground(Qt::black);
const QUrl kMarqueeUrl(QStringLiteral("qrc:/qt/qml/Nimbrel/Drawing/MarqueeText.qml"));

// One device pixel per logical pixel, whatever the platform's ratio.
QImage grabLogical(QQuickItem& item) {
    const test::ItemGrab grab = test::grabItem(item, kBackground);
    EXPECT_FALSE(grab.image.isNull()) << "the window never showed";
    return grab.image
        .scaled(qRound(item.width()), qRound(item.height()), Qt::IgnoreAspectRatio,
                Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_RGB32);
}

// 200 × 80, walls at x = 10 and 190, lower corners of radius 20, ring centres 16 in.
constexpr auto kShapeScene = R"(
import QtQuick
import Nimbrel.Drawing

NotchShape {
    width: 200
    height: 80
    topRadius: 10
    bottomRadius: 20
    ringInset: 16
    fillColor: "white"
}
)";

// Keeps the item in one window for the whole test, so a property change shows only if
// the item asks to be painted again.
class NotchShapeView : public ::testing::Test {
protected:
    QQuickItem* scene() {
        auto* item = qobject_cast<QQuickItem*>(qml.createFromSource(kShapeScene));
        EXPECT_TRUE(item) << qml.warnings().join(u'\n').toStdString();
        if (!item)
            return nullptr;
        window.setColor(kBackground);
        window.setFlags(Qt::FramelessWindowHint);
        window.setGeometry(0, 0, 200, 80);
        item->setParentItem(window.contentItem());
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window, 5000));
        return item;
    }
    QImage grab() {
        return window.grabWindow()
            .scaled(200, 80, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(QImage::Format_RGB32);
    }

    QQuickWindow window;
    test::QmlLoadTest qml; // goes first, with the item
};

TEST_F(NotchShapeView, FillsTheOutlineAndBitesARingWhenOneIsSet) {
    QQuickItem* item = scene();
    ASSERT_TRUE(item);
    const QImage plain = grab();
    EXPECT_EQ(plain.pixel(100, 40), qRgb(255, 255, 255)) << "body";
    EXPECT_EQ(plain.pixel(8, 1), qRgb(255, 255, 255)) << "ear flare";
    EXPECT_EQ(plain.pixel(1, 8), kBackground.rgb()) << "under the left ear";
    EXPECT_EQ(plain.pixel(198, 8), kBackground.rgb()) << "under the right ear";
    EXPECT_EQ(plain.pixel(11, 79), kBackground.rgb()) << "rounded lower left corner";
    EXPECT_EQ(plain.pixel(26, 64), qRgb(255, 255, 255)) << "where the left ring would bite";

    // Setting the ring repaints: the bite appears, the other corner stays whole.
    item->setProperty("leftRing", 20);
    const QImage bitten = grab();
    EXPECT_EQ(bitten.pixel(26, 64), kBackground.rgb()) << "ring bite";
    EXPECT_EQ(bitten.pixel(174, 64), qRgb(255, 255, 255)) << "right corner";

    // Pointer hits follow the outline, for use as a containmentMask.
    EXPECT_TRUE(item->contains({100, 40}));
    EXPECT_FALSE(item->contains({26, 64}));
    EXPECT_FALSE(item->contains({1, 8}));
}

TEST_F(NotchShapeView, StrokesTheOutlineOverTheFill) {
    QQuickItem* item = scene();
    ASSERT_TRUE(item);
    item->setProperty("fillColor", QColor(Qt::transparent));
    item->setProperty("strokeColor", QColor(Qt::red));
    item->setProperty("strokeWidth", 4);
    const QImage image = grab();
    EXPECT_EQ(image.pixel(100, 40), kBackground.rgb()) << "a transparent fill draws nothing";
    EXPECT_EQ(image.pixel(100, 78), qRgb(255, 0, 0)) << "stroke along the bottom";
    EXPECT_EQ(image.pixel(11, 40), qRgb(255, 0, 0)) << "stroke along the left wall";
}

QFont pixelFont(int pixels) {
    QFont font;
    font.setPixelSize(pixels);
    return font;
}

// A control with help text, as panes declare it.
constexpr auto kTipScene = R"(
import QtQuick
import Nimbrel.Platform

Item {
    width: 120
    height: 40
    property alias help: help
    IslandToolTip {
        id: help
        text: "Help"
    }
}
)";

// A pane loaded on its own has no window: its tips wait for one instead of opening into
// nothing (which Qt reports as a warning), and open once the pane is in a window.
// The tip scene, loaded by `qml`: its control and the control's tip.
std::pair<QQuickItem*, QObject*> loadTipScene(test::QmlLoadTest& qml) {
    auto* item = qobject_cast<QQuickItem*>(qml.createFromSource(kTipScene));
    EXPECT_TRUE(item) << qml.warnings().join(u'\n').toStdString();
    return {item, item ? item->property("help").value<QObject*>() : nullptr};
}

TEST(IslandToolTipView, OpensOnlyOnceItsControlIsInAWindow) {
    QQuickWindow window;
    test::QmlLoadTest qml;
    const auto [item, help] = loadTipScene(qml);
    ASSERT_TRUE(item && help);
    QCoreApplication::processEvents();
    EXPECT_EQ(help->property("tip").value<QObject*>(), nullptr) << "made without a window";
    EXPECT_TRUE(qml.noWarnings());

    window.resize(120, 40);
    item->setParentItem(window.contentItem());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 5000));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            auto* tip = help->property("tip").value<QObject*>();
            return tip && tip->property("opened").toBool();
        },
        60000))
        << "the tip opens in the window";
    EXPECT_TRUE(qml.noWarnings());
}

// A help text longer than the room it has: the tip is narrowed to the room and its text wraps
// onto more lines, placed once (narrowing changes its height, which must not place it anew
// in a loop).
TEST(IslandToolTipView, ALongTextIsNarrowedToTheRoomAndWraps) {
    QQuickWindow window;
    test::QmlLoadTest qml;
    const auto [item, help] = loadTipScene(qml);
    ASSERT_TRUE(item && help);
    const QString longText = QStringLiteral(
        "Click to preview · top-left to select · top-right to remove · drag out to copy");
    help->setProperty("text", longText);
    window.resize(160, 200);
    item->setParentItem(window.contentItem());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 5000));
    QObject* tip = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            tip = help->property("tip").value<QObject*>();
            return tip && tip->property("opened").toBool();
        },
        60000));
    auto* background = tip->property("background").value<QQuickItem*>();
    ASSERT_TRUE(background);
    const QRectF drawn(background->mapToScene(QPointF(0, 0)),
                       QSizeF(background->width(), background->height()));
    EXPECT_GE(drawn.left(), 0);
    EXPECT_LE(drawn.right(), window.width()) << "narrowed to the window";
    EXPECT_LT(tip->property("width").toReal(), tip->property("implicitWidth").toReal());
    auto* text = tip->property("contentItem").value<QQuickItem*>();
    ASSERT_TRUE(text);
    EXPECT_GT(text->property("lineCount").toInt(), 1) << "the text wraps";
    EXPECT_GE(background->height(), text->height()) << "the ground holds every line";
    EXPECT_TRUE(qml.noWarnings());
}

class MarqueeView : public ::testing::Test {
protected:
    QQuickItem* marquee(const QString& text, qreal width, const QVariant& colors = {}) {
        QVariantMap properties{{QStringLiteral("text"), text},
                               {QStringLiteral("width"), width},
                               {QStringLiteral("font"), pixelFont(14)}};
        if (colors.isValid())
            properties.insert(QStringLiteral("colors"), colors);
        auto* item = qobject_cast<QQuickItem*>(qml.create(kMarqueeUrl, properties));
        EXPECT_TRUE(item) << qml.warnings().join(u'\n').toStdString();
        return item;
    }
    static MarqueeModel* model(QQuickItem& item) {
        return item.property("model").value<MarqueeModel*>();
    }

    test::QmlLoadTest qml;
};

TEST_F(MarqueeView, OverflowingTitleFollowsItsModelsScroll) {
    QQuickItem* item = marquee(QStringLiteral("An overflowing title that needs to scroll"), 80);
    ASSERT_TRUE(item);
    MarqueeModel* m = model(*item);
    ASSERT_TRUE(m);
    EXPECT_EQ(item->height(), 17) << "font size + 3";
    EXPECT_EQ(m->availableWidth(), 80);
    ASSERT_TRUE(m->scrolling());
    auto* label = item->findChild<QQuickItem*>(QStringLiteral("label"));
    ASSERT_TRUE(label);

    // It waits at its start, then runs towards its end, the label where the model says.
    EXPECT_EQ(label->x(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return label->x() <= -2; }, 60000));
    EXPECT_EQ(label->x(), m->scrollOffset());

    // A new title is back at its start at once and scrolls again.
    item->setProperty("text", QStringLiteral("Another title, also far too long to fit"));
    EXPECT_EQ(label->x(), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return m->scrolling(); }, 60000));

    // Hidden, it stops at its start.
    item->setVisible(false);
    EXPECT_FALSE(m->scrolling());
    EXPECT_EQ(label->x(), 0);
}

TEST_F(MarqueeView, TitleThatFitsStaysAtItsStart) {
    QQuickItem* item = marquee(QStringLiteral("Short"), 200);
    ASSERT_TRUE(item);
    EXPECT_FALSE(model(*item)->scrolling());
    auto* label = item->findChild<QQuickItem*>(QStringLiteral("label"));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->x(), 0);
    EXPECT_GT(test::countDifferingPixels(grabLogical(*item), {0, 0, 60, 17}, kBackground), 20)
        << "the text is drawn at the leading edge";
}

struct FillView {
    const char* name;
    QVariant colors;
    QRgb leading; // the dominant colour of the text's first and last thirds
    QRgb trailing;
};

void PrintTo(const FillView& c, std::ostream* os) {
    *os << c.name;
}

class MarqueeFillView : public ::testing::TestWithParam<FillView> {
protected:
    test::QmlLoadTest qml;
};

// The mean colour of the drawn pixels in `area`, pushed to full strength per channel so
// that antialiasing does not matter: each channel is on when it reaches half the brightest.
QRgb dominant(const QImage& image, const QRect& area) {
    qint64 r = 0, g = 0, b = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            r += qRed(p);
            g += qGreen(p);
            b += qBlue(p);
        }
    }
    const qint64 top = std::max({r, g, b, qint64(1)});
    auto on = [&](qint64 c) {
        return c * 2 >= top ? 255 : 0;
    };
    return qRgb(on(r), on(g), on(b));
}

TEST_P(MarqueeFillView, DrawsTheTextWithItsFill) {
    const FillView& c = GetParam();
    QVariantMap properties{{QStringLiteral("text"), QStringLiteral("MMMMMMMMMMMM")},
                           {QStringLiteral("width"), 400},
                           {QStringLiteral("font"), pixelFont(30)}};
    if (c.colors.isValid())
        properties.insert(QStringLiteral("colors"), c.colors);
    auto* item = qobject_cast<QQuickItem*>(qml.create(kMarqueeUrl, properties));
    ASSERT_TRUE(item) << qml.warnings().join(u'\n').toStdString();

    const QImage image = grabLogical(*item);
    const QRect text = test::differingBounds(image, kBackground);
    ASSERT_GT(text.width(), 150) << "no text drawn";
    const int third = text.width() / 3;
    const QRect first(text.left(), text.top(), third, text.height());
    const QRect last(text.right() - third + 1, text.top(), third, text.height());
    EXPECT_EQ(QColor(dominant(image, first)), QColor(c.leading)) << "leading third";
    EXPECT_EQ(QColor(dominant(image, last)), QColor(c.trailing)) << "trailing third";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MarqueeFillView,
    ::testing::Values(
        // The view's own colour, white.
        FillView{"Default", QVariant(), qRgb(255, 255, 255), qRgb(255, 255, 255)},
        FillView{"Empty", QVariantList{}, qRgb(255, 255, 255), qRgb(255, 255, 255)},
        FillView{"Plain", QVariantList{QStringLiteral("#00ff00")}, qRgb(0, 255, 0),
                 qRgb(0, 255, 0)},
        FillView{"Gradient", QVariantList{QStringLiteral("red"), QStringLiteral("blue")},
                 qRgb(255, 0, 0), qRgb(0, 0, 255)}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace nimbrel
