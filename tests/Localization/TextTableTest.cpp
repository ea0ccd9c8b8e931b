/*
 * Follows the localisation texts from JSON to lookup. L10n::parseGroup turns one document into a
 * TextGroup, and L10n::loadGroups does so for a listed directory. A list of groups then goes two
 * ways: TextTable::merged joins it into a table that falls back to Vietnamese and then to the key,
 * while TextPack::build packs it into bytes that TextPack::open checks before answering, without
 * such fallbacks. In both, a later group's entry replaces an earlier one with the same key, so the
 * order of the groups matters. Tests of faulty input start a LogCapture before the call and count
 * its warnings.
 */
#include "app/Localization/TextTable.h"
#include "app/Localization/BundledTexts.h"
#include "app/Localization/L10n.h"
#include "tests/Localization/TestHelpers.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <cstring>

namespace nimbrel {
namespace {

// Sets one plain text for each language given. An empty string is set too, so that language counts
// as present, unlike one left out of the list.
TextEntry entry(std::initializer_list<std::pair<AppLang, const char16_t*>> texts) {
    TextEntry e;
    for (const auto& [lang, text] : texts)
        e.set(lang, QString::fromUtf16(text));
    return e;
}

TEST(TextTable, LookupFallsBackToVietnameseThenToTheKey) {
    TextTable table;
    // French is set to an empty text and German is left out, so the cases below can tell "present
    // but empty" from "absent".
    table.insert("both",
                 entry({{AppLang::vi, u"Huỷ"}, {AppLang::en, u"Cancel"}, {AppLang::fr, u""}}));
    table.insert("noVietnamese", entry({{AppLang::en, u"Only English"}}));

    const struct {
        const char* key;
        AppLang lang;
        const char16_t* expected;
    } cases[] = {
        {"both", AppLang::en, u"Cancel"},
        {"both", AppLang::vi, u"Huỷ"},
        {"both", AppLang::de, u"Huỷ"}, // absent: Vietnamese, never English
        {"both", AppLang::fr, u""},    // present but empty: returned as it is
        {"noVietnamese", AppLang::en, u"Only English"},
        {"noVietnamese", AppLang::ja, u"noVietnamese"},
        {"missing", AppLang::en, u"missing"},
        {"", AppLang::en, u""},
        {"Both", AppLang::en, u"Both"}, // keys compare case-sensitively
    };
    // The trace names key and language, since several rows share a key and the failing line alone
    // would not tell them apart.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.lang.rawValue().toStdString());
        EXPECT_EQ(table.lookup(QString::fromUtf8(c.key), c.lang), QString::fromUtf16(c.expected));
    }
}

TEST(TextTable, LaterGroupReplacesAnEarlierEntryWhole) {
    // The two entries for "shared" have no language in common, so a merge language by language
    // would show up as a French or Vietnamese text surviving.
    const QList<TextGroup> groups = {
        {"first",
         {{"shared", entry({{AppLang::vi, u"một"}, {AppLang::fr, u"un"}})},
          {"onlyFirst", entry({{AppLang::vi, u"đầu"}})}}},
        {"second", {{"shared", entry({{AppLang::en, u"two"}})}}},
    };
    const TextTable table = TextTable::merged(groups);
    // Keys are counted once across groups: "shared" and "onlyFirst" make 2, though three entries
    // went in.
    EXPECT_EQ(table.size(), 2);
    EXPECT_EQ(table.lookup("shared", AppLang::en), "two");
    // The French and Vietnamese texts of the first group are gone with its entry.
    EXPECT_EQ(table.lookup("shared", AppLang::fr), "shared");
    // English is absent here, so this answer comes from the Vietnamese fallback. "shared" has lost
    // its Vietnamese text and can fall back only to its key.
    EXPECT_EQ(table.lookup("onlyFirst", AppLang::en), QStringLiteral(u"đầu"));
}

// Copies the pack's answer into an optional QString, which compares directly with the expected
// values. "No text" stays nullopt and is thereby kept apart from an empty text.
std::optional<QString> packedText(const TextPack& pack, const QString& key, AppLang lang,
                                  PluralCategory category = PluralCategory::other) {
    const auto text = pack.text(key, lang, category);
    return text ? std::optional<QString>(text->toString()) : std::nullopt;
}

// The packed tables answer as the entries they were built from: plural forms, the "other"
// form for a form the text lacks, empty texts, keys beyond ASCII, a later group's entry in
// place of an earlier one's, and each language apart from the others.
TEST(TextPack, AnswersAsTheEntriesItWasBuiltFrom) {
    // Built by hand because entry() sets only plain texts. English gets two forms, Vietnamese a
    // single text that has to serve whatever category is asked for.
    TextEntry plural;
    plural.set(AppLang::en, PluralCategory::one, QString::fromUtf16(u"{0} file"));
    plural.set(AppLang::en, PluralCategory::other, QString::fromUtf16(u"{0} files"));
    plural.set(AppLang::vi, QString::fromUtf16(u"{0} tệp"));
    const QList<TextGroup> groups = {
        {"first",
         {{"files", plural},
          {"shared", entry({{AppLang::en, u"first"}, {AppLang::fr, u"premier"}})},
          {"empty", entry({{AppLang::en, u""}})},
          {"café.title", entry({{AppLang::en, u"Café"}, {AppLang::ja, u"カフェ"}})},
          {"onlyVietnamese", entry({{AppLang::vi, u"chỉ"}})},
          {"noText", TextEntry()}}},
        {"second",
         {{"shared", entry({{AppLang::en, u"second"}})},
          {"later", entry({{AppLang::en, u"later"}})}}},
    };
    // build() and open() each return an optional. The asserts end the test before an empty one is
    // dereferenced.
    const auto bytes = TextPack::build(groups);
    ASSERT_TRUE(bytes.has_value());
    const auto pack = TextPack::open(*bytes);
    ASSERT_TRUE(pack.has_value());
    EXPECT_EQ(pack->keyCount(), 6); // "noText" has no text in any language
    // English counts "files", "shared", "empty", "café.title" and "later": an empty text counts, a
    // plural one counts once, and "shared" comes from the second group only. Vietnamese has
    // "files" and "onlyVietnamese".
    EXPECT_EQ(pack->size(AppLang::en), 5);
    EXPECT_EQ(pack->size(AppLang::vi), 2);
    EXPECT_EQ(pack->size(AppLang::de), 0);

    // nullopt means that the pack has no text for that language, and QString() that it has an
    // empty one. Unlike TextTable::lookup, the pack returns neither the Vietnamese text nor the
    // key: "files" in German gives nullopt although Vietnamese has it.
    const struct {
        const char16_t* key;
        AppLang lang;
        PluralCategory category;
        std::optional<QString> expected;
    } cases[] = {
        {u"files", AppLang::en, PluralCategory::one, QString::fromUtf16(u"{0} file")},
        {u"files", AppLang::en, PluralCategory::other, QString::fromUtf16(u"{0} files")},
        // a form it lacks: "other"
        {u"files", AppLang::en, PluralCategory::few, QString::fromUtf16(u"{0} files")},
        {u"files", AppLang::vi, PluralCategory::one, QString::fromUtf16(u"{0} tệp")},
        {u"files", AppLang::de, PluralCategory::other, std::nullopt},
        {u"shared", AppLang::en, PluralCategory::other, QString::fromUtf16(u"second")},
        // the first group's entry is replaced whole, its French text with it
        {u"shared", AppLang::fr, PluralCategory::other, std::nullopt},
        {u"later", AppLang::en, PluralCategory::other, QString::fromUtf16(u"later")},
        {u"empty", AppLang::en, PluralCategory::other, QString()},
        {u"café.title", AppLang::en, PluralCategory::other, QString::fromUtf16(u"Café")},
        {u"café.title", AppLang::ja, PluralCategory::other, QString::fromUtf16(u"カフェ")},
        {u"onlyVietnamese", AppLang::en, PluralCategory::other, std::nullopt},
        {u"onlyVietnamese", AppLang::vi, PluralCategory::other, QString::fromUtf16(u"chỉ")},
        {u"noText", AppLang::vi, PluralCategory::other, std::nullopt},
        {u"missing", AppLang::en, PluralCategory::other, std::nullopt},
        {u"", AppLang::en, PluralCategory::other, std::nullopt},
        {u"Files", AppLang::en, PluralCategory::other, std::nullopt}, // case-sensitive keys
        {u"file", AppLang::en, PluralCategory::other, std::nullopt},  // and whole
    };
    for (const auto& c : cases) {
        const QString key = QString::fromUtf16(c.key);
        SCOPED_TRACE(key.toStdString() + " " + c.lang.rawValue().toStdString());
        EXPECT_EQ(packedText(*pack, key, c.lang, c.category), c.expected);
        // has() takes no category, so it is compared only on the rows that ask for "other". There
        // an empty text still has to count as present.
        if (c.category == PluralCategory::other) {
            EXPECT_EQ(pack->has(key, c.lang), c.expected.has_value());
        }
    }

    const auto none = TextPack::open(*TextPack::build({}));
    ASSERT_TRUE(none.has_value());
    EXPECT_EQ(none->keyCount(), 0);
    EXPECT_FALSE(none->has(u"files", AppLang::en));
}

// A pack that was cut short, damaged or handed over misaligned does not open, rather than
// being read out of its bounds.
TEST(TextPack, DamagedPacksDoNotOpen) {
    const QList<TextGroup> groups = {{"one",
                                      {{"a", entry({{AppLang::vi, u"một"}, {AppLang::en, u"one"}})},
                                       {"b", entry({{AppLang::en, u"two"}})}}}};
    const QByteArray good = *TextPack::build(groups);
    // The intact pack has to open first, otherwise the refusals below would prove nothing about
    // the damage.
    ASSERT_TRUE(TextPack::open(good).has_value());

    // Every field of the header is a 32-bit count or offset; the first is the magic.
    const auto withWord = [&good](qsizetype at, quint32 value) {
        QByteArray damaged = good;
        std::memcpy(damaged.data() + at, &value, sizeof value);
        return damaged;
    };
    // One less than the real size, written into the size field below, so that the field
    // contradicts the bytes handed over.
    const qsizetype lastByte = good.size() - 1;
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"cut short", good.left(good.size() - 8)},
        {"the header cut short", good.left(40)},
        {"another magic", withWord(0, 0x31505400)},
        {"more keys than the index holds", withWord(12, 1000)},
        {"keys beyond the end", withWord(16, quint32(good.size() + 8))},
        {"a misaligned section", withWord(16, 284)},
        {"an index size not a power of two", withWord(32, 12)},
        {"a size that is not the pack's", withWord(36, quint32(lastByte))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(TextPack::open(c.bytes).has_value());
    }
    // Handed over one byte off its start.
    QByteArray shifted(good.size() + 8, '\0');
    // The eight spare bytes leave room for the shift. The content is the same as in `good`, which
    // opened above, so only the address can be the reason for the refusal.
    std::memcpy(shifted.data() + 1, good.constData(), std::size_t(good.size()));
    EXPECT_FALSE(TextPack::open(QByteArrayView(shifted.constData() + 1, good.size())));
}

