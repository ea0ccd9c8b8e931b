/*
 * Draws the four pictures and decides which moment each one shows. A clock tick or a changed
 * property asks for a repaint; paint() then takes pictureTime() and passes it to the function for
 * the current kind. When playing changes, applyRunState() brings the frozen layer time, the held
 * time and the clock subscription into line. It does nothing before componentComplete() has set
 * the starting times, so a playing value set while QML builds the item takes effect there.
 */
#include "app/Music/Visuals/VisualizerItem.h"

#include "app/Music/Visuals/VisualizerMath.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace nimbrel {

namespace Visualizer {

namespace {
// Spreads the colours evenly: three of them sit at 0, 0.5 and 1. A single colour is set at both
// ends, which gives a flat fill and avoids dividing by size - 1 = 0. Callers must not pass an
// empty list, because Qt paints a gradient without stops from black to white.
QLinearGradient gradientOf(const QList<QColor>& colors, QPointF from, QPointF to) {
    QLinearGradient g(from, to);
    if (colors.size() == 1) {
        g.setColorAt(0, colors.front());
        g.setColorAt(1, colors.front());
    }
    for (qsizetype i = 0; colors.size() > 1 && i < colors.size(); ++i)
        g.setColorAt(double(i) / double(colors.size() - 1), colors[i]);
    return g;
}
} // namespace

void paintBars(QPainter& p, const QSizeF& size, double seconds, const QList<QColor>& colors) {
    const QList<QColor> stops = barGradient(colors);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < kBarCount; ++i) {
        const double h = barHeight(i, seconds);
        // Bars start at the view's left edge and grow both ways from its middle: in a view 20
        // high, a bar of height 13 spans 3.5 to 16.5.
        const QRectF bar(barCenterX(i) - kBarWidth / 2, size.height() / 2 - h / 2, kBarWidth, h);
        // The first colour at the top edge, the last at the bottom.
        p.setBrush(gradientOf(stops, bar.topLeft(), bar.bottomLeft()));
        p.drawRoundedRect(bar, 1.25, 1.25);
    }
}

void paintWave(QPainter& p, const QSizeF& size, double t, const QList<QColor>& colors) {
    const QList<QPointF> points = wavePoints(size.width(), size.height(), t);
    if (points.isEmpty())
        return;
    QPainterPath path(points.front());
    for (qsizetype i = 1; i < points.size(); ++i)
        path.lineTo(points[i]);
    const double m = size.height() / 2;
    // With fewer than two colours a plain pen is enough, and it covers the empty list too. The
    // width given here is replaced by 1.6 below in both cases.
    QPen pen = colors.size() < 2
                   ? QPen(firstOrWhite(colors))
                   : QPen(QBrush(gradientOf(colors, QPointF(0, m), QPointF(size.width(), m))), 1);
    pen.setWidthF(1.6);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setMiterLimit(10);
    p.strokePath(path, pen);
}

void paintCircle(QPainter& p, const QSizeF& size, double t, const QList<QColor>& colors) {
    const QPointF c(size.width() / 2, size.height() / 2);
    QColor ring = firstOrWhite(colors);
    // Scaling the alpha keeps a translucent colour in proportion: 0.5 becomes 0.2.
    ring.setAlphaF(ring.alphaF() * 0.4);
    QPen pen(ring);
    pen.setWidthF(1.5);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, 8.0 - 0.75, 8.0 - 0.75); // stroked inside the 16 × 16 frame
    if (colors.isEmpty())
        return; // a gradient of no colours paints nothing
    // The radius swings between 4.29 and 6.71, so at its largest the disc reaches just over the
    // ring's inner edge at 6.5.
    const double r = 5.5 * circleScale(t);
    p.setPen(Qt::NoPen);
    p.setBrush(gradientOf(colors, c - QPointF(0, r), c + QPointF(0, r)));
    p.drawEllipse(c, r, r);
}

