#include "app/Island/Looks/IslandSurfaceItem.h"

#include "app/Island/Looks/IslandPainter.h"
#include "platform/Process/WorkPool.h"

#include <QPainter>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGTexture>

#include <algorithm>
#include <cmath>
#include <memory>

namespace nimbrel {
namespace {

// The glow reaches this far past the outline; a hairline or a glass rim half its width.
constexpr qreal kGlowBleed = 10;
constexpr qreal kStrokeBleed = 1;
// The largest side of a shadow drawn as one picture (a larger one stays in pieces).
constexpr int kMaxWholeSide = 8192;

// The pieces of one outline picture, and the textures they are cut from: the picture, and
// where its middle is one opaque colour, a pixel of that colour without alpha, which the
// renderer knows hides whatever lies under it.
class PiecesNode : public QSGNode {
public:
    std::unique_ptr<QSGTexture> texture;
    std::unique_ptr<QSGTexture> middle;
    QColor middleColor;
};

// `picture` drawn as its pieces into `oldNode` (a PiecesNode, made when null); null when
// nothing shows.
QSGNode* showPieces(QQuickWindow* view, QSGNode* oldNode,
                    const IslandPainter::OutlinePicture& picture) {
    auto* node = static_cast<PiecesNode*>(oldNode);
    std::unique_ptr<QSGTexture> texture;
    if (view && !picture.image.isNull())
        texture.reset(
            view->createTextureFromImage(picture.image, QQuickWindow::TextureHasAlphaChannel));
    if (!texture) {
        delete node;
        return nullptr;
    }
    if (!node)
        node = new PiecesNode;
    if (!picture.solidMiddle.isValid()) {
        node->middle.reset();
    } else if (!node->middle || node->middleColor != picture.solidMiddle) {
        QImage pixel(1, 1, QImage::Format_RGB32);
        pixel.fill(picture.solidMiddle);
        node->middle.reset(view->createTextureFromImage(pixel));
        node->middleColor = picture.solidMiddle;
    }
    const std::vector<IslandPainter::OutlinePicture::Piece> pieces = picture.pieces();
    while (node->childCount() > int(pieces.size())) {
        QSGNode* last = node->lastChild();
        node->removeChildNode(last);
        delete last;
    }
    auto show = [&](QSGImageNode* piece, const IslandPainter::OutlinePicture::Piece& part) {
        if (part.middle && node->middle) {
            piece->setTexture(node->middle.get());
            piece->setFiltering(QSGTexture::Nearest);
            piece->setSourceRect(QRectF(0, 0, 1, 1));
        } else {
            piece->setTexture(texture.get());
            piece->setFiltering(picture.smooth ? QSGTexture::Linear : QSGTexture::Nearest);
            piece->setSourceRect(part.source);
        }
        piece->setRect(part.target);
    };
    std::size_t i = 0;
    for (QSGNode* child = node->firstChild(); child; child = child->nextSibling(), ++i)
        show(static_cast<QSGImageNode*>(child), pieces[i]);
    // A new piece is whole before the renderer sees it.
    for (; i < pieces.size(); ++i) {
        QSGImageNode* piece = view->createImageNode();
        piece->setOwnsTexture(false);
        show(piece, pieces[i]);
        node->appendChildNode(piece);
    }
    // The pieces hold the new texture now; the old one goes.
    node->texture = std::move(texture);
    return node;
}

} // namespace

// ---- IslandOutlineItem ----------------------------------------------------------------------

// The body and the shadows are painted again in every frame while the island springs.
IslandOutlineItem::IslandOutlineItem(QQuickItem* parent) : NotchOutlineItem(parent) {
    setRepaintsOften(true);
}

void IslandOutlineItem::setBleed(qreal value) {
    if (m_bleed == value)
        return;
    m_bleed = value;
    emit bleedChanged();
    update();
}

void IslandOutlineItem::itemChange(ItemChange change, const ItemChangeData& value) {
    NotchOutlineItem::itemChange(change, value);
    if (change == ItemVisibleHasChanged && value.boolValue)
        update();
}

QRectF IslandOutlineItem::islandRect() const {
    return QRectF(0, 0, width(), height()).adjusted(m_bleed, m_bleed, -m_bleed, -m_bleed);
}

// ---- IslandSurfaceItem ---------------------------------------------------------------------

IslandSurfaceItem::IslandSurfaceItem(QQuickItem* parent) : IslandOutlineItem(parent) {
    m_look.fill = {QColor(Qt::black)};
    updateBleed();
}

void IslandSurfaceItem::setLook(const IslandLooks::BackgroundLook& look) {
    if (m_look == look)
        return;
    m_look = look;
    updateBleed();
    emit lookChanged();
    update();
}

void IslandSurfaceItem::updateBleed() {
    setBleed(m_look.rim == IslandLooks::Rim::glow ? kGlowBleed : kStrokeBleed);
}

QVariantList IslandSurfaceItem::fillColors() const {
    return IslandLooks::colorVariants(m_look.fill);
}

void IslandSurfaceItem::setFillColors(const QVariantList& colors) {
    auto look = m_look;
    look.fill = IslandLooks::colorsFromVariants(colors);
    setLook(look);
}

void IslandSurfaceItem::setHairline(bool on) {
    auto look = m_look;
    look.hairline = on;
    setLook(look);
}

void IslandSurfaceItem::setRim(int rim) {
    auto look = m_look;
    look.rim = rim == int(IslandLooks::Rim::glow)    ? IslandLooks::Rim::glow
               : rim == int(IslandLooks::Rim::glass) ? IslandLooks::Rim::glass
                                                     : IslandLooks::Rim::none;
    setLook(look);
}

QVariantList IslandSurfaceItem::rimColors() const {
    return IslandLooks::colorVariants(m_look.rimColors);
}

void IslandSurfaceItem::setRimColors(const QVariantList& colors) {
    auto look = m_look;
    look.rimColors = IslandLooks::colorsFromVariants(colors);
    setLook(look);
}

void IslandSurfaceItem::setRimAngular(bool angular) {
    auto look = m_look;
    look.rimAngular = angular;
    setLook(look);
}

void IslandSurfaceItem::setDim(qreal dim) {
    auto look = m_look;
    look.dim = dim;
    setLook(look);
}

// A rim is painted again in every frame while the outline moves: where Qt's painter fills
// in place (WorkPool.h).
void IslandSurfaceItem::paint(QPainter* painter) {
    paintInPlace([&] { IslandPainter::paintSurface(*painter, shape(), islandRect(), m_look); });
}

// The body is drawn as pieces of a small picture, its corners and the ends of its straight
// sides, which the renderer stretches (its middle a plain colour that hides the shadows under
// it): the body of a springing island is made again in every frame, and painting it whole,
// as large as the island, cost the most of a frame after the renderer's own work; it is made
// where Qt's painter fills in place, as the shadows are. A rim is painted whole: the glow is
// blurred round the outline and both change colour along it.
QSGNode* IslandSurfaceItem::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) {
    // Qt asks a hidden item for its node as well, at every change: the unused rims would
    // be painted whole in every frame of a spring.
    if (!isVisible())
        return oldNode;
    const bool pieces = m_look.rim == IslandLooks::Rim::none;
    if (oldNode && pieces != m_drawnAsPieces) {
        delete oldNode;
        oldNode = nullptr;
    }
    m_drawnAsPieces = pieces;
    if (!pieces)
        return IslandOutlineItem::updatePaintNode(oldNode, data);
    QQuickWindow* view = window();
    IslandPainter::OutlinePicture picture;
    if (view && paintable(size())) {
        const qreal dpr = view->effectiveDevicePixelRatio();
        paintInPlace([&] {
            picture = IslandPainter::bodyPicture(shape(), islandRect(), m_look, dpr,
                                                 QRectF(0, 0, width(), height()));
        });
    }
    return showPieces(view, oldNode, picture);
}