// The compiled-in texts, in every language and form, are the data files merged.
TEST(TextPack, TheCompiledTextsAreTheDataFilesMerged) {
    const QList<TextGroup>& groups = test::bundledGroups();
    const TextTable merged = TextTable::merged(groups);
    const TextPack& texts = L10n::bundledTexts();
    // A set, because a key may occur in several groups, while the pack and the merged table hold
    // it once.
    QSet<QString> keys;
    for (const TextGroup& group : groups) {
        for (const auto& [key, entry] : group.entries)
            keys.insert(key);
    }
    // A key without a text in any language is left out of a pack, so this equality also fails if
    // the data files contain such a key.
    EXPECT_EQ(texts.keyCount(), keys.size());
    for (const AppLang lang : AppLang::allCases()) {
        SCOPED_TRACE(lang.rawValue().toStdString());
        qsizetype withText = 0;
        for (const QString& key : keys) {
            const TextEntry* entry = merged.find(key);
            // The keys come from the same groups as the table, so each has to be found. The assert
            // ends the test before a null entry is used.
            ASSERT_NE(entry, nullptr);
            // Absence is compared as well: a language the data files leave out must be absent from
            // the compiled texts, not filled from another language.
            if (!entry->has(lang)) {
                EXPECT_FALSE(texts.has(key, lang)) << key.toStdString();
                continue;
            }
            ++withText;
            // Goes through the categories this text lacks too, where both sides have to answer
            // with the form "other". The cast below needs the enumerators to run from 0 to
            // kPluralCategoryCount - 1.
            for (int i = 0; i < kPluralCategoryCount; ++i) {
                const auto category = PluralCategory(i);
                EXPECT_EQ(packedText(texts, key, lang, category), entry->text(lang, category))
                    << key.toStdString();
            }
        }
        EXPECT_EQ(texts.size(lang), withText);
        // Without this, a language with no texts at all would pass, as both counts would be 0.
        EXPECT_GT(withText, 0);
    }
}

