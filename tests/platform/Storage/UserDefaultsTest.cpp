/*
 * Checks the settings store that keeps typed values in one JSON file, and its in-memory
 * counterpart. Most tests save through one store, or write the file by hand, and then load it with
 * a fresh store, so they see what is on the disk and not what the first object remembers. Three
 * kinds of trouble are kept apart: a value that cannot be stored or saved is refused and the old
 * one stays, a file that cannot be parsed is moved aside whole, and a damaged value inside a
 * readable file is dropped alone.
 */
#include "platform/Storage/JsonFileUserDefaults.h"

#include "tests/support/FileSizeLimit.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <cmath>
#include <limits>

using namespace nimbrel;
using Kind = UserDefaults::Kind;

namespace {

// A file that cannot be opened and an empty one both give an empty array, so comparisons are only
// telling where the expected bytes are not empty.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct DefaultsFile : testing::Test {
    test::TempHome home;
    // Initialised from home, which must therefore be declared first. Nothing creates the Nimbrel
    // folder here; the first save has to do it.
    QString path = home.configHome() + QStringLiteral("/Nimbrel/defaults.json");

    // Lists the copies set aside from unreadable files. A test that expects its file to load
    // cleanly asserts that this list is empty.
    QStringList asideFiles() const {
        return QDir(home.configHome() + QStringLiteral("/Nimbrel"))
            .entryList({QStringLiteral("defaults.json.corrupt-*")}, QDir::Files);
    }
};

struct RoundTripCase {
    const char* name;
    QVariant value;
    Kind kind;
};

class RoundTrip : public DefaultsFile, public testing::WithParamInterface<RoundTripCase> {};

TEST_P(RoundTrip, ValueAndKindSurviveAReload) {
    const auto& c = GetParam();
    {
        // The inner scope destroys the first store before the second one loads, so the value can
        // only come back through the file.
        JsonFileUserDefaults store(path);
        ASSERT_TRUE(store.setValue(QStringLiteral("k"), c.value));
    }
    JsonFileUserDefaults reloaded(path);
    const QVariant back = reloaded.value(QStringLiteral("k"));
    EXPECT_EQ(UserDefaults::kindOf(back), c.kind);
    // The result is compared with the normalised input because the stored type can be wider than
    // the one given: an int 42 or a uint 7 comes back as a 64-bit Integer, and a float as a Real.
    EXPECT_EQ(back, UserDefaults::normalized(c.value)) << readAll(path).constData();
    EXPECT_TRUE(asideFiles().isEmpty());
}

QVariantMap nestedMap() {
    // The file marks bytes with an object whose only key is "$data", so real keys starting with a
    // dollar sign must be escaped on saving and restored on loading. These two would be mistaken
    // for bytes or lose a sign if that went wrong.
    QVariantMap inner{{QStringLiteral("$data"), QStringLiteral("not data, a key")},
                      {QStringLiteral("$$twice"), 2LL},
                      {QStringLiteral("bytes"), QByteArray("\x00\x01\xff", 3)}};
    return {{QStringLiteral("inner"), inner},
            {QStringLiteral("list"), QVariantList{true, 1LL, 1.0, QStringLiteral("x")}},
            {QStringLiteral("empty map"), QVariantMap{}},
            {QStringLiteral("empty list"), QVariantList{}}};
}

// The values sit where JSON tends to lose something. The largest 64-bit integer has more digits
// than a double can hold, 60.0 must not return as the integer 60, and the text "60" must not
// become a number. A null QString is still Text and is saved, unlike an empty QVariant, which
// removes the key.
INSTANTIATE_TEST_SUITE_P(
    EveryKind, RoundTrip,
    testing::Values(
        RoundTripCase{"true", true, Kind::Bool}, RoundTripCase{"false", false, Kind::Bool},
        RoundTripCase{"int", 42, Kind::Integer}, RoundTripCase{"negative", -7LL, Kind::Integer},
        RoundTripCase{"int64max", std::numeric_limits<qlonglong>::max(), Kind::Integer},
        RoundTripCase{"uint", 7u, Kind::Integer}, RoundTripCase{"wholeReal", 60.0, Kind::Real},
        RoundTripCase{"tenth", 0.1, Kind::Real}, RoundTripCase{"tiny", 5e-324, Kind::Real},
        RoundTripCase{"huge", -1.5e300, Kind::Real}, RoundTripCase{"float", 2.5f, Kind::Real},
        RoundTripCase{"emptyText", QString(), Kind::Text},
        RoundTripCase{"unicode", QStringLiteral("Tiếng Việt 🐟 \"quoted\"\n"), Kind::Text},
        RoundTripCase{"numberText", QStringLiteral("60"), Kind::Text},
        RoundTripCase{"data", QByteArray("\x00zero\x00", 6), Kind::Data},
        RoundTripCase{"emptyData", QByteArray(""), Kind::Data},
        RoundTripCase{"stringList", QStringList{QStringLiteral("a"), QStringLiteral("b")},
                      Kind::List},
        RoundTripCase{"nested", nestedMap(), Kind::Map}),
    [](const auto& info) { return std::string(info.param.name); });

