/*
 * Shows a growing or shrinking piece of the handwriting. Each change of head or tail requests a
 * repaint; paint() cuts that piece from WelcomePath and maps it into the item before stroking.
 * With both at their initial 0 the piece is empty and nothing is drawn.
 */
#include "app/Island/Welcome/WelcomeScript.h"

#include "app/Island/Welcome/WelcomePath.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPen>

namespace nimbrel {

WelcomeScript::WelcomeScript(QQuickItem* parent) : PaintedItem(parent) {
    setAntialiasing(true);
}

void WelcomeScript::setHead(qreal value) {
    if (m_head == value)
        return;
    m_head = value;
    update();
    emit headChanged();
}

void WelcomeScript::setTail(qreal value) {
    if (m_tail == value)
        return;
    m_tail = value;
    update();
    emit tailChanged();
}

void WelcomeScript::paint(QPainter* painter) {
    const QRectF frame(0, 0, width(), height());
    if (frame.isEmpty())
        return;
    const QPainterPath stroke = WelcomePath::trimmed(m_tail, m_head);
    if (stroke.isEmpty())
        return;

    QLinearGradient gradient(frame.left(), 0, frame.right(), 0);
    gradient.setStops(WelcomePath::stops());
    QPen pen(QBrush(gradient), WelcomePath::lineWidth(frame.width()), Qt::SolidLine, Qt::RoundCap,
             Qt::RoundJoin);
    pen.setMiterLimit(10);

    painter->setRenderHint(QPainter::Antialiasing, antialiasing());
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    // Mapping the points, not the painter, keeps gradient and pen width in item coordinates; a
    // painter scale would apply to them too.
    painter->drawPath(WelcomePath::fitting(frame).map(stroke));
}

} // namespace nimbrel