// Filling goes one argument at a time over the whole text. "<{0}>" with "{1}" and "y" becomes
// "<{1}>" after the first step and "<y>" after the second.
TEST(FillPlaceholders, ReplacesTokensArgumentByArgument) {
    // A token without an argument stays in the text, and an argument without a token is ignored. A
    // token has to match exactly, so "{00}" and "{0 }" are left alone. Numbers appear as plain
    // digits without grouping, up to the largest unsigned 64-bit value.
    const struct {
        const char16_t* text;
        std::vector<TextArg> args;
        const char16_t* expected;
    } cases[] = {
        {u"Page {0} / {1}", {2, 5}, u"Page 2 / 5"},
        {u"Page {0} / {1}", {2}, u"Page 2 / {1}"},
        {u"{0} and {0}", {"x"}, u"x and x"},
        {u"{1} before {0}", {"a", "b"}, u"b before a"},
        // The first argument's own "{1}" is filled in the second step.
        {u"<{0}>", {"{1}", "y"}, u"<y>"},
        // ... but not the other way round: steps run in index order.
        {u"<{1}>", {"z", "{0}"}, u"<{0}>"},
        {u"{0}%", {-7}, u"-7%"},
        {u"{0}", {1234567}, u"1234567"},
        {u"{0}", {std::uint64_t(18446744073709551615u)}, u"18446744073709551615"},
        {u"{0}", {QStringLiteral(u"Tiếng Việt")}, u"Tiếng Việt"},
        {u"no placeholder", {"x"}, u"no placeholder"},
        {u"{00} {0 } {a}", {"x"}, u"{00} {0 } {a}"},
        {u"{5}", {0, 1, 2, 3, 4, 5}, u"5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
        EXPECT_EQ(fillPlaceholders(QString::fromUtf16(c.text), c.args),
                  QString::fromUtf16(c.expected));
    }
}

TEST(ParseGroup, UnusableDocumentsGiveNoGroupAndAWarning) {
    // The first row breaks off inside the array. The others are valid JSON of the wrong shape: not
    // an object, a missing field, or a "group" that is a number, which is treated like a missing
    // one.
    const struct {
        const char* json;
        const char* warning;
    } cases[] = {
        {"{\"group\": \"g\", \"entries\": [", "is not valid JSON"},
        {"[1, 2]", "lacks \"group\" or \"entries\""},
        {"{\"group\": \"g\"}", "lacks \"group\" or \"entries\""},
        {"{\"group\": 3, \"entries\": []}", "lacks \"group\" or \"entries\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        // A new capture for each row, made before the parse, so that the count of one warning
        // belongs to this document alone.
        test::LogCapture log({"nimbrel.l10n"});
        EXPECT_FALSE(L10n::parseGroup(c.json, "fixture.json"));
        // An assert, because the next check reads the first line and needs it to exist.
        ASSERT_EQ(log.texts().size(), 1);
        EXPECT_TRUE(log.texts().first().startsWith(QStringLiteral(u"⚠️ L10n: fixture.json")));
        EXPECT_EQ(log.count(c.warning), 1);
    }
}

TEST(ParseGroup, FaultyFieldsAndEntriesAreSkippedWithWarnings) {
    // Six items, of which three become entries: the object without a key, the bare string and the
    // second "a" are dropped. Inside the first "a", three fields are faulty, yet the entry
    // survives with its good ones.
    const char* json = R"({"group": "g", "entries": [
        {"key": "a", "vi": "A", "en": "A-en", "xx": "bad", "EN": "bad", "fr": 3},
        {"vi": "no key"},
        "not an object",
        {"key": "b", "vi": "B"},
        {"key": "a", "vi": "second A"},
        {"key": "c", "vi": "", "ru": "C"}
    ]})";
    test::LogCapture log({"nimbrel.l10n"});
    const auto group = L10n::parseGroup(json, "g.json");
    ASSERT_TRUE(group);
    EXPECT_EQ(group->name, "g");
    ASSERT_EQ(group->entries.size(), 3);
    EXPECT_EQ(group->entries[0].first, "a");
    EXPECT_EQ(group->entries[1].first, "b");
    EXPECT_EQ(group->entries[2].first, "c");

    const TextEntry& a = group->entries[0].second;
    EXPECT_EQ(a.text(AppLang::vi), "A"); // the first of two entries for "a" is kept
    EXPECT_EQ(a.text(AppLang::en), "A-en");
    // The number given for French is dropped, not converted to "3", so the language counts as
    // absent.
    EXPECT_FALSE(a.has(AppLang::fr));
    const TextEntry& c = group->entries[2].second;
    EXPECT_TRUE(c.has(AppLang::vi)); // an empty text is still a text
    EXPECT_EQ(c.text(AppLang::ru), "C");

    EXPECT_EQ(log.count("unknown language field \"xx\""), 1);
    // Language codes compare case-sensitively: "EN" is unknown and does not overwrite the text of
    // "en".
    EXPECT_EQ(log.count("unknown language field \"EN\""), 1);
    EXPECT_EQ(log.count("non-text fr value"), 1);
    // Two items give this warning: the object that has only "vi", and the string, which is no
    // object at all.
    EXPECT_EQ(log.count("has no key"), 2);
    EXPECT_EQ(log.count("repeats key a"), 1);
    for (const QString& line : log.texts())
        EXPECT_TRUE(line.startsWith(QStringLiteral(u"⚠️ L10n: g.json"))) << line.toStdString();
    // 1 + 1 + 1 + 2 + 1 is the sum of the counts above, so nothing else was logged, in particular
    // nothing about the empty Vietnamese text.
    EXPECT_EQ(log.texts().size(), 6);
}

