// The ticker's island views offscreen: which state the nook widget shows, what its rows
// say, the request it makes when it appears without quotes, and the compact slot's coin
// taken from the clock, waking only while something moves.
#include "app/Tools/Ticker/TickerController.h"
#include "app/Tools/Ticker/TickerViewModels.h"
#include "tests/Settings/SettingsFixture.h"
#include "tests/SettingsWindow/FindItem.h"
#include "tests/support/HttpFixtureServer.h"
#include "tests/support/QmlLoadTest.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QQuickItem>
#include <QTest>
#include <QTimeZone>

namespace nimbrel {
namespace {

using namespace std::chrono_literals;
using test::HttpFixtureRoute;

constexpr const char* kPricePath = "/api/v3/simple/price";

// Loads the real QML views offscreen over a real controller fed by the loopback server. The
// controller is not started, so requests come only from a test's refresh() or from a view that
// asks when it appears.
class TickerViews : public test::SettingsFixture {
protected:
    TickerViews() {
        setCurrentAppLang(AppLang::en);
        settings->setTickerEnabled(true);
        ticker.configure(settings.get());
    }

    // Returns when loading ends, either way, so it is the caller's checks on the quotes that show
    // whether the body was accepted.
    void loadQuotes(const QStringList& coins, const QByteArray& body) {
        settings->setTickerCoins(coins);
        server.route("GET", kPricePath, HttpFixtureRoute::ok(body));
        ticker.refresh();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !ticker.loading(); }, 60000));
    }
    // Gives null when the file does not load or its root is not an item; callers assert on that
    // and print the QML warnings. No window sizes the view here, so it gets a fixed size.
    QQuickItem* make(const char* file, const QVariantMap& properties) {
        auto* item = qobject_cast<QQuickItem*>(qml.create(
            QUrl(QStringLiteral("qrc:/qt/qml/Nimbrel/Tools/%1.qml").arg(QLatin1String(file))),
            properties));
        if (item)
            item->setSize({300, 200});
        return item;
    }
    QQuickItem* tickerView() {
        return make("TickerView", {{"ticker", QVariant::fromValue<QObject*>(&ticker)},
                                   {"settings", QVariant::fromValue<QObject*>(settings.get())}});
    }
    // False both for an item that is hidden and for one that does not exist, so EXPECT_FALSE holds
    // however the view leaves a state out. isVisible() also takes the parents' visibility into
    // account.
    static bool shown(QQuickItem* root, const char* name) {
        QQuickItem* item = test::findItem(root, QString::fromLatin1(name));
        return item && item->isVisible();
    }
    // Walks the visual tree depth first, since the rows may sit at any depth below the view.
    static void collectRows(QQuickItem* item, QList<QQuickItem*>& out) {
        for (QQuickItem* child : item->childItems()) {
            if (child->objectName() == QLatin1String("tickerRow"))
                out.append(child);
            collectRows(child, out);
        }
    }
    static QList<QQuickItem*> rows(QQuickItem* root) {
        QList<QQuickItem*> out;
        collectRows(root, out);
        // Child order need not be the order on screen, so the rows are sorted by y. That y is
        // relative to the parent item, so the order holds as long as the rows share one.
        std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->y() < b->y(); });
        return out;
    }
    // How tall the glyph of an icon is inked, in pixels.
    static double inkHeight(QQuickItem* icon) {
        // The icon draws its glyph as a text child, so the ink is measured from that child's own
        // font and text. With no such child the result is 0, which fails the minimum height asked
        // for below.
        for (QQuickItem* child : icon->childItems()) {
            if (!child->inherits("QQuickText"))
                continue;
            const QFontMetricsF metrics(child->property("font").value<QFont>());
            return metrics.tightBoundingRect(child->property("text").toString()).height();
        }
        return 0;
    }
    static QString text(QQuickItem* row, const char* name) {
        QQuickItem* item = test::findItem(row, QString::fromLatin1(name));
        return item ? item->property("text").toString() : QStringLiteral("<none>");
    }

    // The engine comes last and is therefore destroyed first, so the views go while the controller
    // and settings they were handed still exist.
    test::HttpFixtureServer server;
    HttpClient http;
    std::unique_ptr<Settings> settings = live();
    TickerController ticker{http, scheduler, server.baseUrl()};
    test::QmlLoadTest qml;
};

