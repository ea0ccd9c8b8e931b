/*
 * Holds the ticker's data rules as free functions without shared mutable state: the built-in
 * coins, the price texts, the reading of the service's replies and the stored form of a coin. A
 * price reply passes through parsePrices into a table, then buildQuotes picks the wanted ids from
 * it and labels them, and toVariant hands the result to QML. A search reply takes the shorter path
 * through parseSearch. The built-in table backs several of these steps, supplying symbols and
 * emojis that the other sources lack.
 */
#include "app/Tools/Ticker/TickerValues.h"

#include "app/Localization/NumberText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <cmath>

namespace nimbrel {

namespace TickerCatalog {

const QList<TickerCoin>& all() {
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid. The row order is also the order in which local search matches appear.
    static const QList<TickerCoin> coins = [] {
        struct Row {
            const char* id;
            const char* symbol;
            const char* name;
            const char* emoji;
        };
        static constexpr Row rows[] = {
            {"bitcoin", "BTC", "Bitcoin", "\u20BF"},
            {"ethereum", "ETH", "Ethereum", "\u039E"},
            {"binancecoin", "BNB", "BNB", "\U0001F7E1"},
            {"solana", "SOL", "Solana", "\u25CE"},
            {"ripple", "XRP", "XRP", "\u2715"},
            {"dogecoin", "DOGE", "Dogecoin", "\u00D0"},
            {"cardano", "ADA", "Cardano", "\u20B3"},
            {"tron", "TRX", "TRON", "\u25B2"},
            {"the-open-network", "TON", "Toncoin", "\U0001F48E"},
            {"polkadot", "DOT", "Polkadot", "\u25CF"},
            {"chainlink", "LINK", "Chainlink", "\U0001F517"},
            {"avalanche-2", "AVAX", "Avalanche", "\U0001F53A"},
            {"litecoin", "LTC", "Litecoin", "\u0141"},
            {"sui", "SUI", "Sui", "\U0001F4A7"},
            {"shiba-inu", "SHIB", "Shiba Inu", "\U0001F415"},
            {"pepe", "PEPE", "Pepe", "\U0001F438"},
        };
        QList<TickerCoin> out;
        for (const Row& row : rows)
            out.append({QString::fromUtf8(row.id), QString::fromUtf8(row.symbol),
                        QString::fromUtf8(row.name), QString::fromUtf8(row.emoji)});
        return out;
    }();
    return coins;
}

QStringList defaultIDs() {
    return {QStringLiteral("bitcoin"), QStringLiteral("ethereum"), QStringLiteral("binancecoin")};
}

std::optional<TickerCoin> coin(const QString& id) {
    // A plain scan with an exact, case-sensitive comparison; the caller gets a copy.
    for (const TickerCoin& c : all())
        if (c.id == id)
            return c;
    return std::nullopt;
}

} // namespace TickerCatalog

namespace TickerFormat {

QString symbol(TickerCurrency currency) {
    switch (currency) {
    case TickerCurrency::usd:
        return QStringLiteral("$");
    case TickerCurrency::vnd:
        return QStringLiteral("\u20AB");
    case TickerCurrency::eur:
        return QStringLiteral("\u20AC");
    }
    // Reached only by a number that is none of the enum's cases; the price is then shown without a
    // sign.
    return {};
}

QString withSign(const QString& number, TickerCurrency currency) {
    // The currency alone decides the side, not the language: 65230 is "$65,230" in dollars and
    // "65,230₫" in dong with English grouping.
    return currency == TickerCurrency::vnd ? number + symbol(currency) : symbol(currency) + number;
}

QString formatPrice(double price, TickerCurrency currency, const QLocale& locale) {
    // The limits are tested on the unrounded price. 65230 gets no decimals, 578.4 gets two, and
    // 0.00001234 gets six and reads "0.000012".
    const int digits = price >= 1000 ? 0 : price >= 1 ? 2 : 6;
    QString text = locale.toString(price, 'f', digits);
    // Infinity and NaN give words rather than digits, and a whole number must keep its zeros, so
    // neither is trimmed.
    if (std::isfinite(price) && digits > 0) {
        // Trailing zeros are dropped, and the decimal point with them.
        const QString point = locale.decimalPoint();
        if (text.contains(point)) {
            qsizetype end = text.size();
            // "578.40" becomes "578.4". "12.00" shrinks to "12." here, and the check after the
            // loop takes the point as well. The loop cannot eat into the whole part because it
            // stops at the decimal point.
            while (end > 0 && text.at(end - 1) == locale.zeroDigit().at(0))
                --end;
            if (text.mid(0, end).endsWith(point))
                end -= point.size();
            text.truncate(end);
        }
    }
    if (text.isEmpty())
        text = QString::number(price);
    return withSign(text, currency);
}

QString compactPrice(double price, TickerCurrency currency) {
    const double magnitude = std::fabs(price);
    // The interface language's decimal mark, no grouping: "$67.3K", "67,3K $".
    const auto scaled = [](double value, const char* unit) {
        QString text = NumberText::ungrouped(value, 1);
        // The mark and the zero are removed as a pair, so 2,000,000 gives "2.0" and then "2M",
        // while the zero of a whole part such as "10" survives.
        const QString bareTenth = NumberText::decimalPoint() + u'0';
        if (text.endsWith(bareTenth))
            text.chop(bareTenth.size());
        return text + QLatin1String(unit);
    };
    QString text;
    // The size is judged without the sign, but the signed price is printed. 65230 is divided to
    // 65.23 and becomes "65.2K"; 578.4 becomes "578"; 0.5 keeps its zeros as "0.5000".
    if (magnitude >= 1'000'000)
        text = scaled(price / 1'000'000, "M");
    else if (magnitude >= 1000)
        text = scaled(price / 1000, "K");
    else if (magnitude >= 1)
        text = NumberText::ungrouped(price, 0);
    else
        text = NumberText::ungrouped(price, 4);
    return withSign(text, currency);
}

QString changeText(const std::optional<double>& change) {
    if (!change)
        return QStringLiteral("\u2014");
    // The sign is dropped, so -1.12 reads "1.12%"; the direction has to be shown through the
    // separate `rising` value.
    return NumberText::percent(std::fabs(*change), 2);
}

} // namespace TickerFormat

namespace TickerReply {

std::optional<TickerPriceTable> parsePrices(const QByteArray& body) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    TickerPriceTable table;
    const QJsonObject root = doc.object();
    // {"bitcoin": {"usd": 65230, "usd_24h_change": null}, "x": 5} gives one coin, with a number
    // under the first key and nothing under the second. An empty object gives an empty table,
    // which is a valid reply, not a failure.
    for (auto coin = root.begin(); coin != root.end(); ++coin) {
        if (!coin.value().isObject())
            continue;
        QMap<QString, std::optional<double>> values;
        const QJsonObject entry = coin.value().toObject();
        for (auto key = entry.begin(); key != entry.end(); ++key) {
            if (key.value().isDouble())
                values.insert(key.key(), key.value().toDouble());
            else if (key.value().isNull())
                values.insert(key.key(), std::nullopt);
        }
        table.insert(coin.key(), values);
    }
    return table;
}

QList<TickerQuote> buildQuotes(const QStringList& ids, TickerCurrency currency,
                               const TickerPriceTable& table,
                               const QMap<QString, TickerCoin>& known) {
    const QString code = rawValue(currency);
    const QString changeKey = code + QLatin1String("_24h_change");
    QList<TickerQuote> quotes;
    // Walking the ids rather than the table keeps the user's order, since the table is sorted by
    // key.
    for (const QString& id : ids) {
        const auto entry = table.constFind(id);
        if (entry == table.constEnd())
            continue;
        const auto price = entry->constFind(code);
        // A null price is stored as a key with no value, so both checks are needed before the
        // double dereference below.
        if (price == entry->constEnd() || !price->has_value())
            continue;
        TickerQuote quote;
        quote.id = id;
        if (const auto k = known.constFind(id); k != known.constEnd()) {
            quote.symbol = k->symbol;
            quote.emoji = k->emoji;
        } else if (const auto builtIn = TickerCatalog::coin(id)) {
            quote.symbol = builtIn->symbol;
            quote.emoji = builtIn->emoji;
        } else {
            quote.symbol = id.toUpper();
        }
        quote.price = **price;
        const auto change = entry->constFind(changeKey);
        // Three cases: a missing key counts as 0, a null stays unknown, and a number is taken as
        // it is.
        quote.change24h = change == entry->constEnd() ? std::optional<double>(0.0) : *change;
        quotes.append(quote);
    }
    return quotes;
}

std::optional<QList<TickerCoin>> parseSearch(const QByteArray& body, int limit) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    const QJsonValue coins = doc.object().value(QLatin1String("coins"));
    // A missing "coins" key fails here too, whereas an empty array passes and gives an empty list.
    if (!coins.isArray())
        return std::nullopt;
    QList<TickerCoin> out;
    for (const QJsonValue& hit : coins.toArray()) {
        // Counts the hits kept, so skipped ones do not use up the limit.
        if (out.size() >= limit)
            break;
        // A hit that is not an object turns into an empty one and fails the text checks below. An
        // empty name or symbol is accepted, but an empty id is not, as it could not serve as a
        // key.
        const QJsonObject o = hit.toObject();
        const QJsonValue id = o.value(QLatin1String("id"));
        const QJsonValue name = o.value(QLatin1String("name"));
        const QJsonValue symbol = o.value(QLatin1String("symbol"));
        if (!id.isString() || !name.isString() || !symbol.isString() || id.toString().isEmpty())
            continue;
        TickerCoin coin{id.toString(), symbol.toString().toUpper(), name.toString(), {}};
        if (const auto builtIn = TickerCatalog::coin(coin.id))
            coin.emoji = builtIn->emoji;
        out.append(coin);
    }
    return out;
}

} // namespace TickerReply

