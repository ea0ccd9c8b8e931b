#pragma once

#include "app/Weather/WeatherData.h"
#include "app/Weather/WeatherServices.h"
#include "platform/Time/Scheduler.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

namespace nimbrel {

class Settings;

// The application's one weather model. While the settings need weather (the widget, the
// weather background or a weather slot), it fetches the current weather for the typed city
// or the machine's place, refreshes it every 15 minutes and publishes it; when weather
// stops being needed the data is dropped. One refresh runs at a time. A failed refresh
// keeps the last data; `failed` is raised only when there is nothing to show.
//
// Main thread only. Instances made for renders are never started and get their data set.
class WeatherController final : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool hasNow READ hasNow NOTIFY nowChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(bool failed READ failed NOTIFY failedChanged)

public:
    static constexpr std::chrono::seconds kRefreshInterval{900};
    static constexpr std::chrono::milliseconds kCityDebounce{1000};

    // Without services a refresh finds nothing (render instances).
    WeatherController(Settings& settings, Scheduler& scheduler,
                      std::unique_ptr<WeatherServices> services = nullptr,
                      QObject* parent = nullptr);
    ~WeatherController() override;

    // Once: a first refresh when needed, the 15-minute timer, and the settings observers.
    void start();
    // Starts one refresh unless one is under way; returns at once.
    Q_INVOKABLE void refresh();

    const std::optional<WeatherNow>& now() const { return m_now; }
    void setNow(const std::optional<WeatherNow>& now);
    bool hasNow() const { return m_now.has_value(); }
    bool loading() const { return m_loading; }
    bool failed() const { return m_failed; }
    bool started() const { return m_started; }

signals:
    void nowChanged();
    void loadingChanged();
    void failedChanged();

private:
    bool needed() const;
    void applyNeed();
    void citySettled();
    void finish(const std::optional<WeatherNow>& result);
    void setLoading(bool loading);
    void setFailed(bool failed);
    QString trimmedCity() const;

    Settings& m_settings;
    Scheduler& m_scheduler;
    std::unique_ptr<WeatherServices> m_services;
    std::optional<WeatherNow> m_now;
    bool m_loading = false;
    bool m_failed = false;
    bool m_started = false;
    ScopedTask m_timer;
    ScopedTask m_cityDebounce;
    // The city the refresh under way asked for, and whether the city changed to another one
    // meanwhile: that change gets its own refresh as soon as this one ends.
    QString m_inflightCity;
    bool m_cityRefreshPending = false;
    // Refresh results hold it weakly, so none lands in a destroyed controller.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace nimbrel
