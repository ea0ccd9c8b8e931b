/*
 * Runs the audio chain from the settings and turns what the render side reports into panel state.
 * The two switches reach start() or stop(); device reports, retries and the watchdog reach
 * restart(). Builds go through doStart(), which removes the old chain and gets its outcome in
 * startFinished(). EqShared carries gains, balance and width to the renderer and brings back a
 * count of loud blocks, read by the watchdog, and a ring of samples, read by the meters while the
 * panel is shown. configure() has to come first, as restart() does nothing without settings.
 */
#include "app/Equalizer/EqualizerController.h"

#include "app/Equalizer/EqAppMixer.h"
#include "app/Equalizer/EqLog.h"
#include "app/Settings/Observe.h"
#include "app/Settings/Settings.h"

#include <algorithm>

namespace nimbrel {

EqualizerController::EqualizerController(AudioTap& tap, const Clock& clock, Scheduler& scheduler,
                                         AppAudio* appAudio, QObject* parent)
    : QObject(parent), m_tap(tap), m_clock(clock), m_scheduler(scheduler),
      m_shared(std::make_unique<EqShared>()), m_renderer(std::make_unique<EqRenderer>(*m_shared)),
      m_appAudio(appAudio), m_snapshot(SpectrumAnalyser::kSize) {
    m_lastNonSilent = m_clock.steadyNow();
    m_tap.setDeviceChangedHandler([self = QPointer(this)](const QString& reason) {
        if (!self)
            return;
        qCInfo(lcEq).noquote() << "EQ: device change —" << reason;
        self->deviceChanged();
    });
}

// The chain is torn down only by stop(), a restart or a failed start; the application stops
// it at termination before this runs.
EqualizerController::~EqualizerController() {
    m_tap.setDeviceChangedHandler(nullptr);
}

EqAppMixer& EqualizerController::appMixer() {
    if (!m_mixer)
        m_mixer = std::make_unique<EqAppMixer>(*m_shared, m_appAudio, m_clock, m_scheduler);
    return *m_mixer;
}

bool EqualizerController::wantsRun() const {
    return m_settings && m_settings->eqEnabled() && m_settings->eqPowerOn();
}

void EqualizerController::configure(Settings& settings) {
    m_tap.recover();
    for (const auto& c : m_bag)
        QObject::disconnect(c);
    m_bag.clear();
    m_settings = &settings;
    // An empty value equals neither true nor false, so the first call of runChanged acts whichever
    // way the switches stand.
    m_lastRun.reset();

    // Both switches share this and the passed value is ignored, since only the two together
    // decide. Turning the power on while eqEnabled is off still gives false, which equals
    // m_lastRun, so nothing happens.
    auto runChanged = [this](bool) {
        const bool run = wantsRun();
        if (m_lastRun == run)
            return;
        m_lastRun = run;
        run ? start() : stop();
    };
    m_bag.push_back(
        observe(&settings, &Settings::eqEnabled, &Settings::eqEnabledChanged, this, runChanged));
    m_bag.push_back(
        observe(&settings, &Settings::eqPowerOn, &Settings::eqPowerOnChanged, this, runChanged));
    m_bag.push_back(observe(&settings, &Settings::eqGains, &Settings::eqGainsChanged, this,
                            [this](const RealList&) { applyGains(); }));
    m_bag.push_back(observe(&settings, &Settings::eqPreamp, &Settings::eqPreampChanged, this,
                            [this](double) { applyGains(); }));
    m_bag.push_back(observe(&settings, &Settings::eqBalance, &Settings::eqBalanceChanged, this,
                            [this](double b) { m_shared->setBalance(b); }));
    m_bag.push_back(observe(&settings, &Settings::eqWidth, &Settings::eqWidthChanged, this,
                            [this](double w) { m_shared->setWidth(w); }));
    EqAppMixer& mixer = appMixer();
    mixer.setSettings(&settings);
    m_bag.push_back(
        observe(&settings, &Settings::eqAppMixerEnabled, &Settings::eqAppMixerEnabledChanged, this,
                [this](bool on) { appMixer().mixerEnabledChanged(on); }, {.dropDuplicates = true}));
}

void EqualizerController::applyGains() {
    if (!m_settings)
        return;
    m_shared->setGains(normalizedGains(m_settings->eqGains()), m_settings->eqPreamp());
}

// The default empty error means that leaving Error also clears the old text. A new text in the
// same state is still announced.
void EqualizerController::setState(State state, const QString& error) {
    if (m_state == state && m_errorText == error)
        return;
    m_state = state;
    m_errorText = error;
    emit stateChanged();
}

void EqualizerController::start() {
    if (m_state == State::Starting || m_state == State::Running)
        return;
    ++m_generation;
    m_errorRetries = 0;
    // Set before doStart(), because a tap may finish inside its start() call and startFinished()
    // then sets the final state; the other order would overwrite that with Starting.
    setState(State::Starting);
    doStart(m_generation);
}

void EqualizerController::stop() {
    // Bumped first, so a start still under way is already stale when its completion arrives, even
    // during the teardown.
    ++m_generation;
    m_restartWork.cancel();
    teardownCore();
    setState(State::Off);
}

// Unlike start(), rebuilds a chain that is running or still starting, and leaves m_errorRetries
// alone so that repeated failures use up the same allowance.
void EqualizerController::restart() {
    if (!wantsRun())
        return;
    ++m_generation;
    setState(State::Starting);
    doStart(m_generation);
}

void EqualizerController::retryFromError() {
    if (m_state == State::Error)
        restart();
}

void EqualizerController::deviceChanged() {
    if (m_state == State::Off)
        return;
    if (m_state == State::Error && !wantsRun())
        return;
    m_restartWork = ScopedTask(m_scheduler, m_scheduler.after(kDeviceDebounce, [this] {
        m_restartWork = ScopedTask();
        restart();
    }));
}

void EqualizerController::doStart(quint64 generation) {
    // A new chain never stacks on an old one.
    teardownCore();
    // Sent before the tap starts, so the first rendered frames use the current gains.
    applyGains();
    m_tap.start(*m_shared, *m_renderer,
                [self = QPointer(this), generation](const AudioTapResult& result) {
                    if (self)
                        self->startFinished(generation, result);
                });
}

void EqualizerController::startFinished(quint64 generation, const AudioTapResult& result) {
    if (generation != m_generation)
        return;
    if (!result.ok) {
        teardownCore();
        setState(State::Error, result.error);
        qCWarning(lcEq).noquote() << "⚠️ EQ: start failed —" << result.error;
        ++m_errorRetries;
        // Retries follow after 5, 10 and 15 seconds. The fourth failure in a row makes the count
        // 4, above kMaxRetries, and the state stays Error until start() or a device change tries
        // again.
        if (m_errorRetries > kMaxRetries || !wantsRun())
            return;
        m_restartWork =
            ScopedTask(m_scheduler, m_scheduler.after(kRetryStep * m_errorRetries, [this] {
                m_restartWork = ScopedTask();
                retryFromError();
            }));
        return;
    }
    m_sampleRate = result.sampleRate;
    // Silence is counted from this start, and blocks that were loud before it are marked as seen,
    // so the watchdog judges only the new chain.
    m_lastStart = m_clock.steadyNow();
    m_lastNonSilent = m_lastStart;
    m_seenLoudBlocks = m_shared->loudBlocks.load();
    m_errorRetries = 0;
    setState(State::Running);
    qCInfo(lcEq).noquote() << "EQ: running —" << result.outputDevice << result.sampleRate << "Hz";
    m_watchdog =
        ScopedTask(m_scheduler, m_scheduler.every(kWatchdogInterval, [this] { watchdogTick(); }));
    if (m_mixer)
        m_mixer->engineStarted(result.outputDevice, result.sampleRate);
}

// Also runs when nothing is built, as on the first start, so the tap's stop() has to accept that.
// A restart from watchdogTick() gets here inside the watchdog's own callback, which is then
// cancelled while it runs.
void EqualizerController::teardownCore() {
    if (m_mixer)
        m_mixer->engineStopped();
    m_watchdog.cancel();
    m_tap.stop();
    setHasSignal(false);
}

void EqualizerController::watchdogTick() {
    if (m_state != State::Running)
        return;
    if (!m_tap.playbackRunning()) {
        qCWarning(lcEq) << "⚠️ EQ: playback stopped by itself — rebuild";
        restart();
        return;
    }
    const SteadyTime now = m_clock.steadyNow();
    // Only a change of the count matters, and no other shared data is read on the strength of it,
    // so relaxed order is enough.
    const std::uint64_t loud = m_shared->loudBlocks.load(std::memory_order_relaxed);
    if (loud != m_seenLoudBlocks) {
        m_seenLoudBlocks = loud;
        m_lastNonSilent = now;
    }
    const SteadyTime silence = now - m_lastNonSilent;
    setHasSignal(silence < kSignalWindow);
    setLongSilence(silence > kLongSilence);
    // Both limits must pass, and a successful start resets both times: a chain silent from its
    // start is first rebuilt by the tick at about 302 seconds, not after each 60 seconds of
    // silence.
    if (m_tap.rebuildsOnLongSilence() && silence > kStallSilence &&
        now - m_lastStart > kStallMinRun) {
        qCWarning(lcEq).noquote()
            << "⚠️ EQ: silent for"
            << std::chrono::duration_cast<std::chrono::seconds>(silence).count() << "s — rebuild";
        restart();
    }
}

void EqualizerController::panelAppeared() {
    if (m_visTimer.isPending() || m_metersWake.isPending())
        return;
    // The panel has just come up: whatever the ring holds counts as new, and the quiet and
    // stall times start now.
    const SteadyTime now = m_clock.steadyNow();
    m_lastAnaWrite = m_shared->anaWrite.load(std::memory_order_acquire);
    m_lastFresh = now;
    m_lastSound = now;
    startMeters();
}

void EqualizerController::panelDisappeared() {
    m_visTimer.cancel();
    m_metersWake.cancel();
    publishLevels(BandLevels{});
}

void EqualizerController::startMeters() {
    qCDebug(lcEq) << "EQ: meters running";
    m_metersWake.cancel();
    m_visTimer =
        ScopedTask(m_scheduler, m_scheduler.every(kAnalyserInterval, [this] { analyzeTick(); }));
}

void EqualizerController::analyzeTick() {
    if (m_state == State::Running) {
        analyzeRunning();
        return;
    }
    BandLevels levels = m_bandLevels;
    if (SpectrumAnalyser::idleDecay(levels))
        publishLevels(levels);
    else
        metersToRest();
}

void EqualizerController::analyzeRunning() {
    const SteadyTime now = m_clock.steadyNow();
    if (takeFreshSamples())
        m_lastFresh = now;
    if (now - m_lastFresh >= kMetersStall) {
        // Nothing is rendered any more: the ring holds the last sound, not the present.
        metersToRest();
        return;
    }
    if (!m_analyser)
        m_analyser = std::make_unique<SpectrumAnalyser>();
    m_shared->analyserSnapshot(m_snapshot.data());
    if (SpectrumAnalyser::peakOf(m_snapshot.data()) > EqShared::kSilencePeak)
        m_lastSound = now;
    publishLevels(m_analyser->analyse(m_snapshot.data(), m_sampleRate, m_bandLevels));
    // Looks at the levels just published. Bars at or below 0.01 are not enough to rest: a faint
    // sound above kSilencePeak keeps renewing m_lastSound and so keeps the timer going.
    const bool down = std::all_of(m_bandLevels.begin(), m_bandLevels.end(),
                                  [](float v) { return v <= kMeterRestLevel; });
    if (down && now - m_lastSound >= kMetersQuiet)
        metersToRest();
}

// Looking uses the news up: a second call with no write in between returns false.
bool EqualizerController::takeFreshSamples() {
    const std::uint64_t write = m_shared->anaWrite.load(std::memory_order_acquire);
    if (write == m_lastAnaWrite)
        return false;
    m_lastAnaWrite = write;
    return true;
}

void EqualizerController::metersToRest() {
    qCDebug(lcEq) << "EQ: meters at rest";
    m_visTimer.cancel();
    // Drops whatever the bars still show to zero, with no signal when they are there already.
    if (m_bandLevels != BandLevels{})
        publishLevels(BandLevels{});
    m_metersWake =
        ScopedTask(m_scheduler, m_scheduler.every(kMetersWakeCheck, [this] { metersWakeCheck(); }));
}

void EqualizerController::metersWakeCheck() {
    // Only new samples with sound in them wake the meters: a ring left behind by a stopped
    // render side, or one full of silence, does not.
    if (m_state != State::Running || !takeFreshSamples())
        return;
    m_shared->analyserSnapshot(m_snapshot.data());
    if (SpectrumAnalyser::peakOf(m_snapshot.data()) <= EqShared::kSilencePeak)
        return;
    const SteadyTime now = m_clock.steadyNow();
    // The old times date from before the rest; kept, they could make the first analyser tick see a
    // stall and stop the meters again.
    m_lastFresh = now;
    m_lastSound = now;
    startMeters();
}

void EqualizerController::setHasSignal(bool on) {
    if (m_hasSignal == on)
        return;
    m_hasSignal = on;
    emit hasSignalChanged();
}

void EqualizerController::setLongSilence(bool on) {
    if (m_longSilence == on)
        return;
    m_longSilence = on;
    emit longSilenceChanged();
}

// Announces every call, even with equal levels; a caller that wants no needless signal compares
// first, as metersToRest() does.
void EqualizerController::publishLevels(const BandLevels& levels) {
    m_bandLevels = levels;
    emit bandLevelsChanged();
}

QList<float> EqualizerController::bandLevelsList() const {
    return QList<float>(m_bandLevels.begin(), m_bandLevels.end());
}

} // namespace nimbrel