TEST(ParseGroup, PluralFormsSitBesidePlainTexts) {
    // A language's value may be a string, for one plain text, or an object of plural forms. The
    // last three entries each have one fault in their English object and a good Vietnamese text to
    // fall back to.
    const char* json = R"({"group": "g", "entries": [
        {"key": "files", "vi": "{0} tệp",
         "en": {"one": "{0} file", "other": "{0} files"},
         "ru": {"one": "{0} файл", "few": "{0} файла", "many": "{0} файлов", "other": "{0} файла"}},
        {"key": "noOther", "vi": "A", "en": {"one": "{0} file"}},
        {"key": "oddForm", "vi": "B", "en": {"one": "x", "several": "y", "other": "z"}},
        {"key": "nonText", "vi": "C", "en": {"one": 1, "other": "z"}}
    ]})";
    test::LogCapture log({"nimbrel.l10n"});
    const auto group = L10n::parseGroup(json, "g.json");
    ASSERT_TRUE(group);
    ASSERT_EQ(group->entries.size(), 4);
    // The entries alone do not fall back or choose a form by count, so the cases with a count go
    // through a table.
    TextTable table = TextTable::merged({*group});

    const TextEntry& files = group->entries[0].second;
    EXPECT_FALSE(files.isPlural(AppLang::vi));
    EXPECT_TRUE(files.isPlural(AppLang::en));
    EXPECT_EQ(files.text(AppLang::en), "{0} files") << "without a count: the form \"other\"";
    EXPECT_EQ(files.categories(AppLang::ru),
              (QList<PluralCategory>{PluralCategory::one, PluralCategory::few, PluralCategory::many,
                                     PluralCategory::other}));
    // The count selects the form by the language's plural rule, and "{0}" is left unfilled. In
    // Russian 21 takes "one", 3 "few", 11 "many" despite its final 1, and the fraction 1.5
    // "other". German has no text, so the plain Vietnamese one answers.
    const struct {
        AppLang lang;
        double count;
        const char16_t* text;
    } cases[] = {
        {AppLang::en, 1, u"{0} file"},    {AppLang::en, 0, u"{0} files"},
        {AppLang::ru, 21, u"{0} файл"},   {AppLang::ru, 3, u"{0} файла"},
        {AppLang::ru, 11, u"{0} файлов"}, {AppLang::ru, 1.5, u"{0} файла"},
        {AppLang::vi, 1, u"{0} tệp"},     {AppLang::de, 1, u"{0} tệp"}, // falls back
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lang.rawValue().toStdString() + " " + std::to_string(c.count));
        EXPECT_EQ(table.lookup("files", c.lang, c.count), QString::fromUtf16(c.text));
    }

    // Forms without "other", with a category no language has or with a non-text form are
    // dropped whole, with a warning; the entry keeps its other languages.
    for (const char* key : {"noOther", "oddForm", "nonText"}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(table.find(key)->has(AppLang::en));
        // With English dropped, a lookup with count 1 has to give the Vietnamese text. A surviving
        // "one" form would be returned here instead.
        EXPECT_EQ(table.lookup(key, AppLang::en, 1), table.lookup(key, AppLang::vi));
    }
    // One warning per entry, however the forms are faulty.
    EXPECT_EQ(log.count("unusable plural forms for en"), 3);
}

