/*
 * Each setter stores its value and ends in touch(), which emits the common change signal and
 * requests a repaint; paint() then draws from the stored fields. Look, playing and spin also pass
 * through applySpin(), which feeds the spin state with the shared clock's time and takes or drops
 * this item's subscription to that clock. Once the vinyl turns, clock ticks request repaints, and
 * paint() rotates a cached disc bitmap instead of drawing the disc again.
 */
#include "app/Music/Visuals/ArtworkItem.h"

#include "app/Music/Artwork.h"
#include "app/Music/Visuals/AnimationClock.h"
#include "app/Music/Visuals/ArtworkPainter.h"

#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <QUrl>

namespace nimbrel {

ArtworkItem::ArtworkItem(QQuickItem* parent) : PaintedItem(parent) {
    setAntialiasing(true);
    // The clock is shared, so ticks requested by other views arrive here too; the test keeps
    // thumbnails and halted discs from repainting. A pinned clock lets the repaint through even
    // when the disc is not running.
    connect(&AnimationClock::shared(), &AnimationClock::ticked, this, [this] {
        if (m_look == QLatin1String("vinyl") &&
            (m_spinState.running() || AnimationClock::shared().isPinned()))
            update();
    });
}

ArtworkItem::~ArtworkItem() {
    // The clock knows subscribers by address, so this one has to be withdrawn before the address
    // becomes stale.
    AnimationClock::shared().unsubscribe(this);
}

QImage ArtworkItem::imageFrom(const QVariant& value) {
    if (value.metaType().id() == QMetaType::QImage)
        return value.value<QImage>();
    QString path;
    if (value.metaType().id() == QMetaType::QUrl) {
        const QUrl url = value.toUrl();
        // A bundled "qrc:/a/b.png" becomes ":/a/b.png", the form Qt's file classes open. A URL
        // with another non-file scheme yields an empty path and so a null image.
        path = url.scheme() == QLatin1String("qrc") ? u':' + url.path() : url.toLocalFile();
    } else if (value.canConvert<QString>()) {
        const QString text = value.toString();
        const QUrl url(text);
        path = url.isLocalFile()                      ? url.toLocalFile()
               : url.scheme() == QLatin1String("qrc") ? u':' + url.path()
                                                      : text;
    }
    if (path.isEmpty())
        return {};
    const auto bytes = Artwork::readLocalFile(path);
    return bytes ? Artwork::decode(*bytes) : QImage();
}

void ArtworkItem::touch() {
    emit changed();
    update();
}

void ArtworkItem::setLook(const QString& look) {
    if (look == m_look)
        return;
    m_look = look;
    applySpin();
    touch();
}

void ArtworkItem::setImage(const QVariant& image) {
    // There is no equality check here, so setting the same location again goes through imageFrom()
    // again. Loading happens in the setter, which leaves paint() with no file to read.
    m_imageValue = image;
    m_image = imageFrom(image);
    touch();
}

void ArtworkItem::setTitle(const QString& title) {
    if (title == m_title)
        return;
    m_title = title;
    touch();
}

void ArtworkItem::setCurved(bool curved) {
    if (curved == m_curved)
        return;
    m_curved = curved;
    touch();
}

void ArtworkItem::setCorner(qreal corner) {
    if (corner == m_corner)
        return;
    m_corner = corner;
    touch();
}

void ArtworkItem::setFullArt(bool fullArt) {
    if (fullArt == m_fullArt)
        return;
    m_fullArt = fullArt;
    touch();
}

void ArtworkItem::setPlaying(bool playing) {
    if (playing == m_playing)
        return;
    m_playing = playing;
    applySpin();
    touch();
}

void ArtworkItem::setSpin(qreal spin) {
    if (spin == m_spin)
        return;
    m_spin = spin;
    applySpin();
    touch();
}

void ArtworkItem::componentComplete() {
    PaintedItem::componentComplete();
    m_complete = true;
    applySpin();
}

void ArtworkItem::applySpin() {
    // Properties set during creation arrive one by one; waiting for componentComplete() means the
    // spin starts once, from the full set, and not at the default speed.
    if (!m_complete)
        return;
    AnimationClock& clock = AnimationClock::shared();
    const bool vinyl = m_look == QLatin1String("vinyl");
    // A spin of 2 gives 90 degrees per second. Any look but vinyl counts as not playing, so the
    // angle is held. The update must precede running(), which is also false while playing if spin
    // is zero or less.
    m_spinState.update(m_playing && vinyl, m_spin * 45, clock.time());
    if (m_spinState.running())
        clock.subscribe(this);
    else
        clock.unsubscribe(this);
}

double ArtworkItem::discAngle() const {
    return m_spinState.angle(AnimationClock::shared().time());
}

void ArtworkItem::paint(QPainter* painter) {
    const double side = std::min(width(), height());
    if (side <= 0)
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    // Centres the square: an item of 300 × 200 has a side of 200 and is shifted 50 to the right.
    painter->translate((width() - side) / 2, (height() - side) / 2);
    if (m_look == QLatin1String("vinyl")) {
        const double scale = window() ? window()->effectiveDevicePixelRatio() : 2.0;
        // The key holds every input of renderVinylDisc(). Corner and curved are absent because the
        // disc drawing takes neither, so changing them keeps the bitmap.
        const QString key = QStringLiteral("%1|%2|%3|%4|%5")
                                .arg(m_image.cacheKey())
                                .arg(side)
                                .arg(m_title)
                                .arg(m_fullArt)
                                .arg(scale);
        if (key != m_discKey || m_disc.isNull()) {
            m_disc = ArtworkPainter::renderVinylDisc(side, scale, m_image, m_title, m_fullArt);
            m_discKey = key;
            ++m_discRenders;
        }
        // Moves the origin to the disc's centre for the rotation and back again, so the disc turns
        // in place.
        painter->translate(side / 2, side / 2);
        painter->rotate(discAngle());
        painter->translate(-side / 2, -side / 2);
        if (m_disc.isNull())
            ArtworkPainter::paintVinylDisc(*painter, side, m_image, m_title, m_fullArt);
        else
            painter->drawImage(QRectF(0, 0, side, side), m_disc);
        return;
    }
    QPainterPath clip;
    // Limits the radius to half the side: on a side of 200, a corner of 500 becomes 100, a full
    // circle, and a negative one becomes 0.
    const double r = std::clamp(double(m_corner), 0.0, side / 2);
    clip.addRoundedRect(QRectF(0, 0, side, side), r, r);
    painter->setClipPath(clip);
    if (m_image.isNull())
        ArtworkPainter::paintDefaultArtwork(*painter, side, m_title, m_curved);
    else
        ArtworkPainter::paintFilled(*painter, side, m_image);
}

} // namespace nimbrel
