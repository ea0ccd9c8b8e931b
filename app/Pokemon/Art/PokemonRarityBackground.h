#pragma once

#include "PokemonKit/PokemonSpecies.h"
#include "platform/Time/FrameTicker.h"

#include "platform/Quick/PaintedItem.h"
#include <QColor>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

class QPainter;

namespace nimbrel {

class Clock;

// The ground behind a Pokémon's picture: a soft gradient of the rarity's tint, or, for the
// two special rarities, a glow with a field of eleven pulsing four-pointed sparkles.

namespace PokemonRarityArt {
// Gold for legendary, pink for shiny.
QColor specialColor(bool shiny);
// `t` is in seconds; only the sparkles' size and opacity move with it (period ≈ 3.8 s).
// Their places depend on the seed alone.
void paintSpecial(QPainter& painter, const QSizeF& size, int seed, bool shiny, double t);
// The gradient of an ordinary rarity, top-left to bottom-right.
void paintPlain(QPainter& painter, const QSizeF& size, PokemonRarity rarity);
void paint(QPainter& painter, const QSizeF& size, PokemonRarity rarity, int seed, double t);
// The time the animation shows for a wall-clock moment: seconds since 2001-01-01 UTC.
double animationTime(const QDateTime& now);
} // namespace PokemonRarityArt

// The background as an item. The sparkle field redraws on the shared animation beat, at most
// 15 times a second, only while the item is shown in a visible window with a size, and
// never with reduced motion (it then shows its t = 0 frame). It takes no pointer input.
class PokemonRarityBackgroundItem : public nimbrel::PaintedItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(PokemonRarityBackground)
    // PokemonRarity: 0 common, 1 rare, 2 epic, 3 legendary, 4 shiny.
    Q_PROPERTY(int rarity READ rarity WRITE setRarity NOTIFY changed)
    Q_PROPERTY(int seed READ seed WRITE setSeed NOTIFY changed)
    Q_PROPERTY(bool reduceMotion READ reduceMotion WRITE setReduceMotion NOTIFY changed)
    // The painting is clipped to a rounded rectangle of this corner radius.
    Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY changed)
    Q_PROPERTY(bool ticking READ ticking NOTIFY tickingChanged)

public:
    static constexpr std::chrono::milliseconds kFrameInterval{66};

    explicit PokemonRarityBackgroundItem(QQuickItem* parent = nullptr);

    int rarity() const { return int(m_rarity); }
    void setRarity(int rarity);
    int seed() const { return m_seed; }
    void setSeed(int seed);
    bool reduceMotion() const { return m_reduceMotion; }
    void setReduceMotion(bool on);
    bool ticking() const { return m_frames.active(); }
    double radius() const { return m_radius; }
    void setRadius(double radius);
    // The clock the sparkles follow (the system's by default).
    void setClock(const Clock& clock);
    // The animation time of the last frame painted.
    double paintedTime() const { return m_paintedTime; }

    void paint(QPainter* painter) override;

signals:
    void changed();
    void tickingChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    void geometryChange(const QRectF& next, const QRectF& old) override;

private:
    void updateTicking();
    double now() const;

    PokemonRarity m_rarity = PokemonRarity::common;
    int m_seed = 0;
    double m_radius = 0;
    bool m_reduceMotion = false;
    const Clock* m_clock;
    double m_paintedTime = 0;
    QMetaObject::Connection m_windowShown;
    FrameSubscription m_frames;
};

} // namespace nimbrel
