// The handwriting's shape: its bounds and fitting against the figures the design gives,
// cutting by arc length, and the painter drawing exactly the cut part.
#include "app/Island/Welcome/WelcomePath.h"
#include "app/Island/Welcome/WelcomeScript.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <ostream>

namespace nimbrel {
namespace {

TEST(WelcomePath, BoundsAreTheTightCurveBoundsGrownByFourAndAHalf) {
    const QRectF b = WelcomePath::bounds();
    EXPECT_NEAR(b.width(), 395.7, 0.05);
    EXPECT_NEAR(b.height(), 90.6, 0.05);
    // Control points reach beyond the curves; the tight bounds must not follow them.
    EXPECT_LT(b.width(), WelcomePath::raw().controlPointRect().width() + 9);
    EXPECT_TRUE(b.contains(WelcomePath::raw().boundingRect()));
}

TEST(WelcomePath, RawRunsThroughEveryAnchorWithOneCubicPerPair) {
    const auto records = WelcomePath::records();
    ASSERT_EQ(records.size(), 32u);
    const QPainterPath& raw = WelcomePath::raw();
    // moveTo + 31 × (cubicTo + 2 control elements).
    ASSERT_EQ(raw.elementCount(), 1 + 31 * 3);
    for (size_t i = 0; i < records.size(); ++i) {
        const QPainterPath::Element e = raw.elementAt(int(i == 0 ? 0 : 3 * i));
        EXPECT_EQ(QPointF(e.x, e.y), QPointF(records[i].x, records[i].y)) << "anchor " << i;
    }
    // Record 5 → 6: controls are anchor 5 + its out handle, anchor 6 + its in handle.
    const QPainterPath::Element c1 = raw.elementAt(3 * 5 + 1);
    const QPainterPath::Element c2 = raw.elementAt(3 * 5 + 2);
    EXPECT_NEAR(c1.x, -102.75 + 15.25, 1e-9);
    EXPECT_NEAR(c1.y, 24.96 + 5.08, 1e-9);
    EXPECT_NEAR(c2.x, -71.06 - 0.77, 1e-9);
    EXPECT_NEAR(c2.y, 8.04 + 11.74, 1e-9);
}

struct Fit {
    const char* name;
    QRectF frame;
    double scale;
    double lineWidth;
};

void PrintTo(const Fit& f, std::ostream* os) {
    *os << f.name;
}

class WelcomeFit : public ::testing::TestWithParam<Fit> {};

TEST_P(WelcomeFit, ScalesUniformlyAndCentresTheBoundsInTheFrame) {
    const Fit& f = GetParam();
    EXPECT_NEAR(WelcomePath::scale(f.frame), f.scale, 0.0005);
    EXPECT_NEAR(WelcomePath::lineWidth(f.frame.width()), f.lineWidth, 0.005);

    const QTransform t = WelcomePath::fitting(f.frame);
    const QRectF placed = t.mapRect(WelcomePath::bounds());
    EXPECT_NEAR(placed.center().x(), f.frame.center().x(), 1e-9);
    EXPECT_NEAR(placed.center().y(), f.frame.center().y(), 1e-9);
    EXPECT_NEAR(placed.width() / placed.height(),
                WelcomePath::bounds().width() / WelcomePath::bounds().height(), 1e-9)
        << "proportions kept";
    // It fills the frame along one side and stays inside along the other.
    EXPECT_TRUE(qFuzzyCompare(placed.width(), f.frame.width()) ||
                qFuzzyCompare(placed.height(), f.frame.height()));
    EXPECT_LE(placed.width(), f.frame.width() + 1e-9);
    EXPECT_LE(placed.height(), f.frame.height() + 1e-9);
    EXPECT_EQ(WelcomePath::fitted(f.frame).boundingRect(),
              t.map(WelcomePath::raw()).boundingRect());
}

INSTANTIATE_TEST_SUITE_P(
    Frames, WelcomeFit,
    ::testing::Values(
        // The panel's frame: width-limited, s ≈ 0.682, line ≈ 6.1.
        Fit{"Panel", QRectF(0, 0, 270, 62), 270 / 395.7, 9 * 270 / 395.7},
        // Height-limited and offset: the scale follows the height, the line the width.
        Fit{"WideAndOffset", QRectF(30, 40, 800, 62), 62 / 90.6, 9 * 800 / 395.7},
        Fit{"Tall", QRectF(0, 0, 100, 300), 100 / 395.7, 9 * 100 / 395.7}),
    [](const auto& info) { return std::string(info.param.name); });

// A reference measure, independent of the code under test: every cubic of `path` walked
// in very fine straight steps. `visit` sees each step's end and the length so far.
template <typename Visit> qreal walk(const QPainterPath& path, Visit&& visit) {
    constexpr int kSteps = 20000;
    qreal length = 0;
    QPointF previous;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo()) {
            previous = e;
            visit(previous, length);
            continue;
        }
        const QPointF p0 = previous, p1 = path.elementAt(i), p2 = path.elementAt(i + 1),
                      p3 = path.elementAt(i + 2);
        for (int k = 1; k <= kSteps; ++k) {
            const qreal t = qreal(k) / kSteps, u = 1 - t;
            const QPointF p =
                u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
            length += QLineF(previous, p).length();
            previous = p;
            visit(p, length);
        }
        i += 2;
    }
    return length;
}

