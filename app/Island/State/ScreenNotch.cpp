#include "app/Island/State/ScreenNotch.h"

#include "app/FileTray/QuickUploadList.h"
#include "app/Island/IslandPresentation.h"
#include "app/Settings/LayoutBounds.h"
#include "app/Settings/Settings.h"

#include <algorithm>
#include <cmath>

namespace nimbrel {

using SettingsValues::CompactSlot;

namespace {
std::chrono::milliseconds toMs(double seconds) {
    return std::chrono::milliseconds(std::llround(std::max(0.0, seconds) * 1000.0));
}
} // namespace

ScreenNotch::ScreenNotch(const ScreenInfo& screen, Deps deps, QObject* parent)
    : QObject(parent), m_screen(screen), m_deps(std::move(deps)),
      m_geo(NotchGeometry::forScreen(screen)) {
    if (m_deps.uploader) {
        m_quickUpload = std::make_unique<QuickUploadList>(
            QuickUploadList::Deps{*m_deps.uploader, m_deps.pasteboard, m_deps.scheduler, [this] {
                                      return m_hovering;
                                  }});
        connect(m_quickUpload.get(), &QuickUploadList::countChanged, this,
                [this] { setQuickUploadCount(m_quickUpload->count()); });
    }
}

ScreenNotch::~ScreenNotch() {
    for (TaskId id : std::as_const(m_graceChecks))
        m_deps.scheduler.cancel(id);
    // The list's uploads stop before the island they report to goes.
    m_quickUpload.reset();
}

QObject* ScreenNotch::quickUploadListObject() const {
    return m_quickUpload.get();
}

void ScreenNotch::startQuickUpload(const QList<QUrl>& urls, std::optional<double> autoCloseAfter) {
    if (m_quickUpload)
        m_quickUpload->start(urls, autoCloseAfter);
}

void ScreenNotch::retryQuickUpload(const QString& id) {
    if (m_quickUpload)
        m_quickUpload->retry(id);
}

void ScreenNotch::endQuickUpload() {
    if (m_quickUpload)
        m_quickUpload->end();
}

void ScreenNotch::attachWindow(std::unique_ptr<IslandWindow> window) {
    m_window = std::move(window);
}

void ScreenNotch::useSpring(Spring spring) {
    if (m_spring == spring)
        return;
    m_spring = spring;
    emit springChanged();
}

void ScreenNotch::setHovering(bool value, Spring spring) {
    if (m_hovering == value)
        return;
    useSpring(spring);
    m_hovering = value;
    if (value) {
        raiseWindow();
    } else {
        m_pointerZone.reset();
        m_holdArea.reset();
    }
    emit hoveringChanged();
}

void ScreenNotch::setPeeking(bool value, Spring spring) {
    useSpring(spring);
    // A peek shows above whatever window came up since the island last did (the settings
    // window, for one, whose pane may have asked for the peek).
    if (value)
        raiseWindow();
    if (m_peeking == value)
        return;
    m_peeking = value;
    emit peekingChanged();
}

void ScreenNotch::raiseWindow() {
    if (m_window && m_window->isShown())
        m_window->orderFront();
}

void ScreenNotch::closeNow() {
    if (m_locked)
        return;
    m_hoverGraceUntil = SteadyTime::min();
    setHovering(false, Spring::liquidClose);
    setTakesMouseEvents(false);
}

void ScreenNotch::setPokemonPeek(std::optional<PeekPokemon> pokemon, bool preview) {
    if (m_pokemonPeek == pokemon && m_pokemonPeekIsPreview == preview)
        return;
    m_pokemonPeek = pokemon;
    m_pokemonPeekIsPreview = preview;
    emit pokemonPeekChanged();
}

void ScreenNotch::setPeekKind(PeekKind kind) {
    if (m_peekKind == kind)
        return;
    m_peekKind = kind;
    emit peekKindChanged();
}

void ScreenNotch::setCharge(int percent, bool full, bool unplugged) {
    if (m_chargePercent == percent && m_chargeFull == full && m_chargeUnplugged == unplugged)
        return;
    m_chargePercent = percent;
    m_chargeFull = full;
    m_chargeUnplugged = unplugged;
    emit chargeChanged();
}

QString ScreenNotch::agentPeekStateName() const {
    const std::string_view raw = rawValue(m_agentPeekState);
    return QString::fromLatin1(raw.data(), qsizetype(raw.size()));
}

void ScreenNotch::setAgentPeek(AgentState state, std::optional<QString> title,
                               std::optional<QString> project) {
    if (m_agentPeekState == state && m_agentPeekTitle == title && m_agentPeekProject == project)
        return;
    m_agentPeekState = state;
    m_agentPeekTitle = std::move(title);
    m_agentPeekProject = std::move(project);
    emit agentPeekChanged();
}

void ScreenNotch::setTab(PanelTab tab) {
    if (m_tab == tab)
        return;
    m_tab = tab;
    emit tabChanged();
}

void ScreenNotch::setDragOver(bool value, Spring spring) {
    if (m_dragOver == value)
        return;
    useSpring(spring);
    m_dragOver = value;
    emit dragOverChanged();
}

void ScreenNotch::setDragHasImage(bool value) {
    if (m_dragHasImage == value)
        return;
    m_dragHasImage = value;
    emit dragHasImageChanged();
}

void ScreenNotch::setLocked(bool value, Spring spring) {
    if (m_locked == value)
        return;
    useSpring(spring);
    m_locked = value;
    emit lockedChanged();
}

void ScreenNotch::setQuickUploadCount(int count) {
    count = std::max(0, count);
    if (m_quickUploadCount == count)
        return;
    m_quickUploadCount = count;
    emit quickUploadChanged();
}

bool ScreenNotch::countsAsClosed() const {
    const Settings& s = m_deps.settings;
    return !m_hovering && !s.manualOpen() && !s.translateFlash() && !s.forcePreviewOpen() &&
           !s.screenshotFlash() && m_quickUploadCount == 0 && !m_deps.services.welcomeActive();
}

QRectF ScreenNotch::closedZone() const {
    const Settings& s = m_deps.settings;
    const QRectF& n = m_geo.notchRect;
    const bool musicActive = s.musicEnabled() && !m_deps.services.musicTitle().isEmpty();
    const bool hasBattery = m_deps.services.hasBattery();
    const bool hasSlots =
        s.compactIslandEnabled() && (island::slotShows(s.compactSlotLeft(), hasBattery) ||
                                     island::slotShows(s.compactSlotRight(), hasBattery));
    bool extended = false;
    bool compact = false;
    if (s.agentMonitorEnabled()) {
        if (m_deps.services.agentWaitingCount() > 0 || musicActive ||
            m_deps.services.agentHasActive())
            extended = true;
        else
            compact = hasSlots;
    } else if (musicActive) {
        extended = true;
    } else {
        compact = hasSlots;
    }
    if (extended || compact) {
        const QSizeF size = LayoutBounds::size(
            {s.collapsedWidth() + (extended ? s.compactExtend() : 0.0), s.collapsedHeight()},
            containerSize());
        return {midX(n) - size.width() / 2, maxY(n) - size.height(), size.width(), size.height()};
    }
    // The notch strip: from 8 points below the top edge to 40 above it, so a pointer pushed
    // against the top of the screen is always inside.
    return {n.x(), maxY(n) - 8, n.width(), 48};
}

QRectF ScreenNotch::hoverZone() const {
    if (countsAsClosed())
        return closedZone();
    const QSizeF size = LayoutBounds::size(openIslandSize(m_tab, m_quickUploadCount,
                                                          m_deps.services.welcomeActive(),
                                                          m_deps.settings, m_deps.deviceNotch()),
                                           containerSize());
    const QRectF& n = m_geo.notchRect;
    return {midX(n) - size.width() / 2, maxY(n) - size.height() - 6, size.width(),
            size.height() + 46};
}

bool ScreenNotch::followPointer(QPointF p) {
    const QRectF zone = hoverZone();
    const bool inside = zoneContains(zone, p);
    if (!m_hovering) {
        m_pointerZone.reset();
        m_holdArea.reset();
        return inside;
    }
    if (inside) {
        m_pointerZone = zone;
        m_holdArea.reset();
        return true;
    }
    // Outside, yet within the zone it was last seen in: the island changed under a pointer
    // that stayed put, and the pointer is on its way to the new shape.
    if (!m_holdArea && m_pointerZone && *m_pointerZone != zone && zoneContains(*m_pointerZone, p))
        m_holdArea = m_pointerZone->united(zone);
    m_pointerZone.reset();
    if (m_holdArea && !zoneContains(*m_holdArea, p))
        m_holdArea.reset();
    return false;
}

QRectF ScreenNotch::dragZone() const {
    const Settings& s = m_deps.settings;
    const QRectF& n = m_geo.notchRect;
    if (m_dragOver) {
        const QSizeF size = LayoutBounds::size(expandedSizeFor(m_tab, s), screenBounds());
        return {midX(n) - size.width() / 2, maxY(n) - size.height() - 30, size.width(),
                size.height() + 70};
    }
    const QSizeF size =
        LayoutBounds::size({s.collapsedWidth() + 40, s.collapsedHeight()}, screenBounds());
    return {midX(n) - size.width() / 2, maxY(n) - size.height(), size.width(), size.height() + 40};
}

QSizeF ScreenNotch::containerSize() const {
    double width = std::max(kContainerMinWidth, m_deps.settings.islandMaxExpandedWidth() + 140);
    if (const auto notch = m_deps.deviceNotch())
        width = std::max(width, notch->width() + 520);
    // The window, and every picture drawn in it, is at most as wide as its screen.
    return LayoutBounds::size({width, kContainerHeight}, screenBounds());
}

QSizeF ScreenNotch::screenBounds() const {
    const QSizeF screen = m_screen.frame.size();
    // A screen that reports no size bounds nothing beyond the general limit.
    return screen.isEmpty() ? QSizeF(LayoutBounds::kMaxLength, LayoutBounds::kMaxLength) : screen;
}

QRectF ScreenNotch::windowFrame() const {
    const QSizeF size = containerSize();
    const QRectF& n = m_geo.notchRect;
    return {midX(n) - size.width() / 2, maxY(n) - size.height(), size.width(), size.height()};
}

void ScreenNotch::reposition() {
    if (m_window)
        m_window->setFrame(windowFrame());
    emit containerSizeChanged();
}

QRectF ScreenNotch::inputZone() const {
    // While a drag is over the island its larger drop area takes the events too.
    return m_dragOver ? hoverZone().united(dragZone()) : hoverZone();
}

void ScreenNotch::setTakesMouseEvents(bool takes) {
    if (!m_window)
        return;
    // The welcome waits for a click on its button: it takes the clicks in its zone wherever
    // the pointer was last seen, as a pointer resting there when it came up made no movement.
    takes = takes || m_deps.services.welcomeActive();
    const std::optional<QRectF> zone = takes ? std::optional<QRectF>(inputZone()) : std::nullopt;
    if (m_window->mouseZone() != zone)
        m_window->setMouseZone(zone);
}

void ScreenNotch::beginTabSwitchGrace(double seconds) {
    m_hoverGraceUntil = m_deps.clock.steadyNow() + toMs(seconds);
    // Each call schedules its own check; an earlier one finds the grace extended and does
    // nothing. The island cancels its pending checks when it goes away.
    auto check = std::make_shared<TaskId>(0);
    *check = m_deps.scheduler.after(toMs(seconds + 0.05), [this, check] {
        m_graceChecks.removeOne(*check);
        if (!m_hovering || m_locked || m_deps.clock.steadyNow() < m_hoverGraceUntil)
            return;
        if (followPointer(m_deps.pointer()) || heldForPointer())
            return;
        setHovering(false, Spring::liquidClose);
        setTakesMouseEvents(false);
    });
    m_graceChecks.append(*check);
}

} // namespace nimbrel
