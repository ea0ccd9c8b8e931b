// The five kinds of peek: a short automatic opening of every island with one shared end.
#include "app/Localization/L10n.h"
#include "app/Settings/Observe.h"
#include "app/Settings/Settings.h"
#include "app/Shell/NotchController.h"
#include "app/Shell/PeekSounds.h"
#include "app/Shell/ShellLog.h"

#include <algorithm>
#include <cmath>

namespace nimbrel {

using SpringKind = IslandSpring::Kind;
using SettingsValues::PanelTab;
using SettingsValues::PeekKind;

namespace {
// Negative times become zero, and rounding keeps a fraction such as 3.5 s at exactly 3500 ms.
std::chrono::milliseconds toMs(double seconds) {
    return std::chrono::milliseconds(std::llround(std::max(0.0, seconds) * 1000.0));
}
// Species shown by the Pokémon peek's test.
constexpr PeekPokemon kTestPokemon{25, false};
} // namespace

// ---- the shared deadline ------------------------------------------------------------------

void NotchController::scheduleUnpeek(double seconds) {
    // Steady time: a clock change must not stretch or cut a peek.
    const SteadyTime now = m_deps.clock.steadyNow();
    const SteadyTime candidate = now + toMs(seconds);
    // The end only ever moves later. A water peek at 0 s ends at 10 s; a track change at 2 s would
    // end at 5.5 s, so the end stays at 10 s and the wait is now 8 s. A shorter peek thus never
    // cuts off a longer one.
    m_peekDeadline = m_peekDeadline ? std::max(*m_peekDeadline, candidate) : candidate;
    const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(*m_peekDeadline - now);
    m_peekWork = ScopedTask(m_deps.scheduler,
                            m_deps.scheduler.after(std::max(wait, std::chrono::milliseconds(0)),
                                                   [this] { endPeeks(); }));
}

// Closes the peek on all islands, whatever its kind. Clearing the deadline lets the next peek
// start from its own length and makes peekTimeLeft() report none.
void NotchController::endPeeks() {
    m_peekDeadline.reset();
    for (const auto& notch : m_notches)
        notch->setPeeking(false, SpringKind::liquidClose);
}

std::optional<std::chrono::milliseconds> NotchController::peekTimeLeft() const {
    if (!m_peekDeadline)
        return std::nullopt;
    // Not clamped: negative when the deadline has passed but endPeeks() has not run yet.
    return std::chrono::duration_cast<std::chrono::milliseconds>(*m_peekDeadline -
                                                                 m_deps.clock.steadyNow());
}

// ---- music ---------------------------------------------------------------------------------

void NotchController::noteTrack(const QString& trackKey, const QString& title) {
    // Before the first report the stored key is empty and equals no key, so that report always
    // gets through.
    if (m_lastTrackKey == trackKey)
        return;
    m_lastTrackKey = trackKey;
    // Such a key is remembered but neither peeks nor counts as the first title. Track A, then a
    // key without title, then A again therefore counts as a change.
    if (title.isEmpty())
        return;
    // The first title seen after start never peeks.
    if (m_peekSeeded && m_deps.settings.musicEnabled() && m_deps.settings.peekOnTrackChange())
        triggerPeek();
    // Set even while the switches are off, so turning them on later makes the very next track
    // peek.
    m_peekSeeded = true;
}

// Two passes: tab and kind are set on all islands before the first one opens, so none opens with
// the content of an earlier peek.
void NotchController::triggerPeek() {
    for (const auto& notch : m_notches) {
        notch->setTab(PanelTab::nook);
        notch->setPeekKind(PeekKind::music);
    }
    for (const auto& notch : m_notches)
        notch->setPeeking(true, SpringKind::liquid);
    scheduleUnpeek(kMusicPeek);
}

// ---- charger and battery --------------------------------------------------------------------

void NotchController::observeChargeState() {
    // Must come before the first check, which starts the repeating timer only when this is set.
    m_watchCharge = true;
    checkCharge(); // the first reading only records the state
    observe(&m_deps.settings, &Settings::chargeTestPing, &Settings::chargeTestPingChanged, this,
            [this](qint64) {
                // The test shows the real charge, or 80 without a reading, and leaves the
                // remembered state alone, so it cannot hide or cause a real alert.
                const auto reading = m_deps.readBattery ? m_deps.readBattery() : std::nullopt;
                triggerChargePeek(reading ? reading->percent : 80, false, false);
                m_deps.sounds.charge(m_deps.settings);
            },
            {.skipInitial = true});
}

void NotchController::checkCharge() {
    const auto reading = m_deps.readBattery ? m_deps.readBattery() : std::nullopt;
    // A battery is read again every kBatteryInterval (a power source need not announce its
    // changes); a machine without one is looked at again when the power source announces a
    // change, which calls this.
    if (!reading) {
        // The last known state is kept: a battery that comes back is compared with the reading
        // before it went.
        m_batteryTimer.cancel();
        return;
    }
    // A running timer is left alone, so checks announced by the power source do not push the next
    // regular reading back.
    if (m_watchCharge && !m_batteryTimer.isPending())
        m_batteryTimer = ScopedTask(
            m_deps.scheduler, m_deps.scheduler.every(kBatteryInterval, [this] { checkCharge(); }));
    const Settings& s = m_deps.settings;
    const bool plugged = reading->plugged;
    const bool full = plugged && reading->percent >= 100;
    // Without an earlier reading there is nothing to compare with, so starting up on the charger
    // stays quiet.
    if (m_lastPlugged && s.chargeNotifyEnabled()) {
        if (plugged && !*m_lastPlugged) {
            // Plugging in is tested before fullness: connecting at 100 % gives one peek, marked
            // full. m_lastFull is then true, so the next reading does not announce the same thing
            // again.
            triggerChargePeek(reading->percent, reading->percent >= 100, false);
            m_deps.sounds.charge(s);
        } else if (!plugged && *m_lastPlugged) {
            // Unplugging plays no sound, with or without its peek.
            if (s.chargeNotifyOnUnplug())
                triggerChargePeek(reading->percent, false, true);
        } else if (full && !m_lastFull && s.chargeNotifyOnFull()) {
            // Only the step to full counts: plugged readings of 99, 100, 100 peek once, at the
            // first 100.
            triggerChargePeek(100, true, false);
            m_deps.sounds.charge(s);
        }
    }
    // Recorded even while the notices are off, so switching them on does not announce an old
    // change.
    m_lastPlugged = plugged;
    m_lastFull = full;
}

// Leaves the island's tab as it is, unlike the music, water and agent peeks. The values are set
// before the island opens.
void NotchController::triggerChargePeek(int percent, bool full, bool unplugged) {
    for (const auto& notch : m_notches) {
        notch->setPeekKind(PeekKind::charge);
        notch->setCharge(percent, full, unplugged);
        notch->setPeeking(true, SpringKind::chargePop);
    }
    scheduleUnpeek(kChargePeek);
}

// ---- water -----------------------------------------------------------------------------------

void NotchController::observeWaterReminder() {
    restartWaterTimer();
    connect(&m_deps.settings, &Settings::waterReminderEnabledChanged, this,
            [this] { restartWaterTimer(); });
    connect(&m_deps.settings, &Settings::waterIntervalMinutesChanged, this,
            [this] { restartWaterTimer(); });
    observe(&m_deps.settings, &Settings::waterTestPing, &Settings::waterTestPingChanged, this,
            [this](qint64) { triggerWaterPeek(true); }, {.skipInitial = true});
}

// Runs at start and whenever the switch or the interval changes; each time the count begins anew,
// so a changed interval applies in full from that moment.
void NotchController::restartWaterTimer() {
    m_waterTimer.cancel();
    if (!m_deps.settings.waterReminderEnabled())
        return;
    // A stored interval below one minute counts as one minute.
    const qint64 minutes = std::max<qint64>(1, m_deps.settings.waterIntervalMinutes());
    m_waterTimer =
        ScopedTask(m_deps.scheduler, m_deps.scheduler.every(std::chrono::minutes(minutes),
                                                            [this] { triggerWaterPeek(false); }));
}

// A test shows the peek and plays the sound whatever the reminder switch says, and never logs a
// drink.
void NotchController::triggerWaterPeek(bool test) {
    if (!test) {
        if (!m_deps.settings.waterReminderEnabled())
            return;
        if (m_deps.settings.waterAutoLog()) {
            // A reminder that falls while nobody is there (overnight) counts no drink.
            const auto interval =
                std::chrono::minutes(std::max<qint64>(1, m_deps.settings.waterIntervalMinutes()));
            // The reminder interval is also the window for activity: at 60 minutes a drink is
            // logged only if the user was there within the last 60. Peek and sound follow either
            // way.
            if (!m_deps.userActiveWithin || m_deps.userActiveWithin(interval))
                m_deps.settings.logWaterDrink();
            else
                qCInfo(lcShell, "Water: reminder while the session is idle, no drink logged");
        }
    }
    for (const auto& notch : m_notches) {
        notch->setTab(PanelTab::nook);
        notch->setPeekKind(PeekKind::water);
    }
    for (const auto& notch : m_notches)
        notch->setPeeking(true, SpringKind::liquid);
    m_deps.sounds.water(m_deps.settings);
    scheduleUnpeek(kWaterPeek);
}

// ---- coding agents ---------------------------------------------------------------------------

void NotchController::handleAgentAlert(const AgentAlert& session, AgentState state) {
    const Settings& s = m_deps.settings;
    // The two switches cover only done and waiting; an alert in another state passes both.
    if (state == AgentState::done && !s.agentNotifyOnDone())
        return;
    if (state == AgentState::waiting && !s.agentNotifyOnWaiting())
        return;
    // This switch silences only the peek; the sound is asked for either way.
    if (s.agentTextNotifEnabled()) {
        std::optional<QString> title = session.title ? session.title : session.message;
        std::optional<QString> project = session.projectName;
        // An empty name is treated like an unknown one, so the island gets none rather than a
        // blank project.
        if (project && project->isEmpty())
            project.reset();
        triggerAgentPeek(state, std::move(title), std::move(project));
    }
    m_deps.sounds.agent(s, state);
}

void NotchController::triggerAgentPeek(AgentState state, std::optional<QString> title,
                                       std::optional<QString> project) {
    for (const auto& notch : m_notches) {
        notch->setTab(PanelTab::nook);
        notch->setPeekKind(PeekKind::agent);
        // Passed without moving, since each further island needs the same title and project.
        notch->setAgentPeek(state, title, project);
    }
    for (const auto& notch : m_notches)
        notch->setPeeking(true, SpringKind::liquid);
    scheduleUnpeek(state == AgentState::waiting ? kAgentWaitingPeek : kAgentPeek);
}

void NotchController::triggerAgentTestPeek() {
    // Goes straight to the peek, past the switches that handleAgentAlert() checks.
    triggerAgentPeek(AgentState::waiting, L(QStringLiteral("agent.test.title")),
                     QStringLiteral("my-project"));
    // The test plays the waiting sound whatever the agent sound switch says.
    m_deps.sounds.named(m_deps.settings.agentWaitingSoundName());
}

// ---- Pokémon ---------------------------------------------------------------------------------

void NotchController::observeAgentTests() {
    observe(&m_deps.settings, &Settings::agentTestPing, &Settings::agentTestPingChanged, this,
            [this](qint64) { triggerAgentTestPeek(); }, {.skipInitial = true});
}

void NotchController::observePokemonSwitches() {
    observe(&m_deps.settings, &Settings::pokemonPopupTestPing,
            &Settings::pokemonPopupTestPingChanged, this,
            [this](qint64) { triggerPokemonPeek(kTestPokemon, true); }, {.skipInitial = true});
    // Any of the three switches going off closes a Pokémon peek at once; the shared deadline
    // keeps running for the other kinds.
    auto closeIfOff = [this] {
        const Settings& s = m_deps.settings;
        // All three must be on for a Pokémon peek to stay, the same three that
        // triggerPokemonPeek() asks before opening one.
        if (s.pokemonCatchPopupEnabled() && s.pokemonEnabled() && s.enabled())
            return;
        for (const auto& notch : m_notches) {
            // An island whose latest peek is of another kind is left open.
            if (notch->peekKind() != PeekKind::pokemon)
                continue;
            notch->setPeeking(false, SpringKind::liquidClose);
            // The Pokémon is dropped after the closing has begun, while the preview mark keeps its
            // value.
            notch->setPokemonPeek(std::nullopt, notch->pokemonPeekIsPreview());
        }
    };
    connect(&m_deps.settings, &Settings::pokemonCatchPopupEnabledChanged, this, closeIfOff);
    connect(&m_deps.settings, &Settings::pokemonEnabledChanged, this, closeIfOff);
    connect(&m_deps.settings, &Settings::enabledChanged, this, closeIfOff);
    // Brings the islands in line with the switches as they are now, without waiting for a change.
    closeIfOff();
}

void NotchController::pokemonCaptured(PeekPokemon pokemon) {
    triggerPokemonPeek(pokemon, false);
}

// The preview obeys the same switches as a real catch, so a test shows nothing while one is off.
// The Pokémon and the kind are set on all islands before the first opens; their tab stays as it
// is.
void NotchController::triggerPokemonPeek(PeekPokemon pokemon, bool preview) {
    const Settings& s = m_deps.settings;
    if (!s.enabled() || !s.pokemonEnabled() || !s.pokemonCatchPopupEnabled())
        return;
    for (const auto& notch : m_notches) {
        notch->setPokemonPeek(pokemon, preview);
        notch->setPeekKind(PeekKind::pokemon);
    }
    for (const auto& notch : m_notches)
        notch->setPeeking(true, SpringKind::liquid);
    scheduleUnpeek(kPokemonPeek);
}

} // namespace nimbrel
