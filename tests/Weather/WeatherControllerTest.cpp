// The weather controller's refresh rules on a manual scheduler, against a loopback fixture:
// when weather is needed, the 15-minute timer, the city's one-second debounce, one refresh
// at a time, what a failure leaves, and the retries after failures.
#include "app/Weather/WeatherController.h"
#include "tests/Settings/SettingsFixture.h"
#include "tests/Weather/WeatherFixture.h"

#include <gtest/gtest.h>

namespace nimbrel {
namespace {

using namespace std::chrono_literals;
using test::HttpFixtureRoute;

// Each test builds its own settings, server, client and controller, so no request count or failure
// streak carries over. Time stands still unless a test advances the scheduler, while the loopback
// exchange runs in real time on the Qt event loop. Tests therefore step the first and wait for the
// second.
class WeatherControllerTest : public test::SettingsFixture {
protected:
    WeatherControllerTest() {
        // With weather off and the left slot on the clock, nothing needs weather yet, so each test
        // decides what creates the need.
        settings->setWeatherEnabled(false);
        settings->setCompactSlotLeft(CompactSlot::clock);
        WeatherEndpoints e;
        // All endpoints share one base address, so only the path tells count() which service was
        // asked.
        e.geocoding = e.ipLocation = e.ipLocationFallback = server.baseUrl();
        e.forecast = e.metNorway = e.airQuality = server.baseUrl();
        controller = std::make_unique<WeatherController>(
            *settings, scheduler, std::make_unique<WeatherServices>(http, e, clock));
        answerWell();
    }

    void answerWell() {
        // The two location answers name different cities: Huế means the place came from the IP
        // lookup, Đà Nẵng that it came from geocoding.
        ok("/", R"({"latitude":16.46,"longitude":107.59,"city":"Huế"})");
        ok(test::kGeocodingPath,
           R"({"results":[{"name":"Đà Nẵng","latitude":16.05,"longitude":108.2}]})");
        ok(test::kForecastPath, test::rainyForecast());
        ok(test::kAirQualityPath, test::airBody("30"));
    }
    void ok(const QByteArray& path, QByteArray body) {
        // Tests switch between failing and answering midway, so a later route for a path has to
        // take the place of the earlier one.
        server.route("GET", path, HttpFixtureRoute::ok(std::move(body), "application/json"));
    }
    void failEverything() {
        // Both IP lookups and both forecast services fail, so no fallback can rescue the refresh.
        // The air-quality route keeps its answer and makes no difference to the outcome.
        for (const QByteArray& path : {QByteArray("/"), QByteArray("/json/"), test::kForecastPath,
                                       test::kMetPath, test::kGeocodingPath})
            server.route("GET", path, HttpFixtureRoute::withStatus(500, "oops"));
    }
    // Waits for the refresh under way to end.
    bool settle() {
        // Returns true at once when nothing is loading, so it proves something only after a
        // refresh has begun. The limit is 5 s of real time, which the manual scheduler does not
        // affect.
        return QTest::qWaitFor([this] { return !controller->loading(); }, 5000);
    }
    int count(const QByteArray& path) const {
        // Counts from the server's creation on, so a test with several refreshes compares against
        // an earlier count.
        int n = 0;
        for (const test::HttpFixtureRequest& r : server.requests())
            n += r.path() == path;
        return n;
    }

