/*
 * Draws one file as its thumbnail, or as its theme icon while there is no image. Loading needs
 * both a URL and a completed item, whichever comes last, so setUrl() and componentComplete() both
 * lead to startLoading(). When the image changes, the item announces it and repaints, and paint()
 * uses whatever is there at that moment.
 */
#include "app/FileTray/FileThumbItem.h"

#include <QMimeDatabase>
#include <QPainter>
#include <QPainterPath>

namespace nimbrel {

FileThumbItem::FileThumbItem(QQuickItem* parent) : PaintedItem(parent) {
    setAntialiasing(true);
    connect(&m_thumb, &CardThumb::imageChanged, this, [this] {
        emit pictureChanged();
        update();
    });
}

void FileThumbItem::setUrl(const QUrl& url) {
    if (m_url == url)
        return;
    // A holder loads once: the first file it is given is the one it shows.
    m_url = url;
    emit urlChanged();
    startLoading();
}

void FileThumbItem::setMaxSide(int side) {
    if (m_maxSide == side)
        return;
    // Starts no load: a side set after loading began does not change the picture already asked
    // for.
    m_maxSide = side;
    emit urlChanged();
}

void FileThumbItem::setCorner(qreal corner) {
    if (qFuzzyCompare(m_corner, corner))
        return;
    m_corner = corner;
    emit lookChanged();
    update();
}

void FileThumbItem::setFill(bool fill) {
    if (m_fill == fill)
        return;
    m_fill = fill;
    emit lookChanged();
    update();
}

QString FileThumbItem::symbol() const {
    return Thumbnailer::symbolFor(m_url);
}

void FileThumbItem::componentComplete() {
    PaintedItem::componentComplete();
    // QML may assign the properties in any order; waiting until here lets the load see the
    // declared maxSide even when the URL was set first.
    m_complete = true;
    startLoading();
}

void FileThumbItem::startLoading() {
    if (!m_complete || m_url.isEmpty() || m_thumb.loaded())
        return;
    const QMimeType type =
        QMimeDatabase().mimeTypeForFile(m_url.fileName(), QMimeDatabase::MatchExtension);
    // The generic icon is the fallback for the type's own; with neither in the theme, m_icon stays
    // null.
    m_icon = QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName()));
    m_thumb.load(m_url, m_maxSide);
    emit pictureChanged();
    update();
}

void FileThumbItem::paint(QPainter* painter) {
    const QRectF box = boundingRect();
    if (box.isEmpty())
        return;
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setRenderHint(QPainter::Antialiasing);
    const QImage& image = m_thumb.image();
    if (image.isNull()) {
        if (!m_icon.isNull())
            m_icon.paint(painter, box.toAlignedRect());
        return;
    }
    const QSizeF picture = image.size();
    // A 400 × 200 picture in a 100 × 100 box: filling takes the scale 0.5 and draws 200 × 100,
    // with 50 cut off at either side; fitting takes 0.25 and draws 100 × 50 with bands above and
    // below.
    const double scale =
        m_fill ? std::max(box.width() / picture.width(), box.height() / picture.height())
               : std::min(box.width() / picture.width(), box.height() / picture.height());
    const QSizeF drawn = picture * scale;
    const QRectF target(box.center().x() - drawn.width() / 2, box.center().y() - drawn.height() / 2,
                        drawn.width(), drawn.height());
    // When fitted, the rounding follows the picture's own edges rather than those of the item.
    const QRectF clipRect = m_fill ? box : target;
    QPainterPath clip;
    clip.addRoundedRect(clipRect, m_corner, m_corner);
    painter->setClipPath(clip);
    painter->drawImage(target, image);
}

} // namespace nimbrel
