#include "platform/Quick/PaintedItem.h"

#include <QSGNode>

namespace nimbrel {

PaintedItem::PaintedItem(QQuickItem* parent) : QQuickPaintedItem(parent) {}

bool PaintedItem::paintable(QSizeF size) {
    return qRound(size.width()) > 0 && qRound(size.height()) > 0;
}

QSGNode* PaintedItem::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) {
    if (!paintable(size())) {
        // As Qt does for an item of no size: the old picture goes, nothing is drawn.
        delete oldNode;
        return nullptr;
    }
    return QQuickPaintedItem::updatePaintNode(oldNode, data);
}

} // namespace nimbrel
