#pragma once

#include "app/Drawing/ImageBlur.h"
#include "app/Drawing/NotchShape.h"
#include "app/Island/Looks/IslandLooks.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>

#include <array>
#include <vector>

class QPainter;

namespace nimbrel {

// Painting of the island's background, shared by the QML items (IslandSurface,
// IslandShadow) and by PNG renders, so both draw the same pixels.
//
// Plus-lighter blending: the hairline and the rims are added to what lies under them in
// the same texture (QPainter's Plus composition), which is the island's own fill; outside
// the outline the window is transparent, so there they show as their own colour. This is
// the whole effect here, because nothing but the desktop lies under an island.
namespace IslandPainter {

// The blur of every layer here (ImageBlur.h).
using ImageBlur::blur;
using ImageBlur::sigmaForRadius;

// The part of `area` (logical units) that an offscreen layer drawn with `painter` needs:
// what the painter's device shows, grown by `reach` so that a blur near the edges still
// sees what lies just outside. However large the outline, the shadow and glow layers are
// then never much larger than the picture they are drawn into.
QRectF layerArea(const QPainter& painter, const QRectF& area, double reach);

// The fill, hairline and rim of `look` for the outline `shape` of `rect`.
void paintSurface(QPainter& painter, const NotchShape& shape, const QRectF& rect,
                  const IslandLooks::BackgroundLook& look);

// The glow rim: the full outline stroked 2.5 wide with the colours, blurred (radius 5) at
// 0.9 (times `dim`), under the same colours stroked 1.4 wide inside the ring-less outline;
// added.
void paintGlowRim(QPainter& painter, const NotchShape& shape, const QRectF& rect,
                  const QList<QColor>& colors, bool angular, double dim = 1);

// The glass rim: the ring-less outline stroked 1 wide with clear → white 0.12 → white
// 0.28 from top to bottom, clipped to the full outline; added.
void paintGlassRim(QPainter& painter, const NotchShape& shape, const QRectF& rect);

// How far a shadow reaches past the outline before its offset.
double shadowSpread(double radius);

// A picture of the outline (its shadow, or its body) with its straight sides cut short: the
// column `stretchColumn` stands for itself and `stretchWidth` columns more, the row
// `stretchRow` for itself and `stretchHeight` rows more (0: nothing cut). Stretched back
// (stretched(), or drawn as pieces()), it covers `area` at `pixels`.
struct OutlinePicture {
    QImage image; // premultiplied; null when nothing shows
    QRectF area;  // logical units
    QSize pixels; // the whole picture's size
    int stretchColumn = 0;
    int stretchWidth = 0;
    int stretchRow = 0;
    int stretchHeight = 0;
    bool smooth = false; // made at a reduced resolution: scale it up smoothly
    // Where the picture is cut both ways and its middle (the pixel where the stretched row
    // and column cross, and so the whole middle piece) is one opaque colour: that colour,
    // which a plain rectangle draws as well (and hides what lies under it); else invalid.
    QColor solidMiddle;

    // The picture at its whole size.
    QImage stretched() const;
    // Up to nine parts of `image` (source pixels) and where each goes (logical units) to
    // draw the whole picture over `area`.
    struct Piece {
        QRectF source;
        QRectF target;
        bool middle = false; // the stretched row's and column's crossing
    };
    std::vector<Piece> pieces() const;
};

// The shadow of the outline `shape` of `rect`: the outline filled with the shadow's
// colour, blurred and moved by its offset, at `deviceScale` pixels a unit; no larger than
// `bounds` (logical; null: not bounded) needs, grown by the shadow's reach.
OutlinePicture shadowPicture(const NotchShape& shape, const QRectF& rect,
                             const IslandLooks::Shadow& shadow, double deviceScale,
                             const QRectF& bounds);

// The outline of `rect` filled with the shadow's colour, blurred and moved by its offset.
void paintShadow(QPainter& painter, const NotchShape& shape, const QRectF& rect,
                 const IslandLooks::Shadow& shadow);

// The body of `look` (its fill and hairline; not its rim) for the outline `shape` of `rect`,
// as paintSurface() draws it, at `deviceScale` pixels a unit over `bounds` (logical: what
// the picture must cover, the outline's room for its hairline included). The picture is only
// the outline's corners and the ends of its straight sides, which the pieces stretch back:
// the body of a springing island is made again in every frame.
OutlinePicture bodyPicture(const NotchShape& shape, const QRectF& rect,
                           const IslandLooks::BackgroundLook& look, double deviceScale,
                           const QRectF& bounds);

// The longest side, in pixels, of a picture render() makes.
inline constexpr double kMaxRenderSide = 8192;

// The whole background as the island shows it: both shadows, then the surface, in an
// image of `size` grown by `margin` on every side (room for the shadows and the glow),
// transparent elsewhere; cut to kMaxRenderSide pixels a side.
QImage render(const NotchShape& shape, QSizeF size, double margin, qreal devicePixelRatio,
              const IslandLooks::BackgroundLook& look,
              const std::array<IslandLooks::Shadow, 2>& shadows);

} // namespace IslandPainter
} // namespace nimbrel