// The typed readers do not convert: 60 is no Real, 60.0 is no Integer, and true is not 1. A wrong
// kind gives the same empty result as a missing key, so callers need only one fallback.
TEST_F(DefaultsFile, ReadersRejectOtherKindsExactly) {
    JsonFileUserDefaults store(path);
    store.setValue(QStringLiteral("int"), 60);
    store.setValue(QStringLiteral("real"), 60.0);
    store.setValue(QStringLiteral("text"), QStringLiteral("abc"));
    store.setValue(QStringLiteral("flag"), true);

    EXPECT_EQ(store.integerValue(QStringLiteral("int")), 60);
    EXPECT_FALSE(store.realValue(QStringLiteral("int")));
    EXPECT_EQ(store.realValue(QStringLiteral("real")), 60.0);
    EXPECT_FALSE(store.integerValue(QStringLiteral("real")));
    EXPECT_FALSE(store.dataValue(QStringLiteral("text")));
    EXPECT_FALSE(store.integerValue(QStringLiteral("flag")));
    EXPECT_FALSE(store.boolValue(QStringLiteral("missing")));
}

TEST_F(DefaultsFile, HandWrittenNumbersKeepTheirSpelledKind) {
    // The spelling decides the kind: a decimal point or an exponent makes a Real, so 6e1 is 60.0
    // and not 60. The object in "d" is Base64 for the bytes "hi", while the doubled sign in "e" is
    // the escape for an ordinary key named "$data".
    home.writeFile(QStringLiteral(".config/Nimbrel/defaults.json"),
                   R"({"a": 60, "b": 60.0, "c": 6e1, "d": {"$data": "aGk="}, "e": {"$$data": 1}})");
    JsonFileUserDefaults store(path);
    EXPECT_EQ(store.integerValue(QStringLiteral("a")), 60);
    EXPECT_EQ(store.realValue(QStringLiteral("b")), 60.0);
    EXPECT_EQ(store.realValue(QStringLiteral("c")), 60.0);
    EXPECT_EQ(store.dataValue(QStringLiteral("d")), QByteArray("hi"));
    EXPECT_EQ(store.mapValue(QStringLiteral("e")), (QVariantMap{{QStringLiteral("$data"), 1LL}}));
}

TEST_F(DefaultsFile, RefusesWhatItCannotStoreAndKeepsTheOldValue) {
    JsonFileUserDefaults store(path);
    ASSERT_TRUE(store.setValue(QStringLiteral("k"), 1));
    // These have no faithful form in the file: a date, numbers that JSON cannot spell, and an
    // integer above the signed 64-bit range. The list shows that one bad element refuses the whole
    // value, even though its first element is fine.
    const QVariant refused[] = {
        QDateTime::currentDateTimeUtc(),
        std::numeric_limits<double>::quiet_NaN(),
        std::numeric_limits<double>::infinity(),
        QVariant::fromValue(std::numeric_limits<qulonglong>::max()),
        QVariantList{1, QDateTime::currentDateTimeUtc()},
    };
    for (const QVariant& v : refused) {
        EXPECT_FALSE(store.setValue(QStringLiteral("k"), v)) << v.typeName();
        EXPECT_EQ(store.integerValue(QStringLiteral("k")), 1);
    }
    // The file is loaded again because the refused values must not have reached the disk either.
    EXPECT_EQ(JsonFileUserDefaults(path).integerValue(QStringLiteral("k")), 1);
}

TEST_F(DefaultsFile, RemoveAndChangeSignals) {
    JsonFileUserDefaults store(path);
    QSignalSpy spy(&store, &UserDefaults::valueChanged);
    store.setValue(QStringLiteral("a"), 1);
    store.setValue(QStringLiteral("a"), QVariant()); // removes
    store.remove(QStringLiteral("never there"));
    // One signal for the set and one for the removal; removing a key that was never there stays
    // silent.
    ASSERT_EQ(spy.count(), 2);
    EXPECT_FALSE(store.contains(QStringLiteral("a")));
    EXPECT_FALSE(JsonFileUserDefaults(path).contains(QStringLiteral("a")));
}

TEST_F(DefaultsFile, FileIsPrivate) {
    JsonFileUserDefaults store(path);
    store.setValue(QStringLiteral("a"), 1);
    EXPECT_EQ(QFile::permissions(path) & 0x0077, 0) << "group/other bits set";
}

