#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

// The JSON layer of the game records.
//
// The save record tells integers from real numbers: a counter written as 3.0 or 3e0 is not an
// integer. Qt's JSON classes cannot keep that apart (their parser stores 1.0 and 1e2 as
// integers, and QJsonValue(1.0) becomes an integer too), so the records read and write through
// this small, strict RFC 8259 parser and writer instead. Its rules:
// - a number token is an integer exactly when it has neither a fraction nor an exponent and
//   fits in 64 signed bits; every other number is a real. Integer fields accept only
//   integers; real fields (dates, heights, weights) accept both.
// - text must be valid UTF-8 (an optional byte order mark is skipped); escapes must pair
//   their surrogates; nesting deeper than 256 levels is refused.
// - a key repeated in one object keeps its last value, as most JSON readers do.
// - reals are written in their shortest form that reads back to the same double, always with
//   a fraction or exponent; a real that is not finite cannot be written (the writer throws
//   instead of writing something that would not read back).
// - objects keep the order in which members were added, so a writer decides the key order.

namespace nimbrel {

// The document is not JSON, or a record's JSON has a missing key, a value of the wrong type
// or an unknown raw value. `what()` names the place ("adventure.eggs[1].caughtCount: ...").
class PokemonDecodingError : public std::runtime_error {
public:
    explicit PokemonDecodingError(const QString& problem, const QString& place = {});
    const QString& place() const { return m_place; }
    const QString& problem() const { return m_problem; }
    // The same error with `segment` (a key, or an index in brackets) in front of its place.
    PokemonDecodingError within(const QString& segment) const;

private:
    QString m_place;
    QString m_problem;
};

// A record holds a value that JSON cannot carry (a real that is not finite).
class PokemonEncodingError : public std::runtime_error {
public:
    explicit PokemonEncodingError(const QString& message);
};

namespace pokemonjson {

class Value;
struct Member;
using Array = std::vector<Value>;
using Members = std::vector<Member>;

class Value {
public:
    enum class Kind { null, boolean, integer, real, string, array, object };

    Value() = default;
    static Value boolean(bool b);
    static Value integer(qint64 i);
    static Value real(double d);
    static Value string(const QString& s);
    static Value array(Array items = {});
    static Value object(Members members = {});

    Kind kind() const { return m_kind; }
    bool isNull() const { return m_kind == Kind::null; }
    bool isBool() const { return m_kind == Kind::boolean; }
    bool isInteger() const { return m_kind == Kind::integer; }
    // An integer or a real.
    bool isNumber() const { return m_kind == Kind::integer || m_kind == Kind::real; }
    bool isString() const { return m_kind == Kind::string; }
    bool isArray() const { return m_kind == Kind::array; }
    bool isObject() const { return m_kind == Kind::object; }

    bool toBool() const { return m_bool; }
    qint64 toInteger() const { return m_integer; }
    // Integers convert to the nearest double.
    double toReal() const;
    const QString& toString() const { return m_string; }
    const Array& items() const { return m_items; }
    const Members& members() const { return m_members; }

    // Object members: the value under `key`, or null when absent.
    const Value* find(QStringView key) const;
    bool contains(QStringView key) const { return find(key) != nullptr; }
    // Adds a member, or replaces the value of an existing one in place.
    void insert(const QString& key, Value value);
    void append(Value item) { m_items.push_back(std::move(item)); }

    // Structural equality; an integer never equals a real.
    bool operator==(const Value& other) const;

private:
    Kind m_kind = Kind::null;
    bool m_bool = false;
    qint64 m_integer = 0;
    double m_real = 0;
    QString m_string;
    Array m_items;
    Members m_members;
};

struct Member {
    QString key;
    Value value;
    bool operator==(const Member&) const = default;
};

// Throws PokemonDecodingError for anything that is not one JSON text.
Value parse(const QByteArray& text);
// Compact form. With `sortKeys`, members are written in ascending key order instead of their
// insertion order. Throws PokemonEncodingError for a real that is not finite.
QByteArray serialize(const Value& value, bool sortKeys = false);

// --- Reading records -----------------------------------------------------------------------
// Every reader throws PokemonDecodingError naming what it expected.

// Runs `read` and puts `segment` in front of the place of any decoding error it throws.
template <typename F> auto within(const QString& segment, F&& read) -> decltype(read()) {
    try {
        return read();
    } catch (const PokemonDecodingError& error) {
        throw error.within(segment);
    }
}

const Value& expectObject(const Value& value);
const Value& expectArray(const Value& value);
qint64 expectInteger(const Value& value);
double expectReal(const Value& value);
bool expectBool(const Value& value);
QString expectString(const Value& value);

// Reads the members of one object by key.
class ObjectReader {
public:
    explicit ObjectReader(const Value& value);
    // The reader keeps a reference: it cannot outlive its object.
    explicit ObjectReader(Value&&) = delete;

    // The member under `key`; a decoding error when it is absent.
    const Value& required(const QString& key) const;
    // The member under `key`, or nothing when it is absent or null.
    const Value* optional(const QString& key) const;
    bool has(const QString& key) const { return m_object.contains(key); }

    qint64 integer(const QString& key) const;
    double real(const QString& key) const;
    bool boolean(const QString& key) const;
    QString string(const QString& key) const;

    // Runs `read` on the member under `key` (required), naming the key in its errors.
    template <typename F> auto read(const QString& key, F&& read) const {
        const Value& v = required(key);
        return within(key, [&] { return read(v); });
    }
    // As `read`, for an optional member: nothing when it is absent or null.
    template <typename F>
    auto readOptional(const QString& key, F&& read) const
        -> std::optional<decltype(read(std::declval<const Value&>()))> {
        const Value* v = optional(key);
        if (!v)
            return std::nullopt;
        return within(key, [&] { return read(*v); });
    }

private:
    const Value& m_object;
};

// Reads every item of an array with `read`, naming the index in errors.
template <typename T, typename F> std::vector<T> readArray(const Value& value, F&& read) {
    const Value& array = expectArray(value);
    std::vector<T> out;
    out.reserve(array.items().size());
    for (std::size_t i = 0; i < array.items().size(); ++i) {
        // The index is named only when an item fails: most arrays read never do.
        try {
            out.push_back(read(array.items()[i]));
        } catch (const PokemonDecodingError& error) {
            throw error.within(QStringLiteral("[%1]").arg(i));
        }
    }
    return out;
}

} // namespace pokemonjson
} // namespace nimbrel
