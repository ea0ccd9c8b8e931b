#pragma once

#include "app/Pokemon/Store/PokemonStore.h"
#include "platform/Time/FrameTicker.h"

#include "platform/Quick/PaintedItem.h"
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace nimbrel {

// The one view through which the game's views draw a creature: its looping animation, its
// still picture, or a dark silhouette of it; a question mark when there is no picture. The
// frame shown depends on the clock alone, so every sprite of a clip shows the same frame. It
// redraws at most 12 times a second and only while it animates in a window that is shown.
class PokemonSpriteItem : public nimbrel::PaintedItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(PokemonSprite)
    Q_PROPERTY(nimbrel::PokemonStore* store READ store WRITE setStore NOTIFY changed)
    Q_PROPERTY(int speciesID READ speciesID WRITE setSpeciesID NOTIFY changed)
    Q_PROPERTY(bool shiny READ shiny WRITE setShiny NOTIFY changed)
    Q_PROPERTY(bool animated READ animated WRITE setAnimated NOTIFY changed)
    Q_PROPERTY(bool silhouette READ silhouette WRITE setSilhouette NOTIFY changed)
    Q_PROPERTY(bool useMega READ useMega WRITE setUseMega NOTIFY changed)
    Q_PROPERTY(bool reduceMotion READ reduceMotion WRITE setReduceMotion NOTIFY changed)
    // A faint drop shadow under the picture (the wild Pokémon standing on the desktop).
    Q_PROPERTY(bool shadow READ shadow WRITE setShadow NOTIFY changed)
    // What is drawn now: 0 nothing (question mark), 1 still, 2 animation (for tests).
    Q_PROPERTY(int mode READ mode NOTIFY changed)

public:
    explicit PokemonSpriteItem(QQuickItem* parent = nullptr);
    ~PokemonSpriteItem() override;

    PokemonStore* store() const { return m_store; }
    void setStore(PokemonStore* store);
    int speciesID() const { return m_speciesID; }
    void setSpeciesID(int id) { set(m_speciesID, id); }
    bool shiny() const { return m_shiny; }
    void setShiny(bool on) { set(m_shiny, on); }
    bool animated() const { return m_animated; }
    void setAnimated(bool on) { set(m_animated, on); }
    bool silhouette() const { return m_silhouette; }
    void setSilhouette(bool on) { set(m_silhouette, on); }
    bool useMega() const { return m_useMega; }
    void setUseMega(bool on) { set(m_useMega, on); }
    bool reduceMotion() const { return m_reduceMotion; }
    void setReduceMotion(bool on) { set(m_reduceMotion, on); }
    bool shadow() const { return m_shadow; }
    void setShadow(bool on) { set(m_shadow, on); }
    int mode() const;
    bool ticking() const { return m_frames.active(); }

    void paint(QPainter* painter) override;

signals:
    void changed();

protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    template <typename T> void set(T& field, T value) {
        if (field == value)
            return;
        field = value;
        refresh();
    }
    void refresh();
    void updateTicking();
    const PokemonAnimationClip* clip() const;

    QPointer<PokemonStore> m_store;
    int m_speciesID = 0;
    bool m_shiny = false;
    bool m_animated = false;
    bool m_silhouette = false;
    bool m_useMega = false;
    bool m_reduceMotion = false;
    bool m_shadow = false;
    // Shadows of the pictures drawn, by the picture's cache key (a clip has at most 48).
    QHash<qint64, QImage> m_shadows;
    QMetaObject::Connection m_windowShown;
    FrameSubscription m_frames; // on the shared animation beat
};

// The drawn art's items: each paints one picture of its inputs into its whole rectangle.
class PokemonArtItem : public nimbrel::PaintedItem {
    Q_OBJECT
    QML_ANONYMOUS

public:
    explicit PokemonArtItem(QQuickItem* parent, bool antialiased);

protected:
    // Stores `value` and repaints, announcing the change through `changed` of `Item`, when
    // it differs from what `field` holds.
    template <typename Item, typename T>
    void assign(T& field, const T& value, void (Item::*changed)()) {
        if (field == value)
            return;
        field = value;
        (static_cast<Item*>(this)->*changed)();
        update();
    }
    QRectF area() const { return QRectF(0, 0, width(), height()); }
};

