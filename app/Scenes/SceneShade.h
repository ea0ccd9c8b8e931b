#pragma once

#include "app/Drawing/OutlineClippedItem.h"

#include <QColor>
#include <QtQml/qqmlregistration.h>

namespace nimbrel {

// A vertical blend from `topColor` to `bottomColor` over the item, kept inside the island
// outline when `outline` is on: the video background's dark gradient and its veil where
// they must follow the outline without a layer mask.
class SceneShadeItem : public nimbrel::OutlineClippedItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(SceneShade)
    Q_PROPERTY(QColor topColor READ topColor WRITE setTopColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor bottomColor READ bottomColor WRITE setBottomColor NOTIFY colorsChanged)

public:
    explicit SceneShadeItem(QQuickItem* parent = nullptr);

    QColor topColor() const { return m_top; }
    void setTopColor(const QColor& color);
    QColor bottomColor() const { return m_bottom; }
    void setBottomColor(const QColor& color);

    void paint(QPainter* painter) override;

signals:
    void colorsChanged();

private:
    QColor m_top = Qt::black;
    QColor m_bottom = Qt::black;
};

} // namespace nimbrel
