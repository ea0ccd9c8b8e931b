/*
 * Converts the aquarium's lasting state to compact JSON bytes and back. Writing refuses numbers
 * that are not finite. Reading goes through small typed readers that yield nothing for a missing
 * or mistyped key, so decode can gather its fields first and reject the record in one test. Wrong
 * types reject the whole record, while numbers that are merely out of range are pulled back into
 * it. Both directions share one pair of date conversions, which keeps the stored seconds
 * consistent.
 */
#include "app/Aquarium/AquariumSave.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>

#include <cmath>
#include <limits>

namespace nimbrel::AquariumSave {

namespace {

// 2001-01-01 00:00:00 UTC in milliseconds since the Unix epoch.
constexpr qint64 kReferenceMs = 978307200000;

bool finite(double v) {
    return std::isfinite(v);
}

std::optional<double> number(const QJsonObject& o, const char* key) {
    const QJsonValue v = o.value(QLatin1String(key));
    if (!v.isDouble() || !finite(v.toDouble()))
        return std::nullopt;
    return v.toDouble();
}

// JSON numbers arrive as doubles, so a whole number is recognised by truncation leaving it
// unchanged: 3.0 passes, 2.5 gives nothing. The limits sit just inside the 64-bit range because
// converting a double beyond that range to qint64 is undefined behaviour.
std::optional<qint64> integer(const QJsonObject& o, const char* key) {
    const auto v = number(o, key);
    if (!v || std::trunc(*v) != *v)
        return std::nullopt;
    // Beyond what a double holds exactly the wallet is already absurd; keep the largest.
    if (*v >= 9.2e18)
        return std::numeric_limits<qint64>::max();
    if (*v <= -9.2e18)
        return std::numeric_limits<qint64>::min();
    return qint64(*v);
}

std::optional<bool> boolean(const QJsonObject& o, const char* key) {
    const QJsonValue v = o.value(QLatin1String(key));
    if (!v.isBool())
        return std::nullopt;
    return v.toBool();
}

// Builds one fish, or nothing if a single field is missing, mistyped or unknown. An id that does
// not parse becomes a null QUuid, which is why the null test also catches malformed text.
std::optional<Fish> fishFrom(const QJsonValue& value) {
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject o = value.toObject();
    const QJsonValue id = o.value(QLatin1String("id"));
    const QJsonValue species = o.value(QLatin1String("species"));
    const auto birth = number(o, "birth");
    const auto fed = number(o, "fed");
    const auto growth = number(o, "growth");
    const auto seed = number(o, "seed");
    if (!id.isString() || !species.isString() || !birth || !fed || !growth || !seed)
        return std::nullopt;
    const QUuid uuid(id.toString());
    const auto kind = fromRawValue<FishSpecies>(species.toString());
    if (uuid.isNull() || !kind)
        return std::nullopt;
    Fish f;
    f.id = uuid;
    f.species = *kind;
    f.birth = fromReferenceSeconds(*birth);
    f.fed = fromReferenceSeconds(*fed);
    f.growth = std::clamp(*growth, 0.0, 1.0);
    // The upper bound is the largest double below 1, so a stored seed of 1.0 still ends up in the
    // half-open range from 0 to 1.
    f.seed = std::clamp(*seed, 0.0, std::nextafter(1.0, 0.0));
    return f;
}

} // namespace

double toReferenceSeconds(const QDateTime& date) {
    return double(date.toMSecsSinceEpoch() - kReferenceMs) / 1000.0;
}

QDateTime fromReferenceSeconds(double seconds) {
    // Rounding rather than truncating recovers the original millisecond when the division by 1000
    // left a value slightly under it. For example 1.5 becomes 1500 ms after the reference date.
    return QDateTime::fromMSecsSinceEpoch(kReferenceMs + qint64(std::llround(seconds * 1000)),
                                          QTimeZone::utc());
}

QByteArray encode(const AquariumSaveData& d) {
    QJsonArray fish;
    for (const Fish& f : d.fish) {
        const double birth = toReferenceSeconds(f.birth), fed = toReferenceSeconds(f.fed);
        // JSON has no form for NaN or infinity, so one such value abandons the whole record
        // instead of writing a fish that decode would refuse.
        if (!finite(f.growth) || !finite(f.seed) || !finite(birth) || !finite(fed))
            return {};
        fish.append(QJsonObject{
            {QStringLiteral("id"), f.id.toString(QUuid::WithoutBraces).toUpper()},
            {QStringLiteral("species"), rawValue(f.species)},
            {QStringLiteral("birth"), birth},
            {QStringLiteral("fed"), fed},
            {QStringLiteral("growth"), f.growth},
            {QStringLiteral("seed"), f.seed},
        });
    }
    if (!finite(d.coinAccrual))
        return {};
    const QJsonObject record{
        {QStringLiteral("coins"), double(d.coins)},
        {QStringLiteral("fish"), fish},
        {QStringLiteral("capacity"), double(d.capacity)},
        {QStringLiteral("autoCollect"), d.autoCollect},
        {QStringLiteral("lastSeen"), toReferenceSeconds(d.lastSeen)},
        {QStringLiteral("seeded"), d.seeded},
        {QStringLiteral("coinAccrual"), d.coinAccrual},
    };
    return QJsonDocument(record).toJson(QJsonDocument::Compact);
}

std::optional<AquariumSaveData> decode(const QByteArray& bytes) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    const QJsonObject o = doc.object();
    const auto coins = integer(o, "coins");
    const auto capacity = integer(o, "capacity");
    const auto autoCollect = boolean(o, "autoCollect");
    const auto lastSeen = number(o, "lastSeen");
    const auto seeded = boolean(o, "seeded");
    const QJsonValue fishValue = o.value(QLatin1String("fish"));
    if (!coins || !capacity || !autoCollect || !lastSeen || !seeded || !fishValue.isArray() ||
        !*seeded)
        return std::nullopt;
    AquariumSaveData d;
    // One unusable fish rejects the entire record; the remaining fish are not kept on their own.
    for (const QJsonValue& v : fishValue.toArray()) {
        const auto fish = fishFrom(v);
        if (!fish)
            return std::nullopt;
        d.fish.append(*fish);
    }
    d.coins = std::max<qint64>(0, *coins);
    d.capacity = std::max<qint64>(1, *capacity);
    d.autoCollect = *autoCollect;
    d.lastSeen = fromReferenceSeconds(*lastSeen);
    d.seeded = true;
    // The one optional key: when it is absent the default of 0 stays, but when present with a
    // wrong type it rejects the record. An excess is cut, not wrapped, so 1.7 becomes just under 1
    // and not 0.7.
    if (o.contains(QLatin1String("coinAccrual"))) {
        const auto accrual = number(o, "coinAccrual");
        if (!accrual)
            return std::nullopt;
        // Only the fraction of a coin is ever carried.
        d.coinAccrual = std::clamp(*accrual, 0.0, std::nextafter(1.0, 0.0));
    }
    return d;
}

} // namespace nimbrel::AquariumSave
