#include "app/Island/Looks/IslandPainter.h"

#include "app/Settings/LayoutBounds.h"

#include <QConicalGradient>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace nimbrel::IslandPainter {
namespace {

constexpr double kGlowWideStroke = 2.5;
constexpr double kGlowBlurRadius = 5;
constexpr double kGlowBlurOpacity = 0.9;
constexpr double kGlowThinStroke = 1.4;
constexpr double kGlassStroke = 1;

} // namespace

QRectF layerArea(const QPainter& painter, const QRectF& area, double reach) {
    const QPaintDevice* device = painter.device();
    bool invertible = false;
    const QTransform toLogical = painter.deviceTransform().inverted(&invertible);
    if (device == nullptr || !invertible)
        return area;
    const QRectF shown = toLogical.mapRect(QRectF(0, 0, device->width(), device->height()));
    return area.intersected(shown.adjusted(-reach, -reach, reach, reach));
}

namespace {

// Device pixels per logical unit of `painter`.
double deviceScale(const QPainter& painter) {
    const QTransform t = painter.deviceTransform();
    const double scale = std::hypot(t.m11(), t.m12());
    return scale > 0 ? scale : 1;
}

// A shadow blurred at least twice this wide (standard deviation, device pixels) is made at
// a reduced resolution, where its blur is still at least this wide, so that scaling it
// back up smoothly shows no steps (it stays within a few levels of 255 of the full-size
// blur); at most this many times smaller.
constexpr double kReducedBlurSigma = 4;
constexpr int kMaxBlurReduction = 8;

// An offscreen layer at the painter's device resolution over `area` (logical units).
struct Layer {
    QImage image;
    QRectF area;
    double scale = 1; // device pixels per logical unit
};

// `reduction` divides the resolution (a wide blur loses nothing by it).
Layer makeLayer(const QPainter& painter, const QRectF& area,
                QImage::Format format = QImage::Format_ARGB32_Premultiplied, int reduction = 1) {
    double scale = deviceScale(painter) / std::max(1, reduction);
    Layer layer;
    layer.area = area.isEmpty() ? QRectF(area.topLeft(), QSizeF(1, 1)) : area;
    layer.scale = scale;
    const QSize pixels(std::max(1, int(std::ceil(layer.area.width() * scale))),
                       std::max(1, int(std::ceil(layer.area.height() * scale))));
    layer.image = QImage(pixels, format);
    layer.image.fill(0);
    return layer;
}

void beginLayer(QPainter& p, Layer& layer) {
    p.begin(&layer.image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(layer.image.width() / layer.area.width(), layer.image.height() / layer.area.height());
    p.translate(-layer.area.topLeft());
}

QBrush glowBrush(const QList<QColor>& colors, bool angular, const QRectF& rect) {
    if (colors.size() == 1)
        return colors.front();
    const qsizetype last = colors.size() - 1;
    if (angular) {
        // Round the centre from the trailing side, clockwise on screen; Qt's conical
        // gradient runs the other way, so the stops are mirrored.
        QConicalGradient gradient(rect.center(), 0);
        for (qsizetype i = 0; i <= last; ++i)
            gradient.setColorAt(1.0 - double(i) / double(last), colors[i]);
        return gradient;
    }
    QLinearGradient gradient(rect.left(), 0, rect.right(), 0);
    for (qsizetype i = 0; i <= last; ++i)
        gradient.setColorAt(double(i) / double(last), colors[i]);
    return gradient;
}

NotchShape ringless(NotchShape shape) {
    shape.leftRing = 0;
    shape.rightRing = 0;
    return shape;
}

} // namespace

void paintSurface(QPainter& painter, const NotchShape& shape, const QRectF& rect,
                  const IslandLooks::BackgroundLook& look) {
    const QPainterPath outline = shape.path(rect);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (look.fill.size() == 1) {
        painter.fillPath(outline, look.fill.front());
    } else if (look.fill.size() >= 2) {
        QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
        gradient.setColorAt(0, look.fill.front());
        gradient.setColorAt(1, look.fill.back());
        painter.fillPath(outline, gradient);
    }
    if (look.hairline) {
        painter.setCompositionMode(QPainter::CompositionMode_Plus);
        QColor white(Qt::white);
        white.setAlphaF(float(std::clamp(IslandLooks::kHairlineAlpha * look.dim, 0.0, 1.0)));
        painter.strokePath(outline, QPen(white, IslandLooks::kHairlineWidth));
    }
    painter.restore();
    switch (look.rim) {
    case IslandLooks::Rim::glow:
        paintGlowRim(painter, shape, rect, look.rimColors, look.rimAngular, look.dim);
        break;
    case IslandLooks::Rim::glass:
        paintGlassRim(painter, shape, rect);
        break;
    case IslandLooks::Rim::none:
        break;
    }
}

void paintGlowRim(QPainter& painter, const NotchShape& shape, const QRectF& rect,
                  const QList<QColor>& colors, bool angular, double dim) {
    if (colors.isEmpty() || rect.isEmpty())
        return;
    const double sigma = sigmaForRadius(kGlowBlurRadius);
    const double reach = kGlowWideStroke / 2 + 3 * sigma + 1;
    const QPainterPath outline = shape.path(rect);
    const QBrush style = glowBrush(colors, angular, rect);
    const QRectF area = layerArea(painter, rect.adjusted(-reach, -reach, reach, reach), reach);
    if (area.isEmpty())
        return;

    Layer rim = makeLayer(painter, area);
    {
        Layer wide = makeLayer(painter, rim.area);
        QPainter p;
        beginLayer(p, wide);
        p.strokePath(outline, QPen(style, kGlowWideStroke));
        p.end();
        blur(wide.image, sigma * wide.scale);

        beginLayer(p, rim);
        p.setOpacity(std::clamp(kGlowBlurOpacity * dim, 0.0, 1.0));
        p.drawImage(rim.area, wide.image);
        p.setOpacity(1);
        p.setClipPath(ringless(shape).path(rect));
        p.strokePath(outline, QPen(style, kGlowThinStroke));
        p.end();
    }
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_Plus);
    painter.drawImage(rim.area, rim.image);
    painter.restore();
}

