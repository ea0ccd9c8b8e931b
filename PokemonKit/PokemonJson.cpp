/*
 * Turns JSON text into a tree of Value nodes and back, and gives typed access to that tree. parse
 * checks the encoding of the whole text first; a recursive-descent Parser then moves one cursor
 * over the bytes, and the objects and arrays still being read share two stacks inside it.
 * serialize walks a tree recursively and appends to a single byte array. The expect functions and
 * ObjectReader sit on top of the tree and throw PokemonDecodingError when a key is missing or a
 * kind is wrong. Such an error can gather its place outward, one segment per level, through
 * within.
 */
#include "PokemonKit/PokemonJson.h"

#include <QHash>
#include <QLocale>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <optional>

namespace nimbrel {

namespace {
// Builds a path from the outside in: "party" and "[2]" join as "party[2]", and that with "name" as
// "party[2].name". An index carries its own bracket, so it takes no dot.
QString joinPlace(const QString& outer, const QString& inner) {
    if (inner.isEmpty())
        return outer;
    if (inner.startsWith(u'['))
        return outer + inner;
    return outer + u'.' + inner;
}
QByteArray describe(const QString& problem, const QString& place) {
    return (place.isEmpty() ? problem : place + QStringLiteral(": ") + problem).toUtf8();
}
} // namespace

// The problem and the place are kept apart from the finished message, because within has to
// compose a new message from them with a longer place.
PokemonDecodingError::PokemonDecodingError(const QString& problem, const QString& place)
    : std::runtime_error(describe(problem, place).toStdString()), m_place(place),
      m_problem(problem) {}

// Leaves this error as it is and returns a new one with the segment in front, so a caller passing
// an error outward must throw the returned object.
PokemonDecodingError PokemonDecodingError::within(const QString& segment) const {
    return PokemonDecodingError(m_problem, joinPlace(segment, m_place));
}

PokemonEncodingError::PokemonEncodingError(const QString& message)
    : std::runtime_error(message.toStdString()) {}

namespace pokemonjson {

// --- Value ---------------------------------------------------------------------------------

Value Value::boolean(bool b) {
    Value v;
    v.m_kind = Kind::boolean;
    v.m_bool = b;
    return v;
}
Value Value::integer(qint64 i) {
    Value v;
    v.m_kind = Kind::integer;
    v.m_integer = i;
    return v;
}
Value Value::real(double d) {
    Value v;
    v.m_kind = Kind::real;
    v.m_real = d;
    return v;
}
Value Value::string(const QString& s) {
    Value v;
    v.m_kind = Kind::string;
    v.m_string = s;
    return v;
}
// Takes the list by value and moves it in, so a caller that is done with its list can hand it over
// without copying the items.
Value Value::array(Array items) {
    Value v;
    v.m_kind = Kind::array;
    v.m_items = std::move(items);
    return v;
}
Value Value::object(Members members) {
    Value v;
    v.m_kind = Kind::object;
    v.m_members = std::move(members);
    return v;
}

// An integer beyond 2^53 may be rounded here. Kinds that are not numbers fall through to m_real,
// so the kind has to be checked first, as expectReal does.
double Value::toReal() const {
    return m_kind == Kind::integer ? static_cast<double>(m_integer) : m_real;
}

// A linear search that answers null when the key is absent. The pointer leads into this value's
// own member list, so don't keep it across an insert, which may move the members.
const Value* Value::find(QStringView key) const {
    for (const Member& m : m_members) {
        if (m.key == key)
            return &m.value;
    }
    return nullptr;
}

// A known key gets its new value in place and keeps its position; a new key goes to the end. That
// order is what serialize writes when keys are not sorted. The kind is not touched, so the value
// should already be an object.
void Value::insert(const QString& key, Value value) {
    for (Member& m : m_members) {
        if (m.key == key) {
            m.value = std::move(value);
            return;
        }
    }
    m_members.push_back(Member{key, std::move(value)});
}

// Kinds are compared first, so the integer 5 and the real 5.0 differ. Arrays and objects compare
// in stored order: two objects with the same members in another order are unequal.
bool Value::operator==(const Value& other) const {
    if (m_kind != other.m_kind)
        return false;
    switch (m_kind) {
    case Kind::null:
        return true;
    case Kind::boolean:
        return m_bool == other.m_bool;
    case Kind::integer:
        return m_integer == other.m_integer;
    case Kind::real:
        return m_real == other.m_real;
    case Kind::string:
        return m_string == other.m_string;
    case Kind::array:
        return m_items == other.m_items;
    case Kind::object:
        return m_members == other.m_members;
    }
    return false;
}

// --- Parser --------------------------------------------------------------------------------

namespace {

// Objects and arrays are read by recursion, so this bounds the call stack. The outermost container
// has depth 1: 256 nested levels are read, and the 257th fails.
constexpr int kMaxDepth = 256;

// Whether `bytes` is well-formed UTF-8 (no overlong forms, no encoded surrogates, nothing
// above U+10FFFF).
bool isValidUtf8(const unsigned char* p, const unsigned char* end) {
    while (p < end) {
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int extra = 0;
        char32_t cp = 0;
        // The smallest code point that needs this many bytes. Anything lower is an overlong form:
        // C0 80 decodes to 0, below 0x80, and is refused.
        char32_t minimum = 0;
        if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
            minimum = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
            minimum = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
            minimum = 0x10000;
        } else {
            // A continuation byte where a character should start, or a lead byte from F8 up.
            return false;
        }
        // The character takes extra + 1 bytes. Testing this first keeps the loop below from
        // reading past the end when the text stops in mid-character.
        if (end - p <= extra)
            return false;
        for (int i = 1; i <= extra; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return false;
            // Each continuation byte adds six bits. E2 82 AC starts with 2, becomes 130, then 130
            // * 64 + 44 = 8364, which is U+20AC.
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        p += extra + 1;
    }
    return true;
}

// Reads one document in one pass. Each reading method is entered with m_p on the first byte of its
// item and leaves it just behind the last, and the whitespace between items is skipped by the
// callers. The text must already be valid UTF-8.
class Parser {
public:
    Parser(const char* begin, const char* end) : m_begin(begin), m_p(begin), m_end(end) {}

