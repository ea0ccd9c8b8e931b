// The background views: every file loads offscreen without a warning for every kind, each
// kind paints its body inside the outline and nothing of it outside, the shadow and body
// items show what the painter draws whole, and a sheet of all kinds at 2× is written for
// eyeballing.
#include "app/Island/Looks/IslandPainter.h"
#include "app/Island/Looks/IslandSurfaceItem.h"
#include "platform/Time/ManualScheduler.h"
#include "tests/Island/Looks/LooksFixture.h"
#include "tests/support/PngWriter.h"
#include "tests/support/QmlLoadTest.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFont>
#include <QMetaEnum>
#include <QPainter>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <cmath>
#include <functional>
#include <ostream>

Q_IMPORT_QML_PLUGIN(NimbrelDrawingPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelIslandPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelIslandLooksPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelToolsPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelPetsPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelWeatherPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelWaterPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelSystemControlsPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelAgentPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelMusicVisualsPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelPlatformPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelLocalizationPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelSettingsPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelScenesPlugin)

namespace nimbrel {
namespace {

const QColor kDesktop(100, 100, 100);

// An island of 200 × 60 at (40, 20) in a 280 × 140 scene: room for the shadows and glow.
constexpr auto kScene = R"(
import QtQuick
import Nimbrel.Island.Looks

Item {
    width: 280
    height: 140
    property alias background: background

    IslandBackground {
        id: background
        x: 40
        y: 20
        width: 200
        height: 60
        topRadius: 10
        bottomRadius: 20
        ringInset: 14
    }
}
)";

QList<IslandBackground> allKinds() {
    QList<IslandBackground> kinds;
    const QMetaEnum meta = QMetaEnum::fromType<IslandBackground>();
    for (int i = 0; i < meta.keyCount(); ++i)
        kinds.append(IslandBackground(meta.value(i)));
    return kinds;
}

std::string kindName(IslandBackground kind) {
    return QMetaEnum::fromType<IslandBackground>().valueToKey(int(kind));
}

class BackgroundView : public test::LooksFixture {
protected:
    QQuickItem* scene(const QVariantMap& properties = {}) {
        auto* root = qobject_cast<QQuickItem*>(qml.createFromSource(kScene));
        EXPECT_TRUE(root) << qml.warnings().join(u'\n').toStdString();
        if (!root)
            return nullptr;
        auto* background = root->property("background").value<QQuickItem*>();
        background->setProperty("settings", QVariant::fromValue<QObject*>(settings.get()));
        for (auto it = properties.begin(); it != properties.end(); ++it)
            background->setProperty(it.key().toUtf8(), it.value());
        return root;
    }
    QImage grab(QQuickItem& root) {
        const test::ItemGrab grab = test::grabItem(root, kDesktop);
        EXPECT_FALSE(grab.image.isNull());
        return grab.image.scaled(280, 140).convertToFormat(QImage::Format_RGB32);
    }