void paintGlassRim(QPainter& painter, const NotchShape& shape, const QRectF& rect) {
    if (rect.isEmpty())
        return;
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0, Qt::transparent);
    gradient.setColorAt(0.5, QColor::fromRgbF(1, 1, 1, 0.12f));
    gradient.setColorAt(1, QColor::fromRgbF(1, 1, 1, 0.28f));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipPath(shape.path(rect), Qt::IntersectClip);
    painter.setCompositionMode(QPainter::CompositionMode_Plus);
    painter.strokePath(ringless(shape).path(rect), QPen(QBrush(gradient), kGlassStroke));
    painter.restore();
}

double shadowSpread(double radius) {
    return std::ceil(3 * sigmaForRadius(radius)) + 1;
}

namespace {

// How far the outline's corners reach in from the rectangle's sides, top and bottom
// (logical units): the ears, the lower corners and the rings. Between them the outline is
// straight. Radii the outline would clamp count whole, which only makes the reach longer.
struct CornerReach {
    double left = 0;
    double right = 0;
    double top = 0;
    double bottom = 0;
};

CornerReach cornerReach(const NotchShape& shape) {
    const double top = std::max(0.0, shape.topRadius);
    const double bottom = std::max(0.0, shape.bottomRadius);
    const double inset = std::abs(shape.ringInset);
    auto ring = [&](double radius) {
        return radius > inset ? inset + radius : 0.0;
    };
    const double left = std::max(bottom, ring(shape.leftRing));
    const double right = std::max(bottom, ring(shape.rightRing));
    return {top + left, top + right, top, std::max(left, right)};
}

// The whole pixels [first, last] along one side of a layer `size` pixels long where the blur
// of the outline is the same in each: at least `support` pixels inside both the outline's
// straight part [from, to) and the layer. Empty (last < first) where there are none.
std::pair<int, int> evenSpan(double from, double to, int size, int support) {
    const int first = std::max(0, int(std::ceil(from))) + support;
    const int last = std::min(size, int(std::floor(to))) - 1 - support;
    return {first, last};
}

// Cuts narrower than this many pixels are not worth it.
constexpr int kMinCut = 8;

// The straight stretch of a picture of `pixels` that is cut out and stretched back by the
// renderer, on each axis: it starts at x0 (y0) and is cutX (cutY) pixels long. An axis too
// short to be worth it, or rows when `cutRows` is false, is not cut: its length is 0 and its
// start the last pixel.
struct CornerCut {
    int x0, cutX, y0, cutY;
};

CornerCut cornerCut(const QRectF& px, const CornerReach& reach, double sx, double sy, QSize pixels,
                    int support, bool cutRows) {
    const auto [x0, x1] = evenSpan(px.left() + reach.left * sx, px.right() - reach.right * sx,
                                   pixels.width(), support);
    const auto [y0, y1] = evenSpan(px.top() + reach.top * sy, px.bottom() - reach.bottom * sy,
                                   pixels.height(), support);
    CornerCut cut{x0, x1 - x0, y0, y1 - y0};
    if (cut.cutX < kMinCut) {
        cut.cutX = 0;
        cut.x0 = pixels.width() - 1;
    }
    if (cut.cutY < kMinCut || !cutRows) {
        cut.cutY = 0;
        cut.y0 = pixels.height() - 1;
    }
    return cut;
}

} // namespace

