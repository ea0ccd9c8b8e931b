#pragma once

#include "PokemonKit/PokemonJson.h"

#include <QList>
#include <QString>

#include <array>
#include <optional>
#include <utility>

// Raw values of the game's enumerations. Each enumeration whose raw value is a text
// specialises PokemonTextEnum with its cases in declaration order; one whose raw value is an
// integer specialises PokemonIntegerEnum. The functions below then give rawValue(),
// fromRawValue<E>(), allCases<E>() and the JSON form for all of them alike.

namespace nimbrel {

template <typename E>
struct PokemonTextEnum; // static constexpr std::array<std::pair<E, const char*>, N> cases
template <typename E> struct PokemonIntegerEnum; // static constexpr std::array<E, N> cases

template <typename E>
concept PokemonTextRaw = requires {
    PokemonTextEnum<E>::cases;
};
template <typename E>
concept PokemonIntegerRaw = requires {
    PokemonIntegerEnum<E>::cases;
};

template <PokemonTextRaw E> QString rawValue(E value) {
    for (const auto& [c, name] : PokemonTextEnum<E>::cases) {
        if (c == value)
            return QString::fromLatin1(name);
    }
    return {};
}

template <PokemonIntegerRaw E> qint64 rawValue(E value) {
    return static_cast<qint64>(value);
}

// The case whose raw value is exactly `text` (letter case included), or nothing.
template <PokemonTextRaw E> std::optional<E> fromRawValue(QStringView text) {
    for (const auto& [c, name] : PokemonTextEnum<E>::cases) {
        if (text == QLatin1String(name))
            return c;
    }
    return std::nullopt;
}

template <PokemonIntegerRaw E> std::optional<E> fromRawValue(qint64 raw) {
    for (const E c : PokemonIntegerEnum<E>::cases) {
        if (static_cast<qint64>(c) == raw)
            return c;
    }
    return std::nullopt;
}

// Every case in declaration order. An enumeration whose list differs (a retired case kept
// only for old saves) specialises this.
template <typename E>
requires PokemonTextRaw<E> || PokemonIntegerRaw<E> QList<E> allCases() {
    QList<E> out;
    if constexpr (PokemonTextRaw<E>) {
        for (const auto& entry : PokemonTextEnum<E>::cases)
            out.append(entry.first);
    } else {
        for (const E c : PokemonIntegerEnum<E>::cases)
            out.append(c);
    }
    return out;
}

namespace pokemonjson {

// A text enumeration's JSON form is its raw value; an unknown text fails decoding.
template <PokemonTextRaw E> E readEnum(const Value& value) {
    const QString text = expectString(value);
    if (auto e = fromRawValue<E>(text))
        return *e;
    throw PokemonDecodingError(QStringLiteral("unknown value \"%1\"").arg(text));
}

template <PokemonTextRaw E> Value enumValue(E value) {
    return Value::string(rawValue(value));
}

} // namespace pokemonjson
} // namespace nimbrel
