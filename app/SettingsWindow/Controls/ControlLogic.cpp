/*
 * Computes the looks and sizes of pill switcher segments and hover rows, and tracks one switcher's
 * hover and taps. A tap only emits a request; the selection changes when it is written back
 * through setSelection(), which emits no request of its own.
 */
#include "app/SettingsWindow/Controls/ControlLogic.h"

#include "app/Drawing/IslandSprings.h"

#include <QQmlEngine>

#include <algorithm>
#include <cmath>

namespace nimbrel {

ControlLooks* ControlLooks::create(QQmlEngine*, QJSEngine*) {
    static ControlLooks* const instance = new ControlLooks;
    // The static pointer outlives any engine, so QML must not delete the object.
    QJSEngine::setObjectOwnership(instance, QJSEngine::CppOwnership);
    return instance;
}

namespace {
const SpringCurve& selectionSpring() {
    // Built on first use and then shared, so duration and curve come from the same spring.
    static const SpringCurve spring =
        SpringCurve::make(ControlLooks::kSelectionResponse, ControlLooks::kSelectionDamping);
    return spring;
}
} // namespace

int ControlLooks::selectionDuration() {
    return selectionSpring().duration;
}

QVariantList ControlLooks::selectionCurve() {
    return selectionSpring().curve;
}

int ControlLooks::hoverFill(bool selected, bool enabled, bool hovered) {
    if (selected)
        return Selected;
    return enabled && hovered ? Hovered : Plain;
}

int ControlLooks::segmentLook(const QVariant& tag, const QVariant& selection,
                              const QVariant& hovered) {
    if (tag == selection)
        return Selected;
    // Without the isValid() test, an invalid tag would equal the empty hover and look hovered.
    return hovered.isValid() && hovered == tag ? Hovered : Plain;
}

qreal ControlLooks::segmentWidth(qreal available, int count, qreal titleWidth, bool fillWidth) {
    constexpr qreal barPadding = 2;
    constexpr qreal titlePadding = 14;
    if (!fillWidth)
        return titleWidth + 2 * titlePadding;
    if (count <= 0)
        return 0;
    // 304 wide with 3 segments gives (304 - 4) / 3 = 100; a bar narrower than its padding gives 0,
    // not a negative width.
    return std::max<qreal>(0, available - 2 * barPadding) / count;
}

int ControlLooks::segmentTitleSize(qreal segmentWidth, qreal widestAt12) {
    constexpr int largest = 12;
    constexpr int smallest = 9;
    const qreal room = segmentWidth - 2 * kSegmentTitleInset;
    if (!(widestAt12 > room))
        return largest;
    // Past this check widestAt12 exceeds a positive room, so the division below is never by zero.
    if (!(room > 0))
        return smallest;
    // Rounds down so the title stays within the room: a 62 wide segment leaves 50, and a title of
    // 60 gets 12 * 50 / 60 = 10.
    return std::clamp(int(std::floor(largest * room / widestAt12)), smallest, largest);
}

void PillSelection::setSelection(const QVariant& selection) {
    if (selection == m_selection)
        return;
    m_selection = selection;
    emit selectionChanged();
}

bool PillSelection::tap(const QVariant& tag) {
    if (tag == m_selection)
        return false;
    emit activated(tag);
    return true;
}

void PillSelection::enter(const QVariant& tag) {
    if (m_hovered == tag)
        return;
    m_hovered = tag;
    emit hoveredChanged();
}

void PillSelection::leave(const QVariant& tag) {
    if (m_hovered != tag)
        return;
    m_hovered = QVariant();
    emit hoveredChanged();
}

int PillSelection::look(const QVariant& tag) const {
    return ControlLooks::segmentLook(tag, m_selection, m_hovered);
}

} // namespace nimbrel