namespace TickerMeta {

QString encode(const TickerCoin& coin) {
    return coin.symbol + QLatin1Char('|') + coin.name;
}

QString capitalised(const QString& id) {
    QString out = id.toLower();
    bool wordStart = true;
    for (QChar& c : out) {
        if (c.isLetter()) {
            if (wordStart)
                c = c.toUpper();
            wordStart = false;
        } else {
            // A digit does not start a word, so "1inch" stays "1inch", while a hyphen does:
            // "the-open-network" becomes "The-Open-Network".
            wordStart = !c.isDigit();
        }
    }
    return out;
}

TickerCoin decode(const QString& id, const QString& text) {
    const QStringList pieces = text.split(QLatin1Char('|'));
    TickerCoin coin;
    coin.id = id;
    // Splitting an empty text still gives one empty piece, so both fallbacks apply. "ABC|" has a
    // second piece, and its name stays empty instead of being made from the id.
    coin.symbol = pieces.value(0).isEmpty() ? id.toUpper() : pieces.value(0);
    coin.name = pieces.size() >= 2 ? pieces.at(1) : capitalised(id);
    if (const auto builtIn = TickerCatalog::coin(id))
        coin.emoji = builtIn->emoji;
    return coin;
}

} // namespace TickerMeta

QVariantMap toVariant(const TickerCoin& coin) {
    return {{QStringLiteral("id"), coin.id},
            {QStringLiteral("symbol"), coin.symbol},
            {QStringLiteral("name"), coin.name},
            {QStringLiteral("emoji"), coin.emoji}};
}

QVariantMap toVariant(const TickerQuote& quote) {
    // The optional change is split into two keys. An unknown change also carries 0 under "change",
    // so readers must look at "hasChange" first, as TickerText::rows does.
    return {{QStringLiteral("id"), quote.id},
            {QStringLiteral("symbol"), quote.symbol},
            {QStringLiteral("emoji"), quote.emoji},
            {QStringLiteral("price"), quote.price},
            {QStringLiteral("hasChange"), quote.change24h.has_value()},
            {QStringLiteral("change"), quote.change24h.value_or(0.0)}};
}

} // namespace nimbrel
