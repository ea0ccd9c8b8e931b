#pragma once

#include "app/Aquarium/AquariumGame.h"
#include "platform/Quick/MovingPaintedItem.h"

#include "platform/Quick/PaintedItem.h"
#include <QImage>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace nimbrel {

// The clock and scheduler the aquarium's moving views draw by, so tests drive them exactly.
namespace AquariumFrames {
FrameSource& source();
} // namespace AquariumFrames

// An aquarium view that redraws on the shared animation beat while it is on screen and its
// content moves, over still water drawn once per size.
class AquariumMovingItem : public nimbrel::MovingPaintedItem {
    Q_OBJECT
    QML_ANONYMOUS

public:
    explicit AquariumMovingItem(QQuickItem* parent);

protected:
    // The still water of this item's size, drawn once per size and scale.
    const QImage& stillWater();
    double deviceScale() const;

private:
    QImage m_still;
};

// One pixel fish, adult-sized grid scaled to the item with square pixels.
class PixelFishItem : public nimbrel::PaintedItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(PixelFish)
    // A FishSpecies value.
    Q_PROPERTY(int species READ species WRITE setSpecies NOTIFY changed)
    Q_PROPERTY(double growth MEMBER m_growth NOTIFY changed)
    Q_PROPERTY(int frame READ frame WRITE setFrame NOTIFY changed)

public:
    explicit PixelFishItem(QQuickItem* parent = nullptr);
    int species() const { return int(m_species); }
    void setSpecies(int species);
    int frame() const { return m_frame; }
    void setFrame(int frame);
    void paint(QPainter* painter) override;

signals:
    void changed();

private:
    FishSpecies m_species = FishSpecies::guppy;
    double m_growth = 1;
    int m_frame = 0;
};

// The tank: the water with the game's fish swimming over it, clipped to a rounded
// rectangle. Interactive tanks dim hungry fish; a preview swims three demonstration fish
// while the game's tank is empty. The coins lie on top, in QML.
class SwimmingTankCanvas : public nimbrel::AquariumMovingItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(SwimmingTankCanvas)
    Q_PROPERTY(QObject* game READ gameObject WRITE setGameObject NOTIFY inputsChanged)
    Q_PROPERTY(bool interactive READ interactive WRITE setInteractive NOTIFY inputsChanged)
    Q_PROPERTY(bool preview READ preview WRITE setPreview NOTIFY inputsChanged)
    Q_PROPERTY(double cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY inputsChanged)

public:
    explicit SwimmingTankCanvas(QQuickItem* parent = nullptr);
    QObject* gameObject() const;
    void setGameObject(QObject* game);
    bool interactive() const { return m_interactive; }
    void setInteractive(bool on);
    bool preview() const { return m_preview; }
    void setPreview(bool on);
    double cornerRadius() const { return m_radius; }
    void setCornerRadius(double radius);
    // The fish drawn now.
    QList<Fish> shownFish();
    void paint(QPainter* painter) override;

signals:
    void inputsChanged();

private:
    QPointer<AquariumGame> m_game;
    QMetaObject::Connection m_gameChanged;
    bool m_interactive = false;
    bool m_preview = false;
    double m_radius = 0;
    QList<Fish> m_demo;
};

} // namespace nimbrel
