// The price ticker against a loopback fixture: the exact requests, what each reply becomes
// (one odd coin never costs the others their prices), when it fetches and when it drops its
// quotes, the coins found by search, and the two price texts.
#include "app/Localization/CurrentLanguage.h"
#include "app/Settings/Settings.h"
#include "app/Tools/Ticker/TickerController.h"
#include "tests/Settings/SettingsFixture.h"
#include "tests/support/HttpFixtureServer.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <limits>

namespace nimbrel {
namespace {

using namespace std::chrono_literals;
using test::HttpFixtureRoute;

// Used both to route the price reply and to count price requests, so the two cannot drift apart.
constexpr const char* kPricePath = "/api/v3/simple/price";
constexpr const char* kSearchPath = "/api/v3/search";

TEST(TickerFormat, FullPriceFollowsTheLocaleWithFewerDecimalsForLargerPrices) {
    // The locale is handed in, so these rows depend on neither the process default locale nor the
    // interface language. The two-argument formatPrice further down takes the interface language
    // instead.
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const struct {
        double price;
        TickerCurrency currency;
        const char* text;
    } rows[] = {
        {67250.4, TickerCurrency::usd, "$67,250"},
        {3.14159, TickerCurrency::eur, "€3.14"},
        {1.5, TickerCurrency::usd, "$1.5"},
        {1.0, TickerCurrency::usd, "$1"},
        {0.00001234, TickerCurrency::usd, "$0.000012"},
        {25000000, TickerCurrency::vnd, "25,000,000₫"},
        {999.999, TickerCurrency::usd, "$1,000"},
    };
    // Decimals shrink as the price grows, and trailing zeros go: 67250.4 has none left, 3.14159
    // keeps two, 0.00001234 keeps six, and 1.5 stays "1.5" rather than "1.50". 999.999 rounds up
    // across the thousand and still gets its grouping mark. The dong sign follows the number,
    // while the dollar and euro signs lead it.
    for (const auto& row : rows)
        EXPECT_EQ(TickerFormat::formatPrice(row.price, row.currency, us),
                  QString::fromUtf8(row.text))
            << row.price;
    // Another locale groups and points its own way.
    EXPECT_EQ(TickerFormat::formatPrice(1234.5, TickerCurrency::eur, QLocale(QLocale::German)),
              QStringLiteral("€1.235"));
    // The euro sign stays in front in German too: the locale decides the marks inside the number,
    // not the place of the sign.
    EXPECT_EQ(TickerFormat::formatPrice(2.5, TickerCurrency::eur, QLocale(QLocale::German)),
              QStringLiteral("€2,5"));
}

// The interface language's decimal mark, whatever the system's locale; no grouping.
TEST(TickerFormat, CompactPriceTakesTheInterfaceLanguagesDecimalMark) {
    // Default locale and interface language disagree on purpose. Were compactPrice to read the
    // default, the first row would come out as "$67,3K" and fail.
    QLocale::setDefault(QLocale(QLocale::German));
    setCurrentAppLang(AppLang::en);
    const struct {
        double price;
        TickerCurrency currency;
        const char* text;
    } rows[] = {
        {67250.4, TickerCurrency::usd, "$67.3K"}, {2000, TickerCurrency::usd, "$2K"},
        {999999, TickerCurrency::usd, "$1000K"}, // rounded thousands stay thousands
        {1000000, TickerCurrency::usd, "$1M"},    {1500000000, TickerCurrency::vnd, "1500M₫"},
        {12.6, TickerCurrency::usd, "$13"},       {999.6, TickerCurrency::usd, "$1000"},
        {0.5, TickerCurrency::usd, "$0.5000"},    {0.00001234, TickerCurrency::eur, "€0.0000"},
    };
    // 67250.4 / 1000 = 67.2504 gives "67.3K", and 2000 gives "2K" because a zero decimal is
    // dropped. The unit is chosen before rounding: 999999 is below a million, so it becomes 1000
    // thousands, and 999.6 is below a thousand, so it becomes a plain 1000. Prices from one up to
    // a thousand lose their decimals (12.6 is 13), and those below one show exactly four, so
    // 0.00001234 reads as zero.
    for (const auto& row : rows)
        EXPECT_EQ(TickerFormat::compactPrice(row.price, row.currency), QString::fromUtf8(row.text))
            << row.price;
    // Only the language changes here; the default locale is German throughout these rows. "2K" has
    // no decimal mark, so it reads the same in both languages.
    setCurrentAppLang(AppLang::de);
    EXPECT_EQ(TickerFormat::compactPrice(67250.4, TickerCurrency::usd), QStringLiteral("$67,3K"));
    EXPECT_EQ(TickerFormat::compactPrice(2000, TickerCurrency::eur), QStringLiteral("€2K"));
    EXPECT_EQ(TickerFormat::compactPrice(0.5, TickerCurrency::usd), QStringLiteral("$0,5000"));
    // The long price too: the system's English locale does not reach it.
    QLocale::setDefault(QLocale(QLocale::English));
    // The two-argument form takes both marks from the interface language: a decimal comma in 578,4
    // and a grouping dot in 67.250, although the default locale is now English.
    EXPECT_EQ(TickerFormat::formatPrice(578.4, TickerCurrency::usd), QStringLiteral("$578,4"));
    EXPECT_EQ(TickerFormat::formatPrice(67250.4, TickerCurrency::usd), QStringLiteral("$67.250"));
    // Language and default locale are process-wide, so both are set back here. Otherwise tests
    // that run later in the same process would get German texts.
    setCurrentAppLang(AppLang::vi);
    QLocale::setDefault(QLocale::c());
}

// The text drops the sign, so direction has to come from rising(). The language is set before each
// group of checks because changeText takes its decimal mark from it.
TEST(TickerFormat, ChangeShowsItsMagnitudeOrADashWhenUnknown) {
    setCurrentAppLang(AppLang::de);
    EXPECT_EQ(TickerFormat::changeText(1.834), QStringLiteral("1,83%"));
    setCurrentAppLang(AppLang::en);
    EXPECT_EQ(TickerFormat::changeText(1.834), QStringLiteral("1.83%"));
    EXPECT_EQ(TickerFormat::changeText(-1.834), QStringLiteral("1.83%"));
    EXPECT_EQ(TickerFormat::changeText(-0.004), QStringLiteral("0.00%"));
    EXPECT_EQ(TickerFormat::changeText(std::nullopt), QStringLiteral("—"));
    setCurrentAppLang(AppLang::vi);
    // Builds a quote in which only the change is filled in, the one field these rising() checks
    // vary.
    const auto quote = [](std::optional<double> change) {
        TickerQuote q;
        q.change24h = change;
        return q;
    };
    // rising() judges the unrounded change: zero counts as rising, while -0.004 does not, even
    // though its text is "0.00%". An unknown change is not rising either, so a caller that must
    // tell it from a fall has to look at change24h itself.
    EXPECT_TRUE(quote(0.0).rising());
    EXPECT_FALSE(quote(-0.004).rising());
    EXPECT_FALSE(quote(std::nullopt).rising());
}

TEST(TickerMetaText, StoredCoinsComeBackWithTheBuiltInEmojiOnly) {
    // The stored text is "SYMBOL|Name". The id is not part of it and is passed separately, and
    // neither is the emoji, so a coin that is not built in comes back with an empty one.
    const TickerCoin alpha =
        TickerMeta::decode(QStringLiteral("alpha"), QStringLiteral("ABC|Alpha Coin"));
    EXPECT_EQ(alpha, (TickerCoin{"alpha", "ABC", "Alpha Coin", ""}));
    EXPECT_EQ(TickerMeta::encode(alpha), QStringLiteral("ABC|Alpha Coin"));
    // With no "|" there is no name, so it is made from the id, with a capital after each hyphen:
    // "shiba-inu" becomes "Shiba-Inu". The emoji is looked up by id, not read from the text.
    EXPECT_EQ(TickerMeta::decode(QStringLiteral("shiba-inu"), QStringLiteral("SHIBA")),
              (TickerCoin{"shiba-inu", "SHIBA", "Shiba-Inu", "🐕"}));
    // Empty text leaves no symbol either; the upper-cased id takes its place.
    EXPECT_EQ(TickerMeta::decode(QStringLiteral("avalanche-2"), QString()).symbol,
              QStringLiteral("AVALANCHE-2"));
    EXPECT_EQ(TickerMeta::capitalised(QStringLiteral("avalanche-2")),
              QStringLiteral("Avalanche-2"));
}

// Runs a real controller against the loopback server, with time driven by the fixture's scheduler.
// The controller is configured but not started, so each test decides whether to call start() for
// the timed behaviour or refresh() for a single request.
class Ticker : public test::SettingsFixture {
protected:
    Ticker() {
        settings->setTickerEnabled(true);
        // Neither slot shows the ticker, so the enabled switch alone makes it needed.
        // FetchesOnlyWhileSomethingShowsIt relies on this when it turns the switch off and expects
        // the quotes to go.
        settings->setCompactSlotLeft(CompactSlot::clock);
        settings->setCompactSlotRight(CompactSlot::battery);
        ticker.configure(settings.get());
    }

