/*
 * Turns a level of 0…1 into what the quick controls display, and a drag round the dial back into a
 * change of level. The functions keep no state. ticks and dragDelta share kUnitDeg, so the scale
 * turns by the same angle as the pointer dragging it.
 */
#include "app/SystemControls/QuickControls/QcLook.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace nimbrel::qclook {

HudStyle hudStyle(const QString& stored) {
    if (stored == u"bars")
        return HudStyle::bars;
    if (stored == u"slim")
        return HudStyle::slim;
    // Unknown text falls back to the pill.
    return HudStyle::pill;
}

QString hudIcon(QCMode mode, double v) {
    if (mode == QCMode::brightness)
        return QStringLiteral("sun.max.fill");
    if (v < 0.004)
        return QStringLiteral("speaker.slash.fill");
    if (v < 0.34)
        return QStringLiteral("speaker.wave.1.fill");
    if (v < 0.67)
        return QStringLiteral("speaker.wave.2.fill");
    return QStringLiteral("speaker.wave.3.fill");
}

QString modeIcon(QCMode mode) {
    return mode == QCMode::brightness ? QStringLiteral("sun.max.fill")
                                      : QStringLiteral("speaker.wave.2.fill");
}

int litSegments(double value) {
    return int(std::clamp(std::lround(value * 10), 0L, 10L));
}

double slimFillHeight(double value, double available) {
    if (!(value > 0.001))
        return 0;
    // A low level still shows a fill of 10: 0.05 of 150 would be 7.5.
    return std::min(available, std::max(value * available, 10.0));
}

bool pillIconDark(double value) {
    return value > 0.16;
}

QString percentText(double value) {
    return QString::number(std::lround(value * 100)) + QLatin1Char('%');
}

QList<Tick> ticks(double value) {
    QList<Tick> out;
    const int count = int(std::lround(1.0 / kStepPct));
    for (int i = 0; i <= count; ++i) {
        const double level = i * kStepPct;
        // The tick equal to the level lands on 45 degrees; higher levels have smaller angles.
        const double angle = (value - level) * kUnitDeg + 45;
        if (angle > -2 && angle < 92)
            out.append(Tick{level, angle, i % 4 == 0});
    }
    return out;
}

double touchAngle(QPointF p) {
    return std::atan2(kHoverRadius - p.y(), p.x() - kHoverRadius);
}

std::optional<double> dragDelta(double last, double now) {
    constexpr double pi = std::numbers::pi;
    double d = now - last;
    // Takes the short way across the ±pi seam: from 3.1 to -3.1 is -6.2, which becomes about
    // 0.083.
    if (d > pi)
        d -= 2 * pi;
    if (d < -pi)
        d += 2 * pi;
    if (d == 0 || std::abs(d) >= pi / 2)
        return std::nullopt;
    return d / (kUnitDeg * pi / 180);
}

} // namespace nimbrel::qclook