TEST_F(DefaultsFile, WriteFailureIsReportedAndChangesNothing) {
    // The parent folder cannot be created where a file stands (this works as root too).
    home.writeFile(QStringLiteral("blocked"), "a file, not a folder");
    JsonFileUserDefaults store(home.path() + QStringLiteral("/blocked/defaults.json"));
    EXPECT_FALSE(store.setValue(QStringLiteral("a"), 1));
    // The value must not stay in memory when the save fails, or the running program would show a
    // setting that is gone after a restart.
    EXPECT_FALSE(store.contains(QStringLiteral("a")));
}

// A full disk must neither cut the file nor be reported as a save: the old bytes stay, the
// value is not taken, and the log says what failed.
TEST_F(DefaultsFile, AFullDiskKeepsTheSavedFileAndRefusesTheValue) {
    JsonFileUserDefaults store(path);
    ASSERT_TRUE(store.setValue(QStringLiteral("a"), 1));
    const QByteArray before = readAll(path);
    test::LogCapture log({QStringLiteral("nimbrel.defaults")});
    {
        // The room is the old file plus 16 bytes, so the small file written before would still fit
        // but the 8192 characters cannot.
        test::FileSizeLimit full(before.size() + 16);
        EXPECT_FALSE(store.setValue(QStringLiteral("big"), QString(8192, QLatin1Char('x'))));
    }
    EXPECT_EQ(readAll(path), before);
    EXPECT_FALSE(store.contains(QStringLiteral("big")));
    // This is the system's text for EFBIG, the error a write gives at the file size limit, and it
    // shows that the failing step and its reason both reach the log.
    EXPECT_EQ(log.count(QStringLiteral("write: File too large")), 1)
        << log.texts().join('\n').toStdString();
    JsonFileUserDefaults reloaded(path);
    EXPECT_EQ(reloaded.value(QStringLiteral("a")), QVariant(1LL));
    EXPECT_TRUE(asideFiles().isEmpty());
}

struct CorruptCase {
    const char* name;
    QByteArray contents;
};

class CorruptFile : public DefaultsFile, public testing::WithParamInterface<CorruptCase> {};

// The damaged bytes must survive for rescue: the file gets a new name with its contents unchanged,
// and the store reports where it went. The next save then writes a fresh file at the old path.
TEST_P(CorruptFile, IsMovedAsideIntactAndTheStoreStartsEmpty) {
    const QByteArray& contents = GetParam().contents;
    home.writeFile(QStringLiteral(".config/Nimbrel/defaults.json"), contents);
    JsonFileUserDefaults store(path);
    EXPECT_TRUE(store.keys().isEmpty());
    ASSERT_EQ(asideFiles().size(), 1);
    EXPECT_EQ(store.movedAsidePath(), home.configHome() + "/Nimbrel/" + asideFiles().first());
    EXPECT_EQ(readAll(store.movedAsidePath()), contents);

    ASSERT_TRUE(store.setValue(QStringLiteral("fresh"), 1));
    EXPECT_EQ(JsonFileUserDefaults(path).integerValue(QStringLiteral("fresh")), 1);
    // Still one: neither the save nor the reload may set aside the new, valid file.
    EXPECT_EQ(asideFiles().size(), 1);
}

// An array or a lone text is valid JSON but not an object of keys, so it counts as corrupt, as
// does an empty file. Bytes that are not UTF-8 spoil the file here because they stand between the
// entries and not inside a text. The last case is one byte over the size limit.
INSTANTIATE_TEST_SUITE_P(
    Damaged, CorruptFile,
    testing::Values(CorruptCase{"garbage", "this is not json"},
                    CorruptCase{"truncated", R"({"settings.v1": {"a": 1)"},
                    CorruptCase{"array", "[1, 2, 3]"}, CorruptCase{"empty", ""},
                    CorruptCase{"text", R"("settings")"},
                    CorruptCase{"notUtf8OutsideText", "{\"a\": 1, \xff\"b\": 2}"},
                    CorruptCase{"tooBig",
                                QByteArray(JsonFileUserDefaults::kMaxFileBytes + 1, ' ')}),
    [](const auto& info) { return std::string(info.param.name); });

// A document that parses but holds values the store cannot read: each such value is left
// out with the entry that holds it, every other value is read as written, and nothing is
// moved aside.
struct DamagedValueCase {
    const char* name;
    QByteArray contents;
    QVariantMap expected;
};

class DamagedValue : public DefaultsFile, public testing::WithParamInterface<DamagedValueCase> {};