    // Replaces the answer for the price path, so a test can call it again between two refreshes.
    // The body goes out with an error status too, which lets a case pair a good body with a bad
    // status.
    void reply(QByteArray body, int status = 200) {
        HttpFixtureRoute route = HttpFixtureRoute::ok(std::move(body), "application/json");
        route.status = status;
        server.route("GET", kPricePath, route);
    }
    // refresh() only starts the request; the reply arrives while qWaitFor runs the event loop. The
    // limit is real time, not scheduler time. It returns once loading ends, whether the request
    // succeeded or failed.
    void refreshNow() {
        ticker.refresh();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !ticker.loading(); }, 60000));
    }
    QStringList symbols() const {
        QStringList out;
        for (const TickerQuote& q : ticker.quotes())
            out.append(q.symbol);
        return out;
    }
    // Counts by path, so search requests to the same server do not disturb the number. Each
    // comparison adds 0 or 1.
    int priceRequests() const {
        int n = 0;
        for (const auto& r : server.requests())
            n += r.path() == kPricePath;
        return n;
    }

    // The order of these members matters. The controller is built from the client and the server's
    // address, so it comes after them, and as the last member it is destroyed first, before the
    // settings whose raw pointer it was given.
    test::HttpFixtureServer server;
    HttpClient http;
    std::unique_ptr<Settings> settings = live();
    TickerController ticker{http, scheduler, server.baseUrl()};
};

