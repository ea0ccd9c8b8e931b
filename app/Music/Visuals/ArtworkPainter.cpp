/*
 * Builds the artwork in layers on a painter supplied by the caller, so the order of the calls
 * decides what covers what. The vinyl disc lays the image or the round placeholder beneath its
 * grooves and centre, and the placeholder passes its label to the curved or flat title, or draws a
 * note when the label is empty. The exported painting functions restore the painter's state when
 * done, whereas the small local helpers leave their pen, brush or font set. renderVinylDisc() runs
 * the same disc drawing over a bitmap of its own.
 */
#include "app/Music/Visuals/ArtworkPainter.h"

#include "app/Music/Visuals/ArtworkMath.h"
#include "platform/Icons/Fonts.h"
#include "platform/Icons/SymbolMap.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTextLayout>

#include <cmath>
#include <numbers>

namespace nimbrel::ArtworkPainter {

namespace {

QColor white(double alpha) {
    QColor c(Qt::white);
    c.setAlphaF(alpha);
    return c;
}
QColor grey(double level) {
    return QColor::fromRgbF(float(level), float(level), float(level));
}

// The pen straddles the outline, so half of its width falls outside the given diameter.
void strokeCircle(QPainter& p, QPointF c, double diameter, const QColor& color, double width) {
    QPen pen(color);
    pen.setWidthF(width);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, diameter / 2, diameter / 2);
}
void fillCircle(QPainter& p, QPointF c, double diameter, const QBrush& brush) {
    p.setPen(Qt::NoPen);
    p.setBrush(brush);
    p.drawEllipse(c, diameter / 2, diameter / 2);
}

// The face of the titles; where the script face is missing the rounded face stands in.
// Sizes are in points of the view, which are the painter's logical pixels.
QFont scriptFont(double points) {
    QFont font;
    font.setFamilies({QStringLiteral("SnellRoundhand-Bold"), Fonts::roundedFamily()});
    font.setStyleHint(QFont::Cursive);
    font.setBold(true);
    // QFont accepts only pixel sizes above zero, so tiny artwork still asks for 1.
    font.setPixelSize(std::max(1, int(std::lround(points))));
    return font;
}

void paintNote(QPainter& p, double size, double points, double alpha) {
    QFont font = Fonts::iconFont(std::max(1, int(std::lround(points))));
    p.setFont(font);
    p.setPen(white(alpha));
    p.drawText(QRectF(0, 0, size, size), Qt::AlignCenter,
               SymbolMap::glyph(QStringLiteral("music.note")));
}

// Lines of `text` wrapped to `width` in `font`.
QList<QString> wrapLines(const QString& text, const QFont& font, double width) {
    QList<QString> lines;
    QTextLayout layout(text, font);
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width has to be set before the line's range is read, since it decides where the line
        // ends. Trimming drops the space left at a break, which would otherwise count when the
        // line is centred.
        line.setLineWidth(width);
        lines.append(text.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines;
}

// The flat card's title: centred, at most two lines, shrinking to 40 % before it is cut.
void paintFlatTitle(QPainter& p, double size, const QString& label) {
    const double width = size * 0.8;
    const double full = 0.26 * size;
    QFont font = scriptFont(full);
    QList<QString> lines;
    // Tries 13 scales from 1.0 down to 0.4; the small tolerance keeps rounding in the repeated
    // subtraction from losing the last one. At size 100 the font goes from 26 pixels to 10.
    for (double scale = 1.0; scale >= 0.4 - 1e-9; scale -= 0.05) {
        font = scriptFont(full * scale);
        lines = wrapLines(label, font, width);
        const QFontMetricsF fm(font);
        if (lines.size() <= 2 && fm.height() * lines.size() <= size)
            break;
    }
    const QFontMetricsF fm(font);
    // Still true only if even the smallest font needed more than two lines. The first line stays
    // and all the others are joined into one, which is elided to the width.
    if (lines.size() > 2) {
        const QString rest = QStringList(lines.mid(1)).join(u' ');
        lines = {lines[0], fm.elidedText(rest, Qt::ElideRight, width)};
    }
    p.setFont(font);
    p.setPen(Qt::white);
    const double lineH = fm.height();
    // Centres the block of lines vertically: two lines of height 30 in a square of 100 start at
    // 20.
    double y = (size - lineH * double(lines.size())) / 2;
    for (const QString& line : lines) {
        p.drawText(QRectF(size * 0.1, y, width, lineH), Qt::AlignCenter, line);
        y += lineH;
    }
}

} // namespace

void paintCurvedTitle(QPainter& p, double size, const QString& text) {
    const ArtworkMath::CurvedTitle title = ArtworkMath::curvedTitle(text, size);
    const QFont font = scriptFont(title.fontSize);
    const QFontMetricsF fm(font);
    p.save();
    p.setFont(font);
    p.setPen(Qt::white);
    const QPointF centre(size / 2, size / 2);
    for (qsizetype i = 0; i < title.characters.size(); ++i) {
        p.save();
        // With the origin at the centre, rotating swings the character along the arc: angle 0 is
        // the top and negative angles lie to the left. The save and restore around each character
        // keep the rotations from adding up.
        p.translate(centre);
        p.rotate(title.angles[i] * 180 / std::numbers::pi);
        // The character stands centred on the point r above the centre.
        const QString& ch = title.characters[i];
        const double w = fm.horizontalAdvance(ch);
        // The box is one unit wider on both sides but stays centred on the arc point, so the extra
        // room does not move the character.
        p.drawText(QRectF(-w / 2 - 1, -title.radius - fm.height() / 2, w + 2, fm.height()),
                   Qt::AlignCenter, ch);
        p.restore();
    }
    p.restore();
}

void paintDefaultArtwork(QPainter& p, double s, const QString& label, bool curved) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRectF square(0, 0, s, s);
    const QPointF c(s / 2, s / 2);
    p.fillRect(square, Qt::black);
    if (curved) {
        QRadialGradient glow(c, 0.55 * s);
        glow.setColorAt(0, grey(0.16));
        glow.setColorAt(1, Qt::black);
        p.fillRect(square, glow);
        // The rings shrink inwards: at a side of 100 their diameters run from 92 to 8.8. The inner
        // ones disappear beneath the label, which is why the label is filled afterwards.
        for (int i = 0; i < 14; ++i)
            strokeCircle(p, c, s - 2 * (0.04 + 0.032 * i) * s, white(0.06), 0.5);
        // A diameter one less than the side keeps the whole 1-wide stroke inside the square.
        strokeCircle(p, c, s - 1, white(0.18), 1);
        // The light lies in two opposite corners; the middle third of the diagonal stays clear.
        QLinearGradient sheen(square.topLeft(), square.bottomRight());
        sheen.setColorAt(0, white(0.16));
        sheen.setColorAt(1.0 / 3, Qt::transparent);
        sheen.setColorAt(2.0 / 3, Qt::transparent);
        sheen.setColorAt(1, white(0.07));
        fillCircle(p, c, s, sheen);
        fillCircle(p, c, 0.46 * s, QColor::fromRgbF(0.86f, 0.33f, 0.2f));
        strokeCircle(p, c, 0.46 * s, QColor::fromRgbF(0.55f, 0.14f, 0.12f), 1);
        fillCircle(p, c, 0.13 * s, Qt::black);
        fillCircle(p, c, 0.05 * s, grey(0.4));
    }
    if (label.isEmpty())
        paintNote(p, s, (curved ? 0.18 : 0.36) * s, 0.9);
    else if (curved)
        paintCurvedTitle(p, s, label);
    else
        paintFlatTitle(p, s, label);
    p.restore();
}

