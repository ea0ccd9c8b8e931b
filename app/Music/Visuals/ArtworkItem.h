#pragma once

#include "app/Music/Visuals/ArtworkMath.h"

#include "platform/Quick/PaintedItem.h"
#include <QImage>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace nimbrel {

// Paints a track's artwork in one of two looks, framed as the item's square:
// - thumbnail: the image cropped to fill, or the placeholder, clipped to a rounded square
//   of radius `corner`;
// - vinyl: the disc drawn once into a bitmap per disc (image, size, title, full art, scale)
//   and turned at `spin` × 45 degrees per second while `playing`, held while paused.
// `image` takes a QImage, or the location of a local or bundled image file.
class ArtworkItem : public nimbrel::PaintedItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(ArtworkPicture)
    Q_PROPERTY(QString look READ look WRITE setLook NOTIFY changed)
    Q_PROPERTY(QVariant image READ imageValue WRITE setImage NOTIFY changed)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY changed)
    Q_PROPERTY(bool curved READ curved WRITE setCurved NOTIFY changed)
    Q_PROPERTY(qreal corner READ corner WRITE setCorner NOTIFY changed)
    Q_PROPERTY(bool fullArt READ fullArt WRITE setFullArt NOTIFY changed)
    Q_PROPERTY(bool playing READ playing WRITE setPlaying NOTIFY changed)
    Q_PROPERTY(qreal spin READ spin WRITE setSpin NOTIFY changed)
    Q_PROPERTY(bool hasImage READ hasImage NOTIFY changed)

public:
    explicit ArtworkItem(QQuickItem* parent = nullptr);
    ~ArtworkItem() override;

    QString look() const { return m_look; }
    void setLook(const QString& look);
    QVariant imageValue() const { return m_imageValue; }
    void setImage(const QVariant& image);
    QString title() const { return m_title; }
    void setTitle(const QString& title);
    bool curved() const { return m_curved; }
    void setCurved(bool curved);
    qreal corner() const { return m_corner; }
    void setCorner(qreal corner);
    bool fullArt() const { return m_fullArt; }
    void setFullArt(bool fullArt);
    bool playing() const { return m_playing; }
    void setPlaying(bool playing);
    qreal spin() const { return m_spin; }
    void setSpin(qreal spin);
    bool hasImage() const { return !m_image.isNull(); }

    // The disc's current angle, degrees clockwise.
    double discAngle() const;
    // How many times the disc bitmap was drawn (once per disc key).
    int discRenders() const { return m_discRenders; }

    void paint(QPainter* painter) override;

    // The image a value names: a QImage as it is, else a local file or bundled resource
    // read with a size cap; a null image for anything else.
    static QImage imageFrom(const QVariant& value);

signals:
    void changed();

protected:
    void componentComplete() override;

private:
    void applySpin();
    void touch();

    QString m_look = QStringLiteral("thumbnail");
    QVariant m_imageValue;
    QImage m_image;
    QString m_title;
    bool m_curved = false;
    qreal m_corner = 0;
    bool m_fullArt = false;
    bool m_playing = false;
    qreal m_spin = 1;
    ArtworkMath::Spin m_spinState;
    bool m_complete = false;

    QImage m_disc;
    QString m_discKey;
    int m_discRenders = 0;
};

} // namespace nimbrel
