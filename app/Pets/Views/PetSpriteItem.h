#pragma once

#include "app/Pets/PetPack.h"
#include "app/Pets/PetSpritePlayer.h"

#include "platform/Quick/PaintedItem.h"
#include <QtQml/qqmlregistration.h>

namespace nimbrel {

// Draws the current frame of a clip fitted into the item (aspect kept, centred) and steps
// through the clip on the shared beat while `playing`. Hidden items hold their frame.
class PetSpriteItem : public nimbrel::PaintedItem {
    Q_OBJECT
    QML_ELEMENT
    // A PetClip; anything else is no frames.
    Q_PROPERTY(QVariant frames READ frames WRITE setFrames NOTIFY framesChanged)
    Q_PROPERTY(double fps READ fps WRITE setFps NOTIFY fpsChanged)
    Q_PROPERTY(bool playing READ playing WRITE setPlaying NOTIFY playingChanged)
    Q_PROPERTY(int frameIndex READ frameIndex NOTIFY frameChanged)
    Q_PROPERTY(bool animating READ animating NOTIFY frameChanged)
    // A shadow of the pet's own shape under it: black at `shadowOpacity` (0: none), blurred
    // by `shadowRadius`, `shadowOffsetY` down. Drawn in the same picture, so it costs
    // nothing between frames and needs no shader.
    Q_PROPERTY(double shadowOpacity READ shadowOpacity WRITE setShadowOpacity NOTIFY shadowChanged)
    Q_PROPERTY(double shadowRadius READ shadowRadius WRITE setShadowRadius NOTIFY shadowChanged)
    Q_PROPERTY(double shadowOffsetY READ shadowOffsetY WRITE setShadowOffsetY NOTIFY shadowChanged)
public:
    explicit PetSpriteItem(QQuickItem* parent = nullptr);

    QVariant frames() const { return QVariant::fromValue(m_clip); }
    PetClip clip() const { return m_clip; }
    void setFrames(const QVariant& frames);
    void setClip(const PetClip& clip);
    double fps() const { return m_fps; }
    void setFps(double fps);
    bool playing() const { return m_playing; }
    void setPlaying(bool playing);
    int frameIndex() const { return m_player.index(); }
    bool animating() const { return m_player.timerRunning(); }

    double shadowOpacity() const { return m_shadowOpacity; }
    void setShadowOpacity(double value);
    double shadowRadius() const { return m_shadowRadius; }
    void setShadowRadius(double value);
    double shadowOffsetY() const { return m_shadowOffsetY; }
    void setShadowOffsetY(double value);

    void paint(QPainter* painter) override;

    // The shadow of `frame` drawn into `pixels` (device pixels, the frame fitted into it as
    // paint() fits it): its shape in black, blurred by `radius` pixels (two box passes,
    // close to a Gaussian), fully opaque where the frame is.
    static QImage shadowOf(const QImage& frame, QSize pixels, int radius);

signals:
    void framesChanged();
    void fpsChanged();
    void playingChanged();
    void frameChanged();
    void shadowChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData& data) override;

private:
    void apply();

    PetSpritePlayer m_player;
    PetClip m_clip;
    double m_fps = 6;
    bool m_playing = true;
    double m_shadowOpacity = 0;
    double m_shadowRadius = 0;
    double m_shadowOffsetY = 0;
    // The last shadow made, for the frame and size it was made for.
    QImage m_shadow;
    qint64 m_shadowKey = 0;
    QSize m_shadowPixels;
    int m_shadowBlur = -1;
};

} // namespace nimbrel
