/*
 * Checks the JSON layer from text to values and back. The thread through the tests is that an
 * integer and a real are different kinds, decided by how the number is written, and that parsing,
 * the typed readers and serializing all keep them apart. The rest covers malformed text, repeated
 * keys, member order and the place named in a decoding error.
 */
#include "PokemonKit/PokemonJson.h"

#include "tests/PokemonKit/support/PokemonTestPrinters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace nimbrel;
using namespace nimbrel::pokemonjson;

namespace {

TEST(PokemonJson, NumberTokensAreIntegersOnlyWithoutFractionOrExponent) {
    struct Case {
        const char* text;
        Value::Kind kind;
    };
    // The spelling decides, not the value: 1e2 is a whole number but has an exponent, so it is
    // real. The 64-bit range is uneven, so 9223372036854775808 becomes real while the same digits
    // with a minus sign still fit.
    const Case cases[] = {
        {"0", Value::Kind::integer},
        {"-0", Value::Kind::integer},
        {"42", Value::Kind::integer},
        {"9223372036854775807", Value::Kind::integer},
        {"-9223372036854775808", Value::Kind::integer},
        // Integral values written as reals stay reals: this is what Qt's parser loses.
        {"1.0", Value::Kind::real},
        {"1e2", Value::Kind::real},
        {"10E0", Value::Kind::real},
        {"0.0", Value::Kind::real},
        // Beyond 64 bits an integer token can only be read as a real.
        {"9223372036854775808", Value::Kind::real},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parse(c.text).kind(), c.kind);
    }
    // The lowest value has no positive counterpart in 64 bits, so reading the digits as a signed
    // number and negating afterwards would overflow here.
    EXPECT_EQ(parse("-9223372036854775808").toInteger(), std::numeric_limits<qint64>::min());
}

TEST(PokemonJson, IntegerReaderRefusesRealsEvenWhenIntegral) {
    EXPECT_EQ(expectInteger(parse("3")), 3);
    EXPECT_THROW(expectInteger(parse("3.0")), PokemonDecodingError);
    EXPECT_THROW(expectInteger(parse("3e0")), PokemonDecodingError);
    EXPECT_THROW(expectInteger(parse("\"3\"")), PokemonDecodingError);
    // Real fields take both forms.
    EXPECT_EQ(expectReal(parse("3")), 3.0);
    EXPECT_EQ(expectReal(parse("2.5")), 2.5);
}

TEST(PokemonJson, RefusesWhatIsNotOneJsonText) {
    // Some of these only look valid. 1e400 is well formed but exceeds the largest double, the tab
    // is a raw control character because the C++ compiler has already turned the escape into one,
    // and each surrogate escape lacks its other half.
    const char* const bad[] = {
        "",
        "{",
        "[1,]",
        "{\"a\":1,}",
        "{'a':1}",
        "01",
        "1.",
        ".5",
        "+1",
        "1e",
        "NaN",
        "Infinity",
        "1e400",
        "tru",
        "\"unterminated",
        "\"tab\there\"",
        "\"\\x\"",
        "\"\\ud800\"",
        "\"\\udc00\"",
        "\"\xC3\x28\"",     // broken UTF-8
        "\"\xC0\xAF\"",     // overlong form
        "\"\xED\xA0\x80\"", // a surrogate encoded in UTF-8
        "{} {}",
        "[1] x",
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        EXPECT_THROW(parse(text), PokemonDecodingError);
    }
}

TEST(PokemonJson, RefusesNestingDeeperThanTheLimitWithoutCrashing) {
    // 200 levels must be accepted, so the limit is at least that. The second text must end in an
    // exception rather than exhaust the stack.
    EXPECT_NO_THROW(parse(QByteArray(200, '[') + QByteArray(200, ']')));
    EXPECT_THROW(parse(QByteArray(100000, '[') + QByteArray(100000, ']')), PokemonDecodingError);
}

TEST(PokemonJson, ReadsStringsWithEscapesAndUnicode) {
    const Value v = parse(R"(["a\"b\\c\/d\n", "\u00e9\ud83d\ude00", "é😀"])");
    ASSERT_EQ(v.items().size(), 3u);
    EXPECT_EQ(v.items()[0].toString(), QStringLiteral("a\"b\\c/d\n"));
    EXPECT_EQ(v.items()[1].toString(), QStringLiteral("é😀"));
    EXPECT_EQ(v.items()[2].toString(), QStringLiteral("é😀"));
}