void paintDots(QPainter& p, const QSizeF& size, int count, double t, const QList<QColor>& colors) {
    if (count <= 0 || colors.isEmpty())
        return;
    // Each dot is 5 wide with a gap of 3, so three dots take 21. The step of 8 in the loop is the
    // sum of the two and must change with them.
    const double rowWidth = count * 5 + (count - 1) * 3;
    const double left = (size.width() - rowWidth) / 2;
    p.setPen(Qt::NoPen);
    for (int i = 0; i < count; ++i) {
        const QRectF dot(left + i * 8, size.height() / 2 - 2.5 + dotOffset(i, t), 5, 5);
        p.setBrush(gradientOf(colors, dot.topLeft(), dot.bottomLeft()));
        p.drawEllipse(dot);
    }
}

} // namespace Visualizer

VisualizerItem::VisualizerItem(QQuickItem* parent)
    : PaintedItem(parent), m_clock(AnimationClock::shared()) {
    setAntialiasing(true);
    // The connection stays while the item is paused and unsubscribed, so ticks that arrive then
    // are ignored. A pinned clock is the exception: its ticks repaint a paused item too.
    connect(&m_clock, &AnimationClock::ticked, this, [this] {
        if (m_playing || m_clock.isPinned())
            update();
    });
}

VisualizerItem::~VisualizerItem() {
    // The clock is held by reference and knows this item by its pointer, which must not stay
    // registered after the item is gone.
    m_clock.unsubscribe(this);
}

void VisualizerItem::setKind(Kind kind) {
    if (kind == m_kind)
        return;
    m_kind = kind;
    emit kindChanged();
    update();
}

void VisualizerItem::setPlaying(bool playing) {
    if (playing == m_playing)
        return;
    m_playing = playing;
    // Runs before the signal, so that a handler calling pictureTime() already gets the new state's
    // time.
    applyRunState();
    emit playingChanged();
    update();
}

void VisualizerItem::setColors(const QVariantList& colors) {
    // The list is kept as given for the getter, while m_colors holds just the valid colours used
    // for painting.
    m_colorValues = colors;
    m_colors = Visualizer::toColors(colors);
    emit colorsChanged();
    update();
}

void VisualizerItem::setCount(int count) {
    count = std::max(count, 0);
    if (count == m_count)
        return;
    m_count = count;
    emit countChanged();
    update();
}

void VisualizerItem::componentComplete() {
    PaintedItem::componentComplete();
    // The bars' animations start now, running; a paused first state freezes them at once.
    const double now = m_clock.time();
    m_layer = LayerTime{};
    // pictureTime() subtracts this start value, so the bars begin at animation time 0 whatever the
    // clock reads.
    m_created = m_layer.local(now);
    m_heldTime = now;
    // Must be set before applyRunState(), which otherwise returns at once.
    m_complete = true;
    applyRunState();
}

void VisualizerItem::applyRunState() {
    if (!m_complete)
        return;
    const double now = m_clock.time();
    // The freeze and the held time use the same reading of the clock, so both stand for one
    // moment.
    m_layer.setFrozen(!m_playing, now);
    if (!m_playing)
        m_heldTime = now;
    if (m_playing)
        m_clock.subscribe(this);
    else
        m_clock.unsubscribe(this);
}

double VisualizerItem::pictureTime() const {
    const double now = m_clock.time();
    if (m_kind == Kind::Bars)
        return m_layer.local(now) - m_created;
    // A wave paused at clock time 5 keeps drawing 5; resumed at 15, it draws 15 next.
    return m_playing ? now : m_heldTime;
}

void VisualizerItem::paint(QPainter* painter) {
    painter->setRenderHint(QPainter::Antialiasing);
    const QSizeF s = size();
    const double t = pictureTime();
    switch (m_kind) {
    case Kind::Bars:
        Visualizer::paintBars(*painter, s, t, m_colors);
        break;
    case Kind::Wave:
        Visualizer::paintWave(*painter, s, t, m_colors);
        break;
    case Kind::Circle:
        Visualizer::paintCircle(*painter, s, t, m_colors);
        break;
    case Kind::Dots:
        Visualizer::paintDots(*painter, s, m_count, t, m_colors);
        break;
    }
}

} // namespace nimbrel
