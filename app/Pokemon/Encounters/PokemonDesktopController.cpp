#include "app/Pokemon/Encounters/PokemonDesktopController.h"

#include "app/Pokemon/Store/PokemonLog.h"
#include "app/Pokemon/Store/PokemonStore.h"
#include "platform/Time/Clock.h"
#include "platform/Time/RandomSource.h"
#include "platform/UserPresence/UserPresence.h"

#include <algorithm>
#include <cmath>

namespace nimbrel {

PokemonDesktopController::PokemonDesktopController(Deps deps) : m_deps(deps) {
    m_deps.panels.onHover = [this](bool inside) {
        hoverChanged(inside);
    };
    m_deps.panels.onScreensChanged = [this] {
        screensChanged();
    };
}

PokemonDesktopController::~PokemonDesktopController() {
    stop();
    m_deps.panels.onHover = nullptr;
    m_deps.panels.onScreensChanged = nullptr;
}

double PokemonDesktopController::now() const {
    return PokemonDate::fromDateTime(m_deps.clock.now()).secondsSinceReference();
}

double PokemonDesktopController::draw(double low, double high) {
    return low + m_deps.random.unit() * (high - low);
}

void PokemonDesktopController::start() {
    if (m_running)
        return;
    m_running = true;
    m_enabledConnection = connect(&m_deps.store, &PokemonStore::enabledChanged, this,
                                  &PokemonDesktopController::enabledChanged);
    m_encounterConnection = connect(&m_deps.store, &PokemonStore::encounterChanged, this,
                                    &PokemonDesktopController::syncEncounter);
    enabledChanged();
    syncEncounter();
}

void PokemonDesktopController::stop() {
    m_running = false;
    if (m_tick)
        m_deps.scheduler.cancel(m_tick);
    m_tick = 0;
    disconnect(m_enabledConnection);
    disconnect(m_encounterConnection);
    closeInfo();
    m_deps.panels.close();
    m_displayed.reset();
}

void PokemonDesktopController::enabledChanged() {
    if (!m_running)
        return;
    const bool on = m_deps.store.enabled();
    if (on)
        m_next = now() + draw(5, 15);
    else
        m_next.reset();
    // The panel goes first, so the cleared encounter below is not taken for one that ended.
    syncWindows();
    if (!on)
        m_deps.store.publishEncounter(std::nullopt);
    configureTimer();
}

void PokemonDesktopController::setPaused(bool paused) {
    m_paused = paused;
    if (paused && m_deps.store.encounter()) {
        qCInfo(lcPokemon, "Pokemon: the user is away; the wild encounter leaves");
        m_deps.store.publishEncounter(std::nullopt);
    }
    // Back from sleep, a session switch or the lock: the next one comes a while later.
    m_next = now() + draw(120, 480);
    syncWindows();
    configureTimer();
}

std::optional<double> PokemonDesktopController::nextDue() const {
    if (!m_running || !m_deps.store.enabled() || m_paused)
        return std::nullopt;
    double due = m_deps.store.progress().adventure.biomeChangesAt.secondsSinceReference();
    const auto& e = m_deps.store.encounter();
    if (e && e->phase == PokemonEncounter::Phase::waiting)
        due = std::min(due, e->expiresAt.secondsSinceReference());
    if (!e && m_next)
        due = std::min(due, *m_next);
    return due;
}

void PokemonDesktopController::configureTimer() {
    if (m_tick)
        m_deps.scheduler.cancel(m_tick);
    m_tick = 0;
    const std::optional<double> due = nextDue();
    if (!due)
        return;
    // Asleep until the next thing falls due, a millisecond past it so the wake-up finds it
    // due. The wall clock may be set meanwhile: the wait is never longer than kLongestSleep.
    // Something already due that the last wake-up could not move (a biome the store cannot
    // save) is looked at again a second later, as often as it always was.
    const double wait = *due - now();
    const auto delay =
        wait > 0
            ? std::min(std::chrono::milliseconds(qint64(std::ceil(wait * 1000)) + 1), kLongestSleep)
            : std::chrono::milliseconds(1000);
    m_tick = m_deps.scheduler.after(delay, [this] {
        m_tick = 0;
        tick();
        configureTimer();
    });
}

void PokemonDesktopController::tick() {
    const double t = now();
    m_deps.store.refreshAdventure(PokemonDate(t));
    const auto& e = m_deps.store.encounter();
    if (e && e->phase == PokemonEncounter::Phase::waiting &&
        t >= e->expiresAt.secondsSinceReference())
        m_deps.store.dismissEncounter();
    if (m_deps.store.encounter() || !m_next || t < *m_next)
        return;
    const std::optional<double> idle = m_deps.idle ? m_deps.idle->seconds() : std::nullopt;
    if (idle.value_or(0) < kIdleLimit)
        m_deps.store.summon(true);
    m_next = t + draw(120, 480);
}

void PokemonDesktopController::syncWindows() {
    if (m_deps.store.enabled() && !m_paused) {
        syncEncounter();
        return;
    }
    closeInfo();
    m_deps.panels.close();
    m_displayed.reset();
}

void PokemonDesktopController::syncEncounter() {
    if (!m_running)
        return;
    showEncounter();
    // What falls due next changes with the encounter (its expiry, the next one's time).
    configureTimer();
}

void PokemonDesktopController::showEncounter() {
    const auto& e = m_deps.store.encounter();
    if (m_deps.store.enabled() && !m_paused && e) {
        // The information panel goes as soon as a ball is thrown.
        if (e->phase != PokemonEncounter::Phase::waiting)
            closeInfo();
        if (m_displayed == e->id)
            return;
        closeInfo();
        m_deps.panels.close();
        m_displayed = e->id;
        showPanel();
        return;
    }
    closeInfo();
    if (m_displayed)
        m_next = now() + draw(120, 480);
    m_deps.panels.close();
    m_displayed.reset();
}

void PokemonDesktopController::showPanel() {
    m_origin = randomOrigin(PokemonEncounterPanels::kPanelSize);
    m_deps.panels.show(m_origin);
}

void PokemonDesktopController::screensChanged() {
    closeInfo();
    if (m_displayed) {
        qCInfo(lcPokemon, "Pokemon: the screens changed; the wild encounter moves");
        showPanel();
    }
}

void PokemonDesktopController::closeInfo() {
    if (m_hoverDismiss)
        m_deps.scheduler.cancel(m_hoverDismiss);
    m_hoverDismiss = 0;
    if (m_infoShown)
        m_deps.panels.closeInfo();
    m_infoShown = false;
}

void PokemonDesktopController::hoverChanged(bool inside) {
    if (m_hoverDismiss)
        m_deps.scheduler.cancel(m_hoverDismiss);
    m_hoverDismiss = 0;
    if (!inside) {
        m_hoverDismiss = m_deps.scheduler.after(std::chrono::milliseconds(kHoverDismissMs), [this] {
            m_hoverDismiss = 0;
            closeInfo();
        });
        return;
    }
    if (m_infoShown || !m_running)
        return;
    const auto& e = m_deps.store.encounter();
    if (!m_deps.store.enabled() || m_paused || !e || e->phase != PokemonEncounter::Phase::waiting ||
        e->stoneID || !m_displayed)
        return;
    const QSizeF size = m_deps.panels.infoSize();
    const std::optional<QRectF> area = m_deps.panels.panelScreenArea();
    m_deps.panels.showInfo(area ? infoOrigin(m_origin, size, *area) : QPointF(0, 0));
    m_infoShown = true;
}

QPointF PokemonDesktopController::infoOrigin(QPointF panel, QSizeF info, const QRectF& screen) {
    const QRectF area = screen.adjusted(8, 8, -8, -8);
    const QSizeF p = PokemonEncounterPanels::kPanelSize;
    const double cx = panel.x() + p.width() / 2, cy = panel.y() + p.height() / 2;
    double x = cx + 34;
    if (x + info.width() > area.right())
        x = cx - 34 - info.width();
    double y = cy - info.height() / 2;
    // The lower bound last: a panel larger than the area keeps its left and top edges in.
    x = std::max(area.left(), std::min(x, area.right() - info.width()));
    y = std::max(area.top(), std::min(y, area.bottom() - info.height()));
    return {x, y};
}

namespace {

// `rects` (closed, perhaps only a line) less the inside of `cut`: each rectangle the cut
// crosses leaves the up to four pieces around it, which may touch the cut's edges.
QList<QRectF> subtract(const QList<QRectF>& rects, const QRectF& cut) {
    QList<QRectF> out;
    const auto piece = [&out](double left, double top, double right, double bottom) {
        out.append(QRectF(QPointF(left, top), QPointF(right, bottom)));
    };
    for (const QRectF& r : rects) {
        if (!(r.left() < cut.right() && r.right() > cut.left() && r.top() < cut.bottom() &&
              r.bottom() > cut.top())) {
            out.append(r);
            continue;
        }
        if (r.top() < cut.top())
            piece(r.left(), r.top(), r.right(), cut.top());
        if (r.bottom() > cut.bottom())
            piece(r.left(), cut.bottom(), r.right(), r.bottom());
        const double top = std::max(r.top(), cut.top());
        const double bottom = std::min(r.bottom(), cut.bottom());
        if (r.left() < cut.left())
            piece(r.left(), top, cut.left(), bottom);
        if (r.right() > cut.right())
            piece(cut.right(), top, r.right(), bottom);
    }
    return out;
}

} // namespace

QPointF PokemonDesktopController::randomOrigin(QSizeF size) {
    const std::optional<QRectF> screen = m_deps.panels.screenArea();
    if (!screen)
        return {0, 0};
    const QRectF area = screen->adjusted(18, 18, -18, -18);
    const double right = std::max(area.left(), area.right() - size.width());
    const double bottom = std::max(area.top(), area.bottom() - size.height());
    // The top-left corners the panel may take: none from which it would cover an island
    // (closed or open) or the welcome.
    QList<QRectF> free{QRectF(QPointF(area.left(), area.top()), QPointF(right, bottom))};
    if (m_keepClear) {
        for (const QRectF& kept : m_keepClear())
            free =
                subtract(free, QRectF(kept.left() - size.width(), kept.top() - size.height(),
                                      kept.width() + size.width(), kept.height() + size.height()));
    }
    if (free.size() == 1) {
        const QRectF& only = free.front();
        const double x = draw(only.left(), only.right());
        const double y = draw(only.top(), only.bottom());
        return {x, y};
    }
    if (free.isEmpty()) {
        // Nowhere clear (a screen the islands fill): anywhere on it, as before.
        const double x = draw(area.left(), right);
        const double y = draw(area.top(), bottom);
        return {x, y};
    }
    // One of the free pieces, each as likely as the room it offers, then a place in it.
    double total = 0;
    for (const QRectF& piece : free)
        total += (piece.width() + 1) * (piece.height() + 1);
    double pick = draw(0, total);
    const QRectF* chosen = &free.back();
    for (const QRectF& piece : free) {
        const double room = (piece.width() + 1) * (piece.height() + 1);
        if (pick < room) {
            chosen = &piece;
            break;
        }
        pick -= room;
    }
    const double x = draw(chosen->left(), chosen->right());
    const double y = draw(chosen->top(), chosen->bottom());
    return {x, y};
}

} // namespace nimbrel
