/*
 * Keeps the price quotes of the user's chosen coins fresh and tells the views when quotes, loading
 * or failure change. configure() must come before start(), which sets up the repeating beat and
 * watches the settings it was given. The beat, changed settings and appearing views lead to
 * refresh(), which allows one price request at a time; finishPrices() then turns the reply into
 * quotes or a failure. Known coins come from the built-in table, the settings and remember(), and
 * supply the details when quotes are built. Searches run beside this and touch none of that state.
 */
#include "app/Tools/Ticker/TickerController.h"

#include "app/Settings/Observe.h"
#include "app/Settings/Settings.h"
#include "platform/Storage/Config.h"

#include <QJSEngine>
#include <QPointer>
#include <QQmlEngine>
#include <QThread>

namespace nimbrel {

namespace {

// The cap limits how much of a reply is accepted; price and search requests each pass their own.
HttpRequest jsonRequest(const QUrl& url, qint64 cap) {
    HttpRequest request;
    request.url = url;
    request.headers = {{"Accept", "application/json"}};
    request.timeout = TickerController::kTimeout;
    request.maxResponseBytes = cap;
    return request;
}

} // namespace

// The environment can only redirect to plain http on this machine. Another scheme or host, or an
// unset variable, falls through to the built-in address.
QUrl TickerController::defaultEndpoint() {
    const QUrl override(qEnvironmentVariable("NIMBREL_TICKER_HOST"), QUrl::StrictMode);
    if (override.isValid() && override.scheme() == QLatin1String("http") &&
        (override.host() == QLatin1String("127.0.0.1") ||
         override.host() == QLatin1String("localhost")))
        return override;
    return QUrl(QString::fromLatin1(Config::kTickerBase));
}

TickerController::TickerController(HttpClient& http, Scheduler& scheduler, QUrl endpoint,
                                   QObject* parent)
    : QObject(parent), m_http(http), m_scheduler(scheduler), m_endpoint(std::move(endpoint)) {
    // Filled first, so that configure() finds the built-in ids taken and leaves them alone.
    for (const TickerCoin& coin : TickerCatalog::all())
        m_known.insert(coin.id, coin);
}

TickerController::~TickerController() {
    // The callback of a cancelled request finds no request of ours and leaves us alone.
    if (const HttpRequestId request = std::exchange(m_request, 0))
        m_http.cancel(request);
}

namespace {

// The object name is how engineTicker() finds the entry again, so setter and lookup must share it.
const QString kEngineTickerName = QStringLiteral("nimbrel.engineTicker");

// Names the ticker an engine's views show; a child of the engine.
class EngineTicker final : public QObject {
public:
    EngineTicker(QQmlEngine& engine, TickerController* ticker) : QObject(&engine), ticker(ticker) {
        setObjectName(kEngineTickerName);
    }
    // Becomes null when the ticker is destroyed, which lets create() notice and make a new one.
    QPointer<TickerController> ticker;
};

// The class has no Q_OBJECT, so the search goes by name over plain QObjects and the type is
// checked with dynamic_cast. Null when the engine has no entry yet.
EngineTicker* engineTicker(QQmlEngine& engine) {
    return dynamic_cast<EngineTicker*>(
        engine.findChild<QObject*>(kEngineTickerName, Qt::FindDirectChildrenOnly));
}

} // namespace

// Call it before the engine first uses the singleton: QML asks create() once per engine and keeps
// the object it got. The engine doesn't take over the ticker, so the caller keeps it alive.
void TickerController::showIn(QQmlEngine& engine, TickerController& ticker) {
    Q_ASSERT(ticker.thread() == engine.thread());
    if (EngineTicker* shown = engineTicker(engine))
        shown->ticker = &ticker;
    else
        new EngineTicker(engine, &ticker);
}

TickerController* TickerController::create(QQmlEngine* engine, QJSEngine*) {
    Q_ASSERT(engine && engine->thread() == QThread::currentThread());
    EngineTicker* shown = engineTicker(*engine);
    if (!shown || !shown->ticker) {
        // The engine's own, on an HTTP client of its own that goes with it.
        auto* http = new HttpClient();
        // The empty address makes each request ask defaultEndpoint().
        auto* own = new TickerController(*http, Scheduler::main(), QUrl(), engine);
        // As a child, the client is deleted in the QObject base destructor, after the controller's
        // own destructor has used it to cancel a request.
        http->setParent(own);
        // An entry whose ticker has been destroyed is reused, so an engine never has two entries
        // of the same name.
        if (shown)
            shown->ticker = own;
        else
            shown = new EngineTicker(*engine, own);
    }
    // Keeps the engine from deleting the ticker as its own, which matters most for one handed in
    // through showIn().
    QJSEngine::setObjectOwnership(shown->ticker, QJSEngine::CppOwnership);
    return shown->ticker;
}

// Only stores the settings and adds their coins; the observers stay on the former settings until
// start() runs again. Coins already known are kept.
void TickerController::configure(Settings* settings) {
    m_settings = settings;
    if (!settings)
        return;
    const TextMap meta = settings->tickerCoinMeta();
    bool grew = false;
    for (auto it = meta.begin(); it != meta.end(); ++it) {
        // The built-in table and coins remembered in this run win over stored ones.
        if (it.key().isEmpty() || m_known.contains(it.key()))
            continue;
        m_known.insert(it.key(), TickerMeta::decode(it.key(), it.value()));
        grew = true;
    }
    // One signal for the whole batch, and none when nothing was new.
    if (grew)
        emit knownChanged();
}

// The ticker's own switch is enough by itself. Without it, the compact island must be on and have
// the ticker in its left or right slot.
bool TickerController::needed() const {
    if (!m_settings)
        return false;
    if (m_settings->tickerEnabled())
        return true;
    return m_settings->compactIslandEnabled() &&
           (m_settings->compactSlotLeft() == CompactSlot::ticker ||
            m_settings->compactSlotRight() == CompactSlot::ticker);
}

void TickerController::start() {
    // The beat runs for the life of the process; a later start (the application's start-up
    // run again on other settings, as tests do) only follows the new settings.
    if (!m_timer.isPending())
        m_timer = ScopedTask(m_scheduler, m_scheduler.every(kRefreshInterval, [this] {
            // Asked at each beat, so the timer can keep running while the ticker is off without
            // costing a request.
            if (needed())
                refresh();
        }));
    // Removes the observers of an earlier start. Without this, a second start on the same settings
    // would react twice to each edit.
    for (const QMetaObject::Connection& c : std::exchange(m_observers, {}))
        disconnect(c);
    if (needed())
        refresh();
    Settings* s = m_settings;
    if (!s)
        return;
    // Each observer reads the new value after the change has been announced.
    const ObserveOptions later{.skipInitial = true};
    m_observers = {
        observe(
            s, &Settings::tickerEnabled, &Settings::tickerEnabledChanged, this,
            [this](bool) { applyNeedLater(); }, later),
        observe(
            s, &Settings::compactIslandEnabled, &Settings::compactIslandEnabledChanged, this,
            [this](bool) { applyNeedLater(); }, later),
        observe(
            s, &Settings::compactSlotLeft, &Settings::compactSlotLeftChanged, this,
            [this](CompactSlot) { applyNeedLater(); }, later),
        observe(
            s, &Settings::compactSlotRight, &Settings::compactSlotRightChanged, this,
            [this](CompactSlot) { applyNeedLater(); }, later),
    };
    // A burst of edits costs one request, 0.6 s after the last one.
    const auto edited = [this] {
        m_editDebounce = ScopedTask(m_scheduler, m_scheduler.after(kEditDebounce, [this] {
            // Asked again when the delay ends, because the ticker may have been switched off in
            // the meantime.
            if (needed())
                refresh();
        }));
    };
    m_observers.append(connect(s, &Settings::tickerCoinsChanged, this, edited));
    m_observers.append(connect(s, &Settings::tickerCurrencyChanged, this, edited));
}

// Settings changed in one go share a single check, which then sees their final values. Moving the
// ticker from the left slot to the right announces two changes but runs applyNeed() once, so the
// state in between doesn't clear the quotes.
void TickerController::applyNeedLater() {
    if (!m_needCheck.isPending())
        m_needCheck = ScopedTask(
            m_scheduler, m_scheduler.after(std::chrono::milliseconds(0), [this] { applyNeed(); }));
}

// Clearing the quotes when the ticker isn't needed also means that the next need finds the list
// empty and fetches at once. If quotes are still there, the next beat is soon enough.
void TickerController::applyNeed() {
    if (!needed()) {
        setQuotes({});
        return;
    }
    if (m_quotes.isEmpty())
        refresh();
}

// Does nothing while a request is out or before configure(). An empty coin list means the default
// coins, not an empty ticker.
void TickerController::refresh() {
    if (m_loading || !m_settings)
        return;
    QStringList ids = m_settings->tickerCoins();
    if (ids.isEmpty())
        ids = TickerCatalog::defaultIDs();
    const TickerCurrency currency = m_settings->tickerCurrency();
    // Coins, ids and currency travel with the request as copies, so the reply is read against what
    // was asked even if the settings change meanwhile.
    const QMap<QString, TickerCoin> known = m_known;
    setLoading(true);
    setFailed(false);
    QPointer<TickerController> self(this);
    const HttpRequestId id =
        m_http.get(jsonRequest(priceUrl(ids, currency), kMaxPriceReplyBytes),
                   [self, ids, currency, known, this](const HttpResponse& response) {
                       // `self` has to be tested first, since reading m_request on a destroyed
                       // controller would be invalid. The zero covers a callback that arrives
                       // during destruction.
                       if (!self || m_request == 0)
                           return;
                       // Cleared before finishPrices(), whose signals may lead a handler to call
                       // refresh(). Clearing it afterwards would wipe the id of that new request.
                       m_request = 0;
                       finishPrices(response, ids, currency, known);
                   });
    m_request = id;
}

// Fetches only when there is nothing to show, so opening a view repeatedly doesn't add requests
// once quotes are there.
void TickerController::viewAppeared() {
    if (m_quotes.isEmpty() && m_settings && m_settings->tickerEnabled())
        refresh();
}

void TickerController::finishPrices(const HttpResponse& response, const QStringList& ids,
                                    TickerCurrency currency,
                                    const QMap<QString, TickerCoin>& known) {
    setLoading(false);
    // An error answer of the service is a failure like a lost connection.
    const std::optional<TickerPriceTable> table =
        response.ok() ? TickerReply::parsePrices(response.body) : std::nullopt;
    // Stays empty for an error answer, an unreadable reply and a reply that prices none of the
    // coins, so all three end in the same branch below. With two quotes on show, an error leaves
    // both in place and failed stays false.
    QList<TickerQuote> fresh;
    if (table)
        fresh = TickerReply::buildQuotes(ids, currency, *table, known);
    if (!fresh.isEmpty()) {
        setQuotes(std::move(fresh));
        setFailed(false);
        return;
    }
    // Nothing priced: what is shown stays; with nothing shown, say so.
    setFailed(m_quotes.isEmpty());
}

// Replaces an entry with the same id, even a built-in one, for this run. The copy in the settings
// lets configure() restore the coin in a later run, unless the built-in table has that id. A coin
// without an id is ignored.
void TickerController::remember(const TickerCoin& coin) {
    if (coin.id.isEmpty())
        return;
    m_known.insert(coin.id, coin);
    emit knownChanged();
    if (m_settings) {
        TextMap meta = m_settings->tickerCoinMeta();
        meta.insert(coin.id, TickerMeta::encode(coin));
        m_settings->setTickerCoinMeta(meta);
    }
}

// The callback holds only `done`, not the controller, and isn't tied to m_request, so the caller
// must keep the returned id to be able to cancel. An error answer reaches `done` as nothing, which
// differs from an empty list of hits.
HttpRequestId TickerController::search(const QString& query, SearchCallback done) {
    return m_http.get(jsonRequest(searchUrl(query), kMaxSearchReplyBytes),
                      [done = std::move(done)](const HttpResponse& response) {
                          done(response.ok()
                                   ? TickerReply::parseSearch(response.body, kMaxSearchHits)
                                   : std::nullopt);
                      });
}

void TickerController::cancelSearch(HttpRequestId id) {
    m_http.cancel(id);
}

QUrl TickerController::priceUrl(const QStringList& ids, TickerCurrency currency) const {
    QUrl base = m_endpoint.isEmpty() ? defaultEndpoint() : m_endpoint;
    // Replaces whatever path the base address had, so only its scheme, host and port matter. Coins
    // "a" and "b" are asked for together as "a,b", in one request.
    base.setPath(QStringLiteral("/api/v3/simple/price"));
    return HttpClient::withQuery(base,
                                 {{QStringLiteral("ids"), ids.join(QLatin1Char(','))},
                                  {QStringLiteral("vs_currencies"), rawValue(currency)},
                                  {QStringLiteral("include_24hr_change"), QStringLiteral("true")}});
}

QUrl TickerController::searchUrl(const QString& query) const {
    QUrl base = m_endpoint.isEmpty() ? defaultEndpoint() : m_endpoint;
    base.setPath(QStringLiteral("/api/v3/search"));
    return HttpClient::withQuery(base, {{QStringLiteral("query"), query}});
}

QVariantList TickerController::quotesVariant() const {
    QVariantList out;
    for (const TickerQuote& quote : m_quotes)
        out.append(toVariant(quote));
    return out;
}

// Compares first, so a refresh that brings the same prices doesn't make the views rebuild.
void TickerController::setQuotes(QList<TickerQuote> quotes) {
    if (quotes == m_quotes)
        return;
    m_quotes = std::move(quotes);
    emit quotesChanged();
}

void TickerController::setLoading(bool on) {
    if (on == m_loading)
        return;
    // Stored before the signal, so a handler that reads the property gets the new value.
    m_loading = on;
    emit loadingChanged();
}

void TickerController::setFailed(bool on) {
    if (on == m_failed)
        return;
    m_failed = on;
    emit failedChanged();
}

} // namespace nimbrel