// ---- IslandShadowItem ----------------------------------------------------------------------

IslandShadowItem::IslandShadowItem(QQuickItem* parent) : IslandOutlineItem(parent) {}

void IslandShadowItem::setShadow(const IslandLooks::Shadow& shadow) {
    if (m_shadow == shadow)
        return;
    m_shadow = shadow;
    setBleed(IslandPainter::shadowSpread(shadow.radius) +
             std::ceil(std::max(std::abs(shadow.offset.x()), std::abs(shadow.offset.y()))));
    emit shadowChanged();
    update();
}

void IslandShadowItem::setColor(const QColor& color) {
    auto shadow = m_shadow;
    shadow.color = color;
    setShadow(shadow);
}

void IslandShadowItem::setRadius(qreal radius) {
    auto shadow = m_shadow;
    shadow.radius = radius;
    setShadow(shadow);
}

void IslandShadowItem::setOffsetX(qreal x) {
    auto shadow = m_shadow;
    shadow.offset.setX(x);
    setShadow(shadow);
}

void IslandShadowItem::setOffsetY(qreal y) {
    auto shadow = m_shadow;
    shadow.offset.setY(y);
    setShadow(shadow);
}

void IslandShadowItem::paint(QPainter* painter) {
    paintInPlace([&] { IslandPainter::paintShadow(*painter, shape(), islandRect(), m_shadow); });
}