    // Members are destroyed in reverse order: the controller goes first, while the settings,
    // server and client it was built on still exist.
    std::unique_ptr<Settings> settings = pristine();
    test::HttpFixtureServer server;
    HttpClient http{scheduler};
    std::unique_ptr<WeatherController> controller;
};

TEST_F(WeatherControllerTest, NotNeededMeansNoRequestUntilASettingNeedsIt) {
    controller->start();
    // Two whole intervals, so a timer that ignored the need would have had its chance to ask.
    scheduler.advance(WeatherController::kRefreshInterval * 2);
    // Lets a request sent by mistake reach the server before the list is checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_FALSE(controller->loading());

    settings->setCompactSlotRight(CompactSlot::weather);
    EXPECT_TRUE(controller->loading()) << "a weather slot needs weather at once";
    ASSERT_TRUE(settle());
    ASSERT_TRUE(controller->now());
    EXPECT_EQ(controller->now()->city, QStringLiteral("Huế"));
    // Code 63 comes from the forecast and 30 from the air-quality answer, so one refresh joins
    // three answers into one record.
    EXPECT_EQ(controller->now()->code, 63);
    EXPECT_EQ(controller->now()->aqi, 30);
}

TEST_F(WeatherControllerTest, EveryWayOfNeedingWeatherStartsARefresh) {
    const std::function<void(Settings&)> ways[] = {
        [](Settings& s) { s.setWeatherEnabled(true); },
        [](Settings& s) { s.setIslandBackground(IslandBackground::weather); },
        [](Settings& s) { s.setCompactSlotLeft(CompactSlot::weather); },
    };
    for (const auto& need : ways) {
        // Every setting that could need weather is reset, so only the way under test can start the
        // refresh. The reset also drops the data of the round before, which the check ahead of
        // need() relies on.
        settings->setWeatherEnabled(false);
        settings->setIslandBackground(IslandBackground::solid);
        settings->setCompactSlotLeft(CompactSlot::clock);
        settings->setCompactSlotRight(CompactSlot::battery);
        controller->start();
        EXPECT_FALSE(controller->hasNow());
        need(*settings);
        ASSERT_TRUE(settle());
        EXPECT_TRUE(controller->hasNow());
    }
    // A weather slot while the compact island is off needs nothing.
    settings->setIslandBackground(IslandBackground::solid);
    // The left slot still shows weather from the last round, so only switching the island off
    // removes the need.
    settings->setCompactIslandEnabled(false);
    EXPECT_FALSE(controller->hasNow());
}

TEST_F(WeatherControllerTest, NeedEndingDropsTheDataAndReturningRefreshesAtOnce) {
    settings->setWeatherEnabled(true);
    controller->start();
    ASSERT_TRUE(settle());
    ASSERT_TRUE(controller->hasNow());
    const int before = count(test::kForecastPath);

    settings->setWeatherEnabled(false);
    // Checked without running the event loop: the data goes within the setter call itself.
    EXPECT_FALSE(controller->hasNow());
    EXPECT_FALSE(controller->loading());

    settings->setWeatherEnabled(true);
    EXPECT_TRUE(controller->loading());
    ASSERT_TRUE(settle());
    EXPECT_TRUE(controller->hasNow());
    // Exactly one more request although no time has passed: the need returning starts it, not the
    // timer.
    EXPECT_EQ(count(test::kForecastPath), before + 1);
}

TEST_F(WeatherControllerTest, RefreshesEveryFifteenMinutesOnlyWhileNeeded) {
    settings->setWeatherEnabled(true);
    controller->start();
    ASSERT_TRUE(settle());
    EXPECT_EQ(count(test::kForecastPath), 1) << "start-up's own observers add no refresh";
    // Settling does not move the manual time, so the interval still counts from start(): nothing
    // at 899.999 s, a refresh at 900 s.
    scheduler.advance(WeatherController::kRefreshInterval - 1ms);
    EXPECT_FALSE(controller->loading());
    QCoreApplication::processEvents();
    EXPECT_EQ(count(test::kForecastPath), 1);
    scheduler.advance(1ms);
    ASSERT_TRUE(settle());
    EXPECT_EQ(count(test::kForecastPath), 2);

    settings->setWeatherEnabled(false);
    scheduler.advance(WeatherController::kRefreshInterval);
    EXPECT_FALSE(controller->loading());
    QCoreApplication::processEvents();
    EXPECT_EQ(count(test::kForecastPath), 2) << "the timer ticks without effect";
}

TEST_F(WeatherControllerTest, TypingACityRefreshesOnceASecondAfterTheLastChange) {
    settings->setWeatherEnabled(true);
    controller->start();
    ASSERT_TRUE(settle());
    // Lets the debounce left over from start-up run out, so that later lookups can come only from
    // the typing below.
    scheduler.advance(1s);
    // The changes fall at 0, 400, 800 and 1200 ms and the loop ends at 1600 ms. A debounce counted
    // from the first change would have asked at 1000 ms, so each change has to restart it. The 600
    // ms that follow complete one second after the last.
    for (const char* typed : {"Đ", "Đà", "Đà N", "Đà Nẵng"}) {
        settings->setWeatherCity(QString::fromUtf8(typed));
        scheduler.advance(400ms);
    }
    EXPECT_EQ(count(test::kGeocodingPath), 0) << "still typing";
    scheduler.advance(600ms);
    ASSERT_TRUE(settle());
    ASSERT_EQ(count(test::kGeocodingPath), 1);
    // Air quality is asked after the place is known, so its being last shows the new city's
    // refresh ran to the end.
    EXPECT_EQ(server.requests().last().path(), test::kAirQualityPath);
    EXPECT_EQ(controller->now()->city, QStringLiteral("Đà Nẵng"));

    settings->setWeatherCity(QStringLiteral("Đà Nẵng"));
    scheduler.advance(2s);
    EXPECT_FALSE(controller->loading());
    QCoreApplication::processEvents();
    EXPECT_EQ(count(test::kGeocodingPath), 1) << "the same city again starts none";
}

TEST_F(WeatherControllerTest, ACityOfSpacesLocatesByIp) {
    // Blanks and line breaks alone count as no city, so the place is looked up by IP and geocoding
    // is never asked.
    settings->setWeatherCity(QStringLiteral("  \n "));
    settings->setWeatherEnabled(true);
    controller->start();
    ASSERT_TRUE(settle());
    EXPECT_EQ(count("/"), 1);
    EXPECT_EQ(count(test::kGeocodingPath), 0);
}

TEST_F(WeatherControllerTest, OneRefreshAtATime) {
    controller->refresh();
    // The second call finds the first under way and does nothing. Neither start() nor a need is
    // required for a direct refresh().
    controller->refresh();
    ASSERT_TRUE(settle());
    EXPECT_EQ(count("/"), 1);
    EXPECT_EQ(count(test::kForecastPath), 1);
}

TEST_F(WeatherControllerTest, FailureKeepsTheLastDataAndFailsOnlyWithoutData) {
    failEverything();
    controller->refresh();
    ASSERT_TRUE(settle());
    EXPECT_FALSE(controller->hasNow());
    EXPECT_TRUE(controller->failed());

    answerWell();
    controller->refresh();
    EXPECT_FALSE(controller->failed()) << "a refresh under way is not a failure";
    ASSERT_TRUE(settle());
    ASSERT_TRUE(controller->hasNow());
    // A copy, so the comparison below is with the old values even if the controller replaces its
    // record.
    const WeatherNow good = *controller->now();

    failEverything();
    controller->refresh();
    ASSERT_TRUE(settle());
    EXPECT_EQ(controller->now(), good);
    // failed() needs both a failure and no data, so a view with older weather keeps showing it.
    EXPECT_FALSE(controller->failed());
}

// A failure is tried again after 30 s, then twice as late at each failure in a row up to the
// refresh interval; views that come on screen meanwhile never ask sooner.
TEST_F(WeatherControllerTest, FailuresAreTriedAgainAfterADoublingDelay) {
    failEverything();
    settings->setWeatherEnabled(true);
    controller->start();
    ASSERT_TRUE(settle());
    ASSERT_TRUE(controller->failed());
    // Each attempt begins with one IP lookup, so this count is the number of attempts.
    int lookups = count("/");
    ASSERT_EQ(lookups, 1);
    // Doubling 480 s would give 960 s, which the 900 s refresh interval caps; the second 900 s
    // shows that the delay stays there.
    for (const std::chrono::seconds wait : {30s, 60s, 120s, 240s, 480s, 900s, 900s}) {
        SCOPED_TRACE(wait.count());
        // Three views appearing during the delay: none of the calls may start a refresh or push
        // the retry back.
        for (int view = 0; view < 3; ++view)
            controller->refreshIfDue();
        scheduler.advance(wait - 1ms);
        QCoreApplication::processEvents();
        EXPECT_FALSE(controller->loading());
        EXPECT_EQ(count("/"), lookups) << "asked before the delay was over";
        scheduler.advance(1ms);
        EXPECT_TRUE(controller->loading());
        ASSERT_TRUE(settle());
        EXPECT_EQ(count("/"), ++lookups);
        EXPECT_TRUE(controller->failed());
    }

    // Back: the weather shows and the next refresh comes 15 minutes later.
    answerWell();
    // The delay has reached the refresh interval, so this step triggers the pending retry, which
    // now succeeds.
    scheduler.advance(WeatherController::kRefreshInterval);
    ASSERT_TRUE(settle());
    EXPECT_TRUE(controller->hasNow());
    EXPECT_EQ(controller->failures(), 0);
    // After 30 s a leftover retry would show, whereas the regular refresh is still far off.
    scheduler.advance(WeatherController::kFirstRetry);
    QCoreApplication::processEvents();
    EXPECT_FALSE(controller->loading()) << "no retry after a success";
}

TEST_F(WeatherControllerTest, TryAgainAsksAtOnceAndANewCityStartsAfresh) {
    failEverything();
    settings->setWeatherEnabled(true);
    controller->start();
    ASSERT_TRUE(settle());
    ASSERT_EQ(controller->failures(), 1);

    // The user's "Try again": at once; its failure waits twice as long as the first.
    controller->tryAgain();
    EXPECT_TRUE(controller->loading());
    controller->tryAgain();
    ASSERT_TRUE(settle());
    EXPECT_EQ(count("/"), 2) << "one refresh at a time";
    EXPECT_EQ(controller->failures(), 2);
    // Past the first delay of 30 s but short of the second of 60 s, so the failed "Try again" must
    // have replaced the earlier retry.
    scheduler.advance(58s);
    QCoreApplication::processEvents();
    EXPECT_FALSE(controller->loading());
    EXPECT_EQ(count("/"), 2);

    // Another city is another question: asked after its debounce, retried after 30 s.
    settings->setWeatherCity(QStringLiteral("Đà Nẵng"));
    // This brings the time since the last failure to 59 s, so the old 60 s retry cannot be what
    // asks for the new city.
    scheduler.advance(WeatherController::kCityDebounce);
    ASSERT_TRUE(settle());
    EXPECT_EQ(count(test::kGeocodingPath), 1);
    // The count went from 2 back to 0 with the new city, then to 1 with its own failure.
    EXPECT_EQ(controller->failures(), 1);
    answerWell();
    // Enough only if the streak began anew: a third failure in a row would have waited 120 s.
    scheduler.advance(WeatherController::kFirstRetry);
    ASSERT_TRUE(settle());
    ASSERT_TRUE(controller->hasNow());
    EXPECT_EQ(controller->now()->city, QStringLiteral("Đà Nẵng"));
}

// A city changed while a refresh for another one runs is not lost: one refresh for it
// follows as soon as the running one ends.
TEST_F(WeatherControllerTest, ACityChangedDuringARefreshGetsItsOwnRefreshRightAfter) {
    HttpFixtureRoute slow = HttpFixtureRoute::ok(test::rainyForecast(), "application/json");
    // A real delay at the server keeps the first refresh running while the scheduler steps below
    // pass in no real time.
    slow.delay = 300ms;
    server.route("GET", test::kForecastPath, slow);
    settings->setWeatherEnabled(true);
    controller->start();
    ASSERT_TRUE(controller->loading());
    scheduler.advance(1s); // start-up's own debounced city: the same one, nothing pending

    settings->setWeatherCity(QStringLiteral("Đà Nẵng"));
    scheduler.advance(1s);
    ASSERT_TRUE(controller->loading()) << "the first refresh is still under way";
    // Waits for the new city's own request, since the end of loading alone could be the end of the
    // first refresh.
    ASSERT_TRUE(QTest::qWaitFor([this] { return count(test::kGeocodingPath) == 1; }, 60000))
        << "the new city's refresh follows the first";
    ASSERT_TRUE(settle());
    EXPECT_EQ(controller->now()->city, QStringLiteral("Đà Nẵng"));
    EXPECT_EQ(count(test::kForecastPath), 2);
    // Only the first refresh located by IP; the second went by the city's name.
    EXPECT_EQ(count("/"), 1);
}

TEST_F(WeatherControllerTest, NotStartedInstancesTakeTheirDataFromOutside) {
    // Built without services: the record set from outside is all it has to show, and setNow()
    // needs no start().
    WeatherController render(*settings, scheduler);
    const WeatherNow sample{18, 2, false, QStringLiteral("Đà Lạt"), 17, 70, 5, 20};
    render.setNow(sample);
    EXPECT_EQ(render.now(), sample);
    EXPECT_FALSE(render.started());
}

} // namespace
} // namespace nimbrel
