/*
 * Three Qt Quick items that paint the game's pictures: an animated or still sprite, a ball and a
 * habitat scene. The setters here ignore an unchanged value, and otherwise store it, notify QML
 * and request a repaint. The sprite also follows its store and runs a frame ticker. Its `clip`
 * alone decides whether a moving picture applies, and `mode`, `updateTicking` and `paint` all ask
 * it, so the three cannot disagree.
 */
#include "app/Pokemon/PokemonArtItems.h"

#include "app/Pokemon/PokemonPainters.h"
#include "platform/Time/Clock.h"
#include "platform/UserPresence/ReduceMotion.h"

#include <QPainter>

namespace nimbrel {

namespace {
// Seconds since 1 January 2001 UTC: the clips' shared timeline.
double timelineSeconds() {
    // Worked out once. Because the zero point is shared and not per item, sprites showing the same
    // clip stay in step whenever they were created.
    static const qint64 reference =
        QDateTime(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc()).toMSecsSinceEpoch();
    return double(Clock::system().now().toMSecsSinceEpoch() - reference) / 1000.0;
}
// Integer division gives 83 ms, about twelve frames a second.
constexpr std::chrono::milliseconds kFrameInterval(1000 / 12);
} // namespace

PokemonSpriteItem::PokemonSpriteItem(QQuickItem* parent) : QQuickPaintedItem(parent) {
    // Read once per process: the desktop's setting at start.
    static const bool reduce = systemReducesMotion();
    m_reduceMotion = reduce;
    setAntialiasing(false);
    setSmooth(false);
}

PokemonSpriteItem::~PokemonSpriteItem() {}

void PokemonSpriteItem::setStore(PokemonStore* store) {
    if (m_store == store)
        return;
    // Drops every connection from the old store to this item; otherwise its changes would go on
    // refreshing a sprite that no longer shows it.
    if (m_store)
        disconnect(m_store, nullptr, this, nullptr);
    m_store = store;
    if (m_store)
        connect(m_store, &PokemonStore::progressChanged, this, &PokemonSpriteItem::refresh);
    refresh();
}

const PokemonAnimationClip* PokemonSpriteItem::clip() const {
    // A silhouette, reduced motion or switched-off animation all mean a still picture, even where
    // the store has a clip.
    if (!m_store || !m_animated || m_silhouette || m_reduceMotion)
        return nullptr;
    return m_store->animation({m_speciesID, m_shiny}, m_useMega);
}

// 2 means a clip is playing, 1 a still picture, 0 nothing to show, in which case `paint` draws a
// question mark.
int PokemonSpriteItem::mode() const {
    if (!m_store)
        return 0;
    if (clip())
        return 2;
    return m_store->image({m_speciesID, m_shiny}, m_useMega).isNull() ? 0 : 1;
}

void PokemonSpriteItem::refresh() {
    updateTicking();
    emit changed();
    update();
}

void PokemonSpriteItem::updateTicking() {
    // Ticks run only while the item is visible and has a clip. Checking `active` keeps a refresh
    // from restarting a ticker that already runs.
    const bool shouldTick = isVisible() && clip() != nullptr;
    if (shouldTick && !m_frames.active()) {
        m_frames.start(
            FrameTicker::shared(), [this] { update(); }, kFrameInterval);
    } else if (!shouldTick && m_frames.active()) {
        m_frames.stop();
    }
}

void PokemonSpriteItem::itemChange(ItemChange change, const ItemChangeData& value) {
    QQuickPaintedItem::itemChange(change, value);
    // Visibility and scene changes do not pass through `refresh`, so the ticker is brought up to
    // date here.
    if (change == ItemVisibleHasChanged || change == ItemSceneChange)
        updateTicking();
}

void PokemonSpriteItem::paint(QPainter* painter) {
    // The picture is confined to the largest centred square, whatever the item's shape.
    const double side = std::min(width(), height());
    const QRectF square((width() - side) / 2, (height() - side) / 2, side, side);
    QImage picture;
    // The frame is chosen from the time and not by counting ticks, so a late repaint skips frames
    // instead of slowing the clip.
    if (const PokemonAnimationClip* c = clip())
        picture = c->frames().at(c->index(timelineSeconds()));
    else if (m_store)
        picture = m_store->image({m_speciesID, m_shiny}, m_useMega);
    if (picture.isNull()) {
        QFont font = painter->font();
        // A font's pixel size must be above zero, and an item without a size yet would give 0.
        font.setPixelSize(std::max(1, int(side * 0.4)));
        painter->setFont(font);
        painter->setPen(QColor(255, 255, 255, 150));
        painter->drawText(square, Qt::AlignCenter, QStringLiteral("?"));
        return;
    }
    if (m_silhouette) {
        // SourceIn replaces the colour but keeps the picture's alpha, which leaves a flat shape
        // with the original outline. That needs a format with an alpha channel, hence the
        // conversion.
        QImage shape = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QPainter fill(&shape);
        fill.setCompositionMode(QPainter::CompositionMode_SourceIn);
        fill.fillRect(shape.rect(), QColor::fromRgbF(0.40f, 0.39f, 0.35f));
        fill.end();
        picture = shape;
    }
    // Pixel art: never smoothed when scaled.
    painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    // The smaller ratio keeps the whole picture inside. With a side of 96, a 40 × 30 picture
    // scales by min(2.4, 3.2) = 2.4 to 96 × 72, with 12 free above and below.
    const double s = std::min(side / picture.width(), side / picture.height());
    const QSizeF size(picture.width() * s, picture.height() * s);
    painter->drawImage(QRectF(square.center().x() - size.width() / 2,
                              square.center().y() - size.height() / 2, size.width(), size.height()),
                       picture);
}

PokeballArtItem::PokeballArtItem(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
}

void PokeballArtItem::setBall(int ball) {
    // Numbers other than 1, 2 and 3 give the poke ball. The comparison below uses the mapped
    // value, so going from 0 to 7 signals no change.
    const PokemonBall value = ball == 1   ? PokemonBall::great
                              : ball == 2 ? PokemonBall::ultra
                              : ball == 3 ? PokemonBall::master
                                          : PokemonBall::poke;
    if (value == m_ball)
        return;
    m_ball = value;
    emit ballChanged();
    update();
}

void PokeballArtItem::paint(QPainter* painter) {
    paintPokeball(*painter, QRectF(0, 0, width(), height()), m_ball);
}

PokemonHabitatArtItem::PokemonHabitatArtItem(QQuickItem* parent) : QQuickPaintedItem(parent) {}

void PokemonHabitatArtItem::setHabitat(const QString& habitat) {
    if (habitat == m_habitat)
        return;
    m_habitat = habitat;
    emit changed();
    update();
}

void PokemonHabitatArtItem::setPrimaryType(const QString& type) {
    if (type == m_primaryType)
        return;
    m_primaryType = type;
    emit changed();
    update();
}

void PokemonHabitatArtItem::paint(QPainter* painter) {
    // Fills the whole item, not a centred square as the sprite does.
    paintHabitat(*painter, QRectF(0, 0, width(), height()), m_habitat, m_primaryType);
}

} // namespace nimbrel
