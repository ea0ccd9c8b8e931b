#pragma once

#include "platform/Quick/PaintedItem.h"
#include <QColor>
#include <QPainterPath>
#include <QtQml/qqmlregistration.h>

namespace nimbrel {

// The Bluetooth rune as an open outline, stroked with round caps and joins. The rune fills
// the item less half the line width on every side, so the stroke stays inside the item:
// a 7 × 13 rune drawn 1.6 wide is an item of 8.6 × 14.6.
class BluetoothGlyph : public nimbrel::PaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(double lineWidth READ lineWidth WRITE setLineWidth NOTIFY lineWidthChanged)

public:
    explicit BluetoothGlyph(QQuickItem* parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    double lineWidth() const { return m_lineWidth; }
    void setLineWidth(double width);

    // The rune in `rect`: a polyline through (0, ¼), (1, ¾), (½, 1), (½, 0), (1, ¼), (0, ¾)
    // as fractions of the rectangle; not closed.
    static QPainterPath runePath(const QRectF& rect);

    void paint(QPainter* painter) override;

signals:
    void colorChanged();
    void lineWidthChanged();

private:
    QColor m_color = Qt::white;
    double m_lineWidth = 1.6;
};

} // namespace nimbrel
