// The ticker pane: the coin search (the built-in table at once, the service after a pause
// from two characters, only the latest search landing), adding, removing and reordering the
// chosen coins in the settings, and the pane itself offscreen.
#include "app/Tools/Ticker/TickerController.h"
#include "app/Tools/Ticker/TickerPaneModel.h"
#include "tests/Settings/SettingsFixture.h"
#include "tests/SettingsWindow/FindItem.h"
#include "tests/support/HttpFixtureServer.h"
#include "tests/support/QmlLoadTest.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QTest>

namespace nimbrel {
namespace {

using namespace std::chrono_literals;
using test::HttpFixtureRoute;

// Tests the coin search and the edits to the chosen coins against a local HTTP server with canned
// answers. A query shows built-in matches at once, and a request follows when the pause runs out
// or scheduleSearch(true) skips it. The pause runs on a scheduler advanced by hand while HTTP
// takes real time, so tests first advance the one and then wait for the other. The model and the
// ticker share one settings object, where the chosen coins are kept and where tests read the
// outcome.
constexpr const char* kSearchPath = "/api/v3/search";

class TickerPane : public test::SettingsFixture {
protected:
    TickerPane() {
        setCurrentAppLang(AppLang::en);
        ticker.configure(settings.get());
        model.setSettings(settings.get());
        model.setTicker(&ticker);
        // The default answer repeats bitcoin, which the built-in table also has, so that merging
        // can be checked, and gives symbols in lower case.
        server.route(
            "GET", kSearchPath,
            HttpFixtureRoute::ok(R"({"coins":[{"id":"arbitrum","name":"Arbitrum","symbol":"arb"},)"
                                 R"({"id":"bitcoin","name":"Bitcoin","symbol":"btc"}]})"));
    }
    // Keeps the order of the results, which the tests compare as well as the content.
    QStringList resultIds() const {
        QStringList out;
        for (const TickerCoin& c : model.results())
            out.append(c.id);
        return out;
    }
    // Covers failed searches as well as answered ones. A timeout leaves only this helper, not the
    // calling test.
    void waitForSearchEnd() {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !model.searching(); }, 60000));
    }
    // Until every request made has been answered and handled.
    void waitForIdle() {
        ASSERT_TRUE(QTest::qWaitFor([&] { return http.idle(); }, 60000));
    }

    // The ticker's initializer takes the base URL from `server` and a reference to `http`, so both
    // must stay declared before it.
    test::HttpFixtureServer server;
    HttpClient http;
    std::unique_ptr<Settings> settings = live();
    TickerController ticker{http, scheduler, server.baseUrl()};
    TickerPaneModel model{scheduler};
};

TEST_F(TickerPane, OneLetterSearchesOnlyTheBuiltInTable) {
    model.setQuery(QStringLiteral("b"));
    EXPECT_TRUE(model.isSearching());
    // The two differ: isSearching() says that a query is entered, searching() that an answer from
    // the service is still due.
    EXPECT_FALSE(model.searching());
    // By symbol, name or id, in the table's order ("SHIB" holds a b too).
    EXPECT_EQ(resultIds(), (QStringList{"bitcoin", "binancecoin", "shiba-inu"}));
    // One second is well past the pause, which ends within 300 ms in the next test, so a request
    // waiting on it would have gone out.
    scheduler.advance(1s);
    waitForIdle();
    EXPECT_TRUE(server.requests().isEmpty());
    // Return does not ask the service either.
    model.scheduleSearch(true);
    waitForIdle();
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(TickerPane, TheServiceIsAskedOncePerPauseAndItsHitsFollowTheLocalOnes) {
    model.setQuery(QStringLiteral("bi"));
    EXPECT_TRUE(model.searching());
    EXPECT_EQ(resultIds(), (QStringList{"bitcoin", "binancecoin"}));
    scheduler.advance(200ms);
    model.setQuery(QStringLiteral("bit"));
    // 400 ms have now passed since "bi" but only 200 ms since "bit". A pause that was not
    // restarted would already have sent a request.
    scheduler.advance(200ms);
    waitForIdle();
    EXPECT_TRUE(server.requests().isEmpty()) << "each keystroke restarts the pause";
    // This brings "bit" to 300 ms, and the request carries that text alone.
    scheduler.advance(100ms);
    waitForSearchEnd();
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests().front().queryValue("query"), QStringLiteral("bit"));
    // bitcoin is listed once, where the built-in match put it.
    EXPECT_EQ(resultIds(), (QStringList{"bitcoin", "arbitrum"}));
    EXPECT_EQ(model.results().back().symbol, QStringLiteral("ARB"));
}

