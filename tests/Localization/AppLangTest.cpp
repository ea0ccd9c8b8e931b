/*
 * Pins the interface language type and the three ways a language is chosen: from a stored raw
 * value, from the system's preferences, and by setting the current one. System preferences run
 * from environment variables to a list of tags, and the first tag that matches a known language
 * wins. Most cases are tables fed straight to pure functions. Two tests touch state shared by the
 * whole process, the LANGUAGE variable and the current language, and put it back before they end,
 * because other tests start from Vietnamese.
 */
#include "app/Localization/AppLang.h"
#include "app/Localization/CurrentLanguage.h"
#include "tests/Localization/TestHelpers.h"

#include <gtest/gtest.h>

#include <QProcessEnvironment>
#include <QSignalSpy>

#include <optional>

namespace nimbrel {
namespace {

TEST(AppLang, CasesInPickerOrderWithRawValuesNamesAndFlags) {
    struct Row {
        AppLang lang;
        const char16_t* raw;
        const char16_t* nativeName;
        const char16_t* flag;
    };
    const Row rows[] = {
        {AppLang::vi, u"vi", u"Tiếng Việt", u"🇻🇳"},
        {AppLang::en, u"en", u"English", u"🇬🇧"},
        {AppLang::zhHans, u"zh-Hans", u"简体中文", u"🇨🇳"},
        {AppLang::ja, u"ja", u"日本語", u"🇯🇵"},
        {AppLang::ko, u"ko", u"한국어", u"🇰🇷"},
        {AppLang::es, u"es", u"Español", u"🇪🇸"},
        {AppLang::fr, u"fr", u"Français", u"🇫🇷"},
        {AppLang::de, u"de", u"Deutsch", u"🇩🇪"},
        {AppLang::ptBR, u"pt-BR", u"Português (BR)", u"🇧🇷"},
        {AppLang::ru, u"ru", u"Русский", u"🇷🇺"},
    };
    const auto all = AppLang::allCases();
    // Must stop the test on a mismatch: the loop runs to all.size() and indexes rows with it, so
    // an extra language would read past the table.
    ASSERT_EQ(std::size(rows), all.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(QString::fromUtf16(row.raw).toStdString());
        EXPECT_EQ(all[i], row.lang);
        // The index is the place in the picker, from 0: ja stands fourth and must give 3.
        EXPECT_EQ(row.lang.index(), int(i));
        EXPECT_EQ(row.lang.rawValue(), QString::fromUtf16(row.raw));
        EXPECT_EQ(row.lang.id(), row.lang.rawValue());
        EXPECT_EQ(row.lang.nativeName(), QString::fromUtf16(row.nativeName));
        EXPECT_EQ(row.lang.flag(), QString::fromUtf16(row.flag));
        // Stored texts are precomposed.
        EXPECT_EQ(row.lang.nativeName(),
                  row.lang.nativeName().normalized(QString::NormalizationForm_C));
        EXPECT_EQ(AppLang::fromRawValue(row.lang.rawValue()), std::optional<AppLang>(row.lang));
    }
    // The label is flag, two spaces, name. The enumerator is wrapped in AppLang because an enum
    // value has no member functions.
    EXPECT_EQ(AppLang(AppLang::de).pickerLabel(), QStringLiteral(u"🇩🇪  Deutsch"));
    // A default-constructed language is Vietnamese, unlike the fallback for unknown system
    // languages, which is English.
    EXPECT_EQ(AppLang(), AppLang::vi);
}

TEST(AppLang, FromRawValueIsExactAndCaseSensitive) {
    const struct {
        const char16_t* raw;
        std::optional<AppLang> expected;
    } cases[] = {
        {u"pt-BR", AppLang::ptBR}, {u"zh-Hans", AppLang::zhHans}, {u"pt", std::nullopt},
        {u"pt-br", std::nullopt},  {u"VI", std::nullopt},         {u"EN", std::nullopt},
        {u"", std::nullopt},       {u"en ", std::nullopt},        {u"zh", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.raw).toStdString());
        EXPECT_EQ(AppLang::fromRawValue(QString::fromUtf16(c.raw)), c.expected);
    }
}

// The user's order decides, not the picker's: "nl-NL" matches nothing, "de-AT" gives de, and
// "fr-FR" is not reached. Letter case is ignored, and a list without any match gives English.
TEST(AppLang, PreferredLanguagesDecideByFirstMatchingPrefix) {
    const struct {
        QStringList preferred;
        AppLang expected;
    } cases[] = {
        {{"nl-NL", "de-AT", "fr-FR"}, AppLang::de}, // unknown ones are skipped
        {{"zh-Hant-TW"}, AppLang::zhHans},
        {{"zh-TW"}, AppLang::zhHans},
        {{"zh-HK"}, AppLang::zhHans},
        {{"zh-Hans-CN"}, AppLang::zhHans},
        {{"pt-PT"}, AppLang::ptBR},
        {{"pt-BR"}, AppLang::ptBR},
        {{"EN-GB"}, AppLang::en},
        {{"nl-NL"}, AppLang::en},
        {{}, AppLang::en},
        {{"kok-IN"}, AppLang::ko}, // a plain prefix test: "kok" begins with "ko"
        {{"vi-VN", "en-US"}, AppLang::vi},
        {{"en-US", "vi-VN"}, AppLang::en},
        {{"ja-JP"}, AppLang::ja},
        {{"es-419"}, AppLang::es},
        {{"FR-ca"}, AppLang::fr},
        {{"ru-RU"}, AppLang::ru},
        {{"", "C", "ru"}, AppLang::ru},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.preferred.join(u',').toStdString());
        EXPECT_EQ(AppLang::fromPreferredLanguages(c.preferred), c.expected);
    }
}

