/*
 * Resolves the level and mode a dial shows, then runs the dial's opening, closing and dragging on
 * top of that. Fixed values take precedence over the centre's, and a fixed level also stops the
 * dial from acting on the centre. Pointer events feed hover and drag flags; leaving or ending a
 * drag outside starts a delayed close, which looks at those flags again when it fires. Opening and
 * closing are reported to the centre in pairs, guarded by the expanded flag.
 */
#include "app/SystemControls/QuickControls/CornerDialController.h"

#include "app/SystemControls/QuickControls/QcLook.h"

#include <cmath>
#include <utility>

namespace nimbrel {

QcLevelSource::QcLevelSource(QObject* parent) : QObject(parent) {}

void QcLevelSource::setCenter(SystemControlsCenter* center) {
    if (m_center == center)
        return;
    // The old centre's signals must be dropped, or its changes would still refresh this source.
    if (m_center)
        disconnect(m_center, nullptr, this, nullptr);
    m_center = center;
    if (center) {
        for (auto signal :
             {&SystemControlsCenter::volumeChanged, &SystemControlsCenter::volumeOKChanged,
              &SystemControlsCenter::brightnessChanged, &SystemControlsCenter::brightnessOKChanged,
              &SystemControlsCenter::modeChanged})
            connect(center, signal, this, &QcLevelSource::changed);
    }
    emit changed();
}

void QcLevelSource::setSheetValue(const QVariant& value) {
    bool ok = false;
    const double v = value.toDouble(&ok);
    // Undefined, null, text that is no number, NaN and infinity all clear the fixed level, so the
    // centre is followed again.
    const std::optional<double> next = value.isValid() && !value.isNull() && ok && std::isfinite(v)
                                           ? std::optional(v)
                                           : std::nullopt;
    if (next == m_sheetValue)
        return;
    m_sheetValue = next;
    emit changed();
}

void QcLevelSource::setSheetMode(const QVariant& mode) {
    bool ok = false;
    const int m = mode.toInt(&ok);
    const std::optional<QCMode> next = mode.isValid() && !mode.isNull() && ok && (m == 0 || m == 1)
                                           ? std::optional(QCMode(m))
                                           : std::nullopt;
    if (next == m_sheetMode)
        return;
    m_sheetMode = next;
    emit changed();
}

QCMode QcLevelSource::mode() const {
    if (m_sheetMode)
        return *m_sheetMode;
    return m_center ? m_center->mode() : QCMode::volume;
}

double QcLevelSource::value() const {
    if (m_sheetValue)
        return *m_sheetValue;
    if (!m_center)
        return 0;
    // Asks mode() rather than the centre, so a fixed mode without a fixed level picks which of the
    // live levels is shown.
    return mode() == QCMode::brightness ? m_center->brightness() : m_center->volume();
}

bool QcLevelSource::enabled() const {
    if (m_sheetValue)
        return true;
    if (!m_center)
        return false;
    return mode() == QCMode::brightness ? m_center->brightnessOK() : m_center->volumeOK();
}

bool QcLevelSource::brightnessAvailable() const {
    if (m_sheetValue || m_sheetMode)
        return true;
    return m_center && m_center->brightnessOK();
}

CornerDialController::CornerDialController(QObject* parent)
    : QcLevelSource(parent), m_scheduler(&Scheduler::main()) {
    connect(this, &QcLevelSource::changed, this, &CornerDialController::stateChanged);
}

CornerDialController::~CornerDialController() {
    disappear();
}

void CornerDialController::setDisplayId(const QString& id) {
    if (id == m_displayId)
        return;
    m_displayId = id;
    emit displayIdChanged();
}

void CornerDialController::setSheetCollapsed(bool on) {
    if (on == m_sheetCollapsed)
        return;
    m_sheetCollapsed = on;
    emit stateChanged();
}

void CornerDialController::openDial() {
    // Done even when the dial is already open: a pointer that returns during the delay thereby
    // calls off the pending close.
    ++m_collapseGen;
    m_collapse.cancel();
    if (m_expanded || !live())
        return;
    m_expanded = true;
    emit stateChanged();
    if (center())
        center()->panelAppeared(m_displayId.isEmpty() ? std::nullopt
                                                      : std::optional<QString>(m_displayId));
}

void CornerDialController::scheduleCollapse() {
    if (!live())
        return;
    const quint64 gen = ++m_collapseGen;
    m_collapse = ScopedTask(*m_scheduler, m_scheduler->after(kCollapseDelay, [this, gen] {
        // The flags are tested when the delay ends, since the pointer may have returned or a drag
        // begun meanwhile. A changed generation means that a later opening or close request has
        // replaced this one.
        if (gen != m_collapseGen || m_dragging || m_hoverInside || !m_expanded)
            return;
        m_expanded = false;
        emit stateChanged();
        if (center())
            center()->panelDisappeared();
    }));
}

void CornerDialController::hoverMoved(QPointF p) {
    const double dx = p.x() - qclook::kHoverRadius;
    const double dy = p.y() - qclook::kHoverRadius;
    // With the centre at 60, 60 the point 60, 0 is 60 away and counts as inside, while the corner
    // 0, 0 is about 85 away and does not.
    const bool inside = std::hypot(dx, dy) <= qclook::kHoverRadius;
    if (inside == m_hoverInside)
        return;
    m_hoverInside = inside;
    if (inside)
        openDial();
    else
        scheduleCollapse();
}

void CornerDialController::hoverExited() {
    m_hoverInside = false;
    scheduleCollapse();
}

void CornerDialController::dragChanged(QPointF p) {
    if (!enabled() || !live())
        return;
    if (!m_dragging) {
        m_dragging = true;
        emit stateChanged();
    }
    if (center())
        center()->setDialDragging(true);
    const double a = qclook::touchAngle(p);
    // The first point of a drag only sets the reference angle. Later points nudge by the step
    // since the last one, and the reference moves on even when no delta results.
    if (m_lastDragAngle)
        if (const auto delta = qclook::dragDelta(*m_lastDragAngle, a); delta && center())
            center()->nudgeActive(*delta);
    m_lastDragAngle = a;
}

void CornerDialController::dragEnded() {
    const bool was = m_dragging;
    m_dragging = false;
    m_lastDragAngle.reset();
    if (center())
        center()->setDialDragging(false);
    if (was)
        emit stateChanged();
    // A close that fell due during the drag was refused, so a drag ending outside has to ask for a
    // new one.
    if (!m_hoverInside)
        scheduleCollapse();
}

void CornerDialController::chooseMode(int mode) {
    if (!live() || !center() || (mode != 0 && mode != 1))
        return;
    center()->switchMode(QCMode(mode));
}

void CornerDialController::disappear() {
    m_collapse.cancel();
    m_hoverInside = false;
    m_lastDragAngle.reset();
    // The flags are cleared before any signal, so listeners see the final state. A second call,
    // such as the destructor's, finds the dial closed and does not unregister it again.
    const bool wasDragging = std::exchange(m_dragging, false);
    if (!m_expanded || !live()) {
        if (wasDragging)
            emit stateChanged();
        return;
    }
    m_expanded = false;
    emit stateChanged();
    if (center()) {
        center()->setDialDragging(false);
        center()->panelDisappeared();
    }
}

} // namespace nimbrel
