// The island outline as a path: where its walls, ears, corners and ring bites land for a
// given rectangle, and what a render of it covers.
#include "app/Drawing/NotchShape.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainterPath>

#include <cmath>
#include <numbers>
#include <ostream>
#include <vector>

namespace nimbrel {
namespace {

constexpr double kEps = 1e-9;

// One drawing step of a path, with quadratic curves recovered from the cubics that
// QPainterPath stores them as.
struct Segment {
    enum Kind { Move, Line, Quad };
    Kind kind;
    QPointF end;
    QPointF control; // quadratic control point (Quad only)
};

std::ostream& operator<<(std::ostream& os, const Segment& s) {
    static const char* const kNames[] = {"move", "line", "quad"};
    os << kNames[s.kind] << " to (" << s.end.x() << ", " << s.end.y() << ")";
    if (s.kind == Segment::Quad)
        os << " via (" << s.control.x() << ", " << s.control.y() << ")";
    return os;
}

bool near(QPointF a, QPointF b, double eps = kEps) {
    return std::abs(a.x() - b.x()) <= eps && std::abs(a.y() - b.y()) <= eps;
}

bool operator==(const Segment& a, const Segment& b) {
    return a.kind == b.kind && near(a.end, b.end, 1e-6) &&
           (a.kind != Segment::Quad || near(a.control, b.control, 1e-6));
}

std::vector<Segment> segments(const QPainterPath& path) {
    std::vector<Segment> out;
    QPointF current;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            out.push_back({Segment::Move, e, {}});
            break;
        case QPainterPath::LineToElement:
            out.push_back({Segment::Line, e, {}});
            break;
        case QPainterPath::CurveToElement: {
            // quadTo(q, p) is stored as the cubic with first control current + 2/3 (q - current).
            const QPointF c1 = e;
            const QPointF end = path.elementAt(i + 2);
            out.push_back({Segment::Quad, end, current + 1.5 * (c1 - current)});
            i += 2;
            break;
        }
        case QPainterPath::CurveToDataElement:
            ADD_FAILURE() << "stray curve data at element " << i;
            break;
        }
        current = out.back().end;
    }
    return out;
}

Segment move(double x, double y) {
    return {Segment::Move, {x, y}, {}};
}
Segment line(double x, double y) {
    return {Segment::Line, {x, y}, {}};
}
Segment quad(double x, double y, double cx, double cy) {
    return {Segment::Quad, {x, y}, {cx, cy}};
}

// One subpath, ending where it started.
::testing::AssertionResult isClosed(const std::vector<Segment>& s) {
    int moves = 0;
    for (const Segment& seg : s)
        moves += seg.kind == Segment::Move ? 1 : 0;
    if (moves != 1 || s.front().kind != Segment::Move)
        return ::testing::AssertionFailure() << moves << " subpaths";
    if (!near(s.back().end, s.front().end))
        return ::testing::AssertionFailure()
               << "ends at " << s.back() << ", started at " << s.front();
    return ::testing::AssertionSuccess();
}

TEST(NotchShapePath, PlainOutlineRunsEarWallCornerBottomCornerWallEar) {
    // Offset from the origin so that a mix-up of width and right edge shows.
    const QRectF r(10, 5, 200, 32);
    const NotchShape shape{6, 14, 16, 0, 0};
    const std::vector<Segment> expected = {
        move(10, 5),
        quad(16, 11, 16, 5),    // left ear, flaring into the top edge
        line(16, 23),           // down the left wall, 6 in from the side
        quad(30, 37, 16, 37),   // lower left corner
        line(190, 37),          // along the bottom
        quad(204, 23, 204, 37), // lower right corner
        line(204, 11),          // up the right wall, 6 in from the side
        quad(210, 5, 204, 5),   // right ear
        line(10, 5),            // the top edge, closing the outline
    };
    const std::vector<Segment> actual = segments(shape.path(r));
    EXPECT_EQ(actual, expected);
    EXPECT_TRUE(isClosed(actual));
}

struct ClampCase {
    const char* name;
    QRectF rect;
    double topRadius;
    double bottomRadius;
    double expectedTop;
    double expectedBottom;
};

void PrintTo(const ClampCase& c, std::ostream* os) {
    *os << c.name;
}

class NotchShapeClamp : public ::testing::TestWithParam<ClampCase> {};

