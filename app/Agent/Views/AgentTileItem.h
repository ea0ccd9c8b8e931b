/*
 * Declares a painted Quick item whose look is set by four properties that QML can read, write and
 * bind to. They share one notify signal, so a change to one makes bindings on the others evaluate
 * again too. Painting uses only the stored members and the item's bounds.
 */
#pragma once

#include "platform/Quick/PaintedItem.h"
#include <QColor>
#include <QtQml/qqmlregistration.h>

namespace nimbrel {

// A rounded rectangle with continuous corners filling the item (`AgentTile` in
// Nimbrel.Agent), with an optional border drawn inside its edge: the peek's state tile.
class AgentTileItem : public nimbrel::PaintedItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(AgentTile)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY appearanceChanged)
    Q_PROPERTY(QColor borderColor READ borderColor WRITE setBorderColor NOTIFY appearanceChanged)
    Q_PROPERTY(double borderWidth READ borderWidth WRITE setBorderWidth NOTIFY appearanceChanged)
    Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY appearanceChanged)

public:
    explicit AgentTileItem(QQuickItem* parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    QColor borderColor() const { return m_borderColor; }
    void setBorderColor(const QColor& color);
    double borderWidth() const { return m_borderWidth; }
    void setBorderWidth(double width);
    double radius() const { return m_radius; }
    void setRadius(double radius);

    void paint(QPainter* painter) override;

signals:
    void appearanceChanged();

private:
    // Can be defined in the source file because only the setters there use it. Both arguments must
    // have the same type, as T is deduced from each.
    template <typename T> void assign(T& field, const T& value);

    // Transparent colours and a zero border width mean that a tile with nothing set draws nothing
    // visible.
    QColor m_color = Qt::transparent;
    QColor m_borderColor = Qt::transparent;
    double m_borderWidth = 0;
    double m_radius = 0;
};

} // namespace nimbrel
