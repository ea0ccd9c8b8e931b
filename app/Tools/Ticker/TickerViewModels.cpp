/*
 * Prepares quotes for display: TickerText turns a list of quote maps into rows of finished texts,
 * and MiniTickerModel shows one quote at a time and steps through them. In the latter, changes of
 * ticker, currency, activity or quotes all lead to update(), which first settles the repeating
 * beat and then picks the quote. The choice follows from m_lastUpdate and the number of quotes, so
 * no index is stored that could fall outside a shorter list.
 */
#include "app/Tools/Ticker/TickerViewModels.h"

#include "app/Tools/Ticker/TickerController.h"

#include <QJSEngine>
#include <QQmlEngine>
#include <QTimeZone>

#include <cmath>

namespace nimbrel {

namespace {

TickerCurrency currencyOf(int value) {
    // QML passes the currency as a plain number; one that matches no case falls back to dollars
    // instead of becoming an invalid enum value.
    for (TickerCurrency c : allCases<TickerCurrency>())
        if (int(c) == value)
            return c;
    return TickerCurrency::usd;
}

} // namespace

TickerText* TickerText::create(QQmlEngine*, QJSEngine*) {
    static TickerText* text = new TickerText();
    // All engines get this one object, so none may own it: an engine that deleted it on shutdown
    // would leave the others with a dangling pointer.
    QJSEngine::setObjectOwnership(text, QJSEngine::CppOwnership);
    return text;
}

QVariantList TickerText::rows(const QVariantList& quotes, int currency) {
    const TickerCurrency c = currencyOf(currency);
    QVariantList out;
    for (const QVariant& item : quotes) {
        const QVariantMap q = item.toMap();
        // A map without "hasChange" counts as having one; if "change" is missing too, it reads as
        // 0 and therefore as rising.
        const bool hasChange = q.value(QStringLiteral("hasChange"), true).toBool();
        const std::optional<double> change =
            hasChange ? std::optional<double>(q.value(QStringLiteral("change")).toDouble())
                      : std::nullopt;
        out.append(QVariantMap{
            {QStringLiteral("id"), q.value(QStringLiteral("id"))},
            {QStringLiteral("symbol"), q.value(QStringLiteral("symbol"))},
            {QStringLiteral("price"),
             TickerFormat::formatPrice(q.value(QStringLiteral("price")).toDouble(), c)},
            {QStringLiteral("rising"), change && *change >= 0},
            {QStringLiteral("hasChange"), hasChange},
            {QStringLiteral("change"), TickerFormat::changeText(change)},
        });
    }
    return out;
}

QVariantList TickerText::sampleQuotes() {
    const auto sample = [](const char* id, const char* symbol, const char* emoji, double price,
                           double change) {
        TickerQuote q;
        q.id = QString::fromUtf8(id);
        q.symbol = QString::fromUtf8(symbol);
        q.emoji = QString::fromUtf8(emoji);
        q.price = price;
        q.change24h = change;
        // Goes through toVariant, so the samples have the same keys as live quotes and a view can
        // take either.
        return QVariant(toVariant(q));
    };
    return {sample("bitcoin", "BTC", "\u20BF", 65230, 2.34),
            sample("ethereum", "ETH", "\u039E", 3420, -1.12),
            sample("binancecoin", "BNB", "\U0001F7E1", 578.4, 0.94)};
}

MiniTickerModel::MiniTickerModel(QObject* parent)
    : MiniTickerModel(Clock::system(), Scheduler::main(), parent) {}

MiniTickerModel::MiniTickerModel(Clock& clock, Scheduler& scheduler, QObject* parent)
    : QObject(parent), m_clock(clock), m_scheduler(scheduler), m_lastUpdate(clock.now()) {
    update();
}

int MiniTickerModel::indexAt(double seconds, int count) {
    if (count <= 0)
        return 0;
    // Numbers the periods since the reference and wraps them by the count. With three quotes,
    // period 7 gives index 1. Before the reference the remainder is negative: period -1 gives -1,
    // and adding 3 makes it 2.
    const double period = std::floor(seconds / (double(kPeriod.count()) / 1000.0));
    const double index = std::fmod(period, double(count));
    return int(index < 0 ? index + count : index);
}

double MiniTickerModel::secondsSinceReference(const QDateTime& when) {
    static const QDateTime reference(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
    // Compares instants, so the time zone of `when` does not matter; earlier times give negative
    // seconds.
    return double(reference.msecsTo(when)) / 1000.0;
}

QObject* MiniTickerModel::ticker() const {
    return m_ticker.data();
}

void MiniTickerModel::setTicker(QObject* ticker) {
    auto* t = qobject_cast<TickerController*>(ticker);
    if (t == m_ticker)
        return;
    disconnect(m_quotesConnection);
    m_ticker = t;
    if (t)
        m_quotesConnection =
            connect(t, &TickerController::quotesChanged, this, &MiniTickerModel::update);
    emit tickerChanged();
    update();
}

void MiniTickerModel::setCurrency(int currency) {
    const TickerCurrency c = currencyOf(currency);
    if (c == m_currency)
        return;
    // Changes only the sign and the format; the quote's number is not converted.
    m_currency = c;
    emit currencyChanged();
    update();
}

void MiniTickerModel::setActive(bool active) {
    if (active == m_active)
        return;
    m_active = active;
    if (active)
        m_lastUpdate = m_clock.now();
    emit activeChanged();
    update();
}

void MiniTickerModel::update() {
    // Must come first, since it may move m_lastUpdate, from which the index below is taken.
    updateBeat();
    const QList<TickerQuote> quotes = m_ticker ? m_ticker->quotes() : QList<TickerQuote>();
    bool hasQuote = !quotes.isEmpty();
    QString symbol, price;
    bool rising = false, hasChange = false;
    if (hasQuote) {
        const TickerQuote& q =
            quotes.at(indexAt(secondsSinceReference(m_lastUpdate), int(quotes.size())));
        symbol = q.symbol;
        price = TickerFormat::compactPrice(q.price, m_currency);
        rising = q.rising();
        hasChange = q.change24h.has_value();
    }
    if (hasQuote != m_hasQuote || symbol != m_symbol || price != m_price || rising != m_rising ||
        hasChange != m_hasChange) {
        // All five values are stored before the single signal, so a handler never sees the symbol
        // of one quote with the price of another.
        m_hasQuote = hasQuote;
        m_symbol = symbol;
        m_price = price;
        m_rising = rising;
        m_hasChange = hasChange;
        emit shownChanged();
    }
}

void MiniTickerModel::updateBeat() {
    // One quote or none has nothing to step through, so no timer runs.
    const bool moves = m_active && m_ticker && m_ticker->quotes().size() > 1;
    if (!moves) {
        m_beat.cancel();
        return;
    }
    // Each tick calls update() and comes back here; without this return it would replace the very
    // task that is running. New quotes also leave the rhythm alone, and between ticks they redraw
    // the same position if their number is unchanged.
    if (m_beat.isPending())
        return;
    // A beat that starts now counts its periods from now.
    m_lastUpdate = m_clock.now();
    m_beat = ScopedTask(m_scheduler, m_scheduler.every(kPeriod, [this] {
        m_lastUpdate = m_clock.now();
        update();
    }));
}

} // namespace nimbrel
