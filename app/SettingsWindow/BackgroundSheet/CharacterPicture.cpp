/*
 * Paints one character image, chosen by a set (rain or winter) and an index into it, centred in
 * the item. The setters only store the value, notify and request a repaint; the image is looked up
 * in paint().
 */
#include "app/SettingsWindow/BackgroundSheet/CharacterPicture.h"

#include "app/Weather/Characters/CharacterAssets.h"
#include "app/Weather/Characters/Characters.h"

#include <QPainter>

namespace nimbrel {

CharacterPicture::CharacterPicture(QQuickItem* parent) : PaintedItem(parent) {
    setAntialiasing(true);
}

void CharacterPicture::setWinter(bool winter) {
    if (m_winter == winter)
        return;
    m_winter = winter;
    emit changed();
    update();
}

void CharacterPicture::setCharacter(int character) {
    if (m_character == character)
        return;
    m_character = character;
    emit changed();
    update();
}

void CharacterPicture::paint(QPainter* painter) {
    // The two properties are set separately, so the index may not suit the current set; it is
    // checked before the enum cast. It is the case index, not the raw value: kid2 is 0 here.
    const int count = m_winter ? int(Characters::allWinterCharacters().size())
                               : int(Characters::allRainCharacters().size());
    if (m_character < 0 || m_character >= count)
        return;
    const QImage& image = m_winter ? CharacterAssets::winter(WinterCharacter(m_character)).image
                                   : CharacterAssets::rain(RainCharacter(m_character));
    if (image.isNull() || width() <= 0 || height() <= 0)
        return;
    // A 200×100 image in a 50×50 item becomes 50×25, drawn at y 12.5.
    QSizeF fitted = image.size();
    fitted.scale(boundingRect().size(), Qt::KeepAspectRatio);
    const QRectF target(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2),
                        fitted);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(target, image);
}

} // namespace nimbrel
