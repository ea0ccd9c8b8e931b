/*
 * Stateless painters for the game's art, drawing with plain QPainter calls into a rectangle the
 * caller gives. They save the painter's state and restore it, so calls can be nested, as the mega
 * stone does with the sparkle. Shapes are built back to front, which makes the order of the
 * drawing calls part of the picture. The round and square ones use the largest centred square of
 * the frame and draw nothing when it is empty. The badge size and font functions belong with the
 * badge painter: the caller measures first, then paints with the same font.
 */
#include "app/Pokemon/Art/PokemonPainters.h"

#include "app/Pokemon/Art/PokemonArt.h"
#include "app/Pokemon/Controls/PokemonViewLogic.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace nimbrel {

namespace {
QColor rgb(double r, double g, double b, double a = 1) {
    return QColor::fromRgbF(float(r), float(g), float(b), float(a));
}
QColor grey(double g) {
    return rgb(g, g, g);
}
} // namespace

void paintPokeball(QPainter& painter, const QRectF& frame, PokemonBall ball) {
    const double side = std::min(frame.width(), frame.height());
    if (side <= 0)
        return;
    const QRectF r(frame.center().x() - side / 2, frame.center().y() - side / 2, side, side);
    const double w = side, h = side;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath circle;
    circle.addEllipse(r);
    // Everything up to setClipping(false) is cut to the disc, so the halves, stripes and band can
    // be drawn as plain rectangles.
    painter.setClipPath(circle);
    painter.fillRect(r, Qt::white);
    QColor top;
    switch (ball) {
    case PokemonBall::poke:
        top = rgb(0.93, 0.22, 0.26);
        break;
    case PokemonBall::great:
        top = rgb(0.18, 0.50, 0.98);
        break;
    case PokemonBall::ultra:
        top = grey(0.18);
        break;
    case PokemonBall::master:
        top = rgb(0.54, 0.27, 0.83);
        break;
    }
    painter.fillRect(QRectF(r.left(), r.top(), w, 0.5 * h), top);
    if (ball != PokemonBall::poke) {
        const QColor stripe = ball == PokemonBall::great   ? QColor(255, 59, 48)
                              : ball == PokemonBall::ultra ? QColor(255, 204, 0)
                                                           : QColor(255, 45, 85);
        // With w = 100 the stripes are 18 wide and 28 apart: the left one runs from 32 to 14 left
        // of the centre and the right one mirrors it. At 37 tall they end above the middle, inside
        // the coloured half.
        const double sw = 0.18 * w, sh = 0.37 * h, gap = 0.28 * w;
        painter.setPen(Qt::NoPen);
        painter.setBrush(stripe);
        for (int side_ : {-1, 1}) {
            const double x = r.center().x() + side_ * (gap / 2 + sw / 2) - sw / 2;
            painter.drawRoundedRect(QRectF(x, r.top(), sw, sh), 0.08 * w, 0.08 * w);
        }
    }
    if (ball == PokemonBall::master) {
        QFont font = painter.font();
        // A font's pixel size must be above zero, and on a tiny ball the rounded value would be 0.
        font.setPixelSize(std::max(1, int(std::lround(0.23 * w))));
        font.setWeight(QFont::Black);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(QRectF(r.left(), r.top() + 0.14 * h, w, 0.3 * h),
                         Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("M"));
    }
    painter.fillRect(QRectF(r.left(), r.center().y() - 0.045 * h, w, 0.09 * h), grey(0.12));
    painter.setPen(Qt::NoPen);
    painter.setBrush(grey(0.12));
    // The white disc drawn next covers the inside of this one and leaves a dark ring 0.06 w wide
    // around the button.
    painter.drawEllipse(r.center(), 0.15 * w, 0.15 * w);
    painter.setBrush(Qt::white);
    painter.drawEllipse(r.center(), 0.09 * w, 0.09 * w);
    // The outline is centred on the disc's edge, so the clip would cut away the outer half of its
    // 2-unit stroke.
    painter.setClipping(false);
    QPen outline(grey(0.12), 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    outline.setMiterLimit(10);
    painter.setPen(outline);
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(r);
    painter.restore();
}

void paintHabitat(QPainter& painter, const QRectF& frame, const QString& habitat,
                  const QString& primaryType) {
    const double W = frame.width(), H = frame.height();
    if (W <= 0)
        return;
    // Cave is tested first wherever these flags are combined, so a water type in a cave habitat
    // gets the cave scene.
    const bool cave = habitat == u"cave" || primaryType == u"ground" || primaryType == u"rock";
    const bool water = primaryType == u"water" || habitat == u"sea" || habitat == u"waters-edge";
    const bool fire = primaryType == u"fire";
    const bool ice = primaryType == u"ice";
    const QColor sky = cave   ? rgb(0.24, 0.31, 0.37)
                       : fire ? rgb(0.68, 0.35, 0.26)
                              : rgb(0.50, 0.73, 0.76);
    const QColor ground = cave    ? rgb(0.47, 0.42, 0.34)
                          : water ? rgb(0.29, 0.57, 0.67)
                          : ice   ? rgb(0.81, 0.87, 0.88)
                                  : rgb(0.37, 0.56, 0.32);
    painter.save();
    painter.translate(frame.topLeft());
    painter.fillRect(QRectF(0, 0, W, H), sky);
    // Rounded up so that a partial cell at the right or bottom is still covered: W = 52 gives 11
    // columns of 5.
    const int cols = int(std::ceil(W / 5)), rows = int(std::ceil(H / 5));
    auto withAlpha = [](QColor c, double a) {
        c.setAlphaF(float(a));
        return c;
    };
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            // A fixed scramble of row and column stands in for randomness, so repainting gives the
            // same texture. Row 1, column 2 gives 171 % 29 = 26 and q of about 0.90; q stays from
            // 0 to below 1.
            const int n = (71 * r + 37 * c + 13 * r * c) % 29;
            const double q = n / 29.0, u = double(c) / cols, v = double(r) / rows;
            // Left empty, the cell shows the sky already painted below.
            std::optional<QColor> color;
            if (cave) {
                // d is 0 in the middle column and 0.8 at the left edge. The rock overhead
                // therefore reaches down to between 0.07 and 0.17 of the height in the middle, but
                // to at least 0.63 at that edge, which leaves an arched opening. The floor starts
                // at 0.72 in the middle and a little higher towards the sides; where both match,
                // the rock wins.
                const double d = std::abs(u - 0.5) * 1.6;
                if (v < 0.07 + 0.7 * d + 0.1 * q)
                    color = grey(0.16 + 0.19 * q);
                else if (v > 0.72 - 0.13 * d)
                    color = withAlpha(ground, 0.7 + 0.3 * q);
            } else {
                // Two wavy horizons, as fractions of the height: the near one stays within 0.53 to
                // 0.71, the far one within 0.42 to 0.58. The near one is tested first, so the
                // paler far ground appears just where it rises above the near one.
                const double h1 = 0.62 + 0.09 * std::sin(11 * u);
                const double h2 = 0.5 + 0.08 * std::sin(15 * u + 2);
                std::optional<QColor> candidate;
                if (v > h1)
                    candidate = withAlpha(ground, 0.7 + 0.3 * q);
                else if (v > h2)
                    candidate = withAlpha(ground, 0.5);
                if (water) {
                    // In every sixth row below the near horizon, cells with q above 0.5 turn into
                    // faint white glints in place of the water colour.
                    color = (r % 6 == 0 && v > h1 && q > 0.5) ? rgb(1, 1, 1, 0.25) : candidate;
                } else if (fire || ice) {
                    color = candidate;
                } else if ((u < 0.18 || u > 0.82) && v > 0.14 && v < 0.75 && q > 0.2) {
                    // Green cells fill the outer 18% on both sides, in front of the hills. Where n
                    // is 5 or less, q is below 0.2 and the cell keeps what lies behind, which
                    // gives the growth its gaps.
                    color = rgb(0.19, 0.36 + 0.13 * q, 0.25);
                } else {
                    color = candidate;
                }
            }
            if (color)
                painter.fillRect(QRectF(5 * c, 5 * r, 5, 5), *color);
        }
    }
    if (cave) {
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(Qt::NoPen);
        painter.setBrush(rgb(0.40, 0.75, 0.96));
        // The crystals are placed relative to the frame but keep a fixed size. With H = 100, m is
        // 79: a high one spans 87 up to 47 and a low one 99 up to 59, both 40 tall. They are 13
        // wide and set 12 apart, so neighbours overlap by one unit. Coming after the cells, they
        // stand in front of the floor.
        const double m = 0.79 * H, a = 0.1 * W, b = 0.87 * W;
        auto crystal = [&](double x, bool high) {
            const double base = high ? m + 8 : m + 20, tip = high ? m - 32 : m - 20;
            const QPointF points[] = {{x, base}, {x + 13, base}, {x + 7, tip}};
            painter.drawPolygon(points, 3);
        };
        crystal(a, false);
        crystal(a + 12, true);
        crystal(a + 24, false);
        crystal(b, false);
        crystal(b + 12, true);
        crystal(b + 24, false);
    }
    painter.restore();
}

