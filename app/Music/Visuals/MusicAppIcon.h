#pragma once

#include "platform/Quick/PaintedItem.h"

#include <QImage>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace nimbrel {

// An installed music app's own icon on a button of the empty music widget: the picture
// fitted into the item, centred, with its proportions, scaled smoothly (never enlarged
// beyond its own pixels, which the painter then stretches).
class MusicAppIconItem : public PaintedItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(MusicAppIcon)
    // An image (the services' `icon`); anything else draws nothing.
    Q_PROPERTY(QVariant image READ imageValue WRITE setImage NOTIFY imageChanged)
    // Only the picture's shape, in black: its shadow.
    Q_PROPERTY(bool silhouette READ silhouette WRITE setSilhouette NOTIFY imageChanged)

public:
    explicit MusicAppIconItem(QQuickItem* parent = nullptr);

    QVariant imageValue() const { return m_image; }
    void setImage(const QVariant& image);
    QImage image() const { return m_picture; }
    bool silhouette() const { return m_silhouette; }
    void setSilhouette(bool on);
    void paint(QPainter* painter) override;

signals:
    void imageChanged();

private:
    QVariant m_image;
    QImage m_picture;
    QImage m_scaled;
    bool m_silhouette = false;
};

} // namespace nimbrel