// Along its straight sides the blur of the outline is the same in every column (or row) a
// blur's reach away from the corners, so the outline is drawn and blurred with that part
// cut down to one pixel, which stands for the whole of it: the corners' work only (a wide
// island's shadow is made again in every frame while it springs).
OutlinePicture shadowPicture(const NotchShape& shape, const QRectF& rect,
                             const IslandLooks::Shadow& shadow, double deviceScale,
                             const QRectF& bounds) {
    OutlinePicture picture;
    if (shadow.color.alpha() == 0 || rect.isEmpty() || !(deviceScale > 0))
        return picture;
    const double spread = shadowSpread(shadow.radius);
    const double offset = std::max(std::abs(shadow.offset.x()), std::abs(shadow.offset.y()));
    // The layer is drawn moved by the offset, so it must cover that much more.
    QRectF area = rect.adjusted(-spread, -spread, spread, spread).translated(shadow.offset);
    if (!bounds.isNull()) {
        const double reach = spread + offset;
        area = area.intersected(bounds.adjusted(-reach, -reach, reach, reach));
    }
    if (area.isEmpty())
        return picture;
    // A wide blur is made at a reduced resolution.
    const double deviceSigma = sigmaForRadius(shadow.radius) * deviceScale;
    const int reduction =
        std::clamp(int(std::floor(deviceSigma / kReducedBlurSigma)), 1, kMaxBlurReduction);
    const double scale = deviceScale / reduction;
    const QSize pixels(std::max(1, int(std::ceil(area.width() * scale))),
                       std::max(1, int(std::ceil(area.height() * scale))));
    const QRectF layerArea = area.translated(-shadow.offset);
    const double sx = pixels.width() / area.width();
    const double sy = pixels.height() / area.height();
    const double sigma = sigmaForRadius(shadow.radius) * scale;

    // The three box passes reach this far together (and a pixel more for rounding).
    int support = 1;
    for (const int width : ImageBlur::boxWidths(sigma))
        support += (width - 1) / 2;
    const CornerReach reach = cornerReach(shape);
    const QRectF px((rect.left() - layerArea.left()) * sx, (rect.top() - layerArea.top()) * sy,
                    rect.width() * sx, rect.height() * sy);
    const auto [x0, cutX, y0, cutY] = cornerCut(px, reach, sx, sy, pixels, support, true);

    QImage mask(pixels.width() - cutX, pixels.height() - cutY, QImage::Format_Alpha8);
    if (mask.isNull())
        return picture;
    mask.fill(0);
    QPainter p(&mask);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(sx, sy);
    p.translate(-layerArea.topLeft());
    p.fillPath(shape.path(QRectF(rect.left(), rect.top(), rect.width() - cutX / sx,
                                 rect.height() - cutY / sy)),
               Qt::black);
    p.end();
    blur(mask, sigma);

    picture.image = ImageBlur::tinted(mask, shadow.color);
    picture.area = area;
    picture.pixels = pixels;
    picture.stretchColumn = x0;
    picture.stretchWidth = cutX;
    picture.stretchRow = y0;
    picture.stretchHeight = cutY;
    picture.smooth = reduction > 1;
    return picture;
}

QImage OutlinePicture::stretched() const {
    if (image.isNull() || (stretchWidth == 0 && stretchHeight == 0))
        return image;
    QImage out(pixels, image.format());
    if (out.isNull())
        return out;
    const int x0 = stretchColumn;
    const int y0 = stretchRow;
    const int w = image.width();
    for (int y = 0; y < out.height(); ++y) {
        const int from = y <= y0 ? y : y <= y0 + stretchHeight ? y0 : y - stretchHeight;
        const auto* in = reinterpret_cast<const QRgb*>(image.constScanLine(from));
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        std::copy_n(in, x0 + 1, row);
        std::fill_n(row + x0 + 1, stretchWidth, in[x0]);
        std::copy(in + x0 + 1, in + w, row + x0 + 1 + stretchWidth);
    }
    return out;
}

std::vector<OutlinePicture::Piece> OutlinePicture::pieces() const {
    std::vector<Piece> out;
    if (image.isNull())
        return out;
    const double sx = pixels.width() / area.width();
    const double sy = pixels.height() / area.height();
    // Along one side: (source start, source length, target start, target length) in pixels.
    struct Span {
        int from, length, to, target;
    };
    auto spans = [](int first, int stretch, int size) {
        std::vector<Span> list;
        if (stretch == 0) {
            list.push_back({0, size, 0, size});
            return list;
        }
        list.push_back({0, first + 1, 0, first + 1});
        list.push_back({first, 1, first + 1, stretch});
        if (size - first - 1 > 0)
            list.push_back({first + 1, size - first - 1, first + 1 + stretch, size - first - 1});
        return list;
    };
    const std::vector<Span> rows = spans(stretchRow, stretchHeight, image.height());
    const std::vector<Span> columns = spans(stretchColumn, stretchWidth, image.width());
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const Span& row = rows[r];
            const Span& column = columns[c];
            out.push_back({QRectF(column.from, row.from, column.length, row.length),
                           QRectF(area.left() + column.to / sx, area.top() + row.to / sy,
                                  column.target / sx, row.target / sy),
                           stretchHeight > 0 && stretchWidth > 0 && r == 1 && c == 1});
        }
    return out;
}

