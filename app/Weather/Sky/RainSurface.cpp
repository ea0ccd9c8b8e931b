/*
 * Starts from the default floor and only ever moves the result up (to a smaller y), first to
 * surface tops under x, then to the shield's outline.
 */
#include "app/Weather/Sky/RainSurface.h"

#include <algorithm>

namespace nimbrel::RainFloor {

double floorY(double x, double y0, const RainSurfaces& surfaces,
              const std::optional<UmbrellaShield>& shield, Shields shields) {
    double y = y0;
    for (const RainSurface& surface : surfaces) {
        const QRectF& r = surface.rect;
        if (x >= r.left() && x <= r.right() && r.top() > kTopMargin && r.top() < y)
            y = r.top();
    }
    if (!shield)
        return y;
    const UmbrellaShield& s = *shield;
    if (!s.profile) {
        if (shields == Shields::profileOnly || !(s.halfW > 0) || std::abs(x - s.cx) > s.halfW)
            return y;
        // With apexY 10, edgeY 30 and x halfway to the edge, u is 0.5 and the outline lies at 15.
        const double u = (x - s.cx) / s.halfW;
        return std::min(y, s.apexY + (s.edgeY - s.apexY) * u * u);
    }
    const QList<double>& p = *s.profile;
    const qsizetype n = p.size();
    if (n < 2 || !(s.profileWidth > 0) || x < s.profileLeft || x > s.profileLeft + s.profileWidth)
        return y;
    const double pos = double(n - 1) * (x - s.profileLeft) / s.profileWidth;
    // At the right edge pos is n - 1; the clamp keeps p[i + 1] in range and f becomes 1, giving
    // the last sample.
    const qsizetype i = std::clamp<qsizetype>(qsizetype(pos), 0, n - 2);
    const double f = pos - double(i);
    return std::min(y, p[i] * (1 - f) + p[i + 1] * f);
}

} // namespace nimbrel::RainFloor
