/*
 * Draws the season background as a pure function of time: each particle's place, size and colour
 * come from its number F and t through the hash H, so no state is carried between frames. render()
 * settles the drawing size and picks one season's routine. Petals, leaves and flakes go through
 * place(), which asks surfaceY() for the floor and decides whether the particle falls, rests or is
 * hidden. Summer ignores surfaces and shield, and is the one season that draws through a SkyLayer
 * and the scratch.
 */
#include "app/Weather/Sky/SeasonSky.h"

#include "app/Localization/L10n.h"
#include "app/Weather/Sky/SkyLayer.h"
#include "app/Weather/Sky/SkyMath.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <numbers>

namespace nimbrel {

using namespace SkyMath;

namespace SeasonLook {

// Winter leaves the switch for the final return, so a value outside the enum gets the winter
// colours too.
QList<QColor> gradient(Season season) {
    switch (season) {
    case Season::spring:
        return {rgbF(0.36, 0.27, 0.45), rgbF(0.30, 0.44, 0.37)};
    case Season::summer:
        return {rgbF(0.13, 0.55, 0.92), rgbF(0.55, 0.86, 0.97)};
    case Season::autumn:
        return {rgbF(0.82, 0.44, 0.18), rgbF(0.93, 0.74, 0.40)};
    case Season::winter:
        break;
    }
    return {rgbF(0.42, 0.55, 0.72), rgbF(0.83, 0.89, 0.96)};
}

QString labelKey(SeasonType type) {
    switch (type) {
    case SeasonType::automatic:
        return QStringLiteral("tools.seasonAuto");
    case SeasonType::spring:
        return QStringLiteral("tools.seasonSpring");
    case SeasonType::summer:
        return QStringLiteral("tools.seasonSummer");
    case SeasonType::autumn:
        return QStringLiteral("tools.seasonAutumn");
    case SeasonType::winter:
        break;
    }
    return QStringLiteral("tools.seasonWinter");
}

QString label(SeasonType type) {
    return L(labelKey(type));
}

// Depends on the order of the SeasonType enumerators, as does seasonTypeFromRaw(), which adds the
// 1 back and rejects anything outside -1 to 3.
int rawValue(SeasonType type) {
    return int(type) - 1;
}

std::optional<SeasonType> seasonTypeFromRaw(int raw) {
    if (raw < -1 || raw > 3)
        return std::nullopt;
    return SeasonType(raw + 1);
}

} // namespace SeasonLook

namespace SeasonSky {
namespace {

// One kind of falling particle. A fall starts `lead` above the top edge and repeats after the
// drawing height plus `margin`.
struct Fall {
    int count;
    double a; // fall speed a + b·H(2.3F)
    double b;
    double margin;
    double lead;
    double swayAmplitude;
    double rest; // points of fall spent resting on the floor
};

// In each row margin equals lead + rest (48 = 10 + 38), so on the default floor the fade reaches
// its end just as the fall wraps to the top. Changing one of the three alone would cut the fade
// short or leave a gap.
constexpr Fall kPetals{22, 24, 26, 48, 10, 12, 38};
constexpr Fall kLeaves{20, 20, 24, 54, 12, 16, 42};
constexpr Fall kFlakes{30, 18, 26, 44, 8, 9, 36};

// Where particle F is: drawn at (x, y); resting with fade k when `resting`; nothing when
// hidden.
struct Place {
    double x = 0;
    double y = 0;
    bool resting = false;
    double k = 0;
    bool hidden = false;
    double floor = 0;
};

// Computes the fall as if there were no floor, then turns the distance below the floor into
// resting time. It expects t not to be negative, because fmod keeps the sign of its dividend.
Place place(const SeasonSkyInputs& in, const Fall& fall, int F, double w, double h, double t) {
    Place at;
    const double baseX = H(1.7 * F) * w;
    // The floor is looked up at the unswayed x, so swaying across the edge of a surface does not
    // make the particle jump between floors.
    at.floor = surfaceY(in, baseX, h);
    const double v = fall.a + fall.b * H(2.3 * F);
    const double wrap = h + fall.margin;
    double y = std::fmod(H(4.7 * F) * wrap + v * t, wrap) - fall.lead;
    const double sway = fall.swayAmplitude * std::sin((0.5 + 0.7 * H(F)) * t + 1.3 * F);
    at.x = baseX + sway;
    if (y > at.floor) {
        // For a petal with its floor at 100, an unclipped y of 119 gives k = 19 / 38 = 0.5: it is
        // drawn at 100, half faded. Beyond 138 it stays hidden until the fall wraps.
        const double k = (y - at.floor) / fall.rest;
        if (k > 1) {
            at.hidden = true;
        } else {
            at.resting = true;
            at.k = k;
            y = at.floor;
        }
    }
    at.y = y;
    return at;
}

// A lens of half length `half` and control offset `bulge`, about the origin.
QPainterPath lens(double half, double bulge) {
    // A quadratic curve reaches only halfway to its control point, so the lens is `bulge` wide in
    // total: half 3.72 and bulge 3 give a shape 7.44 long and 3 wide.
    QPainterPath path(QPointF(0, -half));
    path.quadTo(QPointF(bulge, 0), QPointF(0, half));
    path.quadTo(QPointF(-bulge, 0), QPointF(0, -half));
    return path;
}

void drawTumbling(QPainter& p, const Place& at, int F, double t, const QPainterPath& shape,
                  const QColor& color) {
    // The angle is in radians and depends on F and t alone, so a resting petal or leaf keeps
    // turning while it fades.
    const double angle = 2 * F + (0.5 + 1.6 * H(5.1 * F)) * t;
    p.save();
    // Moving before rotating makes the shape spin about its own centre rather than the canvas
    // origin.
    p.translate(at.x, at.y);
    p.rotate(angle * 180 / std::numbers::pi);
    p.fillPath(shape, color);
    p.restore();
}

void drawSpring(QPainter& p, const SeasonSkyInputs& in, double w, double h, double t) {
    for (int F = 1; F <= kPetals.count; ++F) {
        const Place at = place(in, kPetals, F, w, h, t);
        if (at.hidden)
            continue;
        const double s = 4.5 + 3 * H(3.1 * F);
        const double c = H(6.3 * F);
        // Opacity continues from 0.9 at touchdown to 0 at k = 1, so there is no visible step when
        // the petal lands or vanishes.
        const double opacity = at.resting ? 0.9 * (1 - at.k) : 0.9;
        drawTumbling(p, at, F, t, lens(0.62 * s, 0.5 * s),
                     rgbF(1.0, 0.74 + 0.16 * c, 0.84 + 0.1 * c, opacity));
    }
}

void drawAutumn(QPainter& p, const SeasonSkyInputs& in, double w, double h, double t) {
    static const QColor palette[] = {rgbF(0.8, 0.26, 0.12), rgbF(0.9, 0.48, 0.15),
                                     rgbF(0.86, 0.66, 0.22), rgbF(0.65, 0.22, 0.1)};
    for (int F = 1; F <= kLeaves.count; ++F) {
        const Place at = place(in, kLeaves, F, w, h, t);
        if (at.hidden)
            continue;
        const double s = 5.5 + 4 * H(3.1 * F);
        const double opacity = at.resting ? 0.95 * (1 - at.k) : 0.95;
        // The colour follows from the leaf's number, so a leaf keeps it through every fall.
        drawTumbling(p, at, F, t, lens(0.95 * s, 0.55 * s),
                     withAlpha(palette[(F - 1) % 4], opacity));
    }
}

void drawWinter(QPainter& p, const SeasonSkyInputs& in, double w, double h, double t) {
    p.setPen(Qt::NoPen);
    for (int F = 1; F <= kFlakes.count; ++F) {
        const Place at = place(in, kFlakes, F, w, h, t);
        if (at.hidden)
            continue;
        const double r = 1.4 + 1.8 * H(3.1 * F);
        const double c = H(6.3 * F);
        const QColor color = rgbF(0.95 - 0.12 * c, 0.97 - 0.06 * c, 1.0);
        if (at.resting) {
            // A landed flake melts into a flat ellipse centred on the floor line, widening as it
            // fades: with r = 2 and k = 0.5 it is 7 wide, 2.4 high and has alpha 0.25.
            const double C = r + 3 * at.k;
            p.setBrush(withAlpha(color, 0.5 * (1 - at.k)));
            p.drawEllipse(QRectF(at.x - C, at.floor - 1.2, 2 * C, 2.4));
        } else {
            p.setBrush(withAlpha(color, 0.92));
            p.drawEllipse(QPointF(at.x, at.y), r, r);
        }
    }
    // Sparkles stay at fixed places and ignore the floor. They come after the flakes because they
    // set a pen, which would outline the flakes' ellipses.
    for (int F = 1; F <= 10; ++F) {
        // Clipping and cubing the sine turns a steady wave into short flashes: a sine of 0.5 gives
        // only 0.125, and below about 0.37 nothing is drawn.
        const double s = std::pow(std::max(0.0, std::sin((H(F) + 1.3) * t + 1.7 * F)), 3);
        if (s <= 0.05)
            continue;
        const double x = H(1.7 * F) * w;
        const double y = 0.9 * h * H(2.9 * F);
        const double arm = 1.2 + 2.2 * s;
        p.setPen(QPen(withAlpha(Qt::white, 0.9 * s), 0.9));
        p.drawLine(QPointF(x - arm, y), QPointF(x + arm, y));
        p.drawLine(QPointF(x, y - arm), QPointF(x, y + arm));
    }
}

void drawSummer(QPainter& p, double w, double h, double t, SkyScratch* scratch) {
    const QPointF sun(0.84 * w, 0.18 * h);
    // The glow's radius breathes between 0.84 and 1 times the height.
    const double r = (0.92 + 0.08 * std::sin(0.8 * t)) * h;
    {
        // A wide soft glow: drawn at a low resolution on a layer of its own.
        SkyLayer layer(p, QSizeF(w, h), 0.25, scratch, 3);
        QRadialGradient glow(sun, r);
        glow.setColorAt(0, rgbF(1.0, 0.96, 0.66, 0.55));
        glow.setColorAt(1, rgbF(1.0, 0.96, 0.66, 0));
        layer.painter().setPen(Qt::NoPen);
        layer.painter().setBrush(glow);
        layer.painter().drawEllipse(sun, r, r);
        // No blur is needed since the gradient is already soft. Compositing here puts the glow
        // beneath the rays and motes.
        layer.composite(0);
    }

    const QPen ray(rgbF(1.0, 0.95, 0.7, 0.05), 6);
    for (int i = 0; i <= 9; ++i) {
        p.save();
        p.translate(sun);
        // Ten rays 36° apart turn together at 0.15 radians a second; QPainter wants degrees.
        p.rotate((i * std::numbers::pi / 5 + 0.15 * t) * 180 / std::numbers::pi);
        p.setPen(ray);
        p.drawLine(QPointF(0, 0), QPointF(0, -0.95 * h));
        p.restore();
    }

    const QColor mote = rgbF(1.0, 0.92, 0.5);
    const double wrap = h + 12;
    p.setPen(Qt::NoPen);
    for (int F = 1; F <= 24; ++F) {
        // Motes rise, so the time term is subtracted and fmod can be negative; adding wrap brings
        // it back. With h = 100, -20 becomes 92, then 86 after the shift by 6. The range -6 to h +
        // 6 hides the jump, as a halo's radius is at most 4.4.
        double y = std::fmod(H(4.7 * F) * wrap - (10 + 18 * H(2.3 * F)) * t, wrap);
        if (y < 0)
            y += wrap;
        y -= 6;
        const double x = H(1.7 * F) * w + 16 * std::sin((0.3 + 0.5 * H(F)) * t + F);
        const double z = 0.8 + 1.4 * H(3.1 * F);
        // Brightness pulses between 0.35 and 1, so a mote dims but never goes out.
        const double g =
            0.35 + 0.65 * std::pow(std::max(0.0, std::sin(1.5 * F + (H(F) + 1.2) * t)), 2);
        p.setBrush(withAlpha(mote, 0.18 * g));
        p.drawEllipse(QPointF(x, y), 2 * z, 2 * z);
        p.setBrush(withAlpha(mote, 0.95 * g));
        p.drawEllipse(QPointF(x, y), z, z);
    }
}

} // namespace

double surfaceY(const SeasonSkyInputs& inputs, double x, double y0) {
    return RainFloor::floorY(x, y0, inputs.surfaces, inputs.shield,
                             RainFloor::Shields::profileOnly);
}

void render(QPainter& painter, QSizeF canvas, double t, const SeasonSkyInputs& inputs,
            SkyScratch* scratch, SkyPart part) {
    const QSizeF size = drawingSize(canvas, inputs.field);
    const double w = size.width();
    const double h = size.height();
    // The negated comparisons also reject NaN sizes.
    if (!(w > 0) || !(h > 0) || part == SkyPart::still)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    switch (inputs.season) {
    case Season::spring:
        drawSpring(painter, inputs, w, h, t);
        break;
    case Season::summer:
        drawSummer(painter, w, h, t, scratch);
        break;
    case Season::autumn:
        drawAutumn(painter, inputs, w, h, t);
        break;
    case Season::winter:
        drawWinter(painter, inputs, w, h, t);
        break;
    }
    painter.restore();
}

} // namespace SeasonSky
} // namespace nimbrel
