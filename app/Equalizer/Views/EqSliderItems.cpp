/*
 * Paints the equaliser's vertical and horizontal sliders and turns pointer input into new values.
 * The base class handles press, move, release and double click and hands positions to dragTo(),
 * where each slider converts them through EqSliderMath. A drag never changes the slider's own
 * value: it is only announced, and the owner has to write it back through setValue(), which
 * repaints. A small set of static methods offers the same colours and number formats to QML.
 */
#include "app/Equalizer/Views/EqSliderItems.h"

#include "app/Equalizer/EqPresets.h"
#include "app/Equalizer/Views/EqSliderMath.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace nimbrel {

namespace {

QColor withAlpha(QColor c, double alpha) {
    c.setAlphaF(float(alpha));
    return c;
}

QColor whiteAt(double alpha) {
    return withAlpha(Qt::white, alpha);
}

void fillRounded(QPainter& p, const QRectF& r, double radius, const QColor& color) {
    // Qt would normalise a negative size and draw it on the other side, so such bars are dropped
    // here and callers need not check.
    if (r.width() <= 0 || r.height() <= 0)
        return;
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    p.fillPath(path, color);
}

} // namespace

// ---- EqSliderItem --------------------------------------------------------------------------

EqSliderItem::EqSliderItem(QQuickItem* parent) : PaintedItem(parent) {
    setAntialiasing(true);
    setAcceptedMouseButtons(Qt::LeftButton);
}

// Acts only on a real change, so a release followed by the loss of the grab is announced once.
void EqSliderItem::setPressed(bool on) {
    if (on == m_pressed)
        return;
    m_pressed = on;
    emit pressedChanged();
}

void EqSliderItem::mousePressEvent(QMouseEvent* event) {
    event->accept();
    // A list the slider sits in must not take the drag over as a flick.
    setKeepMouseGrab(true);
    // Set before the first position is handled, so the jump to the pointer already counts as a
    // drag and is not animated.
    setPressed(true);
    dragTo(event->position());
}

void EqSliderItem::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    dragTo(event->position());
}

void EqSliderItem::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    setKeepMouseGrab(false);
    setPressed(false);
}

// The grab can end without a release, for example when another item takes it; `pressed` would
// otherwise stay true.
void EqSliderItem::mouseUngrabEvent() {
    setPressed(false);
}

// The first click of the pair has already gone through dragTo(), so the value may have moved
// before it is put back.
void EqSliderItem::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
    doubleClicked();
}

// ---- EqBandTrack ---------------------------------------------------------------------------

EqBandTrack::EqBandTrack(QQuickItem* parent) : EqSliderItem(parent) {}

void EqBandTrack::setValue(double value) {
    if (value == m_value)
        return;
    m_value = value;
    emit valueChanged();
    update();
}

// The repaint test needs the old and the new level, so it runs before the field is set. At height
// 104, levels 0.002 and 0.008 give bars of 0.2 and 0.8 pixels, and no frame is drawn. A negative
// level does not qualify, since showing or hiding the meter also changes the gain bar's opacity.
void EqBandTrack::setLevel(double level) {
    if (level == m_level)
        return;
    // A meter of a pixel or less is not drawn: a bar falling within that needs no new frame.
    const bool unseen =
        level >= 0 && m_level >= 0 && meterHeight(level) <= 1 && meterHeight(m_level) <= 1;
    m_level = level;
    emit levelChanged();
    if (!unseen)
        update();
}

double EqBandTrack::meterHeight(double level) const {
    const double h = height();
    // A full level stops 4 pixels below the top: at height 104, level 0.5 gives 50 and 1.2 gives
    // 100. The outer limit turns negative levels, and items lower than 4 pixels, into 0.
    return std::max(std::min(level * (h - 4), h - 4), 0.0);
}

void EqBandTrack::setRange(double range) {
    if (range == m_range)
        return;
    m_range = range;
    emit geometryOptionsChanged();
    update();
}

void EqBandTrack::setThumbHeight(double h) {
    if (h == m_thumbH)
        return;
    m_thumbH = h;
    emit geometryOptionsChanged();
    update();
}

void EqBandTrack::setThumbWidth(double w) {
    if (w == m_thumbW)
        return;
    m_thumbW = w;
    emit geometryOptionsChanged();
    update();
}

void EqBandTrack::setInteractive(bool on) {
    if (on == m_interactive)
        return;
    m_interactive = on;
    // With no accepted button, presses are not delivered to this item. The picture does not depend
    // on the flag, so no repaint follows.
    setAcceptedMouseButtons(on ? Qt::LeftButton : Qt::NoButton);
    emit interactiveChanged();
}