void paintShadow(QPainter& painter, const NotchShape& shape, const QRectF& rect,
                 const IslandLooks::Shadow& shadow) {
    const QPaintDevice* device = painter.device();
    bool invertible = false;
    const QTransform toLogical = painter.deviceTransform().inverted(&invertible);
    const QRectF bounds = device && invertible
                              ? toLogical.mapRect(QRectF(0, 0, device->width(), device->height()))
                              : QRectF();
    const OutlinePicture picture = shadowPicture(shape, rect, shadow, deviceScale(painter), bounds);
    if (picture.image.isNull())
        return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, picture.smooth);
    painter.drawImage(picture.area, picture.stretched());
    painter.restore();
}

// The body's straight top and bottom are the same in every column (the fill, the hairline
// along them), and where the fill is one colour its straight walls are the same in every row:
// those parts are painted one pixel long, which stands for the whole of them.
OutlinePicture bodyPicture(const NotchShape& shape, const QRectF& rect,
                           const IslandLooks::BackgroundLook& look, double deviceScale,
                           const QRectF& bounds) {
    OutlinePicture picture;
    if ((look.fill.isEmpty() && !look.hairline) || rect.isEmpty() || bounds.isEmpty() ||
        !(deviceScale > 0))
        return picture;
    // However large the bounds, the picture is no larger than one render() makes, scaled
    // up smoothly.
    const double scale =
        std::min({deviceScale, kMaxRenderSide / bounds.width(), kMaxRenderSide / bounds.height()});
    const QSize pixels(std::max(1, int(std::ceil(bounds.width() * scale))),
                       std::max(1, int(std::ceil(bounds.height() * scale))));

    // The hairline reaches half its width past the outline, and the antialiasing a pixel.
    const int support = int(std::ceil(IslandLooks::kHairlineWidth * scale / 2)) + 1;
    const CornerReach reach = cornerReach(shape);
    const QRectF px((rect.left() - bounds.left()) * scale, (rect.top() - bounds.top()) * scale,
                    rect.width() * scale, rect.height() * scale);
    // A gradient changes from row to row.
    const bool oneColour = look.fill.size() <= 1;
    const auto [x0, cutX, y0, cutY] =
        cornerCut(px, reach, scale, scale, pixels, support, oneColour);

    QImage image(pixels.width() - cutX, pixels.height() - cutY,
                 QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return picture;
    image.fill(0);
    IslandLooks::BackgroundLook body = look;
    body.rim = IslandLooks::Rim::none;
    {
        QPainter p(&image);
        p.scale(scale, scale);
        p.translate(-bounds.topLeft());
        paintSurface(p, shape,
                     QRectF(rect.left(), rect.top(), rect.width() - cutX / scale,
                            rect.height() - cutY / scale),
                     body);
    }

    picture.image = image;
    picture.area = QRectF(bounds.topLeft(), QSizeF(pixels) / scale);
    picture.pixels = pixels;
    picture.stretchColumn = x0;
    picture.stretchWidth = cutX;
    picture.stretchRow = y0;
    picture.stretchHeight = cutY;
    picture.smooth = scale < deviceScale;
    if (cutX > 0 && cutY > 0 && oneColour) {
        const QRgb middle = image.pixel(x0, y0);
        if (qAlpha(middle) == 255)
            picture.solidMiddle = QColor::fromRgb(middle);
    }
    return picture;
}

QImage render(const NotchShape& shape, QSizeF size, double margin, qreal devicePixelRatio,
              const IslandLooks::BackgroundLook& look,
              const std::array<IslandLooks::Shadow, 2>& shadows) {
    const QSizeF full(size.width() + 2 * margin, size.height() + 2 * margin);
    const QSize pixels =
        LayoutBounds::size(full * devicePixelRatio, QSizeF(kMaxRenderSide, kMaxRenderSide))
            .toSize();
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image;
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF island(QPointF(margin, margin), size);
    for (const IslandLooks::Shadow& shadow : shadows)
        paintShadow(painter, shape, island, shadow);
    paintSurface(painter, shape, island, look);
    return image;
}

} // namespace nimbrel::IslandPainter
