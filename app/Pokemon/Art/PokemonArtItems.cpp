/*
 * Quick items that draw the game's art. A setter stores a changed input and schedules a repaint,
 * and paint() passes the stored inputs to the painter functions. The creature sprite is the one
 * item here that animates: clip() decides between motion and a still picture, and mode(),
 * updateTicking() and paint() all follow its answer, so they agree. Changes of input, store
 * progress, visibility or window lead back to updateTicking(), which starts or stops the frame
 * subscription. The type badge also derives its implicit size from its text, so it lays itself out
 * again when the type or language changes.
 */
#include "app/Pokemon/Art/PokemonArtItems.h"

#include "app/Localization/L10n.h"
#include "app/Localization/QmlLocalization.h"
#include "app/Pokemon/Art/PokemonArt.h"
#include "app/Pokemon/Art/PokemonPainters.h"
#include "platform/Time/Clock.h"
#include "platform/UserPresence/ReduceMotion.h"

#include <QPainter>
#include <QQuickWindow>

namespace nimbrel {

namespace {
// Seconds since 1 January 2001 UTC: the clips' shared timeline.
double timelineSeconds() {
    // Static, so the reference instant is worked out on the first call and merely subtracted
    // afterwards.
    static const qint64 reference =
        QDateTime(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc()).toMSecsSinceEpoch();
    return double(Clock::system().now().toMSecsSinceEpoch() - reference) / 1000.0;
}
// Integer division: 1000 / 12 gives 83 ms.
constexpr std::chrono::milliseconds kFrameInterval(1000 / 12);
} // namespace

PokemonSpriteItem::PokemonSpriteItem(QQuickItem* parent) : PaintedItem(parent) {
    // Read once per process: the desktop's setting at start.
    static const bool reduce = systemReducesMotion();
    // This is just the starting value; setReduceMotion() can still change it for a single item.
    m_reduceMotion = reduce;
    setAntialiasing(false);
    setSmooth(false);
}

PokemonSpriteItem::~PokemonSpriteItem() {}

void PokemonSpriteItem::setStore(PokemonStore* store) {
    if (m_store == store)
        return;
    // Drops the old store's connections first; otherwise its progress would go on refreshing this
    // sprite after the switch.
    if (m_store)
        disconnect(m_store, nullptr, this, nullptr);
    m_store = store;
    if (m_store)
        connect(m_store, &PokemonStore::progressChanged, this, &PokemonSpriteItem::refresh);
    refresh();
}

// Null means "draw no animation": without a store, with animation off, as a silhouette or under
// reduced motion, the store is not even asked for a clip.
const PokemonAnimationClip* PokemonSpriteItem::clip() const {
    if (!m_store || !m_animated || m_silhouette || m_reduceMotion)
        return nullptr;
    return m_store->animation({m_speciesID, m_shiny}, m_useMega);
}

int PokemonSpriteItem::mode() const {
    if (!m_store)
        return 0;
    if (clip())
        return 2;
    return m_store->image({m_speciesID, m_shiny}, m_useMega).isNull() ? 0 : 1;
}

// The subscription is settled before changed() goes out, so a handler that reads ticking() sees
// the state that matches the new inputs.
void PokemonSpriteItem::refresh() {
    updateTicking();
    emit changed();
    update();
}

// May be called at any time and repeatedly: it compares the wanted state with the running one and
// acts when they differ, so a running subscription is not restarted. An item without a window
// counts as shown if it is itself visible.
void PokemonSpriteItem::updateTicking() {
    // A hidden window (the desktop panel between two encounters) costs nothing.
    const bool shown = isVisible() && (!window() || window()->isVisible());
    const bool shouldTick = shown && clip() != nullptr;
    if (shouldTick && !m_frames.active()) {
        // A beat does no more than request a repaint; paint() picks the frame from the clock, so a
        // late or missed beat skips frames instead of slowing the clip.
        m_frames.start(
            FrameTicker::shared(), [this] { update(); }, kFrameInterval);
    } else if (!shouldTick && m_frames.active()) {
        m_frames.stop();
    }
}

void PokemonSpriteItem::itemChange(ItemChange change, const ItemChangeData& value) {
    PaintedItem::itemChange(change, value);
    if (change == ItemSceneChange) {
        // The connection follows the item from window to window. Without this, the window it left
        // would still trigger updateTicking(). On removal from a scene value.window is null and no
        // new connection is made.
        disconnect(m_windowShown);
        if (value.window)
            m_windowShown = connect(value.window, &QWindow::visibleChanged, this,
                                    &PokemonSpriteItem::updateTicking);
    }
    if (change == ItemVisibleHasChanged || change == ItemSceneChange)
        updateTicking();
}

void PokemonSpriteItem::paint(QPainter* painter) {
    const double side = std::min(width(), height());
    // The largest centred square: an item of 100 by 60 draws in a 60 square that starts at x = 20.
    const QRectF square((width() - side) / 2, (height() - side) / 2, side, side);
    QImage picture;
    if (const PokemonAnimationClip* c = clip())
        picture = c->frames().at(c->index(timelineSeconds()));
    else if (m_store)
        picture = m_store->image({m_speciesID, m_shiny}, m_useMega);
    if (picture.isNull()) {
        paintMissingCreature(*painter, square);
        return;
    }
    if (m_silhouette) {
        QImage shape = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QPainter fill(&shape);
        // SourceIn keeps the picture's alpha and replaces its colour, so the creature's outline
        // survives as one flat tone.
        fill.setCompositionMode(QPainter::CompositionMode_SourceIn);
        fill.fillRect(shape.rect(), QColor::fromRgbF(0.40f, 0.39f, 0.35f));
        fill.end();
        picture = shape;
    }
    const QImage* shadow = nullptr;
    if (m_shadow) {
        // The cache key identifies the image's contents, so a looping clip computes a frame's
        // shadow once and finds it again on later rounds. At kMaxFrames entries the whole table is
        // emptied before the next insert, which bounds its size.
        auto found = m_shadows.constFind(picture.cacheKey());
        if (found == m_shadows.constEnd()) {
            if (m_shadows.size() >= PokemonAnimationClip::kMaxFrames)
                m_shadows.clear();
            found = m_shadows.insert(picture.cacheKey(), creatureShadow(picture));
        }
        // Points into m_shadows, so it holds until the table next changes; it is used at once
        // below.
        shadow = &*found;
    }
    paintCreature(*painter, square, picture, shadow);
}

PokemonArtItem::PokemonArtItem(QQuickItem* parent, bool antialiased) : PaintedItem(parent) {
    setAntialiasing(antialiased);
}

PokeballArtItem::PokeballArtItem(QQuickItem* parent) : PokemonArtItem(parent, true) {}

void PokeballArtItem::setBall(int ball) {
    // Values outside 1 to 3 fall back to the Poké ball: 7 and -1 both give the same as 0.
    const PokemonBall value = ball == 1   ? PokemonBall::great
                              : ball == 2 ? PokemonBall::ultra
                              : ball == 3 ? PokemonBall::master
                                          : PokemonBall::poke;
    assign(m_ball, value, &PokeballArtItem::ballChanged);
}

void PokeballArtItem::paint(QPainter* painter) {
    paintPokeball(*painter, area(), m_ball);
}

PokemonHabitatArtItem::PokemonHabitatArtItem(QQuickItem* parent) : PokemonArtItem(parent, false) {}

void PokemonHabitatArtItem::setHabitat(const QString& habitat) {
    assign(m_habitat, habitat, &PokemonHabitatArtItem::changed);
}

void PokemonHabitatArtItem::setPrimaryType(const QString& type) {
    assign(m_primaryType, type, &PokemonHabitatArtItem::changed);
}

void PokemonHabitatArtItem::paint(QPainter* painter) {
    paintHabitat(*painter, area(), m_habitat, m_primaryType);
}

PokemonMegaStoneArtItem::PokemonMegaStoneArtItem(QQuickItem* parent)
    : PokemonArtItem(parent, true) {}

void PokemonMegaStoneArtItem::setSeed(const QString& seed) {
    assign(m_seed, seed, &PokemonMegaStoneArtItem::seedChanged);
}

void PokemonMegaStoneArtItem::paint(QPainter* painter) {
    paintMegaStone(*painter, area(), m_seed);
}

PokemonTypeBadgeItem::PokemonTypeBadgeItem(QQuickItem* parent) : PokemonArtItem(parent, true) {
    // The text depends on the language as well as the type, and typeChanged is the signal that
    // announces both properties.
    connect(QmlLocalization::instance(), &QmlLocalization::languageChanged, this, [this] {
        relayout();
        emit typeChanged();
    });
    relayout();
}

void PokemonTypeBadgeItem::setType(const QString& type) {
    if (type == m_type)
        return;
    m_type = type;
    // Laid out before the signal, so a handler already sees the implicit size of the new text.
    relayout();
    emit typeChanged();
}

QString PokemonTypeBadgeItem::text() const {
    return L(QStringLiteral("pokemon.type.") + m_type).toUpper();
}

void PokemonTypeBadgeItem::relayout() {
    // Measured with typeBadgeFont(), the font paint() also passes on; a different one there would
    // no longer fit this size.
    const QSizeF size = typeBadgeSize(text());
    setImplicitSize(size.width(), size.height());
    update();
}

void PokemonTypeBadgeItem::paint(QPainter* painter) {
    paintTypeBadge(*painter, area(), text(), PokemonPalette::type(m_type), typeBadgeFont());
}

PokemonGlowItem::PokemonGlowItem(QQuickItem* parent) : PokemonArtItem(parent, false) {}

void PokemonGlowItem::setTint(const QColor& tint) {
    assign(m_tint, tint, &PokemonGlowItem::changed);
}

void PokemonGlowItem::setInnerRadius(double radius) {
    assign(m_inner, radius, &PokemonGlowItem::changed);
}

void PokemonGlowItem::paint(QPainter* painter) {
    // The last argument is the glow's opacity at its centre.
    paintGlow(*painter, area(), m_tint, m_inner, 0.5);
}

PokemonSparkleItem::PokemonSparkleItem(QQuickItem* parent) : PokemonArtItem(parent, true) {}

void PokemonSparkleItem::setColor(const QColor& color) {
    assign(m_color, color, &PokemonSparkleItem::colorChanged);
}

void PokemonSparkleItem::paint(QPainter* painter) {
    paintSparkle(*painter, area(), m_color);
}

} // namespace nimbrel
