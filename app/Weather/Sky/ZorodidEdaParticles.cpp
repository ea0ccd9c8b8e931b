// The particles of the weather sky: stars, rain with its splashes, snow settling on the
// floor, and the snow's soft bokeh. Each is recomputed every frame from its number and
// the time, and drawn straight onto the canvas.
#include "app/Weather/Sky/SkyMath.h"
#include "app/Weather/Sky/ZorodidEdaParts.h"

#include <QPainter>
#include <QPen>

namespace nimbrel::ZorodidEdaParts {

using namespace SkyMath;

namespace {

void fillCircle(QPainter& p, QPointF c, double r, const QColor& color) {
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(c, r, r);
}

// Runs from cool through white at 0.5 to warm at 1; 0.25 lies halfway between cool and white.
QColor starColor(double c) {
    const QColor cool = rgbF(0.863, 0.902, 1.0);
    const QColor warm = rgbF(1.0, 0.969, 0.925);
    if (c < 0.5)
        return mix(cool, Qt::white, clamp01(2 * c));
    return mix(Qt::white, warm, clamp01(2 * c - 1));
}

struct RainVariant {
    int drops;
    double streakLength;
    double streakOpacity;
    double streakWidth;
    // Points the splash ring's radius gains, from a start of 2, by the time it has faded.
    double ringGrowth;
    double ringOpacity;
    // Least height in points that the splash droplets reach at their peak; drawRain() adds a share
    // that varies by drop.
    double liftBase;
    // Two droplets are drawn in any case; a value of exactly 3 adds one in the middle.
    int droplets;
};

} // namespace

// A star's place, size and colour come from its number alone, so only its brightness changes with
// the time.
void drawStars(const Frame& f, int count) {
    for (int F = 1; F <= count; ++F) {
        const double x = H(1.7 * F) * f.w;
        const double y = 0.94 * f.h * H(2.9 * F);
        // The negative half of the sine is cut to zero, so a star rests at its dimmest for half of
        // each cycle.
        const double s = std::max(0.0, std::sin((H(F) + 0.7) * f.t + 1.3 * F));
        double B = 0.3 + 0.7 * s * s;
        const bool big = H(5.3 * F) > 0.86;
        double z = H(3.7 * F);
        // Small stars stay clearly below big ones: where H gives 0.5, a small star has radius 1.0
        // and a big one 2.0.
        if (!big)
            z *= 0.6;
        const double r = big ? z + 1.5 : z + 0.7;
        B *= big ? 0.95 : 0.55;
        const QColor color = starColor(H(8.1 * F));
        if (big) {
            const double R = (2 + 1.4 * H(9.1 * F)) * r;
            radialEllipse(f.p, QRectF(x - R, y - R, 2 * R, 2 * R), QPointF(x, y), R, color,
                          0.5 * B);
        }
        fillCircle(f.p, QPointF(x, y), r, withAlpha(color, B));
    }
}

// Each drop is one number y that grows with the time and wraps. Up to the floor it is a falling
// streak, for the next kSplash points a splash, and after that nothing until it comes round again.
void drawRain(const Frame& f, bool heavy) {
    static constexpr RainVariant light{55, 7, 0.32, 1.0, 8, 0.22, 5, 2};
    static constexpr RainVariant strong{90, 10, 0.45, 1.3, 11, 0.3, 7, 3};
    const RainVariant& v = heavy ? strong : light;
    constexpr double kSplash = 70; // points of fall after landing that a splash lasts
    // 82 is the 12 points above the top where a drop starts plus the 70 of its splash, so y runs
    // from -12 to f.h + 70 and even a drop landing at the very bottom finishes its splash.
    const double wrap = f.h + 82;
    QPen streak(withAlpha(Qt::white, v.streakOpacity), v.streakWidth);
    streak.setCapStyle(Qt::FlatCap);
    for (int F = 1; F <= v.drops; ++F) {
        const double x = H(1.7 * F) * (f.w + 20) - 10;
        const double speed = 260 + 200 * H(2.3 * F);
        const double y = std::fmod(H(4.7 * F) * wrap + speed * f.t, wrap) - 12;
        const double floor = ZorodidEda::surfaceY(f.inputs, x, f.h);
        if (y <= floor) {
            const double len = v.streakLength + 6 * H(3.1 * F);
            f.p.setPen(streak);
            f.p.drawLine(QPointF(x, y - len), QPointF(x - 2.5, y));
            continue;
        }
        if (y > floor + kSplash)
            continue;
        const double p = (y - floor) / kSplash;
        const double q = 1 - p;
        // The streak slants and its lower end lies 2.5 to the left of x, so the splash is centred
        // there.
        const double sx = x - 2.5;
        const double rr = v.ringGrowth * p + 2;
        f.p.setPen(QPen(withAlpha(Qt::white, v.ringOpacity * q), 0.8));
        f.p.setBrush(Qt::NoBrush);
        f.p.drawEllipse(QRectF(sx - rr, floor - 1.4, 2 * rr, 2.8));
        const double rd = 0.6 + 0.8 * q;
        // 4pq is a parabola: 0 at landing, 1 at p = 0.5 and 0 again at the end, which throws the
        // droplets up and brings them back to the floor.
        const double lift = (v.liftBase + 4 * H(5.5 * F)) * 4 * p * q;
        const double top = floor - lift - rd;
        const double spread = 1.5 + (3 + 3 * H(6.1 * F)) * p;
        const QColor drop = withAlpha(Qt::white, 0.55 * q);
        f.p.setPen(Qt::NoPen);
        f.p.setBrush(drop);
        f.p.drawEllipse(QRectF(sx - spread - rd, top, 2 * rd, 2 * rd));
        f.p.drawEllipse(QRectF(sx + spread - rd, top, 2 * rd, 2 * rd));
        if (v.droplets == 3)
            f.p.drawEllipse(QRectF(sx - rd, top, 2 * rd, 2 * rd));
    }
}

void drawSnow(const Frame& f) {
    const int count = std::clamp(int(f.w / 7), 24, 48);
    // Points of fall that a landed flake takes to fade: at a height of 60, 0.55 gives 33 and the
    // minimum of 40 applies.
    const double settle = std::max(0.55 * f.h, 40.0);
    const QColor flake = rgbF(223 / 255.0, 230 / 255.0, 244 / 255.0);
    // As in drawRain(), the 8 points above the top and the whole settling fit in one round.
    const double wrap = f.h + 8 + settle;
    for (int F = 1; F <= count; ++F) {
        const double r = 1.1 + 1.8 * H(3.1 * F);
        const double sway = 8 * std::sin((0.6 + 0.8 * H(F)) * f.t + F);
        const double x = H(1.7 * F) * f.w + sway;
        // Looked up at the swayed x, so a flake lands on what is under it at this moment.
        const double floor = ZorodidEda::surfaceY(f.inputs, x, f.h);
        const double y = std::fmod(H(4.7 * F) * wrap + (28 + 38 * H(2.3 * F)) * f.t, wrap) - 8;
        if (y <= floor) {
            const double a = 0.6 + 0.35 * H(8.3 * F);
            const bool halo = H(5.3 * F) > 0.8;
            if (halo) {
                const double R = 2.2 * r;
                radialEllipse(f.p, QRectF(x - R, y - R, 2 * R, 2 * R), QPointF(x, y), R, flake,
                              0.5 * a);
            }
            fillCircle(f.p, QPointF(x, y), r, withAlpha(flake, a));
            // Only flakes with a halo can get the cross of arms, and none do on a compact sky.
            if (halo && f.detail != Detail::compact && H(9.1 * F) > 0.6) {
                const double arm = 2.4 * r;
                f.p.setPen(QPen(withAlpha(flake, 0.5 * a), 0.6));
                f.p.drawLine(QPointF(x - arm, y), QPointF(x + arm, y));
                f.p.drawLine(QPointF(x, y - arm), QPointF(x, y + arm));
            }
            continue;
        }
        if (y > floor + settle)
            continue;
        const double p = (y - floor) / settle;
        const double q = 1 - p;
        // The flat patch on the floor widens from the flake's radius to 4 points more while it
        // fades.
        const double A = 4 * p + r;
        f.p.setPen(Qt::NoPen);
        f.p.setBrush(withAlpha(flake, 0.5 * q));
        f.p.drawEllipse(QRectF(x - A, floor - 1.2, 2 * A, 2.4));
        const double rr = (0.4 + 0.8 * q) * r;
        // The flake hops as it fades: pq peaks at 0.25, so on a sky 100 points high it rises 8
        // points, while its radius shrinks from 1.2 to 0.4 of r.
        fillCircle(f.p, QPointF(x, floor - 0.32 * f.h * p * q), rr, withAlpha(flake, 0.8 * q));
    }
}

// These discs ignore the floor and the landing frames; they sink past the bottom edge and wrap 60
// points below it.
void drawSnowBokeh(const Frame& f) {
    const double wrap = f.h + 68;
    for (int F = 1; F <= 14; ++F) {
        const double u = 0.8 + 0.8 * H(3.1 * F);
        const double x = H(1.7 * F) * f.w + 5 * std::sin((H(F) + 0.5) * f.t + F);
        const double y = std::fmod(H(4.7 * F) * wrap + (20 + 20 * H(2.3 * F)) * f.t, wrap) - 8;
        const double R = 2 * u;
        radialEllipse(f.p, QRectF(x - R, y - R, 2 * R, 2 * R), QPointF(x, y), R, Qt::white, 0.5);
    }
}

} // namespace nimbrel::ZorodidEdaParts
