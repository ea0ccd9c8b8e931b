/*
 * Runs each weather refresh as a chain of callbacks: refresh() resolves the place, fetches the
 * forecast for it, and finish() publishes the outcome and schedules the next run. The timer, the
 * settings observers and the user's retry all enter through refresh(), where m_loading lets one
 * chain run at a time. A refresh that has begun must therefore end in finish(), the one place that
 * lowers m_loading. Before start() a refresh still works, but it schedules no follow-up and no
 * setting is observed.
 */
#include "app/Weather/WeatherController.h"

#include "app/Settings/Observe.h"
#include "app/Settings/Settings.h"
#include "app/Weather/WeatherLog.h"
#include "app/Weather/WeatherServices.h"

#include <algorithm>

namespace nimbrel {

WeatherController::WeatherController(Settings& settings, Scheduler& scheduler,
                                     std::unique_ptr<WeatherServices> services, QObject* parent)
    : QObject(parent), m_settings(settings), m_scheduler(scheduler),
      m_services(std::move(services)) {}

WeatherController::~WeatherController() {
    *m_alive = false;
}

bool WeatherController::needed() const {
    return m_settings.weatherNeeded();
}

QString WeatherController::trimmedCity() const {
    return m_settings.weatherCity().trimmed();
}

void WeatherController::start() {
    if (m_started)
        return;
    // Raised before the first refresh because finish() schedules a follow-up only when it is set.
    m_started = true;
    if (needed())
        refresh();

    // Whether weather is needed follows five settings; each change looks again. The current
    // values arrive at once too, which finds the first refresh under way and does nothing.
    const auto look = [this](auto) {
        applyNeed();
    };
    observe(&m_settings, &Settings::weatherEnabled, &Settings::weatherEnabledChanged, this, look);
    observe(&m_settings, &Settings::islandBackground, &Settings::islandBackgroundChanged, this,
            look);
    observe(&m_settings, &Settings::compactIslandEnabled, &Settings::compactIslandEnabledChanged,
            this, look);
    observe(&m_settings, &Settings::compactSlotLeft, &Settings::compactSlotLeftChanged, this, look);
    observe(&m_settings, &Settings::compactSlotRight, &Settings::compactSlotRightChanged, this,
            look);
    // Typing is coalesced: a city refreshes once it has stayed the same for a second. The
    // city at start-up is the one the first refresh already asks for.
    observe(
        &m_settings, &Settings::weatherCity, &Settings::weatherCityChanged, this,
        [this](const QString&) {
            m_cityDebounce = ScopedTask(
                m_scheduler, m_scheduler.after(kCityDebounce, [this] { citySettled(); }));
        },
        ObserveOptions{.skipInitial = true, .dropDuplicates = true});
}

std::chrono::seconds WeatherController::retryDelay(int failures) {
    // Doubles once for each failure after the first and stops at the limit, so a long row of
    // failures cannot overflow. The fifth failure gives 480 s; the sixth reaches 960 s, which is
    // cut to 900 s.
    std::chrono::seconds delay = kFirstRetry;
    for (int i = 1; i < failures && delay < kRefreshInterval; ++i)
        delay *= 2;
    return std::min(delay, std::chrono::seconds(kRefreshInterval));
}

void WeatherController::scheduleNext(std::chrono::milliseconds delay) {
    // A refresh that ends after the need has gone still schedules this task, so the need is
    // checked again when it fires.
    m_next = ScopedTask(m_scheduler, m_scheduler.after(delay, [this] {
        if (needed())
            refresh();
    }));
}

void WeatherController::applyNeed() {
    if (!needed()) {
        setNow(std::nullopt);
        // Nothing is asked while no view needs weather; a return starts afresh.
        m_next.cancel();
        // With the waiting task gone, refreshIfDue() is no longer held back when the need returns,
        // and a new failure waits 30 s again.
        m_failures = 0;
        return;
    }
    refreshIfDue();
}

void WeatherController::refreshIfDue() {
    // The pending test upholds the growing delay: after a failure there may be no data, and
    // without this test each view coming on screen would ask again early.
    if (!needed() || m_now || m_loading || m_next.isPending())
        return;
    refresh();
}

void WeatherController::tryAgain() {
    if (m_loading)
        return;
    qCInfo(lcWeather, "Weather: trying again at the user's request");
    // The failure count is kept: after two failures in a row, a third one here waits 120 s. If the
    // waiting retry fires meanwhile, refresh() returns because m_loading is up.
    refresh();
}

void WeatherController::citySettled() {
    if (!needed())
        return;
    // Another place is another question: earlier failures say nothing about it.
    m_failures = 0;
    if (m_loading) {
        // The refresh under way asked for another city; this one follows when it ends.
        m_cityRefreshPending = trimmedCity() != m_inflightCity;
        return;
    }
    refresh();
}

void WeatherController::refresh() {
    if (m_loading)
        return;
    setLoading(true);
    // The earlier failure is withdrawn as the new attempt begins; finish() raises it again if
    // there is still nothing to show.
    setFailed(false);
    // Kept apart from the setting, which can change before the reply comes; citySettled() compares
    // against it.
    m_inflightCity = trimmedCity();
    m_cityRefreshPending = false;
    if (!m_services) {
        // Nothing to ask: ends like a refresh that found nothing, on the next turn.
        std::weak_ptr<bool> alive = m_alive;
        m_scheduler.after(std::chrono::milliseconds(0), [this, alive] {
            if (const auto a = alive.lock(); a && *a)
                finish(std::nullopt);
        });
        return;
    }
    std::weak_ptr<bool> alive = m_alive;
    m_services->resolveLocation(m_inflightCity, [this, alive](WxResult<WxLoc> loc) {
        if (const auto a = alive.lock(); !a || !*a)
            return;
        if (!loc.value) {
            qCInfo(lcWeather, "Weather: no location (%s)", qPrintable(loc.detail));
            finish(std::nullopt);
            return;
        }
        m_services->fetchWeather(loc.value->lat, loc.value->lon, loc.value->name,
                                 [this, alive](WxResult<WeatherNow> weather) {
                                     if (const auto a = alive.lock(); !a || !*a)
                                         return;
                                     if (!weather.value)
                                         qCInfo(lcWeather, "Weather: no forecast (%s)",
                                                qPrintable(weather.detail));
                                     finish(weather.value);
                                 });
    });
}

void WeatherController::finish(const std::optional<WeatherNow>& result) {
    if (result) {
        m_failures = 0;
        setNow(result);
        setFailed(false);
    } else {
        ++m_failures;
        setFailed(!m_now.has_value());
    }
    // Lowered after the data and the failure flag are set, so listeners to loadingChanged find the
    // outcome in place, and before the refresh() below, which would otherwise return at once.
    setLoading(false);
    if (m_started) {
        const std::chrono::seconds wait = result ? kRefreshInterval : retryDelay(m_failures);
        if (!result)
            qCInfo(lcWeather, "Weather: trying again in %d s", int(wait.count()));
        scheduleNext(wait);
    }
    // A changed city does not wait for the delay just scheduled. The need is checked because it
    // may have ended during the refresh.
    if (m_cityRefreshPending) {
        m_cityRefreshPending = false;
        if (needed())
            refresh();
    }
}

void WeatherController::setNow(const std::optional<WeatherNow>& now) {
    // Equal data stops here, so a refresh that brings the same weather signals nothing.
    if (now == m_now)
        return;
    m_now = now;
    emit nowChanged();
}

void WeatherController::setLoading(bool loading) {
    if (loading == m_loading)
        return;
    m_loading = loading;
    emit loadingChanged();
}

void WeatherController::setFailed(bool failed) {
    if (failed == m_failed)
        return;
    m_failed = failed;
    emit failedChanged();
}

} // namespace nimbrel