void paintSparkle(QPainter& painter, const QRectF& frame, const QColor& color) {
    const double side = std::min(frame.width(), frame.height());
    if (side <= 0)
        return;
    const QPointF c = frame.center();
    const double R = side / 2, w = side * 0.13;
    // Four long points with curved flanks between them.
    QPainterPath star;
    star.moveTo(c.x(), c.y() - R);
    // The control points lie close to the centre and pull the flanks inwards: for a side of 100
    // the tips are 50 out, while the control points are 7.8 out along both axes. Moving them
    // outwards would fatten the star.
    star.quadTo(c.x() + w * 0.6, c.y() - w * 0.6, c.x() + R, c.y());
    star.quadTo(c.x() + w * 0.6, c.y() + w * 0.6, c.x(), c.y() + R);
    star.quadTo(c.x() - w * 0.6, c.y() + w * 0.6, c.x() - R, c.y());
    star.quadTo(c.x() - w * 0.6, c.y() - w * 0.6, c.x(), c.y() - R);
    star.closeSubpath();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawPath(star);
    painter.restore();
}

void paintMegaStone(QPainter& painter, const QRectF& frame, const QString& seed) {
    const double side = std::min(frame.width(), frame.height());
    if (side <= 0)
        return;
    const QRectF r(frame.center().x() - side / 2, frame.center().y() - side / 2, side, side);
    // megaStoneHue() is taken as degrees, while fromHsvF() expects a hue from 0 to 1.
    const float hue = float(megaStoneHue(seed)) / 360.0f;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    QLinearGradient gem(r.topLeft(), r.bottomRight());
    gem.setColorAt(0, QColor::fromHsvF(hue, 0.28f, 1.0f));
    gem.setColorAt(1, QColor::fromHsvF(hue, 0.65f, 0.72f));
    painter.setPen(Qt::NoPen);
    painter.setBrush(gem);
    painter.drawEllipse(r);
    // The sparkle glyph of a 24-point face is about 18 points tall; a small stone keeps it
    // inside its inner ring.
    const double spark = std::min(18.0, side * 0.62);
    paintSparkle(painter,
                 QRectF(r.center().x() - spark / 2, r.center().y() - spark / 2, spark, spark),
                 rgb(1, 1, 1, 0.95));
    // paintSparkle() restored the painter, so the gradient brush is active again; left set, it
    // would fill the rings below and cover the sparkle.
    painter.setBrush(Qt::NoBrush);
    // The ring is inset by 5 on every side, so at a side of 10 or less nothing would remain of it.
    if (side > 10) {
        painter.setPen(QPen(rgb(1, 1, 1, 0.85), 3));
        painter.drawEllipse(r.adjusted(5, 5, -5, -5));
    }
    QColor ink = PokemonPalette::ink();
    ink.setAlphaF(0.65f);
    painter.setPen(QPen(ink, 2));
    // Inset by half the pen's width, so the stroke ends at the gem's edge and not beyond it.
    painter.drawEllipse(r.adjusted(1, 1, -1, -1));
    painter.restore();
}