TEST(ParseGroup, KeepsOnlyTheLanguagesAsked) {
    const char* json = R"({"group": "g", "entries": [
        {"key": "a", "vi": "A", "en": "A-en", "fr": {"one": "un", "other": "des"}},
        {"key": "b", "vi": "B"}
    ]})";
    // The set limits what is kept while parsing. Vietnamese gets no exception, although lookups
    // fall back to it.
    const auto group = L10n::parseGroup(json, "g.json", L10n::languageSet({AppLang::fr}));
    ASSERT_TRUE(group);
    // "b" has no French text but keeps its place as an empty entry, so filtering languages does
    // not change the number or order of entries.
    ASSERT_EQ(group->entries.size(), 2);
    const TextEntry& a = group->entries[0].second;
    EXPECT_FALSE(a.has(AppLang::vi));
    EXPECT_FALSE(a.has(AppLang::en));
    EXPECT_EQ(a.text(AppLang::fr, PluralCategory::one), "un");
    EXPECT_TRUE(group->entries[1].second.isEmpty());
}

TEST(LoadGroups, ReadsTheListedGroupsInOrderAndSkipsBrokenOnes) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The file is closed when the lambda returns, so loadGroups reads complete content. A failed
    // assert leaves only the lambda, not the test.
    const auto write = [&](const QString& name, const QByteArray& content) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    };
    // The order of this list is the order of merging. "absent" has no file, "broken" holds invalid
    // JSON, and "../escape" is refused as a name because it would lead out of the directory.
    write("parts.json", R"(["later", "absent", "broken", "earlier", "../escape"])");
    write("later.json", R"({"group": "later", "entries": [{"key": "k", "en": "L"}]})");
    write("broken.json", "{");
    write("earlier.json", R"({"group": "renamed", "entries": [{"key": "k", "en": "E"}]})");

    test::LogCapture log({"nimbrel.l10n"});
    const QList<TextGroup> groups = L10n::loadGroups(dir.path());
    // Two of the five listed names are left; a faulty one does not stop those after it from being
    // read.
    ASSERT_EQ(groups.size(), 2);
    EXPECT_EQ(groups[0].name, "later");
    EXPECT_EQ(groups[1].name, "earlier"); // the listed name counts
    // Both groups define "k". The one named "earlier" is listed last, so its text wins.
    EXPECT_EQ(TextTable::merged(groups).lookup("k", AppLang::en), "E");

    // Only "absent" gives this warning. "../escape" is turned down by its name and does not count
    // as a file that could not be read.
    EXPECT_EQ(log.count("cannot read"), 1);
    EXPECT_EQ(log.count("is not valid JSON"), 1);
    EXPECT_EQ(log.count("names its group \"renamed\""), 1);
    EXPECT_EQ(log.count("invalid group name"), 1);
}

TEST(LoadGroups, MissingListGivesNoGroups) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    test::LogCapture log({"nimbrel.l10n"});
    // The directory exists but has no parts.json, which gives an empty list and one warning.
    EXPECT_TRUE(L10n::loadGroups(dir.path()).isEmpty());
    EXPECT_EQ(log.count("cannot read"), 1);
}

} // namespace
} // namespace nimbrel