TEST_F(TickerPane, ReturnSearchesAtOnceAndOnlyTheLatestSearchLands) {
    HttpFixtureRoute slow =
        HttpFixtureRoute::ok(R"({"coins":[{"id":"old","name":"Old","symbol":"o"}]})");
    // The delay is in real time on the server, making the older answer arrive after the newer one.
    slow.delay = 200ms;
    server.route("GET", kSearchPath, slow);
    model.setQuery(QStringLiteral("ol"));
    model.scheduleSearch(true);
    // The first request must have reached the slow route before the route is replaced, or both
    // searches would get the quick empty answer.
    ASSERT_TRUE(server.waitForRequests(1));
    server.route("GET", kSearchPath, HttpFixtureRoute::ok(R"({"coins":[]})"));
    model.setQuery(QStringLiteral("sol"));
    model.scheduleSearch(true);
    waitForSearchEnd();
    waitForIdle(); // the older search's slow answer has come in too
    // "solana" comes from the built-in table, as the second answer is empty. An "old" entry here
    // would mean the late answer had overwritten the newer search.
    EXPECT_EQ(resultIds(), QStringList{"solana"});
    EXPECT_FALSE(model.searching());
}

TEST_F(TickerPane, AFailedSearchKeepsTheBuiltInMatchesAndBlanksAreNoSearch) {
    server.route("GET", kSearchPath, HttpFixtureRoute::withStatus(500));
    // Nothing built in matches "zz", so with the service failing the result is empty and reported
    // as such.
    model.setQuery(QStringLiteral("zz"));
    model.scheduleSearch(true);
    waitForSearchEnd();
    EXPECT_TRUE(model.results().isEmpty());
    EXPECT_TRUE(model.noResults());
    // This query does have a built-in match, and the same failure must not wipe it.
    model.setQuery(QStringLiteral("eth"));
    model.scheduleSearch(true);
    waitForSearchEnd();
    EXPECT_EQ(resultIds(), QStringList{"ethereum"});

    // A query of nothing but blanks counts as no search.
    model.setQuery(QStringLiteral(" \t "));
    EXPECT_FALSE(model.isSearching());
    model.clearQuery();
    EXPECT_TRUE(model.query().isEmpty());
    EXPECT_TRUE(model.results().isEmpty());
}

TEST_F(TickerPane, CoinsAreAddedOnceRemovedEverywhereAndReordered) {
    settings->setTickerCoins({"bitcoin", "ethereum", "binancecoin"});
    // Added twice to show that the second call changes nothing. The symbol and name are stored
    // beside the id as "ABC|Alpha Coin", from which the coin list takes its name.
    model.add({"alpha", "ABC", "Alpha Coin", ""});
    model.add({"alpha", "ABC", "Alpha Coin", ""});
    EXPECT_EQ(settings->tickerCoins(),
              (QStringList{"bitcoin", "ethereum", "binancecoin", "alpha"}));
    EXPECT_EQ(settings->tickerCoinMeta().value("alpha"), QStringLiteral("ABC|Alpha Coin"));
    EXPECT_EQ(model.coins().back().name, QStringLiteral("Alpha Coin"));

    // The target is the index the coin has after the move: bitcoin goes from 0 to 3, the last of
    // four places.
    model.moveCoins(0, 3);
    EXPECT_EQ(settings->tickerCoins(),
              (QStringList{"ethereum", "binancecoin", "alpha", "bitcoin"}));
    int announced = 0;
    QObject::connect(settings.get(), &Settings::tickerCoinsChanged, [&] { ++announced; });
    // None of these may change the list or emit the signal: the first stays in place, and 4 and -1
    // are outside the valid sources 0 to 3.
    model.moveCoins(1, 1);
    model.moveCoins(4, 0);
    model.moveCoins(-1, 0);
    EXPECT_EQ(announced, 0);
    // Unlike a bad source, a target out of range is clamped: -5 becomes 0, and bitcoin returns to
    // the front.
    model.moveCoins(3, -5);
    EXPECT_EQ(settings->tickerCoins().front(), QStringLiteral("bitcoin"));

    // Written directly to the settings because add() refuses duplicates. Removing "pepe" must then
    // drop both entries.
    settings->setTickerCoins({"pepe", "avalanche-2", "pepe", "mystery-coin"});
    // With neither a table entry nor stored data, symbol and name are derived from the id: upper
    // case for one, each word capitalised for the other.
    EXPECT_EQ(model.displayCoin("mystery-coin"),
              (TickerCoin{"mystery-coin", "MYSTERY-COIN", "Mystery-Coin", ""}));
    model.remove("pepe");
    EXPECT_EQ(settings->tickerCoins(), (QStringList{"avalanche-2", "mystery-coin"}));
    model.remove("avalanche-2");
    model.remove("mystery-coin");
    EXPECT_EQ(model.coinCount(), 0);
}