    Value document() {
        skipSpace();
        Value v = value(0);
        skipSpace();
        if (m_p != m_end)
            fail(QStringLiteral("unexpected text after the JSON value"));
        return v;
    }

private:
    [[noreturn]] void fail(const QString& problem) const {
        // The offset counts from m_begin, which parse places behind a byte order mark, so such a
        // mark is not included.
        throw PokemonDecodingError(QStringLiteral("%1 at byte %2").arg(problem).arg(m_p - m_begin));
    }

    void skipSpace() {
        while (m_p < m_end && (*m_p == ' ' || *m_p == '\t' || *m_p == '\n' || *m_p == '\r'))
            ++m_p;
    }

    // Moves the cursor only on a full match. What follows the literal is not looked at: in "nullx"
    // the null is taken, and the x is then refused by whoever expected a comma, a closing bracket
    // or the end.
    bool consume(const char* literal) {
        const std::size_t n = std::strlen(literal);
        if (static_cast<std::size_t>(m_end - m_p) >= n && std::memcmp(m_p, literal, n) == 0) {
            m_p += n;
            return true;
        }
        return false;
    }

    // Chooses the reader from the first byte alone. depth is the number of containers around this
    // value, and the two container readers get it raised by one.
    Value value(int depth) {
        if (m_p == m_end)
            fail(QStringLiteral("unexpected end of the document"));
        switch (*m_p) {
        case '{':
            return object(depth + 1);
        case '[':
            return array(depth + 1);
        case '"':
            return Value::string(string());
        case 't':
            if (consume("true"))
                return Value::boolean(true);
            break;
        case 'f':
            if (consume("false"))
                return Value::boolean(false);
            break;
        case 'n':
            if (consume("null"))
                return Value();
            break;
        default:
            if (*m_p == '-' || (*m_p >= '0' && *m_p <= '9'))
                return number();
            break;
        }
        // A misspelt literal such as "tru" ends up here with the cursor unmoved, so the error
        // names the offset of its first letter.
        fail(QStringLiteral("unexpected character"));
    }

