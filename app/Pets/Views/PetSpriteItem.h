#pragma once

#include "app/Pets/PetPack.h"
#include "app/Pets/PetSpritePlayer.h"

#include "platform/Quick/PaintedItem.h"
#include <QtQml/qqmlregistration.h>

namespace nimbrel {

// Draws the current frame of a clip fitted into the item (aspect kept, centred) and steps
// through the clip on the shared beat while `playing`. Hidden items hold their frame.
class PetSpriteItem : public PaintedItem {
    Q_OBJECT
    QML_ELEMENT
    // A PetClip; anything else is no frames.
    Q_PROPERTY(QVariant frames READ frames WRITE setFrames NOTIFY framesChanged)
    Q_PROPERTY(double fps READ fps WRITE setFps NOTIFY fpsChanged)
    Q_PROPERTY(bool playing READ playing WRITE setPlaying NOTIFY playingChanged)
    Q_PROPERTY(int frameIndex READ frameIndex NOTIFY frameChanged)
    Q_PROPERTY(bool animating READ animating NOTIFY frameChanged)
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

    void paint(QPainter* painter) override;

signals:
    void framesChanged();
    void fpsChanged();
    void playingChanged();
    void frameChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData& data) override;

private:
    void apply();

    PetSpritePlayer m_player;
    PetClip m_clip;
    double m_fps = 6;
    bool m_playing = true;
};

} // namespace nimbrel