void paintGlow(QPainter& painter, const QRectF& frame, const QColor& tint, double inner,
               double opacity) {
    const double radius = std::min(frame.width(), frame.height()) / 2;
    if (radius <= 0)
        return;
    QRadialGradient glow(frame.center(), radius);
    QColor from = tint, to = tint;
    // Replaces the tint's own alpha, so the opacity argument alone sets the strength.
    from.setAlphaF(float(opacity));
    to.setAlphaF(0);
    // Gradient stops must lie within 0 to 1. An inner radius of 8 in a glow of radius 40 gives
    // 0.2: full strength over the first fifth, then a fade to nothing at the rim.
    const double stop = std::clamp(inner / radius, 0.0, 1.0);
    glow.setColorAt(0, from);
    glow.setColorAt(stop, from);
    glow.setColorAt(1, to);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    painter.drawEllipse(frame.center(), radius, radius);
    painter.restore();
}

void paintCreature(QPainter& painter, const QRectF& square, const QImage& picture,
                   const QImage* shadow) {
    if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0)
        return;
    const double side = std::min(square.width(), square.height());
    // One scale for both axes keeps the proportions: a picture of 32 by 16 in a square of 80 is
    // scaled by 2.5 to 80 by 40 and centred.
    const double s = std::min(side / picture.width(), side / picture.height());
    const QSizeF size(picture.width() * s, picture.height() * s);
    const QRectF target(square.center().x() - size.width() / 2,
                        square.center().y() - size.height() / 2, size.width(), size.height());
    painter.save();
    // Without smoothing, enlarged pixels keep their hard edges.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    if (shadow && !shadow->isNull())
        painter.drawImage(target.translated(0, 1.5), *shadow);
    painter.drawImage(target, picture);
    painter.restore();
}

