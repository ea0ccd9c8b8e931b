/*
 * Draws the parts that character pictures are composed of: children, faces, umbrellas and outlines
 * traced from sampled heights. picture sets up an image whose painter works in fractions of the
 * height, and the drawing functions rely on that scale for their fixed pen widths and offsets.
 * Figures are layered from back to front, so the order of the drawing steps decides what hides
 * what. Drawing steps leave their pen and brush on the painter, so the next one must set its own.
 */
#include "app/Weather/Characters/CharacterArtKit.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace nimbrel::CharacterArtKit {
namespace {

constexpr double kOutline = 0.006;

// The width is in picture units and scales with the painter: 0.006 is 1.2 pixels in a picture 200
// pixels high.
QPen outlinePen(double width = kOutline) {
    QPen pen(outline(), width);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    return pen;
}

void fillShape(QPainter& p, const QPainterPath& path, const QColor& color) {
    p.setPen(outlinePen());
    p.setBrush(color);
    p.drawPath(path);
}

void limb(QPainter& p, QPointF from, QPointF to, double width, const QColor& color) {
    // The outline is a wider line laid under the coloured one. The extra 2 × 0.006 leaves a rim of
    // 0.006 on each side and around the round ends.
    QPen border(outline(), width + 2 * kOutline, Qt::SolidLine, Qt::RoundCap);
    p.setPen(border);
    p.drawLine(from, to);
    p.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(from, to);
}

void circle(QPainter& p, QPointF c, double r, const QColor& color, bool border = true) {
    p.setPen(border ? outlinePen() : Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(c, r, r);
}

// A point on the canopy's parabola: u = 0 is the apex at the centre, u = ±1 are the two tips at
// the edge height, and u = 0.5 lies a quarter of the way down.
QPointF quadPoint(double u, double cx, double halfW, double apex, double edge) {
    return QPointF(cx + u * halfW, apex + (edge - apex) * u * u);
}

} // namespace

QColor rgb(int r, int g, int b, int a) {
    return QColor(r, g, b, a);
}

QColor skinTone() {
    return rgb(255, 218, 190);
}

QColor outline() {
    return rgb(45, 35, 40, 200);
}

QImage picture(double aspect, int height, const std::function<void(QPainter&)>& draw) {
    // The height is kept within 2 … 2048 before the width is derived from it, so aspect 0.75 at
    // height 200 gives 150 pixels. The width has a floor of 2 but no ceiling of its own.
    height = std::clamp(height, 2, 2048);
    const int width = std::max(2, int(std::lround(aspect * height)));
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so it must be cleared before anything is drawn.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Both axes are scaled by the height, so units stay square and x runs from 0 to about the
    // aspect.
    p.scale(height, height);
    draw(p);
    return image;
}

// Offsets and sizes of the features are multiples of r, so the face keeps its proportions at any
// size; only the head's outline has a fixed width.
void drawFace(QPainter& p, QPointF c, double r, bool closedEyes) {
    circle(p, c, r, skinTone());
    const QColor eye = rgb(40, 30, 35);
    const double ex = 0.36 * r;
    const double ey = c.y() + 0.02 * r;
    if (closedEyes) {
        p.setPen(QPen(eye, 0.05 * r, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        for (const double side : {-1.0, 1.0}) {
            QPainterPath arc(QPointF(c.x() + side * ex - 0.12 * r, ey));
            // A quadratic curve reaches half of its control point's offset, so the closed lid sags
            // by 0.05 r in the middle.
            arc.quadTo(QPointF(c.x() + side * ex, ey + 0.1 * r),
                       QPointF(c.x() + side * ex + 0.12 * r, ey));
            p.drawPath(arc);
        }
    } else {
        p.setPen(Qt::NoPen);
        p.setBrush(eye);
        p.drawEllipse(QPointF(c.x() - ex, ey), 0.09 * r, 0.11 * r);
        p.drawEllipse(QPointF(c.x() + ex, ey), 0.09 * r, 0.11 * r);
    }
    p.setPen(Qt::NoPen);
    // The cheeks are translucent and need the skin painted beneath them.
    p.setBrush(rgb(255, 140, 140, 110));
    p.drawEllipse(QPointF(c.x() - 0.58 * r, c.y() + 0.32 * r), 0.15 * r, 0.1 * r);
    p.drawEllipse(QPointF(c.x() + 0.58 * r, c.y() + 0.32 * r), 0.15 * r, 0.1 * r);
    QPainterPath mouth(QPointF(c.x() - 0.14 * r, c.y() + 0.38 * r));
    mouth.quadTo(QPointF(c.x(), c.y() + 0.5 * r), QPointF(c.x() + 0.14 * r, c.y() + 0.38 * r));
    p.setPen(QPen(rgb(150, 60, 60), 0.05 * r, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(mouth);
}

// Sizes derive mostly from the height between headTop and bottom, and widths from the shoulders.
// The layers run backpack, hood, legs, coat, arms, shiver lines, scarf, then pigtails, face, hair
// and hat; moving a step changes what covers what.
void drawKid(QPainter& p, const Kid& k) {
    const double ht = k.bottom - k.headTop;
    const double r = 0.19 * ht;
    const bool hatted = k.hat != Hat::none;
    // Any hat lowers the head to leave room above it. With the default headTop 0.3 and bottom
    // 0.985, r is about 0.13, so the centre sits near 0.43 bareheaded and 0.476 with a hat.
    const QPointF head(k.cx, k.headTop + r * (hatted ? 1.35 : 1.0));
    // The neck lies 0.12 r above the chin, so the head, drawn later, overlaps the collar.
    const double neck = head.y() + 0.88 * r;
    const double hem = k.bottom - 0.17 * ht;
    const double s = k.shoulders;
    const double armW = 0.17 * s;
    const QPointF shoulderL(k.cx - 0.42 * s, neck + 0.05 * ht);
    const QPointF shoulderR(k.cx + 0.42 * s, neck + 0.05 * ht);

    if (k.backpack) {
        QPainterPath bag;
        bag.addRoundedRect(QRectF(k.cx - 0.62 * s, neck + 0.02 * ht, 0.5 * s, 0.42 * ht), 0.03,
                           0.03);
        fillShape(p, bag, k.backpackColor);
    }
    if (k.hat == Hat::hood) {
        // The hood hangs behind the head.
        circle(p, QPointF(head.x(), head.y() - 0.05 * r), 1.28 * r, k.coat);
    }
    // Legs and boots.
    const double legW = 0.24 * s;
    for (const double side : {-1.0, 1.0}) {
        const double lx = k.cx + side * 0.2 * s;
        QPainterPath leg;
        // The legs start 0.02 above the hem; the coat is drawn afterwards and hides their tops.
        leg.addRect(QRectF(lx - legW / 2, hem - 0.02, legW, k.bottom - hem - 0.03));
        fillShape(p, leg, k.trousers);
        QPainterPath boot;
        boot.addRoundedRect(
            QRectF(lx - legW * 0.75 + side * 0.01, k.bottom - 0.07 * ht, legW * 1.5, 0.07 * ht),
            0.02, 0.02);
        fillShape(p, boot, k.boots);
    }
    // The coat, a little wider at the hem; a skirt flares more.
    QPainterPath coat;
    // This is half the hem's width as a share of the shoulders: at shoulders 0.2 a coat reaches
    // 0.124 to each side and a skirt 0.156.
    const double flare = k.skirt ? 0.78 : 0.62;
    coat.moveTo(k.cx - 0.45 * s, neck);
    coat.lineTo(k.cx + 0.45 * s, neck);
    coat.quadTo(QPointF(k.cx + 0.55 * s, (neck + hem) / 2), QPointF(k.cx + flare * s, hem));
    coat.lineTo(k.cx - flare * s, hem);
    coat.quadTo(QPointF(k.cx - 0.55 * s, (neck + hem) / 2), QPointF(k.cx - 0.45 * s, neck));
    fillShape(p, coat, k.coat);
    // Buttons.
    p.setPen(Qt::NoPen);
    p.setBrush(k.coat.darker(150));
    // Dividing by 4.2 puts the three buttons at about 24, 48 and 71 % of the way from neck to hem,
    // clear of both ends.
    for (int i = 1; i <= 3; ++i)
        p.drawEllipse(QPointF(k.cx, neck + i * (hem - neck) / 4.2), 0.012, 0.012);

    // Arms.
    const auto mittenAt = [&](QPointF from, QPointF hand) {
        limb(p, from, hand, armW, k.coat);
        // The mitten follows the sleeve so that it covers the round end; its radius of 0.62 sleeve
        // widths is larger than the sleeve's half width.
        circle(p, hand, armW * 0.62, k.mitten);
    };
    switch (k.arms) {
    case Arms::down:
        mittenAt(shoulderL, QPointF(k.cx - 0.62 * s, hem - 0.03));
        mittenAt(shoulderR, QPointF(k.cx + 0.62 * s, hem - 0.03));
        break;
    case Arms::up:
        // Raised hands are placed from headTop rather than from the shoulders, so they end level
        // with the top of the head whatever the hat.
        mittenAt(shoulderL, QPointF(k.cx - 0.95 * s, k.headTop + 0.03));
        mittenAt(shoulderR, QPointF(k.cx + 0.95 * s, k.headTop + 0.03));
        break;
    case Arms::mouth:
        mittenAt(shoulderL, QPointF(k.cx - 0.1 * r, head.y() + 0.95 * r));
        mittenAt(shoulderR, QPointF(k.cx + 0.14 * r, head.y() + 1.0 * r));
        break;
    case Arms::hug:
        // The arms cross: the left one reaches to the right side and the other way round, and the
        // right one lies on top because it is drawn second.
        mittenAt(shoulderL, QPointF(k.cx + 0.3 * s, neck + 0.14 * ht));
        mittenAt(shoulderR, QPointF(k.cx - 0.3 * s, neck + 0.18 * ht));
        break;
    case Arms::hold:
        mittenAt(shoulderL, QPointF(k.cx - 0.62 * s, hem - 0.03));
        // Only this pose reads k.hand. It is a point in picture units, not relative to the figure,
        // and its default is the picture's top left corner.
        mittenAt(shoulderR, k.hand);
        break;
    }
    if (k.shiver) {
        p.setPen(QPen(rgb(255, 255, 255, 230), 0.008, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        for (const double side : {-1.0, 1.0}) {
            for (int i = 0; i < 3; ++i) {
                // Each further line moves 0.04 outward and 0.08 of the height down, and side
                // mirrors the group to the other side of the figure.
                const double x = k.cx + side * (0.85 * s + 0.04 * i);
                const double y = neck + 0.05 * ht + 0.08 * ht * i;
                QPainterPath wave(QPointF(x, y));
                // The control points lie on opposite sides of the line, which bends it into an S.
                wave.cubicTo(QPointF(x + side * 0.02, y + 0.015),
                             QPointF(x - side * 0.02, y + 0.03), QPointF(x, y + 0.045));
                p.drawPath(wave);
            }
        }
    }
    if (k.scarf) {
        QPainterPath band;
        band.addRoundedRect(QRectF(k.cx - 0.4 * s, neck - 0.03 * ht, 0.8 * s, 0.065 * ht), 0.015,
                            0.015);
        QPainterPath tail;
        tail.addRoundedRect(QRectF(k.cx + 0.08 * s, neck, 0.16 * s, 0.2 * ht), 0.01, 0.01);
        // The tail goes first so that the band covers its upper end and looks wrapped over it.
        fillShape(p, tail, k.scarfColor);
        fillShape(p, band, k.scarfColor);
        if (k.plaid) {
            p.save();
            // The stripes are drawn longer than the cloth and cut to band and tail together. The
            // restore below must lift this clip before the head is drawn, or the head would be cut
            // to the scarf too.
            p.setClipPath(band.united(tail));
            p.setPen(QPen(k.scarfStripe, 0.012));
            for (int i = -6; i <= 6; ++i) {
                const double x = k.cx + i * 0.04 * s;
                p.drawLine(QPointF(x, neck - 0.05 * ht), QPointF(x, neck + 0.25 * ht));
            }
            p.drawLine(QPointF(k.cx - s, neck), QPointF(k.cx + s, neck));
            p.drawLine(QPointF(k.cx - s, neck + 0.1 * ht), QPointF(k.cx + s, neck + 0.1 * ht));
            p.restore();
        }
    }

    // Head, hair and hat.
    if (k.pigtails) {
        // The bunches are centred on the sides of the head and drawn before the face, which hides
        // their inner halves.
        circle(p, QPointF(head.x() - 1.0 * r, head.y() + 0.1 * r), 0.32 * r, k.hair);
        circle(p, QPointF(head.x() + 1.0 * r, head.y() + 0.1 * r), 0.32 * r, k.hair);
    }
    drawFace(p, head, r, k.closedEyes);
    // A beanie or bobble hat gets no hair here, since the cap takes its place.
    if (k.hat == Hat::none || k.hat == Hat::hood) {
        QPainterPath hair;
        hair.moveTo(head.x() - r, head.y());
        // Qt counts angles counterclockwise, so −180 from the left side runs over the crown to the
        // right. The curve back has its control point right of the middle, which makes the fringe
        // lopsided.
        hair.arcTo(QRectF(head.x() - r, head.y() - r, 2 * r, 2 * r), 180, -180);
        hair.quadTo(QPointF(head.x() + 0.3 * r, head.y() - 0.55 * r),
                    QPointF(head.x() - r, head.y()));
        fillShape(p, hair, k.hair);
    }
    if (k.hat == Hat::hood && k.furTrim) {
        // The stroke is centred on 1.12 r and 0.22 r wide, so it covers 1.01 r to 1.23 r: outside
        // the face and within the hood's 1.28 r.
        p.setPen(QPen(rgb(245, 240, 230), 0.22 * r));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(head.x(), head.y() - 0.05 * r), 1.12 * r, 1.12 * r);
    }
    if (k.hat == Hat::beanie || k.hat == Hat::bobble) {
        const double rim = head.y() - 0.35 * r;
        QPainterPath cap;
        cap.moveTo(head.x() - 1.02 * r, rim);
        // The curve gets three quarters of the way to its control points, so the cap peaks 1.25 r
        // above the head's centre, which is 0.1 r below headTop.
        cap.cubicTo(QPointF(head.x() - r, head.y() - 1.55 * r),
                    QPointF(head.x() + r, head.y() - 1.55 * r), QPointF(head.x() + 1.02 * r, rim));
        cap.closeSubpath();
        fillShape(p, cap, k.hatColor);
        // The turned-up band is drawn after the cap to cover its straight lower edge.
        QPainterPath band;
        band.addRoundedRect(QRectF(head.x() - 1.06 * r, rim - 0.1 * r, 2.12 * r, 0.28 * r), 0.1 * r,
                            0.1 * r);
        fillShape(p, band, k.hatColor.lighter(125));
        if (k.hat == Hat::bobble)
            circle(p, QPointF(head.x(), k.headTop + 0.2 * r), 0.2 * r, rgb(250, 250, 250));
    }
}

void drawUmbrellaShaft(QPainter& p, const Umbrella& u) {
    const QColor wood = rgb(110, 75, 50);
    p.setPen(QPen(wood, 0.014, Qt::SolidLine, Qt::RoundCap));
    // The shaft starts 0.02 under the apex so that its round end doesn't poke through the canopy.
    p.drawLine(QPointF(u.cx, u.apex + 0.02), QPointF(u.cx, u.shaftBottom));
    QPainterPath hook(QPointF(u.cx, u.shaftBottom));
    hook.quadTo(QPointF(u.cx, u.shaftBottom + 0.05), QPointF(u.cx + 0.035, u.shaftBottom + 0.03));
    p.setBrush(Qt::NoBrush);
    p.drawPath(hook);
}

// The path runs along the parabola from the left tip to the right, then back along the scalloped
// lower edge. Fill, pattern, ribs and outline follow in that order, the last three clipped to this
// path.
void drawUmbrellaCanopy(QPainter& p, const Umbrella& u) {
    constexpr int kSteps = 32;
    // The top is made of 32 straight pieces. Chords of this parabola lie below it on screen, so
    // the approximation can't rise above the curve.
    QPainterPath canopy(quadPoint(-1, u.cx, u.halfW, u.apex, u.edge));
    for (int i = 1; i <= kSteps; ++i)
        canopy.lineTo(quadPoint(-1 + 2.0 * i / kSteps, u.cx, u.halfW, u.apex, u.edge));
    const double depth = (u.edge - u.apex) * (u.leaf ? 0.12 : 0.16);
    // At least 2 gores keep the divisions below defined.
    const int gores = std::max(2, u.gores);
    // The count goes down because the path now stands at the right tip. With centre 0.5, half
    // width 0.4 and 8 gores, the first scallop runs from x = 0.9 to 0.8.
    for (int i = gores; i > 0; --i) {
        const double x0 = u.cx - u.halfW + 2 * u.halfW * i / gores;
        const double x1 = u.cx - u.halfW + 2 * u.halfW * (i - 1) / gores;
        // The scallop rises half as far as its control point: with apex 0.05 and edge 0.35 the
        // depth is 0.048 and the notch 0.024. A leaf gets far flatter ones.
        canopy.quadTo(QPointF((x0 + x1) / 2, u.edge - (u.leaf ? depth * 0.5 : depth)),
                      QPointF(x1, u.edge));
    }
    canopy.closeSubpath();

    // The canopy's outline is drawn inside it, so nothing of the picture rises above the
    // parabola the rain lands on.
    p.setPen(Qt::NoPen);
    p.setBrush(u.canopy);
    p.drawPath(canopy);
    p.save();
    p.setClipPath(canopy);
    // A leaf's veins take precedence over stripes, while dots are tested separately and can lie
    // over either.
    if (u.leaf) {
        p.setPen(QPen(u.stripe, 0.01, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(u.cx, u.apex), QPointF(u.cx, u.edge));
        for (int i = 1; i <= 4; ++i) {
            const double y = u.apex + (u.edge - u.apex) * i / 5.0;
            p.drawLine(QPointF(u.cx, y - 0.02), QPointF(u.cx - u.halfW * 0.8, y + 0.05));
            p.drawLine(QPointF(u.cx, y - 0.02), QPointF(u.cx + u.halfW * 0.8, y + 0.05));
        }
    } else if (u.stripes) {
        p.setPen(Qt::NoPen);
        p.setBrush(u.stripe);
        // Every second gore is striped, beginning with the second from the left; with 8 gores
        // these are 1, 3, 5 and 7.
        for (int i = 1; i < gores; i += 2) {
            const double x0 = u.cx - u.halfW + 2 * u.halfW * i / gores;
            const double x1 = u.cx - u.halfW + 2 * u.halfW * (i + 1) / gores;
            const double far = (u.edge - u.apex) * 3;
            QPolygonF gore;
            // The wedge is extended to three times its length from the apex, and the clip trims it
            // to the canopy. Gore 1 between x = 0.2 and 0.3 becomes a triangle down to −0.4 and
            // −0.1.
            gore << QPointF(u.cx, u.apex) << QPointF(u.cx + (x0 - u.cx) * 3, u.apex + far)
                 << QPointF(u.cx + (x1 - u.cx) * 3, u.apex + far);
            p.drawPolygon(gore);
        }
    }
    if (u.dots) {
        p.setPen(Qt::NoPen);
        p.setBrush(u.stripe);
        for (int i = 0; i < 9; ++i) {
            // The integer division i / 5 is the row: five dots at 45 % of the canopy's height,
            // then four at 75 %, the second row shifted right by 0.18 of the half width.
            const double x = u.cx - u.halfW * 0.75 + u.halfW * 1.5 * (i % 5) / 4.0;
            const double y = u.apex + (u.edge - u.apex) * (0.45 + 0.3 * (i / 5));
            p.drawEllipse(QPointF(x + (i / 5) * u.halfW * 0.18, y), 0.018, 0.018);
        }
    }
    // Ribs.
    p.setPen(QPen(u.canopy.darker(140), 0.005));
    for (int i = 1; i < gores; ++i) {
        const double x = u.cx - u.halfW + 2 * u.halfW * i / gores;
        p.drawLine(QPointF(u.cx, u.apex), QPointF(x, u.edge));
    }
    // The clip removes the outer half of this stroke, so the pen is doubled to leave the usual
    // outline width visible.
    p.setPen(outlinePen(2 * kOutline));
    p.setBrush(Qt::NoBrush);
    p.drawPath(canopy);
    p.restore();
}

double sampleX(int column, double extent, double aspect) {
    // 29 columns have 28 gaps between them, so column 28 lands exactly on extent × aspect; column
    // 14 of extent 1 and aspect 0.75 lies at 0.375.
    return double(column) / 28.0 * extent * aspect;
}

QPainterPath silhouette(const QList<double>& samples, double extent, double aspect, double hem,
                        int first, int last) {
    QPainterPath path(QPointF(sampleX(first, extent, aspect), hem));
    // Heights grow downward, so min lifts a sample lying below the hem onto it. A list shorter
    // than last ends the outline early, and the path then goes straight to the hem at column last.
    for (int i = first; i <= last && i < samples.size(); ++i)
        path.lineTo(sampleX(i, extent, aspect), std::min(samples[i], hem));
    path.lineTo(sampleX(last, extent, aspect), hem);
    path.closeSubpath();
    return path;
}

QPainterPath silhouetteBand(const QList<double>& samples, double extent, double aspect,
                            double thickness, int first, int last) {
    // The sample at first is read before any bounds check, so first must be a valid index.
    QPainterPath path(QPointF(sampleX(first, extent, aspect), samples[first]));
    for (int i = first + 1; i <= last && i < samples.size(); ++i)
        path.lineTo(sampleX(i, extent, aspect), samples[i]);
    // The way back runs right to left, shifted down by the thickness, so the path encloses the
    // band without crossing itself. It starts from the last column that has a sample.
    for (int i = std::min(last, int(samples.size()) - 1); i >= first; --i)
        path.lineTo(sampleX(i, extent, aspect), samples[i] + thickness);
    path.closeSubpath();
    return path;
}

} // namespace nimbrel::CharacterArtKit