// LANGUAGE is split at colons and comes first; then one locale follows, LC_ALL before LC_MESSAGES
// before LANG. Encoding and modifier are cut and the underscore becomes a hyphen, so
// "pt_PT.UTF-8@euro" gives "pt-PT".
TEST(AppLang, PreferredLanguagesFromTheEnvironment) {
    const struct {
        QList<std::pair<QString, QString>> variables;
        QStringList expected;
    } cases[] = {
        {{{"LANGUAGE", "nl:de_AT"}, {"LANG", "fr_FR.UTF-8"}}, {"nl", "de-AT", "fr-FR"}},
        {{{"LC_ALL", "ja_JP.UTF-8"}, {"LC_MESSAGES", "ko_KR"}, {"LANG", "en_US"}}, {"ja-JP"}},
        {{{"LC_MESSAGES", "ko_KR"}, {"LANG", "en_US"}}, {"ko-KR"}},
        {{{"LANG", "pt_PT.UTF-8@euro"}}, {"pt-PT"}},
        {{{"LANG", "C.UTF-8"}}, {}},
        {{{"LANG", "POSIX"}}, {}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        QProcessEnvironment environment;
        for (const auto& [name, value] : c.variables)
            environment.insert(name, value);
        SCOPED_TRACE(environment.toStringList().join(u' ').toStdString());
        EXPECT_EQ(preferredLanguagesFromEnvironment(environment), c.expected);
    }
}

TEST(AppLang, SystemDefaultReadsTheEnvironmentAtEveryCall) {
    const QByteArray saved = qgetenv("LANGUAGE");
    qputenv("LANGUAGE", "ja");
    const AppLang first = AppLang::systemDefault();
    // A result remembered from the first call would still be ja here. "nl" is unknown, so "pt_PT"
    // decides and gives ptBR.
    qputenv("LANGUAGE", "nl:pt_PT");
    const AppLang second = AppLang::systemDefault();
    // A null array means the variable was not set, so it is removed again instead of being left
    // behind empty.
    if (saved.isNull())
        qunsetenv("LANGUAGE");
    else
        qputenv("LANGUAGE", saved);
    EXPECT_EQ(first, AppLang::ja);
    EXPECT_EQ(second, AppLang::ptBR);
}

TEST(CurrentAppLang, AnnouncesOnlyRealChanges) {
    ASSERT_EQ(currentAppLang(), AppLang::vi) << "every test puts Vietnamese back";
    QSignalSpy spy(LanguageNotifier::shared(), &LanguageNotifier::languageChanged);
    {
        test::ScopedAppLang french(AppLang::fr);
        EXPECT_EQ(currentAppLang(), AppLang::fr);
        setCurrentAppLang(AppLang::fr); // the settings model sets it on every assignment
        // Setting French twice counts once; the end of the scope brings the second signal. The
        // assertion also guards the read of the first signal below.
        ASSERT_EQ(spy.count(), 1);
        EXPECT_EQ(spy.at(0).at(0).value<AppLang>(), AppLang::fr);
    }
    EXPECT_EQ(currentAppLang(), AppLang::vi);
    EXPECT_EQ(spy.count(), 2);
}

} // namespace
} // namespace nimbrel
