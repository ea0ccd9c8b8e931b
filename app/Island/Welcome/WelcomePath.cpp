/*
 * Turns a table of pen anchors into a curve that can be fitted to a rectangle and cut by arc
 * length. Consecutive records become cubics in a LengthTable, built on first use and then shared
 * by raw(), length() and trimmed(). bounds() derives from raw(), and the scale, transform and line
 * width derive from bounds(), so editing an anchor can shift them all. trimmed() stays in the
 * path's own coordinates; its result still has to go through fitting() to land in a frame.
 */
#include "app/Island/Welcome/WelcomePath.h"

#include <QColor>
#include <QPointF>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace nimbrel {
namespace {

// The records stand in pen order, which also decides where each fraction of the length falls. The
// pen can return to a point: (51.71, -0.70) appears twice, with different handles. A zero handle
// puts the control point on the anchor itself.
constexpr WelcomePath::Record kRecords[] = {
    {-187.45, -42.74, 0, 0, 0, 0},
    {-174.88, 37.53, -20.00, 3.81, 14.28, -2.72},
    {-150.86, -18.68, 0, 0, 0, 0},
    {-139.41, 37.59, -18.89, 3.08, 15.08, -2.46},
    {-115.61, -41.15, 19.74, -1.29, -12.07, 0.79},
    {-102.75, 24.96, -24.26, -8.09, 15.25, 5.08},
    {-71.06, 8.04, -0.77, 11.74, 0.88, -13.54},
    {-94.21, 9.06, 5.66, -16.85, -5.20, 15.49},
    {-70.73, 37.68, -19.68, 5.74, 28.10, -8.20},
    {-25.25, -28.98, -1.45, 15.25, 1.53, -16.09},
    {-42.62, -32.30, 7.15, -14.30, -6.68, 13.36},
    {-36.23, 38.68, -24.05, 0, 13.26, 0},
    {-2.15, 2.18, -13.97, 8.21, 9.92, -5.83},
    {14.55, -2.03, 0, 0, 0, 0},
    {-12.77, 17.61, 4.45, -18.34, -2.16, 8.90},
    {15.03, 35.68, -20.83, 10.92, 19.36, -10.15},
    {51.71, -0.70, -24.10, 3.08, 9.78, -1.25},
    {67.34, 18.38, 0.65, -8.40, -0.89, 11.62},
    {44.62, 38.30, 10.85, 1.53, -9.91, -1.40},
    {32.24, 14.42, -3.88, 8.42, 6.10, -13.24},
    {51.71, -0.70, -6.22, 0.51, 15.14, -1.24},
    {79.12, 17.62, -8.06, 0.98, 7.88, -0.96},
    {92.42, 5.76, 0, 0, 0, 0},
    {86.67, 37.39, 0, 0, 0, 0},
    {107.67, 2.07, -9.45, -0.88, 10.73, 1.00},
    {111.86, 35.85, 0, 0, 0, 0},
    {133.08, 2.63, -10.61, -1.63, 12.46, 1.92},
    {138.47, 37.26, -11.05, -5.53, 12.42, 6.21},
    {179.36, 8.55, -0.77, 11.74, 0.88, -13.54},
    {156.21, 9.57, 5.66, -16.85, -4.55, 13.56},
    {175.59, 38.84, -15.60, -0.04, 9.88, 0.02},
    {197.88, 29.74, -2.02, 1.58, 0, 0},
};

// Half of kLineWidth, the distance a round cap reaches past the end of a line; change the two
// together.
constexpr qreal kBoundsMargin = 4.5;
constexpr qreal kLineWidth = 9;

using Cubic = std::array<QPointF, 4>;

QPointF pointOn(const Cubic& c, qreal t) {
    const qreal u = 1 - t;
    return u * u * u * c[0] + 3 * u * u * t * c[1] + 3 * u * t * t * c[2] + t * t * t * c[3];
}

// De Casteljau: the part of `c` between parameters t0 and t1.
Cubic sub(const Cubic& c, qreal t0, qreal t1) {
    auto lerp = [](QPointF a, QPointF b, qreal t) {
        return a + (b - a) * t;
    };
    // Keep [0, t1].
    Cubic left = c;
    if (t1 < 1) {
        const QPointF p01 = lerp(c[0], c[1], t1), p12 = lerp(c[1], c[2], t1),
                      p23 = lerp(c[2], c[3], t1);
        const QPointF p012 = lerp(p01, p12, t1), p123 = lerp(p12, p23, t1);
        left = {c[0], p01, p012, lerp(p012, p123, t1)};
    }
    if (t0 <= 0)
        return left;
    // Keep [t0 / t1, 1] of that.
    const qreal s = t1 > 0 ? t0 / t1 : 0;
    // left has its own parameter from 0 to 1, so t0 is rescaled: cutting 0.25 to 0.75 first keeps
    // [0, 0.75], then splits that at s = 1/3.
    const QPointF p01 = lerp(left[0], left[1], s), p12 = lerp(left[1], left[2], s),
                  p23 = lerp(left[2], left[3], s);
    const QPointF p012 = lerp(p01, p12, s), p123 = lerp(p12, p23, s);
    return {lerp(p012, p123, s), p123, p23, left[3]};
}

// Arc length along each cubic, sampled finely enough that cutting by length lands within a
// hundredth of a point of where an exact integration would.
struct LengthTable {
    static constexpr int kSamples = 256;