TEST_F(Ticker, AskesForAllCoinsInOneRequestAndTheDefaultsForAnEmptyList) {
    reply("{}");
    // An empty list stands for the three default coins seen in the request below, not for a
    // request without ids.
    settings->setTickerCoins({});
    settings->setTickerCurrency(TickerCurrency::eur);
    refreshNow();
    ASSERT_EQ(server.requests().size(), 1);
    const auto& request = server.requests().front();
    // The raw target is compared, not decoded values, so this also pins the order of the
    // parameters and the encoding of the commas between the ids as %2C.
    EXPECT_EQ(request.target, QByteArray("/api/v3/simple/price?ids=bitcoin%2Cethereum%2Cbinancecoin"
                                         "&vs_currencies=eur&include_24hr_change=true"));
    EXPECT_EQ(request.header("Accept"), QByteArray("application/json"));
    // Search text is data, never query syntax.
    EXPECT_EQ(ticker.searchUrl(QStringLiteral("C++ & #1 = 100%")).toString(QUrl::FullyEncoded),
              server.baseUrl().toString() +
                  QStringLiteral("/api/v3/search?query=C%2B%2B%20%26%20%231%20%3D%20100%25"));
}

// One reply and what must come of it. Both TickerReplies tests run every row, once with no earlier
// quotes and once over an existing bitcoin quote.
struct PriceCase {
    const char* name;
    QStringList coins;
    const char* body;
    int status;
    QStringList symbols; // after the reply, with no earlier quotes
    // Holds only for the run without earlier quotes; with quotes in place the second test expects
    // failed() to be false for every row.
    bool failed;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in a failure
// instead of the struct's raw bytes.
void PrintTo(const PriceCase& c, std::ostream* os) {
    *os << c.name;
}

class TickerReplies : public Ticker, public ::testing::WithParamInterface<PriceCase> {};

TEST_P(TickerReplies, BecomeQuotesInListOrderOrFailure) {
    const PriceCase& c = GetParam();
    settings->setTickerCoins(c.coins);
    reply(c.body, c.status);
    refreshNow();
    EXPECT_EQ(symbols(), c.symbols);
    EXPECT_EQ(ticker.failed(), c.failed);
}

// Puts a bitcoin quote in place first, then applies the same row. A reply that yields no quotes
// must leave that one standing and not count as a failure, even with status 429 or 500.
TEST_P(TickerReplies, NeverReplaceEarlierQuotesWithNothing) {
    const PriceCase& c = GetParam();
    settings->setTickerCoins({QStringLiteral("bitcoin")});
    reply(R"({"bitcoin":{"usd":1,"usd_24h_change":1}})");
    refreshNow();
    ASSERT_EQ(symbols(), QStringList{"BTC"});
    settings->setTickerCoins(c.coins);
    reply(c.body, c.status);
    refreshNow();
    // Rows with no symbols expect the first quote back; the others expect it replaced.
    // DuplicatesKept, for instance, must end with two BTC entries, not one or three.
    EXPECT_EQ(symbols(), c.symbols.isEmpty() ? QStringList{"BTC"} : c.symbols);
    EXPECT_FALSE(ticker.failed());
}

// Three kinds of row: some coins priced, nothing usable in a 200 reply, and an error status.
// ServiceError carries a perfectly good price, so only its status can make it fail. In
// MalformedEntrySkipped the price "1" is a string and is not read as a number. The row names
// become part of the test names, so they must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Prices, TickerReplies,
    ::testing::Values(
        PriceCase{"OnlyOneCoinPriced",
                  {"solana", "bitcoin"},
                  R"({"bitcoin":{"usd":67250.4,"usd_24h_change":-1.83}})",
                  200,
                  {"BTC"},
                  false},
        PriceCase{"ListOrderNotReplyOrder",
                  {"solana", "bitcoin"},
                  R"({"bitcoin":{"usd":2},"solana":{"usd":1}})",
                  200,
                  {"SOL", "BTC"},
                  false},
        PriceCase{"DuplicatesKept",
                  {"bitcoin", "bitcoin"},
                  R"({"bitcoin":{"usd":2}})",
                  200,
                  {"BTC", "BTC"},
                  false},
        PriceCase{"UnknownCoinUpperCased",
                  {"alpha-coin"},
                  R"({"alpha-coin":{"usd":2}})",
                  200,
                  {"ALPHA-COIN"},
                  false},
        PriceCase{
            "NullChangeKeepsTheRest",
            {"bitcoin", "ethereum"},
            R"({"bitcoin":{"usd":2,"usd_24h_change":null},"ethereum":{"usd":1,"usd_24h_change":3}})",
            200,
            {"BTC", "ETH"},
            false},
        PriceCase{"MalformedEntrySkipped",
                  {"bitcoin", "ethereum", "solana"},
                  R"({"bitcoin":"oops","ethereum":{"usd":"1"},"solana":{"usd":5}})",
                  200,
                  {"SOL"},
                  false},
        PriceCase{"OtherCurrencyOnly", {"bitcoin"}, R"({"bitcoin":{"eur":2}})", 200, {}, true},
        PriceCase{"EmptyObject", {"bitcoin"}, "{}", 200, {}, true},
        PriceCase{"NotAnObject", {"bitcoin"}, "[1,2]", 200, {}, true},
        PriceCase{"NotJson", {"bitcoin"}, "<html>", 200, {}, true},
        PriceCase{"ServiceError", {"bitcoin"}, R"({"bitcoin":{"usd":2}})", 429, {}, true},
        PriceCase{"ServerError", {"bitcoin"}, "", 500, {}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Ticker, ChangesAreKeptReadAsZeroOrUnknown) {
    settings->setTickerCoins({"bitcoin", "ethereum", "solana"});
    // Three forms of the change: a number, a missing key and an explicit null. The missing key
    // reads as 0.0, whereas null means unknown.
    reply(R"({"bitcoin":{"usd":2,"usd_24h_change":-1.5},"ethereum":{"usd":1},)"
          R"("solana":{"usd":3,"usd_24h_change":null}})");
    refreshNow();
    ASSERT_EQ(ticker.quotes().size(), 3);
    EXPECT_EQ(ticker.quotes()[0].change24h, std::optional<double>(-1.5));
    EXPECT_EQ(ticker.quotes()[1].change24h, std::optional<double>(0.0));
    EXPECT_EQ(ticker.quotes()[2].change24h, std::nullopt);
    EXPECT_EQ(ticker.quotes()[0].emoji, QStringLiteral("₿"));
    // hasChange tells users of the variant form that the change is unknown, which a bare number
    // could not distinguish from zero.
    const QVariantMap row = ticker.quotesVariant()[2].toMap();
    EXPECT_FALSE(row.value("hasChange").toBool());
}

TEST_F(Ticker, OneRequestAtATimeAndFailedClearedWhenOneStarts) {
    // The delay keeps the request open long enough for loading() to be seen and for a second
    // refresh() to fall in the middle of it.
    HttpFixtureRoute slow = HttpFixtureRoute::ok(R"({"bitcoin":{"usd":2}})");
    slow.delay = 150ms;
    server.route("GET", kPricePath, HttpFixtureRoute::withStatus(500));
    refreshNow();
    ASSERT_TRUE(ticker.failed());
    server.route("GET", kPricePath, slow);
    // failed() is checked without running the event loop, so the flag must be cleared by the call
    // itself and not by the reply.
    ticker.refresh();
    EXPECT_TRUE(ticker.loading());
    EXPECT_FALSE(ticker.failed());
    ticker.refresh();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ticker.loading(); }, 60000));
    // One for the 500 and one for the slow reply; the refresh() made while loading must add none.
    EXPECT_EQ(priceRequests(), 2);
}

