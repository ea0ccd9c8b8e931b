#pragma once

#include <QQuickPaintedItem>

namespace nimbrel {

// The base of every item we paint with QPainter. Qt sizes a painted item's picture by its
// size rounded to whole pixels, so an item less than half a pixel wide or high (an inset
// card in a panel that is still opening) would get an empty picture and Qt would warn at
// every frame that it cannot paint into it. Such an item draws nothing instead, exactly as
// an item of no size does.
class PaintedItem : public QQuickPaintedItem {
    Q_OBJECT

public:
    explicit PaintedItem(QQuickItem* parent = nullptr);

    // Whether an item of this size gets a picture to paint into.
    static bool paintable(QSizeF size);

protected:
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;
};

} // namespace nimbrel