TEST_F(TickerPane, ResultsMarkTheCoinsAlreadyChosen) {
    settings->setTickerCoins({"bitcoin"});
    model.setQuery(QStringLiteral("b"));
    const QVariantList rows = model.resultsVariant();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_TRUE(rows[0].toMap().value("added").toBool());
    EXPECT_FALSE(rows[1].toMap().value("added").toBool());
    // The argument is a position in the current results, where 1 is binancecoin.
    model.addResult(1);
    EXPECT_EQ(settings->tickerCoins(), (QStringList{"bitcoin", "binancecoin"}));
    // The mark follows the settings without a new search, since the query has not been touched.
    EXPECT_TRUE(model.resultsVariant()[1].toMap().value("added").toBool());
}

TEST_F(TickerPane, PaneLoadsWithSampleRowsAndTheRightSection) {
    // Local to the test, so it is destroyed before the fixture's settings and ticker that the pane
    // points to.
    test::QmlLoadTest qml;
    auto* pane = qobject_cast<QQuickItem*>(
        qml.create(QUrl(QStringLiteral("qrc:/qt/qml/Nimbrel/Tools/TickerWidgetSettings.qml")),
                   {{"settings", QVariant::fromValue<QObject*>(settings.get())},
                    {"ticker", QVariant::fromValue<QObject*>(&ticker)},
                    {"kind", 0}}));
    ASSERT_TRUE(pane) << qml.warnings().join('\n').toStdString();
    pane->setSize({640, 700});
    // The pane has a model of its own; the fixture's `model` plays no part here, so queries have
    // to go through this one.
    auto* paneModel = pane->property("model").value<TickerPaneModel*>();
    ASSERT_TRUE(paneModel);
    EXPECT_EQ(paneModel->previewItems().size(), 3);
    QQuickItem* cards = test::findItem(pane, QStringLiteral("coinCards"));
    ASSERT_TRUE(cards);
    EXPECT_TRUE(cards->isVisible());
    EXPECT_EQ(test::findItem(pane, QStringLiteral("coinCount"))->property("text").toString(),
              QStringLiteral("3"));
    // Results take the place of the chosen coins while a query is entered. A single letter keeps
    // the search to the built-in table.
    paneModel->setQuery(QStringLiteral("x"));
    EXPECT_FALSE(cards->isVisible());
    EXPECT_EQ(test::findItem(pane, QStringLiteral("coinsFooter"))->property("text").toString(),
              QStringLiteral("Tap a coin to add it to your list."));
    settings->setTickerCoins({});
    // The query has to be cleared as well, because the hint belongs to the coin list and not to
    // the search.
    paneModel->setQuery(QString());
    EXPECT_TRUE(test::findItem(pane, QStringLiteral("emptyHint"))->isVisible());
    // Checked last so that it also covers warnings raised by the changes of query and coins, not
    // just by loading.
    EXPECT_TRUE(qml.noWarnings()) << qml.warnings().join('\n').toStdString();
}

} // namespace
} // namespace nimbrel