class PokeballArtItem : public nimbrel::PokemonArtItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(PokeballArt)
    // 0 Poké, 1 Great, 2 Ultra, 3 Master.
    Q_PROPERTY(int ball READ ball WRITE setBall NOTIFY ballChanged)

public:
    explicit PokeballArtItem(QQuickItem* parent = nullptr);
    int ball() const { return int(m_ball); }
    void setBall(int ball);
    void paint(QPainter* painter) override;

signals:
    void ballChanged();

private:
    PokemonBall m_ball = PokemonBall::poke;
};

class PokemonHabitatArtItem : public nimbrel::PokemonArtItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(PokemonHabitatArt)
    Q_PROPERTY(QString habitat READ habitat WRITE setHabitat NOTIFY changed)
    Q_PROPERTY(QString primaryType READ primaryType WRITE setPrimaryType NOTIFY changed)

public:
    explicit PokemonHabitatArtItem(QQuickItem* parent = nullptr);
    QString habitat() const { return m_habitat; }
    void setHabitat(const QString& habitat);
    QString primaryType() const { return m_primaryType; }
    void setPrimaryType(const QString& type);
    void paint(QPainter* painter) override;

signals:
    void changed();

private:
    QString m_habitat;
    QString m_primaryType;
};

// A mega stone drawn from its identifier.
class PokemonMegaStoneArtItem : public nimbrel::PokemonArtItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(PokemonMegaStoneArt)
    Q_PROPERTY(QString seed READ seed WRITE setSeed NOTIFY seedChanged)

public:
    explicit PokemonMegaStoneArtItem(QQuickItem* parent = nullptr);
    QString seed() const { return m_seed; }
    void setSeed(const QString& seed);
    void paint(QPainter* painter) override;

signals:
    void seedChanged();

private:
    QString m_seed;
};

// A species type as a coloured badge with its localised name in capitals; it takes the
// size its text needs.
class PokemonTypeBadgeItem : public nimbrel::PokemonArtItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(PokemonTypeBadge)
    Q_PROPERTY(QString type READ type WRITE setType NOTIFY typeChanged)
    Q_PROPERTY(QString text READ text NOTIFY typeChanged)

public:
    explicit PokemonTypeBadgeItem(QQuickItem* parent = nullptr);
    QString type() const { return m_type; }
    void setType(const QString& type);
    // The key's text in the current language, upper-cased.
    QString text() const;
    void paint(QPainter* painter) override;

signals:
    void typeChanged();

private:
    void relayout();
    QString m_type;
};

// The round glow of a rarity's colour behind a wild Pokémon.
class PokemonGlowItem : public nimbrel::PokemonArtItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(PokemonGlow)
    Q_PROPERTY(QColor tint READ tint WRITE setTint NOTIFY changed)
    Q_PROPERTY(double innerRadius READ innerRadius WRITE setInnerRadius NOTIFY changed)

public:
    explicit PokemonGlowItem(QQuickItem* parent = nullptr);
    QColor tint() const { return m_tint; }
    void setTint(const QColor& tint);
    double innerRadius() const { return m_inner; }
    void setInnerRadius(double radius);
    void paint(QPainter* painter) override;

signals:
    void changed();

private:
    QColor m_tint = Qt::white;
    double m_inner = 8;
};

class PokemonSparkleItem : public nimbrel::PokemonArtItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(PokemonSparkle)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)

public:
    explicit PokemonSparkleItem(QQuickItem* parent = nullptr);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    void paint(QPainter* painter) override;

signals:
    void colorChanged();

private:
    QColor m_color = Qt::yellow;
};

} // namespace nimbrel
