#include "app/Island/NotchRegion.h"

#include <QPolygonF>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <vector>

namespace nimbrel {
namespace {

struct Edge {
    QPointF a;
    QPointF b;
};

// The half-open pixel columns [first, last) whose centres lie between the crossings of
// one row, under the odd-even rule.
std::vector<int> rowSpans(const std::vector<Edge>& edges, double yCentre,
                          std::vector<double>& crossings) {
    crossings.clear();
    for (const Edge& e : edges) {
        // Half-open in y, so a vertex shared by two edges counts once.
        if ((e.a.y() <= yCentre) == (e.b.y() <= yCentre))
            continue;
        const double t = (yCentre - e.a.y()) / (e.b.y() - e.a.y());
        crossings.push_back(e.a.x() + t * (e.b.x() - e.a.x()));
    }
    std::sort(crossings.begin(), crossings.end());
    std::vector<int> spans;
    for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
        // Pixel x is inside when x + 0.5 lies in [left, right).
        const int first = static_cast<int>(std::ceil(crossings[i] - 0.5));
        const int last = static_cast<int>(std::ceil(crossings[i + 1] - 0.5));
        if (last <= first)
            continue;
        if (!spans.empty() && first <= spans.back())
            spans.back() = std::max(spans.back(), last); // abutting spans are one
        else
            spans.insert(spans.end(), {first, last});
    }
    return spans;
}

} // namespace

QRegion pathPixelRegion(const QPainterPath& path, qreal scale) {
    if (path.isEmpty() || !(scale > 0))
        return {};
    std::vector<Edge> edges;
    double top = INFINITY;
    double bottom = -INFINITY;
    for (const QPolygonF& polygon : path.toFillPolygons(QTransform::fromScale(scale, scale))) {
        for (qsizetype i = 0; i < polygon.size(); ++i) {
            const QPointF a = polygon[i];
            const QPointF b = polygon[(i + 1) % polygon.size()];
            top = std::min(top, a.y());
            bottom = std::max(bottom, a.y());
            if (a.y() != b.y())
                edges.push_back({a, b});
        }
    }
    if (edges.empty())
        return {};

    // Bands of rows with identical spans, built in the order QRegion::setRects() expects.
    std::vector<QRect> rects;
    std::vector<int> bandSpans;
    int bandTop = 0;
    int bandRows = 0;
    const auto closeBand = [&] {
        for (std::size_t i = 0; i + 1 < bandSpans.size(); i += 2)
            rects.emplace_back(bandSpans[i], bandTop, bandSpans[i + 1] - bandSpans[i], bandRows);
    };
    std::vector<double> crossings;
    const int firstRow = static_cast<int>(std::ceil(top - 0.5));
    const int endRow = static_cast<int>(std::ceil(bottom - 0.5));
    for (int y = firstRow; y < endRow; ++y) {
        std::vector<int> spans = rowSpans(edges, y + 0.5, crossings);
        if (bandRows > 0 && spans == bandSpans) {
            ++bandRows;
            continue;
        }
        closeBand();
        bandSpans = std::move(spans);
        bandTop = y;
        bandRows = bandSpans.empty() ? 0 : 1;
    }
    closeBand();

    QRegion region;
    region.setRects(rects.data(), static_cast<int>(rects.size()));
    return region;
}

QRegion notchPixelRegion(const NotchShape& shape, const QRectF& rect, qreal scale) {
    return pathPixelRegion(shape.path(rect), scale);
}

} // namespace nimbrel