void paintFilled(QPainter& p, double size, const QImage& image) {
    if (image.isNull())
        return;
    // Expanding makes the shorter side fit and lets the longer one overflow: a 200 × 100 image in
    // a square of 100 stays 200 wide and starts at x = -50, losing 50 on both sides.
    const QSizeF scaled =
        QSizeF(image.size()).scaled(QSizeF(size, size), Qt::KeepAspectRatioByExpanding);
    const QRectF target((size - scaled.width()) / 2, (size - scaled.height()) / 2, scaled.width(),
                        scaled.height());
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Intersecting keeps a clip the caller has already set, such as the disc's circle or a rounded
    // square; replacing it would let the image spill into the corners.
    p.setClipRect(QRectF(0, 0, size, size), Qt::IntersectClip);
    p.drawImage(target, image);
    p.restore();
}

void paintVinylDisc(QPainter& p, double s, const QImage& image, const QString& title,
                    bool fullArt) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(s / 2, s / 2);
    QPainterPath disc;
    disc.addEllipse(QRectF(0, 0, s, s));
    // The inner save confines the circular clip to the picture; grooves, centre and rim are drawn
    // without it.
    p.save();
    p.setClipPath(disc, Qt::IntersectClip);
    if (image.isNull())
        paintDefaultArtwork(p, s, title, true);
    else
        paintFilled(p, s, image);
    p.restore();
    // At a side of 100 the grooves have diameters 74, 58, 42, 26 and 10. The centre is filled
    // later, so the innermost shows only if the centre is smaller, as with full art at 5.5.
    for (int i = 1; i <= 5; ++i)
        strokeCircle(p, c, s - 2 * (0.08 * i + 0.05) * s, QColor(0, 0, 0, 26), 0.6);
    fillCircle(p, c, ArtworkMath::vinylCentreDiameter(s, fullArt, !image.isNull()), Qt::black);
    fillCircle(p, c, s * 0.05, grey(0.4));
    strokeCircle(p, c, s - 1, white(0.08), 1);
    p.restore();
}

QImage renderVinylDisc(double size, double scale, const QImage& image, const QString& title,
                       bool fullArt) {
    // Rounds up so a fractional size is not cut short: 100.5 at scale 1.5 gives 151 pixels. The
    // minimum of 1 avoids an empty bitmap.
    const int side = std::max(1, int(std::ceil(size * scale)));
    QImage out(side, side, QImage::Format_ARGB32_Premultiplied);
    // A bitmap that cannot be allocated is returned null, and ArtworkItem::paint() then draws the
    // disc directly.
    if (out.isNull())
        return out;
    // Set before the painter is opened, so the drawing below uses logical units while filling all
    // the device pixels.
    out.setDevicePixelRatio(scale);
    // A new QImage has undefined contents, and the corners outside the disc are never painted, so
    // they must be cleared.
    out.fill(Qt::transparent);
    QPainter p(&out);
    paintVinylDisc(p, size, image, title, fullArt);
    return out;
}

} // namespace nimbrel::ArtworkPainter