    std::vector<Cubic> cubics;
    std::vector<qreal> starts; // length before each cubic; one more entry: the total
    std::vector<std::array<qreal, kSamples + 1>> along; // length within a cubic at t = i / N

    LengthTable() {
        const auto records = WelcomePath::records();
        starts.push_back(0);
        // n records give n - 1 cubics. Comparing i + 1 with the size avoids an unsigned size() -
        // 1, which would wrap for an empty table.
        for (size_t i = 0; i + 1 < records.size(); ++i) {
            const auto& a = records[i];
            const auto& b = records[i + 1];
            const Cubic c{QPointF(a.x, a.y), QPointF(a.x + a.outDx, a.y + a.outDy),
                          QPointF(b.x + b.inDx, b.y + b.inDy), QPointF(b.x, b.y)};
            std::array<qreal, kSamples + 1> lengths{};
            QPointF previous = c[0];
            for (int s = 1; s <= kSamples; ++s) {
                const QPointF p = pointOn(c, qreal(s) / kSamples);
                const QPointF d = p - previous;
                // Chord lengths add up, so the table never decreases, which the binary search in
                // locate() needs.
                lengths[s] = lengths[s - 1] + std::hypot(d.x(), d.y());
                previous = p;
            }
            cubics.push_back(c);
            along.push_back(lengths);
            starts.push_back(starts.back() + lengths[kSamples]);
        }
    }

    qreal total() const { return starts.back(); }

    // The cubic and its parameter at `length` along the path.
    std::pair<size_t, qreal> locate(qreal length) const {
        // The last entry, the total, is left out of the search, so a length at the very end still
        // selects the last cubic. A length exactly on a joint selects the later cubic, at
        // parameter 0.
        const auto after = std::upper_bound(starts.begin() + 1, starts.end() - 1, length);
        const size_t k = size_t(after - starts.begin()) - 1;
        const qreal within = std::clamp(length - starts[k], qreal(0), along[k].back());
        const auto& table = along[k];
        const auto hi = std::lower_bound(table.begin(), table.end(), within);
        if (hi == table.begin())
            return {k, 0};
        if (hi == table.end())
            return {k, 1};
        // Interpolates between the two samples around `within`: with 10.0 at sample 4, 10.2 at
        // sample 5 and `within` at 10.05, f is 0.25 and the parameter is 4.25 / 256.
        const int j = int(hi - table.begin());
        const qreal span = table[j] - table[j - 1];
        const qreal f = span > 0 ? (within - table[j - 1]) / span : 0;
        return {k, (j - 1 + f) / kSamples};
    }
};

const LengthTable& lengthTable() {
    static const LengthTable table;
    return table;
}

void append(QPainterPath& path, const Cubic& c) {
    // Only the first piece moves the pen. Later pieces must start where the path ends, since their
    // c[0] is ignored; they then form one continuous line with no caps in between.
    if (path.isEmpty())
        path.moveTo(c[0]);
    path.cubicTo(c[1], c[2], c[3]);
}

} // namespace

