/*
 * Turns typing and clicks in the ticker pane into edits of the coin list in the settings and into
 * one merged list of search hits. Text enters through setQuery and goes on to scheduleSearch,
 * which shows the local matches at once; runSearch later replaces them with those matches plus the
 * service's hits. The counter m_job ties the steps together: cancelSearch raises it, and a delayed
 * task or a reply carrying an older number is ignored. The chosen coins are not cached here but
 * read from the settings on demand, so their change signal drives the pane.
 */
#include "app/Tools/Ticker/TickerPaneModel.h"

#include "app/Localization/ChoiceList.h"
#include "app/Settings/Settings.h"
#include "app/Tools/Ticker/TickerController.h"
#include "app/Tools/Ticker/TickerViewModels.h"

namespace nimbrel {

TickerPaneModel::TickerPaneModel(QObject* parent) : TickerPaneModel(Scheduler::main(), parent) {}

TickerPaneModel::TickerPaneModel(Scheduler& scheduler, QObject* parent)
    : QObject(parent), m_currencyChoices(ChoiceList::keyed(
                           {{int(TickerCurrency::usd), QStringLiteral("widgets.ticker.usd")},
                            {int(TickerCurrency::vnd), QStringLiteral("widgets.ticker.vnd")},
                            {int(TickerCurrency::eur), QStringLiteral("widgets.ticker.eur")}},
                           this)),
      m_scheduler(scheduler) {}

TickerPaneModel::~TickerPaneModel() {
    // Stops the delayed task, whose lambda holds a bare `this`; the reply callback has its own
    // guard in runSearch.
    cancelSearch();
}

Settings* TickerPaneModel::settings() const {
    return m_settings.data();
}

QObject* TickerPaneModel::tickerObject() const {
    return m_ticker.data();
}

TickerController* TickerPaneModel::ticker() const {
    return m_ticker.data();
}

void TickerPaneModel::setSettings(Settings* s) {
    if (s == m_settings)
        return;
    // Without this, edits in the old settings would still announce changes here.
    if (m_settings)
        disconnect(m_settings, nullptr, this, nullptr);
    m_settings = s;
    if (s)
        connect(s, &Settings::tickerCoinsChanged, this, [this] {
            emit coinsChanged();
            emit resultsChanged(); // the rows' "added" marks
        });
    emit settingsChanged();
    emit coinsChanged();
    emit resultsChanged();
}

void TickerPaneModel::setTicker(QObject* ticker) {
    // An object of another type casts to null and counts as no ticker.
    auto* t = qobject_cast<TickerController*>(ticker);
    if (t == m_ticker)
        return;
    if (m_ticker)
        disconnect(m_ticker, nullptr, this, nullptr);
    m_ticker = t;
    if (t) {
        connect(t, &TickerController::knownChanged, this, &TickerPaneModel::coinsChanged);
        connect(t, &TickerController::quotesChanged, this, &TickerPaneModel::previewChanged);
    }
    emit tickerChanged();
    emit coinsChanged();
    emit previewChanged();
}

void TickerPaneModel::setQuery(const QString& query) {
    if (query == m_query)
        return;
    m_query = query;
    emit queryChanged();
    scheduleSearch(false);
}

// Looks in the ticker's known coins first, so a coin found by search keeps its real name. An id
// found nowhere still gets a label: "foo-bar" becomes symbol "FOO-BAR" and name "Foo-Bar".
TickerCoin TickerPaneModel::displayCoin(const QString& id) const {
    if (TickerController* t = ticker())
        if (const auto it = t->known().constFind(id); it != t->known().constEnd())
            return *it;
    if (const auto builtIn = TickerCatalog::coin(id))
        return *builtIn;
    return {id, id.toUpper(), TickerMeta::capitalised(id), {}};
}

QList<TickerCoin> TickerPaneModel::coins() const {
    QList<TickerCoin> out;
    if (m_settings)
        for (const QString& id : m_settings->tickerCoins())
            out.append(displayCoin(id));
    return out;
}

QVariantList TickerPaneModel::coinsVariant() const {
    QVariantList out;
    for (const TickerCoin& coin : coins())
        out.append(toVariant(coin));
    return out;
}

int TickerPaneModel::coinCount() const {
    return m_settings ? int(m_settings->tickerCoins().size()) : 0;
}

QVariantList TickerPaneModel::resultsVariant() const {
    const QStringList chosen = m_settings ? m_settings->tickerCoins() : QStringList();
    QVariantList out;
    for (const TickerCoin& coin : m_results) {
        QVariantMap row = toVariant(coin);
        row.insert(QStringLiteral("added"), chosen.contains(coin.id));
        out.append(row);
    }
    return out;
}

QVariantList TickerPaneModel::previewItems() const {
    TickerController* t = ticker();
    if (t && t->count() > 0)
        return t->quotesVariant();
    return TickerText::sampleQuotes();
}

QList<TickerCoin> TickerPaneModel::localMatches(const QString& trimmedQuery) {
    QList<TickerCoin> out;
    // Every string contains the empty one, so without this return a blank query would list the
    // whole table.
    if (trimmedQuery.isEmpty())
        return out;
    const QString needle = trimmedQuery.toLower();
    // The id is compared as it stands because the table's ids are all lower case. "bit" finds
    // Bitcoin alone.
    for (const TickerCoin& coin : TickerCatalog::all())
        if (coin.symbol.toLower().contains(needle) || coin.name.toLower().contains(needle) ||
            coin.id.contains(needle))
            out.append(coin);
    return out;
}

void TickerPaneModel::cancelSearch() {
    // Raised before the request is cancelled: the cancelled search still runs its callback, which
    // must then fail the job check.
    ++m_job;
    m_delay.cancel();
    if (const HttpRequestId request = std::exchange(m_request, 0))
        if (TickerController* t = ticker())
            t->cancelSearch(request);
}

void TickerPaneModel::scheduleSearch(bool immediate) {
    cancelSearch();
    const QString trimmed = m_query.trimmed();
    setResults(localMatches(trimmed));
    // An earlier, longer text may have left the searching flag on, so it is cleared here too.
    if (trimmed.size() < 2 || !ticker()) {
        setSearching(false);
        return;
    }
    setSearching(true);
    // Read after cancelSearch has raised the counter; a number taken earlier would make this
    // search discard itself.
    const quint64 job = m_job;
    if (immediate) {
        runSearch(trimmed, job);
        return;
    }
    m_delay = ScopedTask(m_scheduler, m_scheduler.after(kSearchDelay, [this, trimmed, job] {
        runSearch(trimmed, job);
    }));
}

void TickerPaneModel::runSearch(const QString& trimmed, quint64 job) {
    TickerController* t = ticker();
    if (job != m_job || !t)
        return;
    QPointer<TickerPaneModel> self(this);
    // The callback comes from the event loop, so m_request is stored before the callback can zero
    // it. It holds a QPointer because the reply may arrive after the model is gone.
    m_request = t->search(trimmed, [self, job](std::optional<QList<TickerCoin>> hits) {
        if (!self || job != self->m_job)
            return;
        self->m_request = 0;
        if (hits) {
            // Built-in matches stay on top and a hit with the same id is skipped: for "bit", hits
            // bitcoin and bitcoin-cash give the built-in Bitcoin, then bitcoin-cash.
            QList<TickerCoin> merged = localMatches(self->m_query.trimmed());
            QStringList ids;
            for (const TickerCoin& c : merged)
                ids.append(c.id);
            for (const TickerCoin& hit : *hits)
                if (!ids.contains(hit.id))
                    merged.append(hit);
            // Set while the searching flag is still on; the other order would report "no results"
            // for a moment when only the service found something.
            self->setResults(std::move(merged));
        }
        // A failed search leaves the built-in matches.
        self->setSearching(false);
    });
}

void TickerPaneModel::clearQuery() {
    setResults({});
    setQuery(QString());
}

void TickerPaneModel::addResult(int index) {
    if (index >= 0 && index < m_results.size())
        add(m_results.at(index));
}

void TickerPaneModel::add(const TickerCoin& coin) {
    if (!m_settings || coin.id.isEmpty() || m_settings->tickerCoins().contains(coin.id))
        return;
    // Remembered before the id enters the list, so the views refreshed by the list's change signal
    // already find the coin's symbol and name.
    if (TickerController* t = ticker())
        t->remember(coin);
    QStringList list = m_settings->tickerCoins();
    list.append(coin.id);
    m_settings->setTickerCoins(list);
}

void TickerPaneModel::remove(const QString& id) {
    if (!m_settings)
        return;
    QStringList list = m_settings->tickerCoins();
    // Takes out every copy of the id, and writes the settings only if there was one.
    if (list.removeAll(id) > 0)
        m_settings->setTickerCoins(list);
}

void TickerPaneModel::moveCoins(int from, int to) {
    if (!m_settings)
        return;
    QStringList list = m_settings->tickerCoins();
    if (from < 0 || from >= list.size())
        return;
    const QStringList before = list;
    const QString id = list.takeAt(from);
    // `to` is the position after the coin has been taken out: in [a, b, c], moving 0 to 2 leaves
    // [b, c] and gives [b, c, a]. A target outside the list is clamped to an end, and a move that
    // changes nothing is not written.
    list.insert(std::clamp(to, 0, int(list.size())), id);
    if (list != before)
        m_settings->setTickerCoins(list);
}

void TickerPaneModel::setSearching(bool on) {
    if (on == m_searching)
        return;
    m_searching = on;
    emit searchingChanged();
    // noResults depends on the searching flag as well, and its notifier is resultsChanged.
    emit resultsChanged();
}

void TickerPaneModel::setResults(QList<TickerCoin> results) {
    if (results == m_results)
        return;
    m_results = std::move(results);
    emit resultsChanged();
}

} // namespace nimbrel