TEST_F(TickerViews, NookWidgetShowsQuotesBeforeFailureBeforeTheSpinner) {
    settings->setTickerEnabled(false); // no request when it appears
    QQuickItem* view = tickerView();
    ASSERT_TRUE(view) << qml.warnings().join('\n').toStdString();
    EXPECT_TRUE(shown(view, "tickerSpinner"));
    EXPECT_FALSE(shown(view, "tickerFailed"));
    EXPECT_TRUE(server.requests().isEmpty());

    server.route("GET", kPricePath, HttpFixtureRoute::withStatus(500));
    // refresh() fetches although the ticker is switched off; the switch governs only what the view
    // and the started controller do by themselves.
    ticker.refresh();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticker.failed(); }, 60000));
    EXPECT_TRUE(shown(view, "tickerFailed"));
    EXPECT_FALSE(shown(view, "tickerSpinner"));

    loadQuotes({"bitcoin"}, R"({"bitcoin":{"usd":2}})");
    EXPECT_TRUE(shown(view, "tickerColumn"));
    // A later failure keeps the column.
    server.route("GET", kPricePath, HttpFixtureRoute::withStatus(500));
    ticker.refresh();
    // Waits for loading to end, not for failed(): with quotes in place a failed request leaves
    // failed() false, and that wait would never succeed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ticker.loading(); }, 60000));
    EXPECT_TRUE(shown(view, "tickerColumn"));
    EXPECT_FALSE(shown(view, "tickerFailed"));
    EXPECT_TRUE(qml.noWarnings()) << qml.warnings().join('\n').toStdString();
}

// A view handed no ticker shows the one handed to its engine (among the engine's other
// children); in an engine handed none, one of the engine's own, which has no settings and so
// no quotes.
TEST_F(TickerViews, AViewHandedNoTickerShowsItsEnginesTicker) {
    loadQuotes({"bitcoin"}, R"({"bitcoin":{"usd":2}})");
    ASSERT_EQ(ticker.count(), 1);
    // A plain child placed in the engine before the ticker, so finding the ticker must not depend
    // on its being the engine's only or first child.
    new QObject(&qml.engine());
    TickerController::showIn(qml.engine(), ticker);
    QQuickItem* shown =
        make("TickerView", {{"settings", QVariant::fromValue<QObject*>(settings.get())}});
    ASSERT_TRUE(shown) << qml.warnings().join('\n').toStdString();
    // The local variable hides the fixture's function of the same name, hence this->.
    EXPECT_TRUE(this->shown(shown, "tickerColumn"));
    EXPECT_EQ(rows(shown).size(), 1);

    // A second loader with its own engine, to which no ticker was ever handed.
    test::QmlLoadTest other;
    auto* own = qobject_cast<QQuickItem*>(
        other.create(QUrl(QStringLiteral("qrc:/qt/qml/Nimbrel/Tools/TickerView.qml")),
                     {{"settings", QVariant::fromValue<QObject*>(settings.get())}}));
    ASSERT_TRUE(own) << other.warnings().join('\n').toStdString();
    EXPECT_TRUE(this->shown(own, "tickerSpinner"));
    EXPECT_FALSE(this->shown(own, "tickerColumn"));
}

