#pragma once

#include "app/Drawing/NotchOutlineItem.h"

#include <QPainterPath>
#include <QtQml/qqmlregistration.h>

class QPainter;

namespace nimbrel {

// The base of painted items that can keep what they draw inside the island outline of their
// own bounds (`outline`, with the outline's radii and rings): the way to clip content to the
// outline that works under every renderer, the software one included, where layer masks
// draw nothing. Off, the item draws over its whole rectangle.
class OutlineClippedItem : public nimbrel::NotchOutlineItem {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool outline READ outline WRITE setOutline NOTIFY outlineChanged)

public:
    explicit OutlineClippedItem(QQuickItem* parent = nullptr);

    bool outline() const { return m_outline; }
    void setOutline(bool on);

    // Where the item may draw, in its own coordinates: the outline of its bounds, or the
    // bounds themselves.
    QPainterPath clipPath() const;

protected:
    // Limits `painter` to clipPath(); call before drawing.
    void clipPainter(QPainter& painter) const;

signals:
    void outlineChanged();

private:
    bool m_outline = false;
};

} // namespace nimbrel
