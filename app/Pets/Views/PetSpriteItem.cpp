#include "app/Pets/Views/PetSpriteItem.h"

#include <QPainter>

namespace nimbrel {

PetSpriteItem::PetSpriteItem(QQuickItem* parent)
    : PaintedItem(parent), m_player(FrameTicker::shared(), [this] {
          update();
          emit frameChanged();
      }) {
    setAntialiasing(false);
}

void PetSpriteItem::setFrames(const QVariant& frames) {
    setClip(frames.canConvert<PetClip>() ? frames.value<PetClip>() : PetClip{});
}

void PetSpriteItem::setClip(const PetClip& clip) {
    if (clip == m_clip)
        return;
    m_clip = clip;
    emit framesChanged();
    apply();
}

void PetSpriteItem::setFps(double fps) {
    if (fps == m_fps)
        return;
    m_fps = fps;
    emit fpsChanged();
    apply();
}

void PetSpriteItem::setPlaying(bool playing) {
    if (playing == m_playing)
        return;
    m_playing = playing;
    emit playingChanged();
    apply();
}

void PetSpriteItem::itemChange(ItemChange change, const ItemChangeData& data) {
    PaintedItem::itemChange(change, data);
    if (change == ItemVisibleHasChanged || change == ItemSceneChange)
        apply();
}

void PetSpriteItem::apply() {
    // An item off screen costs nothing: it keeps its frame and its place in the clip.
    m_player.configure(m_clip, m_fps, m_playing && isVisible() && window() != nullptr);
}

void PetSpriteItem::paint(QPainter* painter) {
    const QImage frame = m_player.current();
    if (frame.isNull() || width() <= 0 || height() <= 0)
        return;
    const QSizeF fitted = QSizeF(frame.size()).scaled(size(), Qt::KeepAspectRatio);
    const QRectF target((width() - fitted.width()) / 2, (height() - fitted.height()) / 2,
                        fitted.width(), fitted.height());
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter->drawImage(target, frame);
}

} // namespace nimbrel