void EqBandTrack::paint(QPainter* painter) {
    QPainter& p = *painter;
    p.setRenderHint(QPainter::Antialiasing);
    const double w = width();
    const double h = height();
    const QColor green = EqTheme::green();

    // Ticks at the thumb-centre positions of +range, +¾ range, … −range; 0 dB brighter.
    for (int c = 0; c <= 8; ++c) {
        // The thumb's centre travels from half a thumb below the top to half a thumb above the
        // bottom. With height 124 and thumb 24 the ticks start at 11.5, 61.5 (c = 4) and 111.5,
        // each one pixel high around 12, 62 and 112.
        const double y = c * (h - m_thumbH) * 0.125 + m_thumbH * 0.5 - 0.5;
        const QColor tick = whiteAt(c == 4 ? 0.25 : 0.10);
        p.fillRect(QRectF(2, y, 6, 1), tick);
        p.fillRect(QRectF(w - 8, y, 6, 1), tick);
    }
    fillRounded(p, QRectF(w / 2 - 2, 0, 4, h), 2, whiteAt(0.13));

    const bool hasLevel = m_level >= 0;
    // Centre of the thumb. The lift is subtracted because y grows downwards.
    const double yc = h / 2 - EqSliderMath::bandThumbLift(m_value, m_range, h, m_thumbH);
    // Runs from the thumb's centre to the bottom, and is fainter when the meter is drawn over it
    // in the same column.
    fillRounded(p, QRectF(w / 2 - 2.5, yc, 5, h - yc), 2.5,
                withAlpha(green, hasLevel ? 0.30 : 0.85));
    if (hasLevel) {
        const double l = meterHeight(m_level);
        // The same one-pixel limit as in setLevel(); if they differ, a visible change could go
        // without a repaint.
        if (l > 1)
            fillRounded(p, QRectF(w / 2 - 2.5, h - l, 5, l), 2.5, withAlpha(green, 0.95));
    }
    // A cut puts the thumb below the middle, so the segment spans from 0 dB down to its centre.
    if (m_value < 0)
        p.fillRect(QRectF(w / 2 - 2.5, h / 2, 5, yc - h / 2), withAlpha(EqTheme::red(), 0.90));

    // The thumb: dark, a faint rim, a green bar across its middle.
    const QRectF thumb(w / 2 - m_thumbW / 2, yc - m_thumbH / 2, m_thumbW, m_thumbH);
    fillRounded(p, thumb, 6, QColor::fromRgbF(0.13f, 0.14f, 0.15f));
    QPainterPath rim;
    // Half a pixel inwards, so the one-pixel stroke stays inside the thumb.
    rim.addRoundedRect(thumb.adjusted(0.5, 0.5, -0.5, -0.5), 5.5, 5.5);
    p.strokePath(rim, QPen(whiteAt(0.16), 1));
    p.fillRect(
        QRectF(thumb.center().x() - (m_thumbW - 8) / 2, thumb.center().y() - 1, m_thumbW - 8, 2),
        green);
}

void EqBandTrack::dragTo(QPointF position) {
    const double v = EqSliderMath::bandValueAt(position.y(), height(), m_thumbH, m_range);
    // Movement that gives the same value, as within the dead zone around 0, is not announced
    // again.
    if (v != m_value)
        emit edited(v);
}

void EqBandTrack::doubleClicked() {
    if (m_value != 0)
        emit edited(0);
}

// ---- EqHSlider -----------------------------------------------------------------------------

EqHSlider::EqHSlider(QQuickItem* parent) : EqSliderItem(parent) {
    setImplicitHeight(16);
}

void EqHSlider::setValue(double value) {
    if (value == m_value)
        return;
    m_value = value;
    emit valueChanged();
    update();
}

void EqHSlider::setFrom(double v) {
    if (v == m_from)
        return;
    m_from = v;
    emit optionsChanged();
    update();
}

void EqHSlider::setTo(double v) {
    if (v == m_to)
        return;
    m_to = v;
    emit optionsChanged();
    update();
}

// The step matters only while dragging, so nothing is repainted.
void EqHSlider::setStep(double v) {
    if (v == m_step)
        return;
    m_step = v;
    emit optionsChanged();
}

void EqHSlider::setKnob(double v) {
    if (v == m_knob)
        return;
    m_knob = v;
    emit optionsChanged();
    update();
}

void EqHSlider::paint(QPainter* painter) {
    QPainter& p = *painter;
    p.setRenderHint(QPainter::Antialiasing);
    const double w = width();
    const double h = height();
    fillRounded(p, QRectF(0, h / 2 - 1.5, w, 3), 1.5, whiteAt(0.15));
    p.fillRect(QRectF(w / 2 - 0.5, h / 2 - 3.5, 1, 7), whiteAt(0.20));
    // This is the knob's left edge, not its centre.
    const double x = EqSliderMath::hKnobX(m_value, m_from, m_to, w, m_knob);
    const QRectF knob(x, h / 2 - m_knob / 2, m_knob, m_knob);
    p.setPen(Qt::NoPen);
    p.setBrush(EqTheme::green());
    p.drawEllipse(knob);
    // The outline is a second pass, drawn half a pixel inwards so that the ring does not widen the
    // knob.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(withAlpha(Qt::black, 0.35), 1));
    p.drawEllipse(knob.adjusted(0.5, 0.5, -0.5, -0.5));
}

void EqHSlider::dragTo(QPointF position) {
    const double v =
        EqSliderMath::hValueAt(position.x(), width(), m_knob, m_from, m_to,
                               m_step > 0 ? std::optional<double>(m_step) : std::nullopt);
    if (v != m_value)
        emit moved(v);
}

void EqHSlider::doubleClicked() {
    // The target follows from the two ends rather than being fixed at 0 as in the band track.
    emit moved(EqSliderMath::hMiddle(m_from, m_to));
}

} // namespace nimbrel

namespace nimbrel {

// QML takes its colours from the same source as the painted sliders, so the two cannot drift
// apart.
QColor EqStyle::green() {
    return EqTheme::green();
}

QColor EqStyle::red() {
    return EqTheme::red();
}

QColor EqStyle::box() {
    return EqTheme::box();
}

QString EqStyle::db(double value) {
    return EqSliderMath::formatDb(value);
}

QString EqStyle::percent(double fraction) {
    return EqSliderMath::formatPercent(fraction);
}

bool EqStyle::bright(double value) {
    return EqSliderMath::bandValueBright(value);
}

} // namespace nimbrel
