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
// or the machine's place, refreshes it 15 minutes after each refresh and publishes it; when
// weather stops being needed the data is dropped. One refresh runs at a time. A failed
// refresh keeps the last data; `failed` is raised only when there is nothing to show.
//
// A failed refresh is tried again after a delay that doubles from 30 s with each failure in
// a row, up to the 15-minute refresh. Views that come on screen ask through refreshIfDue(),
// which never asks the web services sooner than that, however many views show weather; only
// the user's "Try again" and a new city ask at once.
//
// Main thread only. Instances made for renders are never started and get their data set.
class WeatherController final : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool hasNow READ hasNow NOTIFY nowChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(bool failed READ failed NOTIFY failedChanged)

public:
    static constexpr std::chrono::seconds kRefreshInterval{900};
    static constexpr std::chrono::seconds kFirstRetry{30};
    static constexpr std::chrono::milliseconds kCityDebounce{1000};

    // The wait before the next try after `failures` failed refreshes in a row (at least one):
    // 30 s, 60 s, 120 s, … and never more than the refresh interval.
    static std::chrono::seconds retryDelay(int failures);

    // Without services a refresh finds nothing (render instances).
    WeatherController(Settings& settings, Scheduler& scheduler,
                      std::unique_ptr<WeatherServices> services = nullptr,
                      QObject* parent = nullptr);
    ~WeatherController() override;

    // Once: a first refresh when needed, the timer, and the settings observers.
    void start();
    // Starts one refresh unless one is under way; returns at once.
    void refresh();
    // A view came on screen: refreshes when weather is needed, there is no data and no
    // refresh is under way or waiting.
    void refreshIfDue();
    // The user's "Try again": a refresh now, unless one is under way. Another failure waits
    // longer, as any failure in a row does.
    Q_INVOKABLE void tryAgain();

    const std::optional<WeatherNow>& now() const { return m_now; }
    void setNow(const std::optional<WeatherNow>& now);
    bool hasNow() const { return m_now.has_value(); }
    bool loading() const { return m_loading; }
    bool failed() const { return m_failed; }
    bool started() const { return m_started; }
    // Failed refreshes in a row, and whether the next try (or refresh) is waiting.
    int failures() const { return m_failures; }
    bool nextPending() const { return m_next.isPending(); }

signals:
    void nowChanged();
    void loadingChanged();
    void failedChanged();

private:
    bool needed() const;
    void applyNeed();
    void citySettled();
    void finish(const std::optional<WeatherNow>& result);
    void scheduleNext(std::chrono::milliseconds delay);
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
    int m_failures = 0;
    // The next refresh: the regular one after a success, a retry after a failure.
    ScopedTask m_next;
    ScopedTask m_cityDebounce;
    // The city the refresh under way asked for, and whether the city changed to another one
    // meanwhile: that change gets its own refresh as soon as this one ends.
    QString m_inflightCity;
    bool m_cityRefreshPending = false;
    // Refresh results hold it weakly, so none lands in a destroyed controller.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace nimbrel