qreal fineLength(const QPainterPath& path) {
    return walk(path, [](QPointF, qreal) {});
}

QPointF finePointAt(const QPainterPath& path, qreal length) {
    QPointF found;
    bool done = false;
    walk(path, [&](QPointF p, qreal along) {
        if (!done && along >= length) {
            found = p;
            done = true;
        }
        if (!done)
            found = p;
    });
    return found;
}

TEST(WelcomePath, TrimsByArcLength) {
    const qreal total = WelcomePath::length();
    EXPECT_NEAR(total, fineLength(WelcomePath::raw()), 0.01);

    EXPECT_TRUE(WelcomePath::trimmed(0.4, 0.4).isEmpty());
    EXPECT_TRUE(WelcomePath::trimmed(0.6, 0.2).isEmpty());
    EXPECT_TRUE(WelcomePath::trimmed(0, 0).isEmpty());
    EXPECT_EQ(WelcomePath::trimmed(0, 1), WelcomePath::raw());
    EXPECT_EQ(WelcomePath::trimmed(-0.5, 2), WelcomePath::raw()) << "clamped to the path";

    struct Range {
        qreal from, to;
    };
    // A cut by curve parameter instead of length would be off by whole points here.
    for (const Range r :
         {Range{0, 0.25}, Range{0.1, 0.9}, Range{0.5, 0.5001}, Range{0.75, 1}, Range{0.3, 0.31}}) {
        const QPainterPath part = WelcomePath::trimmed(r.from, r.to);
        EXPECT_NEAR(fineLength(part), (r.to - r.from) * total, 0.02) << r.from << " … " << r.to;
        // Its ends are where the whole path is at those lengths.
        EXPECT_LT(QLineF(part.pointAtPercent(0), finePointAt(WelcomePath::raw(), r.from * total))
                      .length(),
                  0.02)
            << r.from;
        EXPECT_LT(
            QLineF(part.currentPosition(), finePointAt(WelcomePath::raw(), r.to * total)).length(),
            0.02)
            << r.to;
    }
    // Adjoining cuts meet.
    EXPECT_EQ(WelcomePath::trimmed(0, 0.37).currentPosition(),
              WelcomePath::trimmed(0.37, 1).pointAtPercent(0));
}

TEST(WelcomePath, StopsRunLeftToRightFromTealToSkyBlue) {
    const QGradientStops stops = WelcomePath::stops();
    ASSERT_EQ(stops.size(), 11);
    EXPECT_EQ(stops.front().first, 0);
    EXPECT_EQ(stops.back().first, 1);
    for (int i = 1; i < stops.size(); ++i)
        EXPECT_LT(stops[i - 1].first, stops[i].first);
    EXPECT_EQ(stops[0].second, QColor::fromRgbF(0.008f, 0.569f, 0.592f));
    EXPECT_EQ(stops[4].second, QColor::fromRgbF(1.0f, 0.804f, 0.086f));
    EXPECT_EQ(stops[10].second, QColor::fromRgbF(0.227f, 0.741f, 0.965f));
}

