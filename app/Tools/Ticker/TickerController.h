#pragma once

#include "app/Tools/Ticker/TickerValues.h"
#include "platform/Http/HttpClient.h"
#include "platform/Time/Scheduler.h"

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <optional>

class QQmlEngine;
class QJSEngine;

namespace nimbrel {

class Settings;

// The price ticker: the quotes of the user's coins in one currency, fetched while something
// shows them (the ticker widget is on, or a compact slot shows the ticker): at start, every
// 60 s, when it becomes needed without quotes, and 0.6 s after the last edit of the coin
// list or currency. When nothing needs it the quotes are dropped. A failed request keeps
// what is shown; `failed` is set only when nothing is. Also answers the pane's coin search.
// Main thread only.
class TickerController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QVariantList quotes READ quotesVariant NOTIFY quotesChanged)
    Q_PROPERTY(int count READ count NOTIFY quotesChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(bool failed READ failed NOTIFY failedChanged)

public:
    static constexpr std::chrono::milliseconds kRefreshInterval{60000};
    static constexpr std::chrono::milliseconds kEditDebounce{600};
    static constexpr std::chrono::milliseconds kTimeout{10000};
    static constexpr qint64 kMaxPriceReplyBytes = 512 * 1024;
    static constexpr qint64 kMaxSearchReplyBytes = 2 * 1024 * 1024;
    static constexpr int kMaxSearchHits = 25;

    using SearchCallback = std::function<void(std::optional<QList<TickerCoin>>)>;

    // The service's base address: Config's host, or a loopback http address given in
    // NIMBREL_TICKER_HOST (tests); any other value there is ignored.
    static QUrl defaultEndpoint();

    TickerController(HttpClient& http, Scheduler& scheduler, QUrl endpoint,
                     QObject* parent = nullptr);
    ~TickerController() override;

    // The ticker `engine`'s views show when they are handed none (TickerController in QML):
    // `ticker` once handed here, before the first such view loads; else one of the engine's
    // own, without settings, which fetches nothing.
    static void showIn(QQmlEngine& engine, TickerController& ticker);
    static TickerController* create(QQmlEngine* engine, QJSEngine*);

    // Keeps `settings` (weakly) and takes the coins found by search in earlier runs.
    void configure(Settings* settings);
    // The first refresh when needed, the 60 s beat and the settings observers.
    void start();
    // One price request, unless one is in flight or there are no settings.
    Q_INVOKABLE void refresh();
    // The ticker widget came on screen: with no quotes yet and the widget switched on, it
    // asks for them.
    Q_INVOKABLE void viewAppeared();
    // Keeps `coin` for labels, and its symbol and name in the settings.
    void remember(const TickerCoin& coin);
    bool needed() const;

    // One search of the price service: `done` gets the hits, or nothing on any failure.
    // It runs exactly once, from the event loop (with nothing when cancelled).
    HttpRequestId search(const QString& query, SearchCallback done);
    void cancelSearch(HttpRequestId id);

    const QList<TickerQuote>& quotes() const { return m_quotes; }
    const QMap<QString, TickerCoin>& known() const { return m_known; }
    int count() const { return int(m_quotes.size()); }
    bool loading() const { return m_loading; }
    bool failed() const { return m_failed; }
    QVariantList quotesVariant() const;

    // The price request for `ids` in `currency`, and the search request for `query`.
    QUrl priceUrl(const QStringList& ids, TickerCurrency currency) const;
    QUrl searchUrl(const QString& query) const;

signals:
    void quotesChanged();
    void loadingChanged();
    void failedChanged();
    void knownChanged();

private:
    void applyNeed();
    void applyNeedLater();
    void finishPrices(const HttpResponse& response, const QStringList& ids, TickerCurrency currency,
                      const QMap<QString, TickerCoin>& known);
    void setQuotes(QList<TickerQuote> quotes);
    void setLoading(bool on);
    void setFailed(bool on);

    HttpClient& m_http;
    Scheduler& m_scheduler;
    QUrl m_endpoint;
    QPointer<Settings> m_settings;
    QList<TickerQuote> m_quotes;
    QMap<QString, TickerCoin> m_known;
    bool m_loading = false;
    bool m_failed = false;
    QList<QMetaObject::Connection> m_observers;
    HttpRequestId m_request = 0;
    ScopedTask m_timer;
    ScopedTask m_editDebounce;
    ScopedTask m_needCheck;
};

} // namespace nimbrel