TEST_F(Ticker, FetchesOnlyWhileSomethingShowsIt) {
    reply(R"({"bitcoin":{"usd":2},"ethereum":{"usd":1},"binancecoin":{"usd":3}})");
    // Unlike refresh(), this sets the controller going: it fetches by itself and afterwards
    // follows the settings and the beat. No coins were set, so the three defaults are expected.
    ticker.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticker.count() == 3; }, 60000));
    EXPECT_EQ(priceRequests(), 1);

    // Switched off with no slot showing it: the quotes go at once, the beat does nothing.
    settings->setTickerEnabled(false);
    // Due work has to run before the count is read, because the controller's reaction to a
    // settings change goes through the scheduler. Time does not move here.
    scheduler.runDue();
    EXPECT_EQ(ticker.count(), 0);
    scheduler.advance(TickerController::kRefreshInterval);
    // Waiting for the client to be idle lets a request the beat might have sent reach the server;
    // without it the count could be read too early and pass wrongly.
    ASSERT_TRUE(QTest::qWaitFor([&] { return http.idle(); }, 60000));
    EXPECT_EQ(priceRequests(), 1);

    // A compact slot showing the ticker needs it again: it refreshes at once, being empty.
    settings->setCompactSlotRight(CompactSlot::ticker);
    scheduler.runDue();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticker.count() == 3; }, 60000));
    EXPECT_EQ(priceRequests(), 2);
    // ... but not while the compact island is off.
    settings->setCompactIslandEnabled(false);
    // The slot is still set to the ticker, yet with the compact island off it no longer counts as
    // showing it.
    scheduler.runDue();
    EXPECT_EQ(ticker.count(), 0);
    settings->setCompactIslandEnabled(true);
    scheduler.runDue();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticker.count() == 3; }, 60000));

    // The beat refreshes every minute while needed.
    scheduler.advance(TickerController::kRefreshInterval);
    // Four in all: at the start, when the slot took the ticker, when the island came back, and on
    // this beat. The wait is needed because the beat only starts the request.
    ASSERT_TRUE(server.waitForRequests(4));
    EXPECT_EQ(priceRequests(), 4);
}