    Value object(int depth) {
        if (depth > kMaxDepth)
            fail(QStringLiteral("nesting too deep"));
        ++m_p; // '{'
        // The members gather on the parser's stack, shared by every object being read, and
        // the object takes exactly as many as it has: a catalogue of a thousand entries then
        // makes one block of members for each, not one for every time the list grew.
        const std::size_t first = m_members.size();
        // A repeated key keeps its last value. A small object finds it among its members; a
        // larger one through an index, which keeps that linear in the member count.
        QHash<QString, std::size_t> index;
        skipSpace();
        if (m_p < m_end && *m_p == '}') {
            ++m_p;
            return Value::object();
        }
        while (true) {
            skipSpace();
            if (m_p == m_end || *m_p != '"')
                fail(QStringLiteral("expected a member name"));
            QString key = memberName();
            skipSpace();
            if (m_p == m_end || *m_p != ':')
                fail(QStringLiteral("expected ':'"));
            ++m_p;
            skipSpace();
            // The value is read before the key is looked up. Objects nested in it push their
            // members onto the same stack and remove them again, so m_members is back to its
            // earlier size when memberIndex works out the position of the next member.
            Value v = value(depth);
            if (const auto at = memberIndex(first, index, key)) {
                // The later value takes the place of the earlier one: {"a":1,"b":2,"a":3} becomes
                // a = 3, b = 2, in that order.
                m_members[*at].value = std::move(v);
            } else {
                m_members.push_back(Member{std::move(key), std::move(v)});
            }
            skipSpace();
            if (m_p < m_end && *m_p == ',') {
                // The loop then insists on a name, so a comma right before '}' is an error.
                ++m_p;
                continue;
            }
            if (m_p < m_end && *m_p == '}') {
                ++m_p;
                const auto begin = m_members.begin() + std::ptrdiff_t(first);
                Members members(std::make_move_iterator(begin),
                                std::make_move_iterator(m_members.end()));
                // Only the members from first on go away, by now moved from. Those below belong to
                // enclosing objects that are still being read.
                m_members.erase(begin, m_members.end());
                return Value::object(std::move(members));
            }
            fail(QStringLiteral("expected ',' or '}'"));
        }
    }

    // Where the object whose members start at `first` already has `key`, if it has.
    std::optional<std::size_t> memberIndex(std::size_t first, QHash<QString, std::size_t>& index,
                                           const QString& key) {
        // With fewer than 16 members a scan decides. When a new key arrives at exactly 16, the
        // index is filled with all of them plus that key, and from 17 on only the index is asked.
        // On that path a miss has already registered the key at the end of m_members, so the
        // caller must push exactly that member next.
        constexpr std::size_t kSearched = 16;
        const std::size_t count = m_members.size() - first;
        if (count <= kSearched) {
            for (std::size_t i = first; i < m_members.size(); ++i) {
                if (m_members[i].key == key)
                    return i;
            }
            if (count < kSearched)
                return std::nullopt;
            for (std::size_t i = first; i < m_members.size(); ++i)
                index.insert(m_members[i].key, i);
            // The member about to be added is found through the index from now on.
            index.insert(key, m_members.size());
            return std::nullopt;
        }
        const auto found = index.constFind(key);
        if (found != index.constEnd())
            return *found;
        index.insert(key, m_members.size());
        return std::nullopt;
    }

    Value array(int depth) {
        if (depth > kMaxDepth)
            fail(QStringLiteral("nesting too deep"));
        ++m_p; // '['
        // As an object's members: gathered on the parser's stack, then taken exactly.
        const std::size_t first = m_items.size();
        skipSpace();
        if (m_p < m_end && *m_p == ']') {
            ++m_p;
            return Value::array();
        }
        while (true) {
            skipSpace();
            // Inner arrays have taken their items off m_items again by the time this returns, so
            // the push below lands right behind this array's previous item. After a comma, value
            // refuses a ']', which rules out a trailing comma.
            Value item = value(depth);
            m_items.push_back(std::move(item));
            skipSpace();
            if (m_p < m_end && *m_p == ',') {
                ++m_p;
                continue;
            }
            if (m_p < m_end && *m_p == ']') {
                ++m_p;
                const auto begin = m_items.begin() + std::ptrdiff_t(first);
                Array items(std::make_move_iterator(begin), std::make_move_iterator(m_items.end()));
                m_items.erase(begin, m_items.end());
                return Value::array(std::move(items));
            }
            fail(QStringLiteral("expected ',' or ']'"));
        }
    }

