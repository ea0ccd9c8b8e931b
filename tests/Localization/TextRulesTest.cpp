// Rules every text of every table keeps, in every language and every plural form: it speaks
// of this desktop, carries no markup a view would show as it stands, and counts take the form
// their language's plural rules ask for.
#include "app/Localization/L10n.h"
#include "tests/Localization/TestHelpers.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <algorithm>

#include <malloc.h>

namespace nimbrel {
namespace {

using test::ScopedAppLang;

// Calls `check(key, lang, text)` for every text: each form of a plural text.
template <typename Check> void forEveryText(Check&& check) {
    for (const TextGroup& group : test::bundledGroups()) {
        for (const auto& [key, entry] : group.entries) {
            for (const AppLang lang : AppLang::allCases()) {
                for (const PluralCategory category : entry.categories(lang))
                    check(key, lang, entry.text(lang, category));
            }
        }
    }
}

// Words that name another desktop's products, hardware or keys, third-party characters and
// brands, or the nook by a word of no language. Matched as whole words, ignoring case.
const QStringList& forbiddenWords() {
    static const QStringList words{
        // another desktop, its services and its hardware
        QStringLiteral("mac"),
        QStringLiteral("macos"),
        QStringLiteral("macbook"),
        QStringLiteral("iphone"),
        QStringLiteral("ipad"),
        QStringLiteral("airpods"),
        QStringLiteral("airdrop"),
        QStringLiteral("apple"),
        QStringLiteral("icloud"),
        QStringLiteral("finder"),
        QStringLiteral("touch id"),
        QStringLiteral("control center"),
        QStringLiteral("system settings"),
        QStringLiteral("system preferences"),
        QStringLiteral("spotlight"),
        QStringLiteral("siri"),
        QStringLiteral("launchpad"),
        QStringLiteral("quicktime"),
        // its file preview (ours is a preview) and its photo library (a sample of ours)
        QStringLiteral("quick look"),
        QStringLiteral("quicklook"),
        QStringLiteral("photos"),
        // the camera housing at the top of its screens: ours is an island, in every language
        QStringLiteral("notch"),
        QStringLiteral("notches"),
        QStringLiteral("encoche"),
        QStringLiteral("muesca"),
        QStringLiteral("entalhe"),
        QStringLiteral("вырез"),
        QStringLiteral("tai thỏ"),
        // its key symbols (Linux names keys: Ctrl, Alt, Super)
        QStringLiteral("⌘"),
        QStringLiteral("⌥"),
        QStringLiteral("⌃"),
        QStringLiteral("cmd"),
        // its alert sounds' names (our sounds have names of their own)
        QStringLiteral("sosumi"),
        QStringLiteral("basso"),
        // third-party characters and brands in scene titles
        QStringLiteral("doraemon"),
        QStringLiteral("totoro"),
        QStringLiteral("satsuki"),
        QStringLiteral("bojji"),
        QStringLiteral("goku"),
        QStringLiteral("naruto"),
        QStringLiteral("itachi"),
        QStringLiteral("kakashi"),
        QStringLiteral("madara"),
        QStringLiteral("luffy"),
        QStringLiteral("zoro"),
        QStringLiteral("gojo"),
        QStringLiteral("geto"),
        QStringLiteral("megumi"),
        QStringLiteral("mahoraga"),
        QStringLiteral("tanjiro"),
        QStringLiteral("zenitsu"),
        QStringLiteral("miku"),
        QStringLiteral("sailor moon"),
        QStringLiteral("ayanami"),
        QStringLiteral("xayah"),
        QStringLiteral("jingliu"),
        QStringLiteral("sandrone"),
        QStringLiteral("rivendell"),
        QStringLiteral("albedo"),
        // the nook's old label, a word in none of the languages
        QStringLiteral("vidu"),
    };
    return words;
}

// The same for languages written without spaces between words, or with particles joined to
// them (Chinese, Japanese, Korean): matched anywhere in a text.
const QStringList& forbiddenFragments() {
    static const QStringList fragments{
        // the camera housing again
        QStringLiteral("刘海"),
        QStringLiteral("凹槽"),
        QStringLiteral("ノッチ"),
        QStringLiteral("노치"),
        // the other desktop's file preview
        QStringLiteral("クイックルック"),
    };
    return fragments;
}

TEST(TextRules, NoTextNamesAnotherDesktopOrThirdPartyCharacters) {
    QStringList alternatives;
    for (const QString& word : forbiddenWords())
        alternatives.append(QRegularExpression::escape(word));
    for (const QString& fragment : forbiddenFragments())
        alternatives.append(QStringLiteral("(?:") + QRegularExpression::escape(fragment) +
                            QStringLiteral(")"));
    const QRegularExpression forbidden(
        QStringLiteral("(?<!\\w)(") + alternatives.mid(0, forbiddenWords().size()).join(u'|') +
            QStringLiteral(")(?!\\w)|(") + alternatives.mid(forbiddenWords().size()).join(u'|') +
            QStringLiteral(")"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    ASSERT_TRUE(forbidden.isValid());
    QStringList faults;
    forEveryText([&](const QString& key, AppLang lang, const QString& text) {
        const QRegularExpressionMatch match = forbidden.match(text);
        if (match.hasMatch())
            faults.append(key + u' ' + lang.rawValue() + QStringLiteral(": \"") +
                          match.captured(0) + u'"');
    });
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " texts:\n"
                                  << faults.join(u'\n').toStdString();
}

// Lengths on these screens are pixels: no text counts them in points ("200pt", "0 pt").
TEST(TextRules, LengthsAreInPixelsNotPoints) {
    static const QRegularExpression points(QStringLiteral("\\d\\s*pt(?!\\w)"),
                                           QRegularExpression::UseUnicodePropertiesOption);
    QStringList faults;
    forEveryText([&](const QString& key, AppLang lang, const QString& text) {
        if (const QRegularExpressionMatch match = points.match(text); match.hasMatch())
            faults.append(key + u' ' + lang.rawValue() + QStringLiteral(": \"") +
                          match.captured(0) + u'"');
    });
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

// Places a text may name in their own spelling (the weather pane's sample cities).
const QStringList& namesKeptInVietnamese() {
    static const QStringList names{QStringLiteral("Hà Nội"), QStringLiteral("Đà Nẵng")};
    return names;
}

// What a reader of `lang` sees for `key`: the lookup's text, and for plural texts each
// form's, counts filled in.
QStringList shownTexts(const QString& key, AppLang lang) {
    ScopedAppLang scoped(lang);
    QStringList out{L(key)};
    for (const int count : {0, 1, 2, 5, 21})
        out.append(Lplural(key, count));
    return out;
}

// A reader of any language but Vietnamese never meets a Vietnamese text: neither the
// fall-back to a Vietnamese text that the language lacks, nor Vietnamese words inside a
// translation. Texts without words (numbers, symbols, placeholders) and texts that read
// the same in English (names such as "Pokédex") may stand as they are.
TEST(TextRules, NoOtherLanguageShowsVietnamese) {
    // Letters that only Vietnamese writes: ă, đ, ơ, ư and the tone marks of its own block.
    static const QRegularExpression vietnameseLetter(
        QStringLiteral("[ăđơưĂĐƠƯ\\x{1EA0}-\\x{1EF9}]"));
    static const QRegularExpression placeholder(QStringLiteral("\\{\\d+\\}"));
    static const QRegularExpression letter(QStringLiteral("[^\\W\\d_]"),
                                           QRegularExpression::UseUnicodePropertiesOption);
    auto withoutKeptNames = [](QString text) {
        for (const QString& name : namesKeptInVietnamese())
            text.remove(name);
        return text;
    };
    QStringList faults;
    for (const TextGroup& group : test::bundledGroups()) {
        for (const auto& [key, entry] : group.entries) {
            const QStringList vietnamese = shownTexts(key, AppLang::vi);
            const QStringList english = shownTexts(key, AppLang::en);
            for (const AppLang lang : AppLang::allCases()) {
                if (lang == AppLang::vi)
                    continue;
                const QStringList shown = shownTexts(key, lang);
                for (qsizetype i = 0; i < shown.size(); ++i) {
                    const QString& text = shown[i];
                    const QString words = withoutKeptNames(text).remove(placeholder);
                    const bool asVietnamese =
                        text == vietnamese[i] && text != english[i] && words.contains(letter);
                    if (asVietnamese || words.contains(vietnameseLetter)) {
                        faults.append(key + u' ' + lang.rawValue() + QStringLiteral(": ") + text);
                        break;
                    }
                }
            }
        }
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " texts, the first ones:\n"
                                  << faults.mid(0, 30).join(u'\n').toStdString();
}

// The views draw texts as plain text: Markdown's emphasis would show as asterisks.
TEST(TextRules, NoTextCarriesMarkdownEmphasis) {
    QStringList faults;
    forEveryText([&](const QString& key, AppLang lang, const QString& text) {
        if (text.contains(QStringLiteral("**")) || text.contains(QStringLiteral("__")))
            faults.append(key + u' ' + lang.rawValue());
    });
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

TEST(Plurals, EachLanguageChoosesItsOwnForm) {
    using enum PluralCategory;
    const struct {
        AppLang lang;
        PluralCategory forms[5]; // for 0, 1, 2, 5, 21
        const char16_t* coins[5];
    } rows[] = {
        {AppLang::en,
         {other, one, other, other, other},
         {u"≈ 0 coins every 12s", u"≈ 1 coin every 12s", u"≈ 2 coins every 12s",
          u"≈ 5 coins every 12s", u"≈ 21 coins every 12s"}},
        {AppLang::fr,
         {one, one, other, other, other},
         {u"≈ 0 pièce toutes les 12s", u"≈ 1 pièce toutes les 12s", u"≈ 2 pièces toutes les 12s",
          u"≈ 5 pièces toutes les 12s", u"≈ 21 pièces toutes les 12s"}},
        {AppLang::ru,
         {many, one, few, many, one},
         {u"≈ 0 монет каждые 12с", u"≈ 1 монета каждые 12с", u"≈ 2 монеты каждые 12с",
          u"≈ 5 монет каждые 12с", u"≈ 21 монета каждые 12с"}},
        {AppLang::ja,
         {other, other, other, other, other},
         {u"≈ 12秒ごとに 0 コイン", u"≈ 12秒ごとに 1 コイン", u"≈ 12秒ごとに 2 コイン",
          u"≈ 12秒ごとに 5 コイン", u"≈ 12秒ごとに 21 コイン"}},
    };
    const int counts[5] = {0, 1, 2, 5, 21};
    for (const auto& row : rows) {
        ScopedAppLang lang(row.lang);
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE(row.lang.rawValue().toStdString() + " " + std::to_string(counts[i]));
            EXPECT_EQ(pluralCategory(row.lang, counts[i]), row.forms[i]);
            EXPECT_EQ(Lplural(QStringLiteral("aqua.coinRate"), counts[i], {counts[i], 12}),
                      QString::fromUtf16(row.coins[i]));
        }
    }
}

TEST(Plurals, AWholeCountFillsTheFirstPlaceholderWhenNoArgumentIsGiven) {
    ScopedAppLang english(AppLang::en);
    EXPECT_EQ(Lplural(QStringLiteral("clipboard.count"), 1), QStringLiteral("1 item"));
    EXPECT_EQ(Lplural(QStringLiteral("clipboard.count"), 3), QStringLiteral("3 items"));
    // A plain text serves every count; an unknown key stays the key.
    EXPECT_EQ(Lplural(QStringLiteral("grid.pageOfPages"), 2, {2, 5}), QStringLiteral("Page 2 / 5"));
    EXPECT_EQ(Lplural(QStringLiteral("no.such.key"), 2), QStringLiteral("no.such.key"));
    // The game's texts speak German too, with German rules.
    ScopedAppLang german(AppLang::de);
    EXPECT_EQ(Lplural(QStringLiteral("pokemon.duplicatesCost"), 1),
              QStringLiteral("1 Duplikat verwenden"));
    EXPECT_EQ(Lplural(QStringLiteral("pokemon.duplicatesCost"), 3),
              QStringLiteral("3 Duplikate verwenden"));
}

// Every whole count finds its form: a plural text has each category its language's rules
// give to counts up to a thousand, and no category those rules never give.
TEST(Plurals, EveryPluralTextHasTheFormsItsLanguageUses) {
    QStringList faults;
    for (const TextGroup& group : test::bundledGroups()) {
        for (const auto& [key, entry] : group.entries) {
            for (const AppLang lang : AppLang::allCases()) {
                if (!entry.isPlural(lang))
                    continue;
                QSet<PluralCategory> used{PluralCategory::other};
                for (int n = 0; n <= 1000; ++n)
                    used.insert(pluralCategory(lang, n));
                // Fractions and millions may take further categories (French "many").
                for (const double n : {0.5, 1.5, 1e6, 2e6})
                    used.insert(pluralCategory(lang, n));
                const QList<PluralCategory> present = entry.categories(lang);
                for (int n = 0; n <= 1000; ++n) {
                    if (!present.contains(pluralCategory(lang, n))) {
                        faults.append(key + u' ' + lang.rawValue() + QStringLiteral(" lacks ") +
                                      pluralCategoryName(pluralCategory(lang, n)));
                        break;
                    }
                }
                for (const PluralCategory category : present) {
                    if (!used.contains(category))
                        faults.append(key + u' ' + lang.rawValue() + QStringLiteral(" has ") +
                                      pluralCategoryName(category) +
                                      QStringLiteral(", never used"));
                }
            }
        }
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

// The texts are read in place from the tables compiled into the program: a lookup in any
// language, the fall-back's included, takes nothing from the heap, and a change of language
// loads nothing.
TEST(CompiledTexts, LookupsInEveryLanguageTakeNoHeap) {
    const QString keys[] = {QStringLiteral("common.cancel"), QStringLiteral("pokemon.back"),
                            QStringLiteral("no.such.key")};
    const auto lookUpEverywhere = [&keys] {
        qsizetype characters = 0;
        for (const AppLang lang : AppLang::allCases()) {
            ScopedAppLang scoped(lang);
            for (const QString& key : keys)
                characters += L(key).size();
        }
        return characters;
    };
    // The first round makes what a first use makes once (the language's notifier).
    const qsizetype characters = lookUpEverywhere();
    const std::size_t before = mallinfo2().uordblks;
    EXPECT_EQ(lookUpEverywhere(), characters);
    EXPECT_EQ(mallinfo2().uordblks, before);
    {
        ScopedAppLang russian(AppLang::ru);
        EXPECT_EQ(L(QStringLiteral("pokemon.back")), QStringLiteral(u"Назад"));
        EXPECT_EQ(L(QStringLiteral("common.cancel")),
                  TextTable::merged(test::bundledGroups())
                      .lookup(QStringLiteral("common.cancel"), AppLang::ru));
    }
}

TEST(SoundLabels, StoredNamesShowAsNamesOfOurOwn) {
    ScopedAppLang english(AppLang::en);
    EXPECT_EQ(soundLabels({QStringLiteral("Hero"), QStringLiteral("Sosumi"),
                           QStringLiteral("Submarine"), QStringLiteral("Unknown")}),
              (QStringList{QStringLiteral("Rising Notes"), QStringLiteral("Two Chimes"),
                           QStringLiteral("Sonar"), QStringLiteral("Unknown")}));
    ScopedAppLang german(AppLang::de);
    EXPECT_EQ(soundLabels({QStringLiteral("Glass")}), QStringList{QStringLiteral("Kristall")});
}

} // namespace
} // namespace nimbrel