TEST_F(Ticker, EditsOfCoinsAndCurrencyCostOneRequestAfterTheLastOne) {
    // One body with both currencies and different prices, so the price alone tells which currency
    // was read: 2 for dollars, 1 for euros.
    reply(R"({"bitcoin":{"usd":2,"eur":1}})");
    settings->setTickerCoins({"bitcoin"});
    ticker.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticker.count() == 1; }, 60000));
    settings->setTickerCoins({"bitcoin", "pepe"});
    scheduler.advance(300ms);
    settings->setTickerCurrency(TickerCurrency::eur);
    // 800 ms after the first edit but only 500 ms after the second. Had the wait run from the
    // first edit, a request would be out by now.
    scheduler.advance(500ms);
    ASSERT_TRUE(QTest::qWaitFor([&] { return http.idle(); }, 60000));
    EXPECT_EQ(priceRequests(), 1);
    // The earlier quotes stay, in the earlier currency, until the answer.
    EXPECT_EQ(ticker.quotes().front().price, 2);
    // 600 ms after the last edit, the single request for both changes is due.
    scheduler.advance(100ms);
    ASSERT_TRUE(server.waitForRequests(2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticker.quotes().front().price == 1; }, 60000));
    EXPECT_EQ(server.requests().back().queryValue("vs_currencies"), QStringLiteral("eur"));
}