std::span<const WelcomePath::Record> WelcomePath::records() {
    return kRecords;
}

const QPainterPath& WelcomePath::raw() {
    static const QPainterPath path = [] {
        QPainterPath p;
        for (const Cubic& c : lengthTable().cubics)
            append(p, c);
        return p;
    }();
    return path;
}

QRectF WelcomePath::bounds() {
    static const QRectF rect =
        raw().boundingRect().adjusted(-kBoundsMargin, -kBoundsMargin, kBoundsMargin, kBoundsMargin);
    return rect;
}

qreal WelcomePath::length() {
    return lengthTable().total();
}

qreal WelcomePath::scale(const QRectF& rect) {
    const QRectF b = bounds();
    // The smaller ratio wins, so the word fits both ways: a rect twice as wide and three times as
    // high as bounds() gives 2.
    return std::min(rect.width() / b.width(), rect.height() / b.height());
}

QTransform WelcomePath::fitting(const QRectF& rect) {
    const qreal s = scale(rect);
    const QPointF centre = bounds().center() * s;
    QTransform t;
    // QTransform applies the latest operation to points first: they are scaled, then moved. That
    // is why the centre is multiplied by s before the offset is taken.
    t.translate(rect.center().x() - centre.x(), rect.center().y() - centre.y());
    t.scale(s, s);
    return t;
}

QPainterPath WelcomePath::fitted(const QRectF& rect) {
    return fitting(rect).map(raw());
}

qreal WelcomePath::lineWidth(qreal width) {
    return kLineWidth * width / bounds().width();
}

QPainterPath WelcomePath::trimmed(qreal from, qreal to) {
    from = std::clamp(from, qreal(0), qreal(1));
    to = std::clamp(to, qreal(0), qreal(1));
    if (to <= from)
        return {};
    if (from == 0 && to == 1)
        return raw();
    const LengthTable& table = lengthTable();
    const auto [first, t0] = table.locate(from * table.total());
    const auto [last, t1] = table.locate(to * table.total());
    QPainterPath path;
    // Two cuts in the same cubic need a single sub(); the general route below would draw from t0
    // to its end and then again from its start.
    if (first == last) {
        append(path, sub(table.cubics[first], t0, t1));
        return path;
    }
    append(path, sub(table.cubics[first], t0, 1));
    for (size_t k = first + 1; k < last; ++k)
        append(path, table.cubics[k]);
    // With t1 at 0 the range ends exactly on a joint, and the last cubic would add only a
    // zero-length segment.
    if (t1 > 0)
        append(path, sub(table.cubics[last], 0, t1));
    return path;
}

QGradientStops WelcomePath::stops() {
    // Positions rise from 0 to 1, the order QGradient::setStops() expects.
    return {
        {0.0, QColor::fromRgbF(0.008f, 0.569f, 0.592f)},
        {0.093, QColor::fromRgbF(0.333f, 0.725f, 0.478f)},
        {0.187, QColor::fromRgbF(0.659f, 0.882f, 0.365f)},
        {0.293, QColor::fromRgbF(0.829f, 0.843f, 0.225f)},
        {0.399, QColor::fromRgbF(1.0f, 0.804f, 0.086f)},
        {0.504, QColor::fromRgbF(1.0f, 0.596f, 0.112f)},
        {0.609, QColor::fromRgbF(1.0f, 0.388f, 0.137f)},
        {0.712, QColor::fromRgbF(1.0f, 0.29f, 0.471f)},
        {0.814, QColor::fromRgbF(1.0f, 0.192f, 0.804f)},
        {0.907, QColor::fromRgbF(0.614f, 0.467f, 0.884f)},
        {1.0, QColor::fromRgbF(0.227f, 0.741f, 0.965f)},
    };
}

} // namespace nimbrel