TEST_F(TickerViews, RowsCarrySymbolPriceAndTheChangesDirection) {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    loadQuotes({"bitcoin", "ethereum", "solana", "pepe"},
               R"({"bitcoin":{"usd":67250.4,"usd_24h_change":0},)"
               R"("ethereum":{"usd":3.14159,"usd_24h_change":-0.004},)"
               R"("solana":{"usd":1.5,"usd_24h_change":null},"pepe":{"usd":0.5}})");
    QQuickItem* view = tickerView();
    ASSERT_TRUE(view) << qml.warnings().join('\n').toStdString();
    const QList<QQuickItem*> shownRows = rows(view);
    ASSERT_EQ(shownRows.size(), 4);
    // The arrow follows the unrounded change: ETH's -0.004 reads "0.00%" yet points down. SOL's
    // null gives a dash and no arrow, while PEPE's missing key counts as zero and points up.
    const struct {
        const char* symbol;
        const char* price;
        const char* change;
        const char* arrow; // empty: no arrow
    } expected[] = {
        {"BTC", "$67,250", "0.00%", "arrowtriangle.up.fill"},
        {"ETH", "$3.14", "0.00%", "arrowtriangle.down.fill"},
        {"SOL", "$1.5", "—", ""},
        {"PEPE", "$0.5", "0.00%", "arrowtriangle.up.fill"},
    };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(expected[i].symbol);
        QQuickItem* row = shownRows[i];
        EXPECT_EQ(text(row, "symbol"), QString::fromUtf8(expected[i].symbol));
        EXPECT_EQ(text(row, "price"), QString::fromUtf8(expected[i].price));
        EXPECT_EQ(text(row, "changeText"), QString::fromUtf8(expected[i].change));
        QQuickItem* arrow = test::findItem(row, QStringLiteral("arrow"));
        ASSERT_TRUE(arrow);
        EXPECT_EQ(arrow->isVisible(), *expected[i].arrow != 0);
        if (*expected[i].arrow) {
            EXPECT_EQ(arrow->property("name").toString(), QLatin1String(expected[i].arrow));
            // Drawn large enough to read as a triangle, not a dot beside the figure.
            EXPECT_GE(inkHeight(arrow), 6.0);
        }
        // The change keeps one width in every row, arrow or not, so the columns line up.
        EXPECT_EQ(test::findItem(row, QStringLiteral("change"))->width(), 62);
    }
    // The open view must follow the setting without being built again. The rows are collected
    // afresh after each change because their items may have been replaced.
    settings->setTickerShowChange(false);
    EXPECT_FALSE(test::findItem(rows(view).front(), QStringLiteral("change"))->isVisible());
    settings->setTickerCurrency(TickerCurrency::vnd);
    // The number is not converted: the 67250.4 fetched in dollars is simply written with the new
    // sign, as no new reply has come in.
    EXPECT_EQ(text(rows(view).front(), "price"), QStringLiteral("67,250₫"));
    QLocale::setDefault(QLocale::c());
}

TEST_F(TickerViews, NookWidgetAsksForQuotesOnlyWhenSwitchedOnAndEmpty) {
    server.route("GET", kPricePath, HttpFixtureRoute::ok(R"({"bitcoin":{"usd":2}})"));
    settings->setTickerEnabled(false);
    // Building the view is what could trigger a request, so the item itself is not needed. The
    // wait for the client to be idle then gives a stray request time to show up.
    ASSERT_TRUE(tickerView());
    ASSERT_TRUE(QTest::qWaitFor([&] { return http.idle(); }, 60000));
    EXPECT_TRUE(server.requests().isEmpty());
    settings->setTickerEnabled(true);
    QQuickItem* view = tickerView();
    ASSERT_TRUE(view);
    // Checked straight after the view is made: the view itself asks for the quotes, since this
    // controller was never started.
    EXPECT_TRUE(ticker.loading());
    EXPECT_TRUE(shown(view, "tickerSpinner"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticker.count() == 1; }, 60000));
    EXPECT_TRUE(shown(view, "tickerColumn"));
    ASSERT_TRUE(tickerView());
    EXPECT_FALSE(ticker.loading()) << "quotes there: no new request";
}

TEST(MiniTickerIndex, ComesFromTheClocksPeriod) {
    const struct {
        double t;
        int count;
        int index;
    } rows[] = {{0, 3, 0},    {3.4, 3, 0},  {3.5, 3, 1},  {7.0, 3, 2}, {10.4, 3, 2},
                {10.5, 3, 0}, {10.5, 2, 1}, {-1.0, 3, 2}, {5, 0, 0}};
    // The index is the number of whole 3.5 s periods, wrapped by the count: 10.5 / 3.5 = 3, which
    // is 0 among three coins and 1 among two. Negative time wraps backwards, so -1.0 falls in
    // period -1 and gives 2. A count of 0 gives 0 instead of dividing by it.
    for (const auto& row : rows)
        EXPECT_EQ(MiniTickerModel::indexAt(row.t, row.count), row.index) << row.t;
    // Time is counted from the start of 2001 in UTC, so seven seconds past that midnight is 7.0.
    EXPECT_EQ(MiniTickerModel::secondsSinceReference(
                  QDateTime(QDate(2001, 1, 1), QTime(0, 0, 7), QTimeZone::utc())),
              7.0);
}

