#pragma once

#include "app/Equalizer/AudioTap.h"
#include "app/Equalizer/EqRenderer.h"
#include "app/Equalizer/EqShared.h"
#include "app/Equalizer/SpectrumAnalyser.h"
#include "platform/Time/Clock.h"
#include "platform/Time/Scheduler.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <memory>
#include <optional>
#include <vector>

namespace nimbrel {

class AppAudio;
class EqAppMixer;
class Settings;

// Owns the system-wide equaliser: binds the eq… settings to the audio chain, decides when
// the chain is built, torn down, rebuilt and retried, and publishes its state, two signal
// flags and ten analyser levels for the panel. Main thread.
//
// Every start, stop and restart bumps a generation; a start that completes for an older
// generation is dropped without touching the state, so only the newest start publishes.
class EqualizerController final : public QObject {
    Q_OBJECT
    Q_PROPERTY(State state READ state NOTIFY stateChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY stateChanged)
    Q_PROPERTY(bool hasSignal READ hasSignal NOTIFY hasSignalChanged)
    Q_PROPERTY(bool longSilence READ longSilence NOTIFY longSilenceChanged)
    Q_PROPERTY(QList<float> bandLevels READ bandLevelsList NOTIFY bandLevelsChanged)

public:
    enum class State { Off, Starting, Running, Error };
    Q_ENUM(State)

    static constexpr std::chrono::milliseconds kDeviceDebounce{800};
    static constexpr std::chrono::milliseconds kRetryStep{5000};
    static constexpr int kMaxRetries = 3;
    static constexpr std::chrono::milliseconds kWatchdogInterval{2000};
    static constexpr std::chrono::milliseconds kAnalyserInterval{33};
    // The meters rest, and their timer stops, once every bar is down and the analyser has
    // seen no sound for kMetersQuiet, or no new samples at all for kMetersStall (the render
    // side stopped). While they rest, a cheap look every kMetersWakeCheck starts them again
    // as soon as sound reaches the analyser.
    static constexpr std::chrono::milliseconds kMetersQuiet{500};
    static constexpr std::chrono::milliseconds kMetersStall{500};
    static constexpr std::chrono::milliseconds kMetersWakeCheck{250};
    static constexpr float kMeterRestLevel = 0.01f;
    static constexpr std::chrono::seconds kSignalWindow{3};
    static constexpr std::chrono::seconds kLongSilence{12};
    static constexpr std::chrono::seconds kStallSilence{60};
    static constexpr std::chrono::seconds kStallMinRun{300};

    // `appAudio` serves the per-application mixer; without it the mixer lists nothing.
    EqualizerController(AudioTap& tap, const Clock& clock, Scheduler& scheduler,
                        AppAudio* appAudio = nullptr, QObject* parent = nullptr);
    ~EqualizerController() override;

    // Binds the settings once at start-up; from then on eqEnabled and eqPowerOn decide when
    // the chain runs. Also repairs what a crashed run left behind.
    void configure(Settings& settings);
    // Starts the chain when it is off or failed.
    void start();
    // Stops everything and gives the output back; state Off. Call at termination.
    void stop();
    // Analyser on while the equaliser panel is visible.
    void panelAppeared();
    void panelDisappeared();

    State state() const { return m_state; }
    QString errorText() const { return m_errorText; }
    bool hasSignal() const { return m_hasSignal; }
    bool longSilence() const { return m_longSilence; }
    const BandLevels& bandLevels() const { return m_bandLevels; }
    // The analyser's timer runs: the panel is shown and the meters are not at rest.
    bool metersRunning() const { return m_visTimer.isPending(); }
    EqShared& shared() { return *m_shared; }
    EqAppMixer& appMixer();

    // A device or stream change reported by the tap: rebuild after the debounce.
    void deviceChanged();

signals:
    void stateChanged();
    void hasSignalChanged();
    void longSilenceChanged();
    void bandLevelsChanged();

private:
    bool wantsRun() const;
    void setState(State state, const QString& error = {});
    void restart();
    void retryFromError();
    void doStart(quint64 generation);
    void startFinished(quint64 generation, const AudioTapResult& result);
    void teardownCore();
    void applyGains();
    void watchdogTick();
    void analyzeTick();
    void analyzeRunning();
    void metersToRest();
    void metersWakeCheck();
    void startMeters();
    // The analyser ring holds new samples since the last look.
    bool takeFreshSamples();
    void setHasSignal(bool on);
    void setLongSilence(bool on);
    void publishLevels(const BandLevels& levels);
    QList<float> bandLevelsList() const;

    AudioTap& m_tap;
    const Clock& m_clock;
    Scheduler& m_scheduler;
    std::unique_ptr<EqShared> m_shared;
    std::unique_ptr<EqRenderer> m_renderer;
    std::unique_ptr<SpectrumAnalyser> m_analyser;
    AppAudio* m_appAudio = nullptr;
    std::unique_ptr<EqAppMixer> m_mixer;
    std::vector<float> m_snapshot;
    QPointer<Settings> m_settings;
    std::vector<QMetaObject::Connection> m_bag;
    std::optional<bool> m_lastRun;

    State m_state = State::Off;
    QString m_errorText;
    bool m_hasSignal = false;
    bool m_longSilence = false;
    BandLevels m_bandLevels{};
    quint64 m_generation = 0;
    int m_errorRetries = 0;
    double m_sampleRate = 48000.0;
    ScopedTask m_restartWork;
    ScopedTask m_watchdog;
    ScopedTask m_visTimer;
    ScopedTask m_metersWake;
    std::uint64_t m_lastAnaWrite = 0;
    SteadyTime m_lastFresh{};
    SteadyTime m_lastSound{};
    SteadyTime m_lastStart{};
    SteadyTime m_lastNonSilent{};
    std::uint64_t m_seenLoudBlocks = 0;
};

} // namespace nimbrel