// Paints the item straight into an image: the exact frame, no window in between.
QImage paintScript(qreal head, qreal tail, QSize size = {270, 62}) {
    WelcomeScript script;
    script.setSize(size);
    script.setHead(head);
    script.setTail(tail);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    script.paint(&painter);
    return image;
}

int inkedPixels(const QImage& image, const QRect& area) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += qAlpha(image.pixel(x, y)) > 128;
    return count;
}

QRect inkBounds(const QImage& image) {
    QRect r;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 128)
                r |= QRect(x, y, 1, 1);
    return r;
}

TEST(WelcomeScriptPaint, DrawsOnlyTheRangeBetweenTailAndHead) {
    for (const qreal at : {0.0, 0.5, 1.0}) {
        const QImage nothing = paintScript(at, at);
        EXPECT_EQ(inkedPixels(nothing, nothing.rect()), 0) << "head = tail = " << at;
    }

    const QImage whole = paintScript(1, 0);
    const QRect ink = inkBounds(whole);
    // The bounds' margin is half the line width, so the stroke's outer edge touches the
    // frame across; along the height the word is centred with a sliver to spare.
    EXPECT_NEAR(ink.left(), 0, 1);
    EXPECT_NEAR(ink.right(), 269, 1);
    EXPECT_NEAR(ink.top(), 0, 1);
    EXPECT_NEAR(ink.bottom(), 61, 1);

    // The first stretch is the left of the word: the W, never the e at the end.
    const QImage start = paintScript(0.1, 0);
    EXPECT_GT(inkedPixels(start, {0, 0, 60, 62}), 100);
    EXPECT_EQ(inkedPixels(start, {150, 0, 120, 62}), 0);
    // Erasing removes the beginning first.
    const QImage end = paintScript(1, 0.9);
    EXPECT_EQ(inkedPixels(end, {0, 0, 120, 62}), 0);
    EXPECT_GT(inkedPixels(end, {200, 0, 70, 62}), 100);

    // Nothing of the whole word is lost between the two halves.
    const QImage first = paintScript(0.5, 0);
    const QImage second = paintScript(1, 0.5);
    EXPECT_NEAR(inkedPixels(first, first.rect()) + inkedPixels(second, second.rect()),
                inkedPixels(whole, whole.rect()), inkedPixels(whole, whole.rect()) * 0.08);
}

TEST(WelcomeScriptPaint, StrokeRunsThroughTheRainbowLeftToRight) {
    const QImage whole = paintScript(1, 0);
    // The darkest-cyan teal at the far left, sky blue at the far right (gradient over the
    // item's width, not the path's).
    auto meanColour = [&](const QRect& area) {
        double r = 0, g = 0, b = 0;
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const QRgb p = whole.pixel(x, y);
                if (qAlpha(p) < 250)
                    continue;
                r += qRed(p), g += qGreen(p), b += qBlue(p), ++n;
            }
        return n ? QColor(int(r / n), int(g / n), int(b / n)) : QColor();
    };
    const QColor left = meanColour({0, 0, 20, 62});
    const QColor middle = meanColour({125, 0, 20, 62});
    const QColor right = meanColour({250, 0, 20, 62});
    ASSERT_TRUE(left.isValid() && middle.isValid() && right.isValid());
    EXPECT_LT(left.red(), 60) << "teal";
    EXPECT_GT(left.blue(), 110);
    EXPECT_GT(middle.red(), 240) << "orange in the middle";
    EXPECT_LT(middle.blue(), 60);
    EXPECT_GT(right.blue(), 200) << "blue at the end";
}

} // namespace
} // namespace nimbrel
