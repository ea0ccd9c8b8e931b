/*
 * Keeps one island per screen and turns readings of the pointer, clicks, drags and the hold-open
 * lock into calls on each of them. The islands live in m_notches, which a change of screens
 * empties and fills again; nothing about an old island is carried over. The event methods take no
 * position: they read the pointer through m_deps when called and judge all islands by that one
 * point. Whether an island is open and whether its window takes mouse events are set separately,
 * so a locked island can stay open with the pointer elsewhere.
 */
#include "app/Shell/NotchController.h"

#include "app/FileTray/ScreenshotClipWatcher.h"
#include "app/FileTray/ScreenshotWatcher.h"
#include "app/Settings/Observe.h"
#include "app/Settings/Settings.h"
#include "app/Shell/ShellLog.h"
#include "platform/IslandWindow/CompositorMonitor.h"
#include "platform/IslandWindow/DragPasteboard.h"

namespace nimbrel {

using SpringKind = IslandSpring::Kind;
using SettingsValues::ActivateMode;

namespace {

// "{{x, y}, {w, h}}", the way the island has always logged its rectangles.
QString rectText(const QRectF& r) {
    return QStringLiteral("{{%1, %2}, {%3, %4}}")
        .arg(QString::number(r.x()), QString::number(r.y()), QString::number(r.width()),
             QString::number(r.height()));
}

} // namespace

// The islands are built before the charge, water, agent and Pokémon observers start, because some
// of those act at once and walk m_notches. From here on only m_deps may be used: deps has been
// moved from.
NotchController::NotchController(Deps deps, QObject* parent)
    : QObject(parent), m_deps(std::move(deps)) {
    observeCompositor();
    rebuildNotches();
    // Pointer and drag events arrive through updateForMouse() and friends, wired by the
    // application to the system-wide pointer monitor.
    connect(&m_deps.screens, &ScreenSource::screensChanged, this, [this] {
        rebuildNotches();
        qCInfo(lcShell, "Màn hình thay đổi -> dựng lại %d notch", int(m_notches.size()));
    });
    observeChargeState();
    observeWaterReminder();
    observePokemonSwitches();
    observeAgentTests();
    observeScreenshots();
    observeSettings();
}

NotchController::~NotchController() = default;

// Measured anew at each call, unlike the copy the islands get in rebuildNotches(), which stays as
// it was until the next rebuild.
std::optional<QSizeF> NotchController::deviceNotch() const {
    return DeviceNotch::size(m_deps.screens.screens());
}

void NotchController::rebuildNotches() {
    // Every ScreenNotch pointer handed out by notch() or notches() dangles after this line.
    m_notches.clear(); // closes every window with its island
    const QList<ScreenInfo> screens = m_deps.screens.screens();
    // Measured once and captured by value below, so all islands get the same size, also those on
    // screens without a notch of their own.
    const std::optional<QSizeF> device = DeviceNotch::size(screens);
    for (const ScreenInfo& screen : screens) {
        ScreenNotch::Deps deps{m_deps.settings,  m_deps.services,  m_deps.clock,
                               m_deps.scheduler, m_deps.pointer,   [device] {
                                   return device; },
                               m_deps.uploader,  m_deps.pasteboard};
        // The island comes before its window because makeWindow takes a reference to it. It lives
        // on the heap, so that reference stays good when the pointer moves into m_notches and when
        // the vector grows.
        auto notch = std::make_unique<ScreenNotch>(screen, std::move(deps));
        if (m_deps.makeWindow) {
            notch->attachWindow(m_deps.makeWindow(*notch));
            // Clipped before it is first shown, so no black slab ever flashes.
            notch->window()->setClipsToIsland(clipsToOutline());
            notch->reposition();
        }
        m_notches.push_back(std::move(notch));
    }
    // The new windows are brought to the front or kept hidden here, once all islands exist, and
    // listeners of notchesRebuilt() find the finished list.
    applyVisibility();
    logIslands();
    emit notchesRebuilt();
}

void NotchController::logIslands() const {
    int i = 0;
    for (const auto& notch : m_notches) {
        const ScreenInfo& s = notch->screen();
        qCInfo(lcShell, "[screen %d] '%s' frame=%s safeTop=%.0f hasNotch=%s notchRect=%s", i++,
               qUtf8Printable(s.name), qUtf8Printable(rectText(s.frame)), s.safeTop,
               notch->geo().hasNotch ? "YES" : "no",
               qUtf8Printable(rectText(notch->geo().notchRect)));
    }
}

// Safe to repeat: it applies the current setting to all islands. Switching off closes each island
// without animation before its window goes; switching on shows the windows but opens nothing.
void NotchController::applyVisibility() {
    const bool enabled = m_deps.settings.enabled();
    for (const auto& notch : m_notches) {
        if (enabled) {
            if (notch->window())
                notch->window()->orderFront();
        } else {
            notch->setHovering(false, SpringKind::none);
            if (notch->window())
                notch->window()->orderOut();
        }
    }
}

bool NotchController::clipsToOutline() const {
    return m_deps.compositor && !m_deps.compositor->compositing();
}

void NotchController::observeCompositor() {
    // Captures only this, so the slot below can hold its own copy and run long after this function
    // has returned.
    const auto logMode = [this] {
        if (clipsToOutline())
            qCInfo(lcShell, "Island: no compositing manager; each island window is clipped to "
                            "the island's outline (hard edges)");
        else
            qCInfo(lcShell, "Island: drawn with transparency (soft edges)");
    };
    // Without a monitor (off X11) nothing is known, and nothing is clipped.
    if (!m_deps.compositor)
        return;
    logMode();
    // A compositing manager started or stopped: every window switches at once.
    connect(m_deps.compositor, &CompositorMonitor::compositingChanged, this, [this, logMode] {
        logMode();
        for (const auto& notch : m_notches)
            if (notch->window())
                notch->window()->setClipsToIsland(clipsToOutline());
    });
}

void NotchController::observeSettings() {
    // Deferred to the next turn of the event loop, which then reads the setting itself.
    observe(&m_deps.settings, &Settings::enabled, &Settings::enabledChanged, this, [this](bool) {
        m_visibilityWork =
            ScopedTask(m_deps.scheduler, m_deps.scheduler.after(std::chrono::milliseconds(0),
                                                                [this] { applyVisibility(); }));
    });
}

// ---- pointer, clicks and drags --------------------------------------------------------

void NotchController::updateForMouse() {
    const Settings& s = m_deps.settings;
    if (!s.enabled())
        return;
    // The pointer, the dial and the time are read once, so that all islands are judged by the same
    // moment.
    const QPointF p = m_deps.pointer();
    const bool dial = m_deps.services.dialDragging();
    const SteadyTime now = m_deps.clock.steadyNow();
    for (const auto& notch : m_notches) {
        // Called in both modes and ahead of heldForPointer(), whose answer is taken after the
        // island has seen the new position.
        const bool inside = notch->followPointer(p);
        const bool held = notch->heldForPointer();
        // In hover mode any one reason keeps an island open. With the pointer outside and 200 ms
        // of grace left it stays open; a call after those 200 ms closes it, unless the lock, the
        // dial or a hold still applies.
        if (s.activateMode() == ActivateMode::hover) {
            const bool open =
                inside || notch->locked() || now < notch->hoverGraceUntil() || dial || held;
            // Movements that change nothing stop here, so the spring is started only on a real
            // opening or closing.
            if (open != notch->hovering()) {
                notch->setHovering(open, open ? SpringKind::liquid : SpringKind::liquidClose);
                if (open) {
                    // Opening by hand ends a translation or screenshot flash.
                    if (m_deps.settings.translateFlash())
                        m_deps.settings.setTranslateFlash(false);
                    if (m_deps.settings.screenshotFlash())
                        m_deps.settings.setScreenshotFlash(false);
                }
            }
        } else if (notch->hovering() && !inside && !notch->locked() &&
                   now >= notch->hoverGraceUntil() && !dial && !held) {
            // In click mode movement can only close an island, under the same conditions as above;
            // opening is left to handleClick().
            notch->setHovering(false, SpringKind::liquidClose);
        }
        // Follows the pointer and not the open state: a locked island with the pointer elsewhere
        // takes no mouse events, while a dial drag keeps them coming after the pointer has left.
        notch->setTakesMouseEvents(inside || dial);
    }
}

// Acts in click mode only. A click on a closed island opens it, one inside an open island changes
// nothing here, and one outside closes it unless it is locked.
void NotchController::handleClick() {
    const Settings& s = m_deps.settings;
    if (!s.enabled() || s.activateMode() != ActivateMode::click)
        return;
    const QPointF p = m_deps.pointer();
    for (const auto& notch : m_notches) {
        const bool inside = zoneContains(notch->hoverZone(), p);
        if (notch->hovering()) {
            if (!inside && !notch->locked()) {
                // Closes at once: the grace time and the holds that updateForMouse() respects are
                // not asked.
                notch->setHovering(false, SpringKind::liquidClose);
                notch->setTakesMouseEvents(false);
            }
        } else if (inside) {
            notch->setHovering(true, SpringKind::liquid);
            notch->setTakesMouseEvents(true);
        }
    }
}

void NotchController::updateForDrag() {
    const Settings& s = m_deps.settings;
    if (!s.enabled() || !s.fileTrayEnabled())
        return;
    const QPointF p = m_deps.pointer();
    // Without a source of drag URLs no drag counts as carrying an image.
    const bool has = m_deps.dragFileUrls ? containsImageFile(m_deps.dragFileUrls()) : false;
    for (const auto& notch : m_notches) {
        const bool inside = zoneContains(notch->dragZone(), p);
        // Set before the drag-over state, so an island that lights up already knows what is being
        // dragged.
        if (inside && notch->dragHasImage() != has)
            notch->setDragHasImage(has);
        if (notch->dragOver() != inside) {
            notch->setDragOver(inside, SpringKind::liquid);
            // When the drag leaves, an island that is open for another reason goes on taking mouse
            // events.
            notch->setTakesMouseEvents(inside || notch->hovering());
        }
    }
}

// Asks neither the main switch nor the tray switch, so drag-over state is cleared even when one
// was turned off during the drag.
void NotchController::endDrag() {
    for (const auto& notch : m_notches) {
        if (!notch->dragOver())
            continue;
        notch->setDragOver(false, SpringKind::liquid);
        notch->setDragHasImage(false);
        // A drop may just have started a quick upload, whose list needs the pointer.
        notch->setTakesMouseEvents(notch->hovering() || notch->quickUploadCount() > 0);
    }
}

// Works out afresh what updateForMouse() would otherwise set only at the next movement.
void NotchController::welcomeChanged() {
    const QPointF p = m_deps.pointer();
    const bool dial = m_deps.services.dialDragging();
    for (const auto& notch : m_notches)
        notch->setTakesMouseEvents(zoneContains(notch->hoverZone(), p) || dial);
}

void NotchController::closeIslands() {
    for (const auto& notch : m_notches)
        notch->closeNow();
}

void NotchController::toggleLock() {
    // With no islands allLocked would stay true below, as if there were something to unlock.
    if (m_notches.empty())
        return;
    bool allLocked = true;
    for (const auto& notch : m_notches)
        allLocked = allLocked && notch->locked();
    // Mixed states end up locked: with one of two islands locked the first press locks both, the
    // next unlocks both. All locks are set before any island opens or closes.
    for (const auto& notch : m_notches)
        notch->setLocked(!allLocked, SpringKind::liquid);
    // allLocked still tells the state before the change, so true means the islands have just been
    // unlocked.
    if (allLocked)
        closeIfPointerAway();
    else
        openLocked();
}

void NotchController::openLocked() {
    // Locked by the hot key: the islands open at once, wherever the pointer is, rather than
    // at its next movement (which may be long in coming).
    if (!m_deps.settings.enabled())
        return;
    for (const auto& notch : m_notches) {
        if (notch->locked() && !notch->hovering())
            notch->setHovering(true, SpringKind::liquid);
    }
}

void NotchController::closeIfPointerAway() {
    // Released by the hot key while the pointer is already elsewhere: no movement may come
    // to close the island, so it closes now, as a movement there would close it.
    if (!m_deps.settings.enabled())
        return;
    const QPointF p = m_deps.pointer();
    const bool dial = m_deps.services.dialDragging();
    const SteadyTime now = m_deps.clock.steadyNow();
    for (const auto& notch : m_notches) {
        // The same conditions as in updateForMouse(), for either activation mode. The order
        // matters: only open, unlocked islands follow the pointer here, and heldForPointer() is
        // again asked after that.
        if (notch->hovering() && !notch->locked() && !notch->followPointer(p) &&
            !notch->heldForPointer() && now >= notch->hoverGraceUntil() && !dial)
            notch->setHovering(false, SpringKind::liquidClose);
    }
}

} // namespace nimbrel