TEST_P(NotchShapeClamp, RadiiFitTheRectangle) {
    const ClampCase& c = GetParam();
    const QPainterPath path = NotchShape{c.topRadius, c.bottomRadius, 0, 0, 0}.path(c.rect);
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPointF p = path.elementAt(i);
        ASSERT_TRUE(std::isfinite(p.x()) && std::isfinite(p.y())) << "element " << i;
    }
    // The expected radii fit as they are, so they draw unchanged (the plain outline test
    // shows where they land).
    const NotchShape fitted{c.expectedTop, c.expectedBottom, 0, 0, 0};
    EXPECT_EQ(path, fitted.path(c.rect))
        << "expected radii " << c.expectedTop << " and " << c.expectedBottom;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NotchShapeClamp,
    ::testing::Values(
        // Narrower than two ears: the ears meet in the middle and the body has no width.
        ClampCase{"NarrowerThanTwoEars", {0, 0, 10, 32}, 8, 5, 5, 0},
        // 10 + 20 > 24: both scale by 24 / 30.
        ClampCase{"TooShort", {0, 0, 200, 24}, 10, 20, 8, 16},
        // The lower corners share the width left between the walls.
        ClampCase{"BottomLimitedByWidth", {0, 0, 40, 100}, 10, 30, 10, 10},
        ClampCase{"NarrowAndShort", {3, 4, 10, 2}, 8, 5, 2, 0},
        // A spring overshooting below zero must not turn the ears inside out.
        ClampCase{"NegativeRadii", {0, 0, 200, 32}, -3, -1, 0, 0},
        ClampCase{"ZeroHeight", {0, 0, 200, 0}, 10, 20, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NotchShapePath, SamplePointsFallInsideOrOutside) {
    const QRectF r(0, 0, 200, 32);
    const QPainterPath path = NotchShape{6, 14, 16, 0, 0}.path(r);
    struct Sample {
        const char* where;
        QPointF point;
        bool inside;
    };
    const Sample samples[] = {
        {"body centre", {100, 16}, true},
        {"flare of the left ear, just under the top edge", {5, 1}, true},
        {"flare of the right ear", {195, 1}, true},
        {"under the left ear, outside the wall", {1, 5}, false},
        {"under the right ear", {199, 5}, false},
        {"beside the left wall", {3, 20}, false},
        {"lower left corner, cut by the rounding", {7, 31}, false},
        {"lower right corner", {193, 31}, false},
        {"just inside the left wall", {7, 16}, true},
        {"below the rectangle", {100, 33}, false},
    };
    for (const Sample& s : samples)
        EXPECT_EQ(path.contains(s.point), s.inside) << s.where;
}

struct RingCase {
    const char* name;
    bool left;
    double inset;
    double ring;
    QPointF start;  // where the outline leaves the straight edge for the arc
    QPointF end;    // where the arc ends on the other edge
    QPointF centre; // the ring's centre
    double sweep;   // radians, turning clockwise on screen
};

void PrintTo(const RingCase& c, std::ostream* os) {
    *os << c.name;
}

class NotchShapeRing : public ::testing::TestWithParam<RingCase> {};

// In a 200 × 80 rectangle with topRadius 10 (walls at x = 10 and 190) and bottomRadius 20.
TEST_P(NotchShapeRing, BiteIsAnArcFromTheWallToTheBottomEdge) {
    const RingCase& c = GetParam();
    const QRectF r(0, 0, 200, 80);
    NotchShape shape{10, 20, c.inset, 0, 0};
    (c.left ? shape.leftRing : shape.rightRing) = c.ring;
    const QPainterPath path = shape.path(r);
    const std::vector<Segment> s = segments(path);
    ASSERT_TRUE(isClosed(s));

    // The ring replaces one corner's single curve with eight: move, ear, wall, then either
    // the left arc or the left corner, the bottom line, then the right arc or corner.
    ASSERT_EQ(s.size(), 9u + 7u);
    const std::size_t lead = c.left ? 2 : 4; // the straight run that ends at the arc
    ASSERT_EQ(s[lead].kind, Segment::Line);
    EXPECT_TRUE(near(s[lead].end, c.start, 1e-9)) << s[lead];
    EXPECT_TRUE(near(s[lead + 8].end, c.end, 1e-9)) << s[lead + 8];

    // Each of the eight curves hugs the circle (its midpoint within 0.5 % of the radius)
    // and they advance by equal angles.
    const double step = c.sweep / 8;
    QPointF from = s[lead].end;
    const double a0 = std::atan2(from.y() - c.centre.y(), from.x() - c.centre.x());
    for (std::size_t j = 1; j <= 8; ++j) {
        const Segment& arc = s[lead + j];
        ASSERT_EQ(arc.kind, Segment::Quad) << "arc curve " << j;
        const QPointF mid = 0.25 * from + 0.5 * arc.control + 0.25 * arc.end;
        EXPECT_NEAR(std::hypot(mid.x() - c.centre.x(), mid.y() - c.centre.y()), c.ring,
                    c.ring * 0.005)
            << "arc curve " << j;
        const QPointF expectedEnd =
            c.centre + c.ring * QPointF(std::cos(a0 + j * step), std::sin(a0 + j * step));
        EXPECT_TRUE(near(arc.end, expectedEnd, 1e-9)) << "arc curve " << j << ": " << arc;
        from = arc.end;
    }

    // The bite takes the ring's disc out of the corner; the body just beyond it stays.
    EXPECT_FALSE(path.contains(c.centre));
    const double sideward = c.left ? 1 : -1;
    const double diagonal = (c.ring + 2) / std::numbers::sqrt2;
    EXPECT_TRUE(path.contains(c.centre + QPointF(sideward * diagonal, -diagonal)));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NotchShapeRing,
    ::testing::Values(
        // Centre (26, 64), k = sqrt(20² - 16²) = 12.
        RingCase{"Left",
                 true,
                 16,
                 20,
                 {10, 52},
                 {38, 80},
                 {26, 64},
                 std::atan2(16, 12) - std::atan2(-12, -16)},
        // Centre (174, 64).
        RingCase{"Right",
                 false,
                 16,
                 20,
                 {162, 80},
                 {190, 52},
                 {174, 64},
                 std::atan2(-12, 16) + 2 * std::numbers::pi - std::atan2(16, -12)},
        // Inset 0: a quarter circle centred where the wall meets the bottom edge.
        RingCase{
            "LeftQuarterCircle", true, 0, 12, {10, 68}, {22, 80}, {10, 80}, std::numbers::pi / 2},
        RingCase{"RightQuarterCircle",
                 false,
                 0,
                 12,
                 {178, 80},
                 {190, 68},
                 {190, 80},
                 std::numbers::pi / 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NotchShapePath, RingNotLargerThanItsInsetLeavesThePlainCorner) {
    const QRectF r(0, 0, 200, 80);
    const QPainterPath plain = NotchShape{10, 20, 16, 0, 0}.path(r);
    for (double ring : {16.0, 15.0}) {
        EXPECT_EQ(NotchShape({10, 20, 16, ring, ring}).path(r), plain) << "ring " << ring;
    }
    // A ring inside a negative inset cannot reach the wall either.
    EXPECT_EQ(NotchShape({10, 20, -16, 12, 12}).path(r), NotchShape({10, 20, -16, 0, 0}).path(r));
}

TEST(NotchShapeRender, FillsTheOutlineAtTheDevicePixelRatio) {
    NotchShape shape{10, 20, 16, 0, 0};
    const QImage plain = renderNotchShape(shape, {200, 80}, 2, Qt::white);
    ASSERT_EQ(plain.size(), QSize(400, 160));
    EXPECT_EQ(plain.devicePixelRatio(), 2);
    shape.leftRing = 20;
    const QImage bitten = renderNotchShape(shape, {200, 80}, 2, Qt::white);

    // Device pixels at (logical × 2).
    auto alpha = [](const QImage& image, double x, double y) {
        return qAlpha(image.pixel(static_cast<int>(x * 2), static_cast<int>(y * 2)));
    };
    EXPECT_EQ(alpha(plain, 100, 40), 255) << "body";
    EXPECT_EQ(alpha(plain, 8, 1), 255) << "ear flare";
    EXPECT_EQ(alpha(plain, 1, 8), 0) << "under the left ear";
    EXPECT_EQ(alpha(plain, 198, 8), 0) << "under the right ear";
    EXPECT_EQ(alpha(plain, 11, 79), 0) << "rounded lower left corner";
    EXPECT_EQ(alpha(plain, 26, 64), 255) << "where the ring's centre would be";
    EXPECT_EQ(alpha(bitten, 26, 64), 0) << "ring bite";
    EXPECT_EQ(alpha(bitten, 174, 64), 255) << "no ring on the right";
}

TEST(NotchShapeRender, EmptySizeGivesNoImage) {
    EXPECT_TRUE(renderNotchShape(NotchShape{10, 20, 0, 0, 0}, {0, 32}, 1, Qt::white).isNull());
}

} // namespace
} // namespace nimbrel
