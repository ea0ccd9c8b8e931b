#pragma once

#include "PokemonKit/PokemonDate.h"
#include "PokemonKit/PokemonEnum.h"
#include "PokemonKit/PokemonJson.h"

#include <QList>
#include <QMap>
#include <QStringList>
#include <QUuid>

#include <set>

// JSON forms shared by the game records: dates, identifiers, lists, sets and dictionaries.

namespace nimbrel::pokemonjson {

// A date is a number of seconds since 2001-01-01 00:00:00 UTC (an integer or a real).
PokemonDate readDate(const Value& value);
// Throws PokemonEncodingError for a date that is not finite.
Value dateValue(PokemonDate date);

// A UUID is its standard text.
QUuid readUuid(const Value& value);
Value uuidValue(const QUuid& uuid);

QList<qint64> readIntegerList(const Value& value);
Value integerListValue(const QList<qint64>& list);
QStringList readStringList(const Value& value);
Value stringListValue(const QStringList& list);

// Sets are arrays; their order carries no meaning (they are written in ascending order).
std::set<qint64> readIntegerSet(const Value& value);
Value integerSetValue(const std::set<qint64>& set);
std::set<QString> readStringSet(const Value& value);
Value stringSetValue(const std::set<QString>& set);

template <PokemonTextRaw E> std::set<E> readEnumSet(const Value& value) {
    std::set<E> out;
    for (E e : readArray<E>(value, readEnum<E>))
        out.insert(e);
    return out;
}
template <PokemonTextRaw E> Value enumSetValue(const std::set<E>& set) {
    Value out = Value::array();
    for (E e : set)
        out.append(enumValue(e));
    return out;
}

// Dictionaries with text keys are objects.
template <typename T, typename F> QMap<QString, T> readMap(const Value& value, F&& readItem) {
    QMap<QString, T> out;
    for (const Member& m : expectObject(value).members())
        out.insert(m.key, within(m.key, [&] { return readItem(m.value); }));
    return out;
}
template <typename T, typename F> Value mapValue(const QMap<QString, T>& map, F&& itemValue) {
    Value out = Value::object();
    for (auto it = map.begin(); it != map.end(); ++it)
        out.insert(it.key(), itemValue(it.value()));
    return out;
}

QMap<QString, qint64> readIntegerMap(const Value& value);
Value integerMapValue(const QMap<QString, qint64>& map);
QMap<QString, QString> readStringMap(const Value& value);
Value stringMapValue(const QMap<QString, QString>& map);
QMap<QString, PokemonDate> readDateMap(const Value& value);
Value dateMapValue(const QMap<QString, PokemonDate>& map);

// An integer written in decimal as an object key ("25", "-3"); nothing for anything else.
std::optional<qint64> parseDecimalKey(const QString& key);

} // namespace nimbrel::pokemonjson