TEST_F(Ticker, RememberedCoinsOutliveARestartButNeverOverrideBuiltIns) {
    // The coin goes into the settings without its emoji and into the controller's memory with it,
    // which is why "x" is found here but not after the restart.
    ticker.remember({"alpha", "ABC", "Alpha Coin", "x"});
    EXPECT_EQ(settings->tickerCoinMeta().value("alpha"), QStringLiteral("ABC|Alpha Coin"));
    EXPECT_EQ(ticker.known().value("alpha").emoji, QStringLiteral("x"));
    TextMap meta = settings->tickerCoinMeta();
    // Plants two entries that remember() did not write: one under a built-in id, which must lose
    // to the built-in coin, and one with empty text, which falls back to its id.
    meta.insert("bitcoin", "XBT|Other");
    meta.insert("bare", "");
    settings->setTickerCoinMeta(meta);

    // A second controller on the same settings plays the restart: it can know only what was
    // stored.
    TickerController restarted(http, scheduler, server.baseUrl());
    restarted.configure(settings.get());
    EXPECT_EQ(restarted.known().value("alpha"), (TickerCoin{"alpha", "ABC", "Alpha Coin", ""}));
    EXPECT_EQ(restarted.known().value("bitcoin").symbol, QStringLiteral("BTC"));
    EXPECT_EQ(restarted.known().value("bare"), (TickerCoin{"bare", "BARE", "Bare", ""}));
}

TEST_F(Ticker, SearchGivesTheFirst25WellFormedHits) {
    // Bitcoin's null rank does no harm, while "odd" must go because its name is a number. With the
    // 30 generated coins that leaves 31 good hits, cut to 25: bitcoin and c0 to c23.
    QByteArray body =
        R"({"coins":[{"id":"bitcoin","name":"Bitcoin","symbol":"btc","market_cap_rank":null},)"
        R"({"id":"odd","name":7,"symbol":"odd"},)";
    for (int i = 0; i < 30; ++i)
        body +=
            QByteArray(R"({"id":"c)") + QByteArray::number(i) + R"(","name":"C","symbol":"c"},)";
    // The loop leaves a comma after the last coin, which JSON does not allow.
    body.chop(1);
    body += "]}";
    server.route("GET", kSearchPath, HttpFixtureRoute::ok(body));
    // The outer optional says whether the callback has run, the inner one whether the search
    // succeeded. One level could not tell a failure from an answer still on its way.
    std::optional<std::optional<QList<TickerCoin>>> hits;
    ticker.search(QStringLiteral("bit coin"), [&](auto result) { hits = result; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return hits.has_value(); }, 60000));
    ASSERT_TRUE(hits->has_value());
    const QList<TickerCoin>& coins = **hits;
    ASSERT_EQ(coins.size(), 25);
    // The reply's "btc" comes back upper-cased, and the emoji is added from the built-in coin,
    // since the reply has none.
    EXPECT_EQ(coins.front(), (TickerCoin{"bitcoin", "BTC", "Bitcoin", "₿"}));
    EXPECT_EQ(coins[1].id, QStringLiteral("c0"));
    EXPECT_EQ(server.requests().back().queryValue("query"), QStringLiteral("bit coin"));

    // Three ways to fail: no coins key, a good body with an error status, and text that is not
    // JSON. hits is reset each time, or the wait would end at once on the previous result.
    for (const auto& [body2, status] :
         {std::pair<QByteArray, int>{"{}", 200}, {R"({"coins":[]})", 500}, {"nope", 200}}) {
        server.route("GET", kSearchPath, HttpFixtureRoute::withStatus(status, body2));
        hits.reset();
        ticker.search(QStringLiteral("x"), [&](auto result) { hits = result; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return hits.has_value(); }, 60000));
        EXPECT_FALSE(hits->has_value()) << body2.toStdString();
    }
}

TEST_F(Ticker, AnOversizedReplyIsAFailure) {
    reply(QByteArray(TickerController::kMaxPriceReplyBytes + 10, ' ') + "{}");
    refreshNow();
    EXPECT_TRUE(ticker.failed());
}

} // namespace
} // namespace nimbrel
