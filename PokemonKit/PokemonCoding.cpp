/*
 * Converts the values the game records are built from to JSON and back, in pairs of a reader and a
 * writer. Readers pass each element through a checking function, and the list, set and map forms
 * reuse the single-value ones, so one bad element fails the whole container. Writers build a fresh
 * value and leave their input alone. Object keys that stand for numbers are parsed separately, and
 * there failure is an empty result, not an exception.
 */
#include "PokemonKit/PokemonCoding.h"

#include "PokemonKit/PokemonRandom.h"

#include <charconv>

namespace nimbrel::pokemonjson {

PokemonDate readDate(const Value& value) {
    return PokemonDate(expectReal(value));
}

// JSON has no number for infinity or NaN, so such a date is stopped here before it reaches the
// text.
Value dateValue(PokemonDate date) {
    if (!date.isFinite())
        throw PokemonEncodingError(QStringLiteral("a date that is not finite"));
    return Value::real(date.secondsSinceReference());
}

QUuid readUuid(const Value& value) {
    const QString text = expectString(value);
    if (auto uuid = parseUuidText(text))
        return *uuid;
    throw PokemonDecodingError(QStringLiteral("not a UUID: \"%1\"").arg(text));
}

Value uuidValue(const QUuid& uuid) {
    return Value::string(uuidText(uuid));
}

QList<qint64> readIntegerList(const Value& value) {
    const auto items = readArray<qint64>(value, expectInteger);
    return QList<qint64>(items.begin(), items.end());
}

Value integerListValue(const QList<qint64>& list) {
    Value out = Value::array();
    for (qint64 i : list)
        out.append(Value::integer(i));
    return out;
}

QStringList readStringList(const Value& value) {
    const auto items = readArray<QString>(value, expectString);
    return QStringList(items.begin(), items.end());
}

Value stringListValue(const QStringList& list) {
    Value out = Value::array();
    for (const QString& s : list)
        out.append(Value::string(s));
    return out;
}

// Repeated numbers merge silently: [3, 1, 3] is read as 1 and 3, and is written back as [1, 3].
std::set<qint64> readIntegerSet(const Value& value) {
    const auto items = readArray<qint64>(value, expectInteger);
    return std::set<qint64>(items.begin(), items.end());
}

Value integerSetValue(const std::set<qint64>& set) {
    Value out = Value::array();
    for (qint64 i : set)
        out.append(Value::integer(i));
    return out;
}

std::set<QString> readStringSet(const Value& value) {
    const auto items = readArray<QString>(value, expectString);
    return std::set<QString>(items.begin(), items.end());
}

Value stringSetValue(const std::set<QString>& set) {
    Value out = Value::array();
    for (const QString& s : set)
        out.append(Value::string(s));
    return out;
}

QMap<QString, qint64> readIntegerMap(const Value& value) {
    return readMap<qint64>(value, expectInteger);
}

Value integerMapValue(const QMap<QString, qint64>& map) {
    return mapValue(map, Value::integer);
}

QMap<QString, QString> readStringMap(const Value& value) {
    return readMap<QString>(value, expectString);
}

Value stringMapValue(const QMap<QString, QString>& map) {
    return mapValue(map, Value::string);
}

QMap<QString, PokemonDate> readDateMap(const Value& value) {
    return readMap<PokemonDate>(value, readDate);
}

// A single date that is not finite makes dateValue throw, so no partial map is returned.
Value dateMapValue(const QMap<QString, PokemonDate>& map) {
    return mapValue(map, dateValue);
}

// Leading spaces and a plus sign are refused, but leading zeros are not: "007" gives 7, so
// different keys can yield the same number.
std::optional<qint64> parseDecimalKey(const QString& key) {
    const QByteArray latin = key.toLatin1();
    // Characters outside Latin-1 may be dropped or turned into question marks by the conversion.
    // The size comparison catches the first case, the parse below the second.
    if (latin.isEmpty() || key.size() != latin.size())
        return std::nullopt;
    qint64 out = 0;
    const char* end = latin.constData() + latin.size();
    const auto r = std::from_chars(latin.constData(), end, out);
    // The number must fill the whole key: "25a" stops early and is refused, as is a number too
    // large for 64 bits.
    if (r.ec != std::errc() || r.ptr != end)
        return std::nullopt;
    return out;
}

} // namespace nimbrel::pokemonjson
