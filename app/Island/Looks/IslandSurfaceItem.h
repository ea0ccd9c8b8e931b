#pragma once

#include "app/Drawing/NotchOutlineItem.h"
#include "app/Island/Looks/IslandLooks.h"

#include <QColor>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace nimbrel {

// The bases are named with their namespace: Qt 6.4's QML type registrar finds a base class
// only by its full name, and without it the QML tooling loses the inherited properties.

// An item that paints around the island outline of a rectangle inset by `bleed` from its
// own bounds, leaving room for what reaches past the outline (a glow, a shadow). Place
// it `bleed` outside the island on every side.
class IslandOutlineItem : public nimbrel::NotchOutlineItem {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(qreal bleed READ bleed NOTIFY bleedChanged)

public:
    explicit IslandOutlineItem(QQuickItem* parent = nullptr);

    qreal bleed() const { return m_bleed; }

    // The island's rectangle in the item's coordinates.
    QRectF islandRect() const;

signals:
    void bleedChanged();

protected:
    void setBleed(qreal value);
    // A hidden item (hidden itself or by a parent, as the rims a look does not use are) is
    // not drawn, and is not made again while the outline moves; it is made as it shows.
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    qreal m_bleed = 0;
};

// The island's body as a background paints it: the fill (one colour, or two as a
// vertical gradient), the classic hairline and a rim (`rim`, a RimKind),
// with the rims and hairline added onto the fill (see IslandPainter). QML name
// IslandSurface; its properties are BackgroundLook's.
class IslandSurfaceItem : public nimbrel::IslandOutlineItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(IslandSurface)
    Q_PROPERTY(QVariantList fillColors READ fillColors WRITE setFillColors NOTIFY lookChanged)
    Q_PROPERTY(bool hairline READ hairline WRITE setHairline NOTIFY lookChanged)
    Q_PROPERTY(int rim READ rim WRITE setRim NOTIFY lookChanged)
    Q_PROPERTY(QVariantList rimColors READ rimColors WRITE setRimColors NOTIFY lookChanged)
    Q_PROPERTY(bool rimAngular READ rimAngular WRITE setRimAngular NOTIFY lookChanged)
    Q_PROPERTY(qreal dim READ dim WRITE setDim NOTIFY lookChanged)

public:
    // Values of `rim` (IslandLooks::Rim) for QML: IslandSurface.Glow, …
    enum RimKind {
        NoRim = int(IslandLooks::Rim::none),
        Glow = int(IslandLooks::Rim::glow),
        Glass = int(IslandLooks::Rim::glass)
    };
    Q_ENUM(RimKind)

    explicit IslandSurfaceItem(QQuickItem* parent = nullptr);

    QVariantList fillColors() const;
    void setFillColors(const QVariantList& colors);
    bool hairline() const { return m_look.hairline; }
    void setHairline(bool on);
    int rim() const { return int(m_look.rim); }
    void setRim(int rim);
    QVariantList rimColors() const;
    void setRimColors(const QVariantList& colors);
    bool rimAngular() const { return m_look.rimAngular; }
    void setRimAngular(bool angular);
    qreal dim() const { return m_look.dim; }
    void setDim(qreal dim);

    const IslandLooks::BackgroundLook& look() const { return m_look; }
    void paint(QPainter* painter) override;

signals:
    void lookChanged();

protected:
    // The body without a rim is drawn as up to nine pieces of one small picture (its
    // corners, and its straight sides stretched); a rim is painted whole.
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;

private:
    void setLook(const IslandLooks::BackgroundLook& look);
    void updateBleed();

    IslandLooks::BackgroundLook m_look;
    bool m_drawnAsPieces = false; // what the item's node holds
};

// One shadow of the island outline: black (or `color`) blurred by `radius` and moved by
// `offsetX`, `offsetY`. QML name IslandShadow.
class IslandShadowItem : public nimbrel::IslandOutlineItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(IslandShadow)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY shadowChanged)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY shadowChanged)
    Q_PROPERTY(qreal offsetX READ offsetX WRITE setOffsetX NOTIFY shadowChanged)
    Q_PROPERTY(qreal offsetY READ offsetY WRITE setOffsetY NOTIFY shadowChanged)

public:
    explicit IslandShadowItem(QQuickItem* parent = nullptr);

    QColor color() const { return m_shadow.color; }
    void setColor(const QColor& color);
    qreal radius() const { return m_shadow.radius; }
    void setRadius(qreal radius);
    qreal offsetX() const { return m_shadow.offset.x(); }
    void setOffsetX(qreal x);
    qreal offsetY() const { return m_shadow.offset.y(); }
    void setOffsetY(qreal y);

    void paint(QPainter* painter) override;

    // Whether the node shows the shadow as one picture of the item's own size.
    bool drawnWhole() const { return m_drawnWhole; }

protected:
    // While the outline moves, the shadow is drawn as up to nine pieces of one small picture
    // (its corners, and its straight sides stretched); once it has held still under the
    // software renderer, as one picture of the item's size, which that renderer copies
    // without scaling in every frame something over it changes.
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;

signals:
    void shadowChanged();

private:
    // What the picture depends on.
    struct Outline {
        QSizeF size;
        NotchShape shape;
        IslandLooks::Shadow shadow;
        qreal pixelRatio = 0;
        friend bool operator==(const Outline&, const Outline&) = default;
    };

    void setShadow(const IslandLooks::Shadow& shadow);

    IslandLooks::Shadow m_shadow{QColor(Qt::black), 0, {}};
    std::optional<Outline> m_drawn; // the outline the node was last made for
    bool m_held = false;            // that outline has held still since
    bool m_drawnWhole = false;
};

} // namespace nimbrel