TEST_P(DamagedValue, CostsOnlyItsOwnEntry) {
    home.writeFile(QStringLiteral(".config/Nimbrel/defaults.json"), GetParam().contents);
    test::LogCapture log({QStringLiteral("nimbrel.defaults")});
    JsonFileUserDefaults store(path);
    QVariantMap values;
    for (const QString& key : store.keys())
        values.insert(key, store.value(key));
    EXPECT_EQ(values, GetParam().expected);
    EXPECT_TRUE(store.movedAsidePath().isEmpty());
    EXPECT_TRUE(asideFiles().isEmpty());
    // One line for the load, so a reader of the log learns that something was left out even though
    // the store works.
    EXPECT_EQ(log.count(QStringLiteral("that cannot be read")), 1)
        << log.texts().join('\n').toStdString();
    // The static decoder must agree with the store when given the same bytes, without any file.
    EXPECT_EQ(JsonFileUserDefaults::decode(GetParam().contents), GetParam().expected);
}

const QVariantMap kKept{{QStringLiteral("language"), QStringLiteral("en")}};

// Builds the document that should remain after loading: the settings that survived, plus a flag
// beside them that proves the damage did not spread to the top level.
QVariantMap settingsWith(const QVariantMap& settings, bool seen = true) {
    QVariantMap doc{{QStringLiteral("settings.v1"), settings}};
    if (seen)
        doc.insert(QStringLiteral("welcome.seen.v1"), true);
    return doc;
}

// What goes is the nearest map entry holding the damage. A null in tickerCoins therefore takes the
// whole list, since dropping one element would shift the others, but leaves "language" beside it.
// Bad data directly under aquarium.save.v1 takes that top-level key. A hundred nested arrays are
// too deep to read, and a key with broken UTF-8 is lost together with its value.
INSTANTIATE_TEST_SUITE_P(
    Damaged, DamagedValue,
    testing::Values(
        DamagedValueCase{"nullSetting",
                         R"({"settings.v1": {"language": "en", "weatherCity": null},
                             "welcome.seen.v1": true})",
                         settingsWith(kKept)},
        DamagedValueCase{"nullTopLevel",
                         R"({"k": null, "welcome.seen.v1": true})",
                         {{QStringLiteral("welcome.seen.v1"), true}}},
        DamagedValueCase{"badData",
                         R"({"settings.v1": {"language": "en"}, "aquarium.save.v1":
                             {"$data": 5}, "welcome.seen.v1": true})",
                         settingsWith(kKept)},
        DamagedValueCase{"badBase64",
                         R"({"settings.v1": {"language": "en", "k": {"$data": "@@@"}},
                             "welcome.seen.v1": true})",
                         settingsWith(kKept)},
        DamagedValueCase{"nullInAList",
                         R"({"settings.v1": {"language": "en", "tickerCoins": ["btc", null]},
                             "welcome.seen.v1": true})",
                         settingsWith(kKept)},
        DamagedValueCase{"tooDeep",
                         "{\"settings.v1\": {\"language\": \"en\", \"k\": " + QByteArray(100, '[') +
                             QByteArray(100, ']') + "}, \"welcome.seen.v1\": true}",
                         settingsWith(kKept)},
        DamagedValueCase{"notUtf8InAText",
                         "{\"settings.v1\": {\"language\": \"en\", \"weatherCity\": "
                         "\"Hu\xe9\"}, \"welcome.seen.v1\": true}",
                         settingsWith(kKept)},
        DamagedValueCase{"notUtf8InAKey",
                         "{\"settings.v1\": {\"language\": \"en\", \"c\xc3\": 1}, "
                         "\"welcome.seen.v1\": true}",
                         settingsWith(kKept)}),
    [](const auto& info) { return std::string(info.param.name); });

// Text that is UTF-8 is read as written, also where it holds the character that stands for
// damaged bytes elsewhere.
TEST_F(DefaultsFile, AnUndamagedFileKeepsEveryCharacter) {
    // The three bytes of "a" are the correct UTF-8 form of U+FFFF, and c3 a9 is that of é, so
    // neither may be treated as damage.
    home.writeFile(QStringLiteral(".config/Nimbrel/defaults.json"),
                   "{\"a\": \"\xef\xbf\xbf\", \"b\": \"Hu\xc3\xa9\"}");
    JsonFileUserDefaults store(path);
    EXPECT_EQ(store.textValue(QStringLiteral("a")), QString(QChar(0xFFFF)));
    EXPECT_EQ(store.textValue(QStringLiteral("b")), QStringLiteral("Hué"));
}

TEST(MemoryUserDefaultsTest, CountsWritesAndNormalises) {
    MemoryUserDefaults store;
    EXPECT_TRUE(store.setValue(QStringLiteral("a"), 5));
    EXPECT_FALSE(store.setValue(QStringLiteral("b"), QDateTime::currentDateTimeUtc()));
    EXPECT_EQ(store.integerValue(QStringLiteral("a")), 5);
    // Only the accepted write counts; the refused date leaves the counter at 1.
    EXPECT_EQ(store.writeCount(), 1);
}

} // namespace