TEST_F(TickerViews, CompactSlotCyclesOnlyWhileItHasSeveralQuotesAndIsShown) {
    // Starts exactly at the reference instant, so the cycle begins at index 0. The model gets a
    // scheduler of its own, so pendingCount() sees the model's wake-ups and not the controller's.
    ManualClock wall(QDateTime(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc()));
    ManualScheduler beat(wall);
    MiniTickerModel mini(wall, beat);
    mini.setTicker(&ticker);
    EXPECT_FALSE(mini.hasQuote());
    EXPECT_EQ(beat.pendingCount(), 0u);

    loadQuotes({"bitcoin"}, R"({"bitcoin":{"usd":67250.4,"usd_24h_change":-1}})");
    EXPECT_TRUE(mini.hasQuote());
    EXPECT_EQ(mini.symbol(), QStringLiteral("BTC"));
    EXPECT_EQ(mini.price(), QStringLiteral("$67.3K"));
    EXPECT_FALSE(mini.rising());
    EXPECT_FALSE(mini.isWaking()) << "one coin never changes";

    loadQuotes({"bitcoin", "ethereum", "binancecoin"},
               R"({"bitcoin":{"usd":1},"ethereum":{"usd":2},"binancecoin":{"usd":3}})");
    EXPECT_TRUE(mini.isWaking());
    QStringList seen;
    for (int i = 0; i < 4; ++i) {
        seen.append(mini.symbol());
        // Advancing the scheduler moves the wall clock as well. The symbols are read at 0, 3.5, 7
        // and 10.5 s, and the fourth reading is back at the first coin.
        beat.advance(MiniTickerModel::kPeriod);
    }
    EXPECT_EQ(seen, (QStringList{"BTC", "ETH", "BNB", "BTC"}));
    mini.setCurrency(int(TickerCurrency::vnd));
    // The loop left the clock at 14 s, period 4, and 4 mod 3 = 1 picks ETH, whose price is 2. Only
    // the sign changes with the currency.
    EXPECT_EQ(mini.price(), QStringLiteral("2₫"));

    // A slot that is not shown must not keep waking, even with several quotes; becoming active
    // again has to resume the wake-ups by itself.
    mini.setActive(false);
    EXPECT_FALSE(mini.isWaking());
    mini.setActive(true);
    EXPECT_TRUE(mini.isWaking());
}

TEST_F(TickerViews, CompactSlotViewLoadsWithAndWithoutQuotes) {
    // Made before any quotes exist and kept through the load, so the same view must pass from its
    // waiting state to the price.
    QQuickItem* mini = make("MiniTickerView", {{"ticker", QVariant::fromValue<QObject*>(&ticker)},
                                               {"currency", int(TickerCurrency::eur)}});
    ASSERT_TRUE(mini) << qml.warnings().join('\n').toStdString();
    EXPECT_EQ(text(mini, "symbol"), QStringLiteral("—"));
    EXPECT_TRUE(shown(mini, "waitingSymbol"));
    loadQuotes({"bitcoin"}, R"({"bitcoin":{"usd":2000}})");
    EXPECT_EQ(text(mini, "symbol"), QStringLiteral("BTC"));
    // The controller fetched 2000 in dollars; the euro sign comes from the currency handed to the
    // view.
    EXPECT_EQ(text(mini, "price"), QStringLiteral("€2K"));
    EXPECT_TRUE(shown(mini, "arrow"));
    EXPECT_TRUE(qml.noWarnings()) << qml.warnings().join('\n').toStdString();
}

} // namespace
} // namespace nimbrel