    // A member's name. The documents repeat a few names in every object: a name without
    // escapes is made once and shared after that (up to kMaxNames names).
    QString memberName() {
        // Past this many names the cache stops growing, and further names are decoded each time.
        // This bounds its memory for documents whose keys are mostly different.
        static constexpr qsizetype kMaxNames = 1024;
        const char* start = m_p + 1;
        // Looks ahead without moving m_p, so that string() can still start at the opening quote if
        // the shortcut does not apply.
        const char* close = start;
        while (close < m_end && *close != '"' && *close != '\\' &&
               static_cast<unsigned char>(*close) >= 0x20)
            ++close;
        // An escape, a control character or a missing quote: string() decodes the name or reports
        // the error, and the name is not cached.
        if (close == m_end || *close != '"')
            return string();
        const QByteArrayView raw(start, close - start);
        if (const auto it = m_names.constFind(raw); it != m_names.cend()) {
            // A hit has to leave the cursor behind the closing quote, just as string() would.
            m_p = close + 1;
            return *it;
        }
        QString name = string();
        if (m_names.size() < kMaxNames)
            m_names.insert(raw, name);
        return name;
    }

    int hex4() {
        if (m_end - m_p < 4)
            fail(QStringLiteral("short \\u escape"));
        int v = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = m_p[i];
            v <<= 4;
            if (c >= '0' && c <= '9')
                v |= c - '0';
            else if (c >= 'a' && c <= 'f')
                v |= c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                v |= c - 'A' + 10;
            else
                fail(QStringLiteral("bad \\u escape"));
        }
        m_p += 4;
        return v;
    }

    // Plain text is not converted byte by byte but in runs, which end at a quote or a backslash.
    // Both are ASCII and never occur inside a multi-byte UTF-8 character, so each run handed to
    // fromUtf8 consists of whole characters.
    QString string() {
        ++m_p; // opening quote
        QString out;
        const char* run = m_p;
        auto flush = [&] {
            if (m_p > run)
                out += QString::fromUtf8(run, m_p - run);
        };
        while (true) {
            if (m_p == m_end)
                fail(QStringLiteral("unterminated string"));
            // Made unsigned because a plain char may be signed: bytes from 0x80 up would then be
            // negative and be taken for control characters below.
            const auto c = static_cast<unsigned char>(*m_p);
            if (c == '"') {
                flush();
                ++m_p;
                return out;
            }
            if (c < 0x20)
                fail(QStringLiteral("control character in a string"));
            if (c != '\\') {
                ++m_p;
                continue;
            }
            // The text before the escape must go out first, or the decoded character would land
            // ahead of it.
            flush();
            ++m_p;
            if (m_p == m_end)
                fail(QStringLiteral("unterminated string"));
            const char e = *m_p++;
            switch (e) {
            case '"':
                out += u'"';
                break;
            case '\\':
                out += u'\\';
                break;
            case '/':
                out += u'/';
                break;
            case 'b':
                out += u'\b';
                break;
            case 'f':
                out += u'\f';
                break;
            case 'n':
                out += u'\n';
                break;
            case 'r':
                out += u'\r';
                break;
            case 't':
                out += u'\t';
                break;
            case 'u': {
                const int unit = hex4();
                // A low half may only follow a high one, which the next branch reads itself; met
                // here, it stands alone.
                if (unit >= 0xDC00 && unit <= 0xDFFF)
                    fail(QStringLiteral("unpaired surrogate escape"));
                if (unit >= 0xD800 && unit <= 0xDBFF) {
                    if (!consume("\\u"))
                        fail(QStringLiteral("unpaired surrogate escape"));
                    const int low = hex4();
                    if (low < 0xDC00 || low > 0xDFFF)
                        fail(QStringLiteral("unpaired surrogate escape"));
                    out += QChar(static_cast<char16_t>(unit));
                    out += QChar(static_cast<char16_t>(low));
                } else {
                    out += QChar(static_cast<char16_t>(unit));
                }
                break;
            }
            default:
                // e has already been stepped over; going back makes the reported offset that of
                // the unknown escape letter.
                --m_p;
                fail(QStringLiteral("bad escape"));
            }
            // The next run starts behind the escape, whose raw bytes must not be copied as text.
            run = m_p;
        }
    }

