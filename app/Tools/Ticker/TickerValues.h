#pragma once

#include "app/Localization/NumberText.h"
#include "app/Settings/Values/TickerCurrency.h"

#include <QByteArray>
#include <QList>
#include <QLocale>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

namespace nimbrel {

// A coin as the ticker names it; `id` is the price service's coin id and the key everywhere.
struct TickerCoin {
    QString id;
    QString symbol; // upper case, shown on the island
    QString name;
    QString emoji; // one glyph, or empty
    bool operator==(const TickerCoin&) const = default;
};

// One priced coin. `change24h` is the change over 24 hours in percent; nothing when the
// service sent a null for it (shown as unknown), 0 when it sent no change at all.
struct TickerQuote {
    QString id;
    QString symbol;
    QString emoji;
    double price = 0;
    std::optional<double> change24h = 0.0;
    bool operator==(const TickerQuote&) const = default;

    // Zero counts as rising; an unknown change is neither.
    bool rising() const { return change24h && *change24h >= 0; }
};

// The built-in coin table.
namespace TickerCatalog {
const QList<TickerCoin>& all();
// The coins fetched while the user's list is empty (and its default).
QStringList defaultIDs();
std::optional<TickerCoin> coin(const QString& id);
} // namespace TickerCatalog

// The coin ids a reply prices: id → (key → number). An entry whose value is not an object
// is left out; inside an entry, numbers are kept, a null is kept as nothing and other
// values are dropped, so one odd coin never costs the others their prices.
using TickerPriceTable = QMap<QString, QMap<QString, std::optional<double>>>;

namespace TickerFormat {

// "$", "₫" or "€".
QString symbol(TickerCurrency currency);
// The sign before the number (dollar, euro) or after it (dong), with no space.
QString withSign(const QString& number, TickerCurrency currency);
// The full price in `locale`, grouped: no decimals from 1000, two from 1, six below (trailing
// zeros dropped).
QString formatPrice(double price, TickerCurrency currency,
                    const QLocale& locale = NumberText::locale(currentAppLang()));
// The short price, C-style whatever the locale: 1.5M, 67.3K, 13, 0.5000.
QString compactPrice(double price, TickerCurrency currency);
// The magnitude of the change as "1.83%", or "—" when it is unknown.
QString changeText(const std::optional<double>& change);

} // namespace TickerFormat

namespace TickerReply {

// The price reply's table, or nothing when the body is not a JSON object.
std::optional<TickerPriceTable> parsePrices(const QByteArray& body);
// The quotes of `ids`, in their order (duplicates kept): a coin the table lacks, or whose
// price in `currency` is missing or not a number, is left out. Names come from `known`,
// then the built-in table, else the id in upper case.
QList<TickerQuote> buildQuotes(const QStringList& ids, TickerCurrency currency,
                               const TickerPriceTable& table,
                               const QMap<QString, TickerCoin>& known);
// The first `limit` well-formed hits of a search reply (id, name and symbol texts; other
// hits are skipped), or nothing when the body has no "coins" list.
std::optional<QList<TickerCoin>> parseSearch(const QByteArray& body, int limit = 25);

} // namespace TickerReply

namespace TickerMeta {
// "ABC|Alpha Coin": the stored form of a coin found by search.
QString encode(const TickerCoin& coin);
// The coin stored for `id`: symbol from the first piece (the id in upper case when empty),
// name from the second (the id capitalised word by word when missing), the built-in emoji.
TickerCoin decode(const QString& id, const QString& text);
// The id capitalised word by word ("avalanche-2" → "Avalanche-2").
QString capitalised(const QString& id);
} // namespace TickerMeta

// For QML: a coin or a quote as a map of its fields.
QVariantMap toVariant(const TickerCoin& coin);
QVariantMap toVariant(const TickerQuote& quote);

} // namespace nimbrel
