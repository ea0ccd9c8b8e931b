/*
 * Turns pointer movement into a lifted row, a target index and displacements for the rows between.
 * update() lifts the row and tracks it, shift() tells each row how far to move aside, and finish()
 * resets the state and reports the result. A negative m_from means idle.
 */
#include "app/SettingsWindow/Controls/ReorderDrag.h"

#include <algorithm>
#include <cmath>

namespace nimbrel {

// With 4 layers and a total of 0.28, each layer gets about 0.079.
qreal ReorderDrag::shadowLayerOpacity() {
    // n layers of opacity a cover with 1 − (1 − a)ⁿ.
    return 1 - std::pow(1 - kShadowOpacity, 1.0 / kShadowLayers);
}

SpringCurve ReorderDrag::liftSpring() {
    static const SpringCurve curve = SpringCurve::make(kLiftResponse, kLiftDamping);
    return curve;
}

SpringCurve ReorderDrag::releaseSpring() {
    static const SpringCurve curve = SpringCurve::make(kReleaseResponse, kReleaseDamping);
    return curve;
}

void ReorderDrag::setCount(int count) {
    if (count == m_count)
        return;
    m_count = count;
    emit geometryChanged();
}

void ReorderDrag::setRowHeight(qreal height) {
    if (height == m_rowHeight)
        return;
    m_rowHeight = height;
    emit geometryChanged();
}

void ReorderDrag::setSpacing(qreal spacing) {
    if (spacing == m_spacing)
        return;
    m_spacing = spacing;
    emit geometryChanged();
}

int ReorderDrag::proposedIndex(int from, qreal translation, qreal step, int count) {
    // Written as a negation so that a NaN step is refused along with zero and negative ones; an
    // empty list answers 0.
    if (count <= 0 || !(step > 0) || !std::isfinite(translation))
        return std::clamp(from, 0, std::max(count - 1, 0));
    // std::round takes halves away from zero; the sum is rounded, not the translation, so
    // half a step down from 2 (2.5) lands on 3 while half a step up (1.5) stays on 2.
    const double proposed = std::round(double(from) + translation / step);
    // Clamped while still a double, because converting an out-of-range value to int is undefined.
    return int(std::clamp(proposed, 0.0, double(count - 1)));
}

void ReorderDrag::update(int index, qreal translation) {
    if (m_from < 0) {
        // Applies only before the lift: moving back within the distance later keeps the row
        // lifted. A NaN translation fails the negated test and lifts nothing.
        if (!(std::abs(translation) >= minimumDistance) || index < 0 || index >= m_count)
            return;
        m_from = index;
        m_target = index;
    }
    m_offset = translation;
    // With the default step of 52, dragging row 1 down by 30 gives 1.58, so the target is 2.
    m_target = proposedIndex(m_from, translation, step(), m_count);
    emit stateChanged();
}

void ReorderDrag::finish() {
    if (m_from < 0)
        return;
    const int from = m_from;
    const int to = m_target;
    // Cleared before moved is emitted, so its receivers already find the drag idle.
    m_from = -1;
    m_target = -1;
    m_offset = 0;
    if (from != to)
        emit moved(from, to);
    emit stateChanged();
}

qreal ReorderDrag::shift(int index, int from, int target) const {
    if (from < 0 || target < 0 || from == target || index == from)
        return 0;
    // Dragging row 1 to 3 moves rows 2 and 3 up a step; dragging 3 to 1 moves rows 1 and 2 down.
    if (from < target)
        return index > from && index <= target ? -step() : 0;
    return index >= target && index < from ? step() : 0;
}

} // namespace nimbrel
