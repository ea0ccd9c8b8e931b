#pragma once

#include "app/SystemControls/Monitor/SysMetrics.h"
#include "app/SystemControls/Monitor/SystemSampler.h"
#include "platform/Time/Clock.h"
#include "platform/Time/Scheduler.h"

#include <QObject>
#include <QPointer>
#include <QVariant>

#include <chrono>
#include <memory>

namespace nimbrel {

class Settings;

// The one sampler behind the system monitor widget and compact slot. Every 2 s it samples
// CPU, GPU, memory, network, disk and temperature, but only while a monitor view is on
// screen (views count themselves in and out as viewers) and the monitor is switched on as a
// widget or in a compact slot. A sample equal to the last one is not published.
class SystemMonitorController final : public QObject {
    Q_OBJECT
    // The latest sample, opaque to QML: the views hand it to SysFmt.
    Q_PROPERTY(QVariant metrics READ metricsVariant NOTIFY metricsChanged)
    Q_PROPERTY(int viewers READ viewers NOTIFY viewersChanged)

public:
    static constexpr std::chrono::milliseconds interval{2000};
    // Sampling that stopped for longer than this starts its differences afresh.
    static constexpr std::chrono::milliseconds pauseGap{6000};

    SystemMonitorController(std::unique_ptr<SystemSampler> sampler, Clock& clock,
                            Scheduler& scheduler, QObject* parent = nullptr);
    ~SystemMonitorController() override;

    void setSettings(Settings* settings);
    // Starts the 2-second timer and follows the settings that decide whether the monitor is
    // shown. Once.
    void start();

    const SysMetrics& m() const { return m_m; }
    QVariant metricsVariant() const { return QVariant::fromValue(m_m); }
    int viewers() const { return m_viewers; }
    bool needed() const;

    // One sample now, whether or not the monitor is needed (the settings pane asks for one
    // when it opens).
    Q_INVOKABLE void refresh();
    // A monitor view came on screen / left it. The first viewer samples at once.
    Q_INVOKABLE void addViewer();
    Q_INVOKABLE void removeViewer();

signals:
    void metricsChanged();
    void viewersChanged();

private:
    void refreshIfNeeded();
    void scheduleCheck();

    std::unique_ptr<SystemSampler> m_sampler;
    Clock& m_clock;
    Scheduler& m_scheduler;
    QPointer<Settings> m_settings;
    SysMetrics m_m;
    int m_viewers = 0;
    bool m_started = false;
    bool m_sampling = false; // as last logged
    std::optional<SteadyTime> m_lastSample;
    ScopedTask m_timer;
    ScopedTask m_check;
};

} // namespace nimbrel