// SourceIn multiplies the black's alpha by the picture's own: an opaque pixel ends at 77 of 255,
// about 30%, a half-transparent one at about 39, and an empty one stays empty. The work is done on
// a converted copy, so the caller's picture is unchanged.
QImage creatureShadow(const QImage& picture) {
    QImage shape = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter fill(&shape);
    fill.setCompositionMode(QPainter::CompositionMode_SourceIn);
    fill.fillRect(shape.rect(), QColor(0, 0, 0, 77));
    fill.end();
    return shape;
}

void paintMissingCreature(QPainter& painter, const QRectF& square) {
    const double side = std::min(square.width(), square.height());
    painter.save();
    QFont font = painter.font();
    // The mark is 40% of the square's side, and at least 1 because a font's pixel size must be
    // positive.
    font.setPixelSize(std::max(1, int(side * 0.4)));
    painter.setFont(font);
    painter.setPen(QColor(255, 255, 255, 150));
    painter.drawText(square, Qt::AlignCenter, QStringLiteral("?"));
    painter.restore();
}

QFont typeBadgeFont() {
    QFont font;
    font.setPixelSize(10);
    font.setWeight(QFont::DemiBold);
    return font;
}

QSizeF typeBadgeSize(const QString& text) {
    const QFontMetricsF metrics(typeBadgeFont());
    // The text width is rounded up before the padding, so the text is not squeezed: 31.4 becomes
    // 32 + 18 = 50. Since the text is drawn centred, the padding splits into 9 at either side and
    // 5 above and below.
    return {std::ceil(metrics.horizontalAdvance(text)) + 18, std::ceil(metrics.height()) + 10};
}

void paintTypeBadge(QPainter& painter, const QRectF& frame, const QString& text,
                    const QColor& color, const QFont& font) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawRoundedRect(frame, 6, 6);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(frame, Qt::AlignCenter, text);
    painter.restore();
}

} // namespace nimbrel