// While the island springs, its size and radii change in every frame: the picture is then
// only the blurred corners, and the renderer stretches the sides, where painting the whole
// shadow into a picture as large as the island cost more than the rest of the frame. It is
// made where Qt's painter fills in place (WorkPool.h): one hand-over to Qt's pool a frame
// instead of one for every fill of its outline.
// Once the outline has held still for a moment, the software renderer gets the shadow whole,
// as large as the item: that renderer draws again whatever lies under a part of the window
// that changes, and over a moving sky it drew the stretched pieces (scaled smoothly, where
// the picture is made at a reduced resolution) in every frame: 40 % of what the open island
// over the rain cost. A picture it copies as it is costs next to nothing.
QSGNode* IslandShadowItem::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*) {
    if (!isVisible())
        return oldNode;
    QQuickWindow* view = window();
    IslandPainter::OutlinePicture picture;
    m_drawnWhole = false;
    if (view && paintable(size())) {
        const qreal dpr = view->effectiveDevicePixelRatio();
        const Outline outline{size(), shape(), m_shadow, dpr};
        if (outline != m_drawn) {
            m_drawn = outline;
            m_held = false;
            if (drawnBySoftware(view))
                afterHeldStill([this] {
                    m_held = true;
                    update();
                });
        }
        // As Qt's painted node sizes its picture.
        const QSize pixels = QSize(qRound(width()), qRound(height())) * dpr;
        if (m_held && drawnBySoftware(view) && pixels.width() <= kMaxWholeSide &&
            pixels.height() <= kMaxWholeSide) {
            picture.image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
            picture.image.fill(Qt::transparent);
            {
                QPainter painter(&picture.image);
                painter.scale(pixels.width() / width(), pixels.height() / height());
                paint(&painter);
            }
            // Shown at the picture's own size, as Qt's painted node shows its picture, so the
            // renderer copies it without scaling however fractional the item's size.
            picture.area = QRectF(QPointF(0, 0), QSizeF(pixels) / dpr);
            picture.pixels = pixels;
            m_drawnWhole = true;
        } else {
            paintInPlace([&] {
                picture = IslandPainter::shadowPicture(shape(), islandRect(), m_shadow, dpr,
                                                       QRectF(0, 0, width(), height()));
            });
        }
    }
    return showPieces(view, oldNode, picture);
}

} // namespace nimbrel