    // Checks the JSON grammar by hand before converting, since std::from_chars alone would also
    // take forms that JSON forbids, such as leading zeros. A fraction or an exponent makes a real
    // whatever its value: 1.0 and 1e2 are reals, 100 is an integer.
    Value number() {
        const char* start = m_p;
        bool integral = true;
        bool negativeExponent = false;
        if (*m_p == '-')
            ++m_p;
        auto digits = [&] {
            const char* from = m_p;
            while (m_p < m_end && *m_p >= '0' && *m_p <= '9')
                ++m_p;
            return m_p - from;
        };
        // A leading zero stands alone. In "012" the number ends after the 0, and the caller then
        // refuses the digits left over.
        if (m_p < m_end && *m_p == '0') {
            ++m_p;
        } else if (digits() == 0) {
            fail(QStringLiteral("bad number"));
        }
        if (m_p < m_end && *m_p == '.') {
            integral = false;
            ++m_p;
            if (digits() == 0)
                fail(QStringLiteral("bad number"));
        }
        if (m_p < m_end && (*m_p == 'e' || *m_p == 'E')) {
            integral = false;
            ++m_p;
            if (m_p < m_end && (*m_p == '+' || *m_p == '-')) {
                negativeExponent = *m_p == '-';
                ++m_p;
            }
            if (digits() == 0)
                fail(QStringLiteral("bad number"));
        }
        if (integral) {
            long long i = 0;
            // Reads up to 9223372036854775807. One more overflows and goes on to the conversion
            // below, which yields a real.
            const auto r = std::from_chars(start, m_p, i);
            if (r.ec == std::errc() && r.ptr == m_p)
                return Value::integer(i);
            // Too large for 64 bits: it can only be a real.
        }
        double d = 0;
        const auto r = std::from_chars(start, m_p, d);
        // from_chars gives the same error for a number too large and one too close to zero, and
        // the sign of the exponent tells them apart. 1e-400 becomes 0.0 and -1e-400 becomes -0.0,
        // while 1e400 is refused.
        if (r.ec == std::errc::result_out_of_range && negativeExponent)
            return Value::real(*start == '-' ? -0.0 : 0.0);
        if (r.ec != std::errc() || r.ptr != m_p)
            fail(QStringLiteral("number out of range"));
        return Value::real(d);
    }

    const char* m_begin;
    // The cursor: the next byte to read, from m_begin up to m_end. At m_end there is no byte to
    // look at, so each read is preceded by a check.
    const char* m_p;
    const char* m_end;
    // The members and items of the objects and arrays being read, innermost last.
    Members m_members;
    Array m_items;
    // Member names seen, by their bytes in the document (which outlives the parser).
    QHash<QByteArrayView, QString> m_names;
};

// --- Writer --------------------------------------------------------------------------------

void writeString(QByteArray& out, const QString& s) {
    out += '"';
    const QByteArray utf8 = s.toUtf8();
    for (const char ch : utf8) {
        // Unsigned, so that the bytes of non-ASCII characters are not mistaken for control
        // characters. They reach the output unchanged, as UTF-8.
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out += ch;
            }
        }
    }
    out += '"';
}

// Appends to out as it goes, and hands sortKeys down so that nested objects are sorted too. If it
// throws, out holds a partial text, which serialize drops with the exception.
void write(QByteArray& out, const Value& v, bool sortKeys) {
    switch (v.kind()) {
    case Value::Kind::null:
        out += "null";
        return;
    case Value::Kind::boolean:
        out += v.toBool() ? "true" : "false";
        return;
    case Value::Kind::integer:
        out += QByteArray::number(v.toInteger());
        return;
    case Value::Kind::real: {
        const double d = v.toReal();
        // JSON has no notation for infinity or NaN, so the whole write fails instead of producing
        // text that parse would refuse.
        if (!std::isfinite(d))
            throw PokemonEncodingError(QStringLiteral("a real that is not finite"));
        // The fewest digits that read back as the same double, so 0.1 is written as 0.1 and no
        // precision is lost.
        QByteArray text = QByteArray::number(d, 'g', QLocale::FloatingPointShortest);
        // Keep it recognisably real: 5.0 is written "5.0", not "5".
        if (!text.contains('.') && !text.contains('e'))
            text += ".0";
        out += text;
        return;
    }
    case Value::Kind::string:
        writeString(out, v.toString());
        return;
    case Value::Kind::array: {
        out += '[';
        bool first = true;
        for (const Value& item : v.items()) {
            if (!first)
                out += ',';
            first = false;
            write(out, item, sortKeys);
        }
        out += ']';
        return;
    }
    case Value::Kind::object: {
        // Pointers are sorted instead of the members, which avoids copying subtrees and leaves the
        // order in the tree alone.
        std::vector<const Member*> members;
        members.reserve(v.members().size());
        for (const Member& m : v.members())
            members.push_back(&m);
        if (sortKeys) {
            // Keys compare by UTF-16 code unit, independent of the locale, so "Z" comes before
            // "a".
            std::stable_sort(members.begin(), members.end(),
                             [](const Member* a, const Member* b) { return a->key < b->key; });
        }
        out += '{';
        bool first = true;
        for (const Member* m : members) {
            if (!first)
                out += ',';
            first = false;
            writeString(out, m->key);
            out += ':';
            write(out, m->value, sortKeys);
        }
        out += '}';
        return;
    }
    }
}