    // Time for the items that wait for their outline to hold still; they go first.
    ManualClock clock;
    ManualScheduler scheduler{clock};
    test::QmlLoadTest qml;
};

TEST_F(BackgroundView, EveryFileLoadsWithoutWarnings) {
    for (const char* file : {"IslandBackground", "GlowRim", "GlassRim"}) {
        QObject* item =
            qml.create(QUrl(QStringLiteral("qrc:/qt/qml/Nimbrel/Island/Looks/%1.qml").arg(file)));
        EXPECT_TRUE(item) << file;
    }
    EXPECT_TRUE(qml.noWarnings());
}

TEST_F(BackgroundView, LoadsForEveryKindOpenAndClosedWithoutWarnings) {
    for (const IslandBackground kind : allKinds()) {
        for (const bool open : {false, true}) {
            settings->setIslandBackground(kind);
            QQuickItem* root = scene({{"open", open}, {"musicTitle", "Song"}});
            ASSERT_TRUE(root) << kindName(kind);
            grab(*root);
            EXPECT_TRUE(qml.noWarnings()) << kindName(kind) << (open ? " open" : " closed");
        }
    }
}

// One kind as drawn over a grey desktop. Inside, far from the edges, both shadows cover the
// desktop fully, so the centre is the body over the desktop darkened by them.
struct KindView {
    const char* name;
    IslandBackground kind;
    std::function<void(Settings&)> setUp;
    QColor centre;
    int tolerance = 3;
    // What the bottom edge shows over the body: nothing, a faint line, a glow.
    enum Edge { plain, line, glow } bottomEdge = plain;
};

void PrintTo(const KindView& c, std::ostream* os) {
    *os << c.name;
}

// `fill` (not premultiplied) over `under`.
QColor over(const QColor& fill, const QColor& under) {
    const double a = fill.alphaF();
    auto mix = [a](int top, int bottom) {
        return qRound(top * a + bottom * (1 - a));
    };
    return QColor(mix(fill.red(), under.red()), mix(fill.green(), under.green()),
                  mix(fill.blue(), under.blue()));
}

QColor shadowed(double opacity) {
    return over(QColor::fromRgbF(0, 0, 0, float(opacity * 0.22)),
                over(QColor::fromRgbF(0, 0, 0, float(opacity * 0.3)), kDesktop));
}

int distance(QRgb a, QColor b) {
    return std::max({std::abs(qRed(a) - b.red()), std::abs(qGreen(a) - b.green()),
                     std::abs(qBlue(a) - b.blue())});
}

int level(QRgb p) {
    return std::max({qRed(p), qGreen(p), qBlue(p)});
}

class BackgroundKindView : public BackgroundView, public ::testing::WithParamInterface<KindView> {};

TEST_P(BackgroundKindView, PaintsTheBodyInsideTheOutlineOnly) {
    const KindView& c = GetParam();
    settings->setIslandBackground(c.kind);
    if (c.setUp)
        c.setUp(*settings);
    QQuickItem* root = scene();
    ASSERT_TRUE(root);
    const QImage image = grab(*root);

    const QRgb centre = image.pixel(140, 50);
    EXPECT_LE(distance(centre, c.centre), c.tolerance)
        << "centre " << QColor(centre).name().toStdString() << ", want "
        << c.centre.name().toStdString();

    // Beyond the reach of shadow and glow the desktop is untouched.
    for (const QPoint p : {QPoint(3, 3), QPoint(276, 3), QPoint(3, 136), QPoint(276, 136)})
        EXPECT_LE(distance(image.pixel(p), kDesktop), 1) << p.x() << "," << p.y();

    // Under the left ear and beside the rounded lower corner lies only shadow: grey and
    // not dark like the bodies here. (The glow may light them, but never darkens them.)
    for (const QPoint p : {QPoint(42, 28), QPoint(51, 79)}) {
        const QRgb outside = image.pixel(p);
        EXPECT_GE(level(outside), 45) << "body leaks to " << p.x() << "," << p.y();
        if (c.bottomEdge != KindView::glow) {
            EXPECT_LE(std::abs(qRed(outside) - qGreen(outside)), 3)
                << "body colour at " << p.x() << "," << p.y();
        }
    }

    const QRgb edge = image.pixel(140, 79);
    const QRgb above = image.pixel(140, 75);
    switch (c.bottomEdge) {
    case KindView::plain:
        EXPECT_LE(level(edge), level(above) + 2) << "no line along the bottom";
        break;
    case KindView::line:
        EXPECT_GE(level(edge), level(above) + 4) << "a line lightens the bottom edge";
        break;
    case KindView::glow:
        EXPECT_GE(level(edge), level(centre) + 60) << "a rim lights the bottom edge";
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, BackgroundKindView,
    ::testing::Values(
        KindView{"SolidCustomRed", IslandBackground::solid,
                 [](Settings& s) {
                     s.setIslandColorCustom(true);
                     s.setIslandColor(Qt::red);
                 },
                 QColor(Qt::red)},
        KindView{"SolidBlackHalf", IslandBackground::solid, [](Settings& s) { s.setOpacity(0.5); },
                 over(QColor::fromRgbF(0, 0, 0, 0.5f), shadowed(0.5))},
        // Mid-height of the gradient from white 0.17 to 0.02.
        KindView{"Classic", IslandBackground::classic, nullptr,
                 QColor::fromRgbF(0.095f, 0.095f, 0.095f), 4, KindView::line},
        KindView{"NeonLowOpacityStaysDark", IslandBackground::neon,
                 [](Settings& s) { s.setOpacity(0.3); },
                 over(QColor::fromRgbF(0, 0, 0, 0.82f), shadowed(0.3)), 3, KindView::glow},
        KindView{"Led", IslandBackground::led, nullptr, QColor(Qt::black), 3, KindView::glow},
        KindView{"LiquidGlass", IslandBackground::liquidGlass, nullptr,
                 over(IslandLooks::glassMaterialColor(), shadowed(1)), 3, KindView::line},
        // The scenes' gradients, at mid-height: the clear day's middle colour, and halfway
        // between summer's two.
        KindView{"WeatherClearDay", IslandBackground::weather,
                 [](Settings& s) {
                     s.setWeatherTestMode(true);
                     s.setWeatherTestCode(0);
                     s.setWeatherTestDay(true);
                 },
                 QColor(90, 168, 230), 4},
        KindView{"SeasonSummer", IslandBackground::season,
                 [](Settings& s) { s.setSeasonType(SeasonType::summer); },
                 QColor::fromRgbF(0.34f, 0.705f, 0.945f), 4},
        KindView{"Video", IslandBackground::video, nullptr, QColor(Qt::black)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BackgroundView, PlainlyClosedDrawsNothing) {
    QQuickItem* root = scene({{"plainlyClosed", true}});
    ASSERT_TRUE(root);
    const QImage image = grab(*root);
    EXPECT_EQ(test::countDifferingPixels(image, image.rect(), kDesktop, 1), 0);
}

TEST_F(BackgroundView, ShadowsGrowWhenOpen) {
    // Closed, the wide shadow reaches 5 + 9 below the island; open, 9 + 28.
    auto reachBelow = [&](bool open) {
        QQuickItem* root = scene({{"open", open}});
        const QImage image = grab(*root);
        int y = 81;
        while (y < image.height() && distance(image.pixel(140, y), kDesktop) > 1)
            ++y;
        return y - 80;
    };
    const int closed = reachBelow(false);
    const int open = reachBelow(true);
    EXPECT_GT(closed, 5);
    EXPECT_GT(open, closed + 10);
}

// A rim the look does not use is hidden and is not made again while the island changes
// size; shown again in the same window, it is drawn at the island's size of then, even
// where nothing of its own changed (the glass rim is the same for every look).
TEST_F(BackgroundView, AHiddenRimShowsAtTheCurrentSize) {
    QQuickItem* root = scene();
    ASSERT_TRUE(root);
    auto* background = root->property("background").value<QQuickItem*>();
    QQuickWindow window;
    window.setColor(kDesktop);
    window.setFlags(Qt::FramelessWindowHint);
    root->setParentItem(window.contentItem());
    window.setGeometry(0, 0, 280, 140);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 5000));
    window.grabWindow();
    background->setSize(QSizeF(160, 40));
    window.grabWindow();
    settings->setIslandBackground(IslandBackground::liquidGlass);
    const QImage shown = window.grabWindow().scaled(280, 140).convertToFormat(QImage::Format_RGB32);
    window.hide();

    QQuickItem* fresh = scene({{"width", 160}, {"height", 40}});
    ASSERT_TRUE(fresh);
    EXPECT_EQ(test::countDifferingPixels(shown, grab(*fresh), 2), 0);
}

// The shadow item draws a small picture of the blurred corners as pieces, stretching the
// straight sides, and once its outline has held still (here, under the software renderer)
// one picture of its own size: either way it must show the shadow the painter draws whole,
// for a wide island with a ring (both the open shadows) and for one too small to cut. An
// outline that moves again is drawn as pieces again.
TEST_F(BackgroundView, ShadowItemShowsThePaintedShadow) {
    struct Case {
        QSizeF island;
        IslandLooks::Shadow shadow;
    };
    const NotchShape shape{12, 24, 16, 22, 0};
    for (const Case& c : {Case{{420, 150}, {QColor(Qt::black), 18, QPointF(0, 9)}},
                          Case{{420, 150}, {QColor(Qt::black), 6, QPointF(0, 2)}},
                          Case{{60, 40}, {QColor(Qt::black), 10, QPointF(0, 5)}}}) {
        auto* item = qobject_cast<QQuickItem*>(qml.createFromSource(R"(
import QtQuick
import Nimbrel.Island.Looks
IslandShadow {}
)"));
        ASSERT_TRUE(item) << qml.warnings().join(u'\n').toStdString();
        item->setProperty("topRadius", shape.topRadius);
        item->setProperty("bottomRadius", shape.bottomRadius);
        item->setProperty("ringInset", shape.ringInset);
        item->setProperty("rightRing", shape.rightRing);
        item->setProperty("color", c.shadow.color);
        item->setProperty("radius", c.shadow.radius);
        item->setProperty("offsetX", c.shadow.offset.x());
        item->setProperty("offsetY", c.shadow.offset.y());
        auto* shadowItem = qobject_cast<IslandShadowItem*>(item);
        ASSERT_TRUE(shadowItem);
        shadowItem->setScheduler(scheduler);
        const double bleed = item->property("bleed").toDouble();

        // What the item shows at `island`'s size, against the painter's whole shadow.
        const auto check = [&](QSizeF island, bool whole, const char* when) {
            item->setSize(island + QSizeF(2 * bleed, 2 * bleed));
            const test::ItemGrab grab = test::grabItem(*item, Qt::white);
            ASSERT_FALSE(grab.image.isNull());
            ASSERT_EQ(grab.graphicsApi, QSGRendererInterface::Software);
            EXPECT_EQ(shadowItem->drawnWhole(), whole) << when;
            const QImage shown = grab.image.scaled(item->size().toSize())
                                     .convertToFormat(QImage::Format_ARGB32_Premultiplied);
            QImage painted(shown.size(), QImage::Format_ARGB32_Premultiplied);
            painted.fill(Qt::white);
            {
                QPainter painter(&painted);
                IslandPainter::paintShadow(painter, shape, QRectF(QPointF(bleed, bleed), island),
                                           c.shadow);
            }
            EXPECT_EQ(test::countDifferingPixels(shown, painted, 6), 0)
                << island.width() << " wide, radius " << c.shadow.radius << ", " << when;
        };
        check(c.island, false, "as it first shows");
        // The hold starts from the event loop once the item has been drawn.
        QCoreApplication::processEvents();
        scheduler.advance(std::chrono::milliseconds(299));
        check(c.island, false, "before it has held still");
        QCoreApplication::processEvents();
        scheduler.advance(std::chrono::milliseconds(300));
        check(c.island, true, "once it has held still");
        check(c.island + QSizeF(30, 12), false, "as it grows again");
    }
}

// The body item draws a small picture of its corners as pieces, stretching the straight
// sides, and its middle as a plain colour: it must show the body the painter draws whole, for
// each kind of fill, a ring, a fractional size, and one too small to cut.
TEST_F(BackgroundView, SurfaceItemShowsThePaintedBody) {
    struct Case {
        const char* name;
        QSizeF island;
        NotchShape shape;
        QList<QColor> fill;
        bool hairline = false;
    };
    const QColor black(Qt::black);
    const QColor red(200, 30, 20);
    const QColor blue(20, 60, 220);
    const QColor translucent(30, 120, 60, 150);
    for (const Case& c : {Case{"solid", {420, 150}, {12, 24, 16, 22, 0}, {black}},
                          Case{"classic", {420, 150}, {12, 24, 16, 0, 22}, {red}, true},
                          Case{"gradient", {420, 150}, {12, 24, 16, 0, 0}, {red, blue}},
                          Case{"translucent", {420, 150}, {12, 24, 0, 0, 0}, {translucent}},
                          Case{"fractional", {331.4, 97.6}, {17.3, 29.8, 16, 0, 20}, {red}, true},
                          Case{"tooSmallToCut", {44, 30}, {11, 20, 0, 0, 0}, {blue}}}) {
        auto* item = qobject_cast<QQuickItem*>(qml.createFromSource(R"(
import QtQuick
import Nimbrel.Island.Looks
IslandSurface {}
)"));
        ASSERT_TRUE(item) << qml.warnings().join(u'\n').toStdString();
        item->setProperty("topRadius", c.shape.topRadius);
        item->setProperty("bottomRadius", c.shape.bottomRadius);
        item->setProperty("ringInset", c.shape.ringInset);
        item->setProperty("rightRing", c.shape.rightRing);
        item->setProperty("leftRing", c.shape.leftRing);
        item->setProperty("fillColors", IslandLooks::colorVariants(c.fill));
        item->setProperty("hairline", c.hairline);
        const double bleed = item->property("bleed").toDouble();
        item->setSize(c.island + QSizeF(2 * bleed, 2 * bleed));
        const test::ItemGrab grab = test::grabItem(*item, Qt::white);
        ASSERT_FALSE(grab.image.isNull());
        const QSize pixels(int(std::ceil(item->width())), int(std::ceil(item->height())));
        const QImage shown =
            grab.image.scaled(pixels).convertToFormat(QImage::Format_ARGB32_Premultiplied);

        // The hairline is added onto the body's own picture, which is then laid over the
        // scene.
        QImage body(pixels, QImage::Format_ARGB32_Premultiplied);
        body.fill(Qt::transparent);
        {
            QPainter painter(&body);
            IslandLooks::BackgroundLook look;
            look.fill = c.fill;
            look.hairline = c.hairline;
            IslandPainter::paintSurface(painter, c.shape, QRectF(QPointF(bleed, bleed), c.island),
                                        look);
        }
        QImage painted(pixels, QImage::Format_ARGB32_Premultiplied);
        painted.fill(Qt::white);
        QPainter(&painted).drawImage(0, 0, body);
        EXPECT_EQ(test::countDifferingPixels(shown, painted, 2), 0) << c.name;
    }
}

// The kinds at 2× through the painter the items use, on a two-tone desktop so that
// translucent bodies show: island-backgrounds.png in the test's folder (or
// $NIMBREL_ARTIFACTS).
TEST_F(BackgroundView, WritesASheetOfEveryKindAt2x) {
    const NotchShape shape{10, 20, 14, 0, 0};
    const QSizeF island(240, 70);
    const double margin = 30;
    const double dpr = 2;
    const QSizeF tile(island.width() + 2 * margin, island.height() + 2 * margin + 16);
    const QList<IslandBackground> kinds = allKinds();
    const int columns = 2;
    const int rows = int((kinds.size() + columns - 1) / columns);

    QImage sheet((QSizeF(tile.width() * columns, tile.height() * rows) * dpr).toSize(),
                 QImage::Format_ARGB32_Premultiplied);
    sheet.setDevicePixelRatio(dpr);
    QPainter painter(&sheet);
    QLinearGradient desktop(0, 0, tile.width() * columns, 0);
    desktop.setColorAt(0, QColor(70, 110, 160));
    desktop.setColorAt(1, QColor(220, 190, 150));
    painter.fillRect(QRectF(QPointF(), QSizeF(sheet.size()) / dpr), desktop);
    QFont font;
    font.setPixelSize(11);
    painter.setFont(font);

    settings->setOpacity(0.9);
    for (qsizetype i = 0; i < kinds.size(); ++i) {
        const QPointF at(tile.width() * double(i % columns), tile.height() * double(i / columns));
        const IslandLooks::BackgroundLook look =
            IslandLooks::backgroundLook(*settings, kinds[i], std::nullopt);
        const QImage image = IslandPainter::render(shape, island, margin, dpr, look,
                                                   IslandLooks::islandShadows(0.9, false));
        ASSERT_EQ(image.size(), (QSizeF(300, 130) * dpr).toSize());
        const bool scene =
            kinds[i] == IslandBackground::weather || kinds[i] == IslandBackground::season;
        // The body is drawn at the device resolution: its centre is the fill. The weather
        // and season bodies are their scenes' (drawn by the weather views' own tests).
        const QColor centre = image.pixelColor(image.width() / 2, image.height() / 2);
        if (!scene) {
            EXPECT_GT(centre.alpha(), 150) << kindName(kinds[i]);
        }
        painter.drawImage(at, image);
        painter.setPen(Qt::white);
        painter.drawText(at + QPointF(margin, tile.height() - 8),
                         QString::fromStdString(kindName(kinds[i])));
    }
    painter.end();

    const QString path = test::artifactPath(QDir::currentPath(), "island-backgrounds.png");
    QString error;
    EXPECT_TRUE(test::writePng(sheet, path, &error)) << error.toStdString();
}

} // namespace
} // namespace nimbrel
