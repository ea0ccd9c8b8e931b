/*
 * Paints a track ellipse with a progress arc over it. The setters store a changed value, emit its
 * signal and request a repaint, and paint works from the stored values alone.
 */
#include "app/Focus/FocusRingItem.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace nimbrel {

FocusRingItem::FocusRingItem(QQuickItem* parent) : PaintedItem(parent) {
    setAntialiasing(true);
}

void FocusRingItem::setProgress(double progress) {
    // clamp would let NaN through, so values that are not finite become 0 first; that includes
    // infinity.
    progress = std::isfinite(progress) ? std::clamp(progress, 0.0, 1.0) : 0.0;
    // qFuzzyCompare is a relative test that fails against 0, so both sides are shifted by 1.
    if (qFuzzyCompare(progress + 1.0, m_progress + 1.0))
        return;
    m_progress = progress;
    emit progressChanged();
    update();
}

void FocusRingItem::setColor(const QColor& color) {
    if (color == m_color)
        return;
    m_color = color;
    emit colorChanged();
    update();
}

void FocusRingItem::setLineWidth(double width) {
    if (qFuzzyCompare(width, m_lineWidth))
        return;
    m_lineWidth = width;
    emit lineWidthChanged();
    update();
}

void FocusRingItem::paint(QPainter* painter) {
    // A pen is centred on its path, so half its width is taken off each side: width 6 leaves a
    // 94-wide box in a 100-wide item.
    const double inset = m_lineWidth / 2.0;
    const QRectF box = QRectF(0, 0, width(), height()).adjusted(inset, inset, -inset, -inset);
    if (box.width() <= 0 || box.height() <= 0)
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    QPen track(QColor::fromRgbF(1, 1, 1, 0.15), m_lineWidth, Qt::SolidLine, Qt::FlatCap);
    painter->setPen(track);
    painter->drawEllipse(box);
    if (m_progress <= 0.0)
        return;
    QPen arc(m_color, m_lineWidth, Qt::SolidLine, Qt::RoundCap);
    painter->setPen(arc);
    // Qt's angles run counter-clockwise from three o'clock in 1/16 degree.
    const int span = -int(std::lround(m_progress * 360.0 * 16.0));
    // Starts at twelve o'clock, and the negative span runs clockwise: progress 0.25 gives -1440,
    // ending at three o'clock.
    painter->drawArc(box, 90 * 16, span);
}

} // namespace nimbrel