QString kindName(const Value& v) {
    switch (v.kind()) {
    case Value::Kind::null:
        return QStringLiteral("null");
    case Value::Kind::boolean:
        return QStringLiteral("a boolean");
    case Value::Kind::integer:
        return QStringLiteral("an integer");
    case Value::Kind::real:
        return QStringLiteral("a real number");
    case Value::Kind::string:
        return QStringLiteral("a string");
    case Value::Kind::array:
        return QStringLiteral("an array");
    case Value::Kind::object:
        return QStringLiteral("an object");
    }
    return {};
}

// Throws without a place, as a bare value does not know where it sits; a caller that knows the key
// or index can add it with within. A null met by expectString reads "expected a string, found
// null".
[[noreturn]] void wrongType(const char* expected, const Value& found) {
    throw PokemonDecodingError(
        QStringLiteral("expected %1, found %2").arg(QLatin1String(expected), kindName(found)));
}

} // namespace

Value parse(const QByteArray& text) {
    const char* begin = text.constData();
    const char* end = begin + text.size();
    // A UTF-8 byte order mark is tolerated but is not part of the JSON grammar, so the parser must
    // not see it.
    if (text.startsWith("\xEF\xBB\xBF"))
        begin += 3;
    // Checked once for the whole text. Without this, fromUtf8 would quietly put replacement
    // characters where the bytes are malformed.
    if (!isValidUtf8(reinterpret_cast<const unsigned char*>(begin),
                     reinterpret_cast<const unsigned char*>(end)))
        throw PokemonDecodingError(QStringLiteral("the document is not valid UTF-8"));
    return Parser(begin, end).document();
}

QByteArray serialize(const Value& value, bool sortKeys) {
    QByteArray out;
    write(out, value, sortKeys);
    return out;
}

// --- Readers -------------------------------------------------------------------------------

const Value& expectObject(const Value& value) {
    if (!value.isObject())
        wrongType("an object", value);
    return value;
}
const Value& expectArray(const Value& value) {
    if (!value.isArray())
        wrongType("an array", value);
    return value;
}
// Strict: a real is refused even when it is whole, so 5.0 does not pass as 5.
qint64 expectInteger(const Value& value) {
    if (!value.isInteger())
        wrongType("an integer", value);
    return value.toInteger();
}
// Takes integers as well, because a whole number may be written without a fraction; toReal
// converts it.
double expectReal(const Value& value) {
    if (!value.isNumber())
        wrongType("a number", value);
    return value.toReal();
}
bool expectBool(const Value& value) {
    if (!value.isBool())
        wrongType("a boolean", value);
    return value.toBool();
}
QString expectString(const Value& value) {
    if (!value.isString())
        wrongType("a string", value);
    return value.toString();
}

ObjectReader::ObjectReader(const Value& value) : m_object(expectObject(value)) {}

// Only absence counts as missing. A key whose value is null is returned, and it is the type check
// that then refuses it.
const Value& ObjectReader::required(const QString& key) const {
    const Value* v = m_object.find(key);
    if (!v)
        throw PokemonDecodingError(QStringLiteral("missing key"), key);
    return *v;
}

// An absent key and an explicit null give the same answer, a null pointer. Use required where the
// two must be told apart.
const Value* ObjectReader::optional(const QString& key) const {
    const Value* v = m_object.find(key);
    return (v && !v->isNull()) ? v : nullptr;
}

// These typed getters differ only in the expect function they pass to read, so real accepts an
// integer member while integer refuses a real one.
qint64 ObjectReader::integer(const QString& key) const {
    return read(key, expectInteger);
}
double ObjectReader::real(const QString& key) const {
    return read(key, expectReal);
}
bool ObjectReader::boolean(const QString& key) const {
    return read(key, expectBool);
}
QString ObjectReader::string(const QString& key) const {
    return read(key, expectString);
}

} // namespace pokemonjson
} // namespace nimbrel
