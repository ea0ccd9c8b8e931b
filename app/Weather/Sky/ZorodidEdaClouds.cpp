// The soft layers of the weather sky: cloud decks, wisps and fog banks, each drawn into a
// layer of its own at a reduced resolution and blurred as a whole.
#include "app/Weather/Sky/SkyLayer.h"
#include "app/Weather/Sky/SkyMath.h"
#include "app/Weather/Sky/ZorodidEdaParts.h"

#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace nimbrel::ZorodidEdaParts {

using namespace SkyMath;

namespace {
constexpr double kBand = 900; // clouds wrap over a fixed band, whatever the width
constexpr double kPi = std::numbers::pi;
} // namespace

void radialEllipse(QPainter& p, const QRectF& rect, QPointF centre, double radius,
                   const QColor& color, double a, double middle) {
    if (!(radius > 0) || !(a > 0))
        return;
    QRadialGradient g(centre, radius);
    g.setColorAt(0, withAlpha(color, a));
    if (middle >= 0)
        g.setColorAt(0.5, withAlpha(color, middle * a));
    g.setColorAt(1, withAlpha(color, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(rect);
}

namespace {
// The soft layers' own time: a live sky steps it (SkyScratch::setSoftStep).
double softTime(const Frame& f) {
    return f.scratch ? f.scratch->softTime(f.t) : f.t;
}
} // namespace

namespace {

// One cloud of a deck: where it lies and how it is made, with its left end at x = 0.
struct Cloud {
    QColor lit;
    double s = 0;
    double cw = 0;
    double ch = 0;
    double speed = 0;
    int puffs = 0;
    double yb = 0;
    double bottom = 0;
    double span = 0;
};

Cloud cloudOf(const Frame& f, const Deck& deck, int F) {
    Cloud c;
    const double puffScale = f.detail == Detail::compact ? 0.5 : 1.0;
    c.s = 0.25 + 0.75 * H(2.05 * F);
    c.lit = mix(deck.top, f.inputs.haze, clamp01(1 - c.s));
    c.cw = (0.7 + 0.5 * c.s) * (0.7 + 0.8 * H(1.3 * F)) * (deck.heavy ? 2.6 : 1.5) * f.h;
    c.ch = (0.6 + 0.5 * c.s) * ((deck.heavy ? 0.46 : 0.34) + 0.22 * H(1.7 * F)) * f.h;
    const double sag = deck.heavy ? 0.3 * c.ch : 0;
    c.speed = deck.speedLo + H(3.3 * F) * (deck.speedHi - deck.speedLo);
    c.puffs = std::max(3, int(((deck.heavy ? 18.0 : 12.0) + 8 * H(5.1 * F)) * puffScale));
    c.yb = (deck.yLo + H(2.7 * F) * (deck.yHi - deck.yLo)) * f.h + c.ch / 2;
    c.bottom = c.yb + sag;
    c.span = c.ch + sag;
    return c;
}

// Where the cloud's left end is at `t`: it drifts over a band and comes round again.
double cloudLeft(const Cloud& c, int F, double t) {
    return std::fmod(kBand * H(4.1 * F) + c.speed * t, kBand) - c.cw / 2;
}

// One puff of a cloud, its left end at x = 0: calls `puff(rect, centre, radius, colour,
// alpha)`.
template <typename Puff>
void forEachPuff(const Deck& deck, const Cloud& c, int F, double t, Puff&& puff) {
    for (int G = 1; G <= c.puffs; ++G) {
        const double u = H(1.7 * G + 7 * F);
        const double b = std::sin(kPi * u);
        const double q = H(2.3 * G + 9 * F);
        const double py = deck.heavy ? c.yb + (b + 0.5) * (q - 0.5) * c.ch : c.yb - q * b * c.ch;
        const double px = u * c.cw;
        const double rel = c.span >= 1 ? (c.bottom - py) / c.span : c.bottom - py;
        const double r = (0.42 + 0.8 * b) * ((deck.heavy ? 14.0 : 11.0) +
                                             (deck.heavy ? 26.0 : 18.0) * H(3.1 * G + 11 * F));
        const double k = clamp01((0.4 + 0.45 * c.s) * rel + 0.15);
        QColor colour = mix(deck.base, c.lit, k);
        colour.setAlphaF(1);
        const double alpha = (0.6 + 0.5 * H(4.7 * G + 13 * F)) * (0.45 + 0.75 * b) * deck.opacity *
                             (0.55 + 0.45 * c.s) * (0.9 + 0.1 * std::sin(0.1 * t + F + G));
        puff(QRectF(px - r, py - 0.68 * r, 2 * r, 1.36 * r), QPointF(px, py), r, colour, alpha);
    }
}

void drawPuffs(QPainter& p, const Deck& deck, const Cloud& c, int F, double t, double left) {
    forEachPuff(deck, c, F, t,
                [&](QRectF rect, QPointF centre, double r, const QColor& colour, double alpha) {
                    const QPointF shift(left, 0);
                    radialEllipse(p, rect.translated(shift), centre + shift, r, colour, alpha, 0.4);
                });
}

// How long a live deck's picture of a cloud serves: only the puffs' slow flicker (a tenth of
// their alpha, over a minute) changes the cloud itself, by at most 1 % in that time, while
// the cloud drifts on under the picture.
constexpr double kCloudRedrawSeconds = 1.0;

// The cloud drawn once into a picture at the layer's resolution.
void drawCloudPicture(SkyScratch::Sprite& sprite, const Deck& deck, const Cloud& c, int F, double t,
                      QPointF pixelsPerPoint) {
    QRectF area;
    forEachPuff(deck, c, F, t, [&](QRectF rect, QPointF, double, const QColor&, double) {
        area = area.isNull() ? rect : area.united(rect);
    });
    // Whole pixels, so the picture lies on the layer without being scaled.
    const QSize pixels(
        std::clamp(int(std::ceil(area.width() * pixelsPerPoint.x())) + 1, 1, SkyLayer::kMaxSide),
        std::clamp(int(std::ceil(area.height() * pixelsPerPoint.y())) + 1, 1, SkyLayer::kMaxSide));
    area.setSize(QSizeF(pixels.width() / pixelsPerPoint.x(), pixels.height() / pixelsPerPoint.y()));
    if (sprite.image.size() != pixels)
        sprite.image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    sprite.image.fill(Qt::transparent);
    QPainter p(&sprite.image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(pixelsPerPoint.x(), pixelsPerPoint.y());
    p.translate(-area.topLeft());
    drawPuffs(p, deck, c, F, t, 0);
    sprite.area = area;
    sprite.time = t;
    sprite.drawn = true;
}

// What a deck's pictures of its clouds depend on besides the time.
QByteArray cloudShape(const Frame& f, const Deck& deck, QPointF pixelsPerPoint) {
    QByteArray shape;
    const auto add = [&shape](auto value) {
        shape.append(reinterpret_cast<const char*>(&value), sizeof value);
    };
    add(deck.density);
    add(deck.top.rgba64());
    add(deck.base.rgba64());
    add(deck.yLo);
    add(deck.yHi);
    add(deck.heavy);
    add(deck.opacity);
    add(deck.speedLo);
    add(deck.speedHi);
    add(f.h);
    add(f.detail);
    add(f.inputs.haze.rgba64());
    add(pixelsPerPoint.x());
    add(pixelsPerPoint.y());
    return shape;
}

} // namespace

void drawCloudDeck(const Frame& f, const Deck& deck) {
    const double t = softTime(f);
    SkyLayer layer(f.p, QSizeF(f.w, f.h), kSoftLayerResolution, f.scratch, 0, t);
    if (layer.reused()) {
        layer.composite(deck.blur);
        return;
    }
    QPainter& p = layer.painter();
    // A live sky draws each cloud into a picture once and lays the picture where the cloud has
    // drifted at each step; a sky drawn at one time draws its puffs in place.
    const bool live = f.scratch && f.scratch->softStep() > 0;
    std::vector<SkyScratch::Sprite>* sprites = nullptr;
    if (live) {
        sprites = &f.scratch->sprites(cloudShape(f, deck, layer.pixelsPerPoint()),
                                      std::size_t(std::max(deck.density, 0)));
        p.setRenderHint(QPainter::SmoothPixmapTransform);
    }
    for (int F = 1; F <= deck.density; ++F) {
        const Cloud cloud = cloudOf(f, deck, F);
        const double left = cloudLeft(cloud, F, t);
        if (!sprites) {
            drawPuffs(p, deck, cloud, F, t, left);
            continue;
        }
        SkyScratch::Sprite& sprite = (*sprites)[std::size_t(F - 1)];
        if (!sprite.drawn || std::abs(t - sprite.time) >= kCloudRedrawSeconds)
            drawCloudPicture(sprite, deck, cloud, F, t, layer.pixelsPerPoint());
        p.drawImage(sprite.area.translated(left, 0), sprite.image);
    }
    layer.composite(deck.blur);
}

void drawWisps(const Frame& f, const Wisps& wisps) {
    const double t = softTime(f);
    SkyLayer layer(f.p, QSizeF(f.w, f.h), kSoftLayerResolution, f.scratch, 1, t);
    if (layer.reused()) {
        layer.composite(wisps.blur);
        return;
    }
    QPainter& p = layer.painter();
    for (int F = 1; F <= wisps.count; ++F) {
        const double len = 240 + 280 * H(1.3 * F);
        const double d = 22 + 26 * H(1.9 * F);
        const double v = wisps.speedLo + H(3.3 * F) * (wisps.speedHi - wisps.speedLo);
        const double x0 = std::fmod(kBand * H(4.1 * F) + v * t, kBand) - len / 2;
        const double yc = (wisps.yLo + H(2.7 * F) * (wisps.yHi - wisps.yLo)) * f.h;
        const int n = 16 + int(10 * H(5.1 * F));
        for (int G = 1; G <= n; ++G) {
            const double u = H(1.7 * G + 7 * F);
            const double b = std::sin(kPi * u);
            const double px = x0 + u * len;
            const double py = yc + (b + 0.5) * (H(2.3 * G + 9 * F) - 0.5) * d;
            const double r = (0.35 + 0.85 * b) * (8 + 22 * H(3.1 * G + 11 * F));
            const double alpha = (0.7 + 0.3 * std::sin(0.7 * G + 2.1 * F + 0.15 * t)) *
                                 (0.4 + 0.6 * b) * wisps.baseOp;
            radialEllipse(p, QRectF(px - r, py - 0.72 * r, 2 * r, 1.44 * r), QPointF(px, py), r,
                          wisps.tint, alpha);
        }
    }
    layer.composite(wisps.blur);
}

void drawFog(const Frame& f, const QList<FogBank>& banks) {
    const double t = softTime(f);
    SkyLayer layer(f.p, QSizeF(f.w, f.h), kSoftLayerResolution, f.scratch, 2, t);
    if (layer.reused()) {
        layer.composite(10);
        return;
    }
    QPainter& p = layer.painter();
    for (qsizetype i = 0; i < banks.size(); ++i) {
        const FogBank& bank = banks[i];
        const double F = double(i + 1);
        double y = std::min(bank.yFrac, 0.92) * f.h;
        double a = 1;
        if (bank.breathes) {
            y += 0.03 * f.h * std::sin(0.1 * t + F);
            a = 0.85 + 0.15 * std::sin(0.3 * t + F);
        }
        const double drift = bank.direction * bank.speed * t;
        const QColor color = QColor::fromRgb(bank.rgb);
        for (int G = 1; G <= 8; ++G) {
            const double pw = 220 + 240 * H(5 * F + G);
            const double ph = 22 + 18 * H(7 * F + G);
            double x = std::fmod(kBand * H(3.3 * F + G) + 112.5 * G + drift, kBand);
            if (x < 0)
                x += kBand;
            x -= 180;
            const double alpha = (0.09 + 0.06 * H(G + 9 * F)) * a;
            radialEllipse(p, QRectF(x, y - ph / 2, pw, ph), QPointF(x + pw / 2, y), 0.55 * pw,
                          color, alpha, 0.4);
        }
    }
    layer.composite(10);
}

} // namespace nimbrel::ZorodidEdaParts
