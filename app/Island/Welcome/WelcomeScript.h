#pragma once

#include "platform/Quick/PaintedItem.h"
#include <QtQml/qqmlregistration.h>

namespace nimbrel {

// The handwritten word, fitted into the item and stroked in the rainbow from the item's
// left edge to its right edge; only the part between `tail` and `head` (fractions of the
// path's length) is drawn. Painted with QPainter so offscreen renders match the screen.
class WelcomeScript : public nimbrel::PaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal head READ head WRITE setHead NOTIFY headChanged)
    Q_PROPERTY(qreal tail READ tail WRITE setTail NOTIFY tailChanged)

public:
    explicit WelcomeScript(QQuickItem* parent = nullptr);

    qreal head() const { return m_head; }
    void setHead(qreal value);
    qreal tail() const { return m_tail; }
    void setTail(qreal value);

    void paint(QPainter* painter) override;

signals:
    void headChanged();
    void tailChanged();

private:
    qreal m_head = 0;
    qreal m_tail = 0;
};

} // namespace nimbrel