TEST(PokemonJson, RepeatedKeyKeepsTheLastValue) {
    const Value v = parse(R"({"a": 1, "b": 2, "a": 3})");
    ASSERT_EQ(v.members().size(), 2u);
    EXPECT_EQ(v.find(u"a")->toInteger(), 3);
    EXPECT_EQ(v.members()[0].key, QStringLiteral("a")); // in the place it first had

    // Small objects and large ones find a repeated key in different ways: objects of every
    // size around the change, the key repeated first, in the middle and last.
    for (const int size : {1, 2, 15, 16, 17, 18, 40}) {
        // With size 1 all three positions are index 0, which simply runs the same case again.
        for (const int repeated : {0, size / 2, size - 1}) {
            SCOPED_TRACE("size " + std::to_string(size) + ", repeated " + std::to_string(repeated));
            QByteArray text = "{";
            for (int i = 0; i < size; ++i)
                text += "\"k" + QByteArray::number(i) + "\": " + QByteArray::number(i) + ", ";
            // For size 2 and repeated 1 the text is {"k0": 0, "k1": 1, "k1": -1, "last": [{"k0":
            // 7}]}. The repeat adds no member and "last" adds one, hence size + 1 members below.
            text += "\"k" + QByteArray::number(repeated) + "\": -1, \"last\": [{\"k0\": 7}]}";
            const Value object = parse(text);
            ASSERT_EQ(object.members().size(), std::size_t(size) + 1);
            for (int i = 0; i < size; ++i) {
                const QString key = QStringLiteral("k%1").arg(i);
                EXPECT_EQ(object.members()[std::size_t(i)].key, key);
                EXPECT_EQ(object.find(key)->toInteger(), i == repeated ? -1 : i);
            }
            // An object inside, read while the outer one's members were being gathered.
            const Value& last = *object.find(u"last");
            ASSERT_EQ(last.items().size(), 1u);
            // The inner object reuses the outer name k0, so a 7 here shows that the two sets of
            // members were not mixed.
            EXPECT_EQ(last.items()[0].find(u"k0")->toInteger(), 7);
        }
    }
}

TEST(PokemonJson, MemberNamesWithEscapesAndRepeatedNamesReadAsWritten) {
    // Names are compared after their escapes are decoded, so the first object has two members, not
    // three. The later objects use names already met in the first one and must still get their own
    // values.
    const Value v = parse(R"([{"name": 1, "na\u006de": 2, "n\"q": 3}, {"name": 4}, {"n\"q": 5}])");
    ASSERT_EQ(v.items().size(), 3u);
    ASSERT_EQ(v.items()[0].members().size(), 2u); // "na\u006de" is "name" repeated
    EXPECT_EQ(v.items()[0].find(u"name")->toInteger(), 2);
    EXPECT_EQ(v.items()[0].find(u"n\"q")->toInteger(), 3);
    EXPECT_EQ(v.items()[1].find(u"name")->toInteger(), 4);
    EXPECT_EQ(v.items()[2].find(u"n\"q")->toInteger(), 5);
}

TEST(PokemonJson, WritesInInsertionOrderOrSortedAndEscapes) {
    Value obj = Value::object();
    obj.insert(QStringLiteral("b"), Value::integer(1));
    obj.insert(QStringLiteral("a"), Value::string(QStringLiteral("q\"\n\x01é")));
    obj.insert(QStringLiteral("c"), Value());
    EXPECT_EQ(serialize(obj), QByteArray("{\"b\":1,\"a\":\"q\\\"\\n\\u0001\xC3\xA9\",\"c\":null}"));
    // Sorting affects only the output order, with a before b; the escaping stays the same.
    EXPECT_EQ(serialize(obj, true),
              QByteArray("{\"a\":\"q\\\"\\n\\u0001\xC3\xA9\",\"b\":1,\"c\":null}"));
}

TEST(PokemonJson, RealsRoundTripBitForBitAndStayReal) {
    // Chosen to strain the number writer: 5e-324 is the smallest positive double, 1.0 / 3.0 needs
    // 17 significant digits, and whole values such as 1e21 could easily lose the mark that makes
    // them real.
    const double values[] = {
        0.0,  5.0,  -63114076800.0, 0.1,      1e300, 5e-324, 123456789.123456789,
        -2.5, 1e21, 784111777.25,   1.0 / 3.0};
    for (double d : values) {
        SCOPED_TRACE(d);
        const QByteArray text = serialize(Value::real(d));
        const Value back = parse(text);
        // A real written as a bare 5 would come back as an integer, so whole values must keep a
        // fraction or an exponent.
        EXPECT_EQ(back.kind(), Value::Kind::real) << text.constData();
        EXPECT_EQ(back.toReal(), d);
    }
    EXPECT_EQ(serialize(Value::real(5.0)), QByteArray("5.0"));
}

TEST(PokemonJson, WritingARealThatIsNotFiniteThrows) {
    // JSON has no token for infinity or NaN, and the parser refuses both words, so writing them
    // would produce text that can't be read back.
    EXPECT_THROW(serialize(Value::real(std::numeric_limits<double>::infinity())),
                 PokemonEncodingError);
    EXPECT_THROW(serialize(Value::real(std::nan(""))), PokemonEncodingError);
}

TEST(PokemonJson, DecodingErrorsNameThePlace) {
    const Value doc = parse(R"({"eggs": [{"n": 1}, {"n": 1.5}]})");
    try {
        // Each level adds its part to the path: the member eggs, then the index from the array
        // reader, then n. The first element is valid, so the failing 1.5 is at index 1, counted
        // from 0.
        ObjectReader(doc).read(QStringLiteral("eggs"), [](const Value& v) {
            return readArray<qint64>(v, [](const Value& item) {
                return ObjectReader(item).integer(QStringLiteral("n"));
            });
        });
        // Without this line the test would pass when no error is thrown at all.
        FAIL() << "expected a decoding error";
    } catch (const PokemonDecodingError& e) {
        EXPECT_EQ(e.place(), QStringLiteral("eggs[1].n"));
    }
}

} // namespace
