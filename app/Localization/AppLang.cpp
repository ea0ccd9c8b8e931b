/*
 * Maps locale names to one of the supported interface languages and supplies each language's code,
 * name and flag. The properties are looked up in kLangs by index(). Detection starts from the
 * environment, or from Qt's list when that yields nothing, and runs through the prefix rules to a
 * single AppLang.
 */
#include "app/Localization/AppLang.h"

#include <QLocale>
#include <QProcessEnvironment>

namespace nimbrel {

namespace {

struct LangInfo {
    const char16_t* rawValue;
    const char16_t* nativeName;
    // Two letters and the terminating zero; flag() needs capitals from A to Z.
    char region[3]; // the flag's two regional indicators
};

// In declaration order of AppLang::Value.
// clang-format off
constexpr LangInfo kLangs[AppLang::count] = {
    {u"vi", u"Tiếng Việt", "VN"},
    {u"en", u"English", "GB"},
    {u"zh-Hans", u"简体中文", "CN"},
    {u"ja", u"日本語", "JP"},
    {u"ko", u"한국어", "KR"},
    {u"es", u"Español", "ES"},
    {u"fr", u"Français", "FR"},
    {u"de", u"Deutsch", "DE"},
    {u"pt-BR", u"Português (BR)", "BR"},
    {u"ru", u"Русский", "RU"},
};
// clang-format on

// Tested in this order on the lower-cased identifier; the first plain prefix match decides.
// Every Chinese variant, traditional ones included, gives simplified Chinese, and
// Portuguese of every region gives Brazilian Portuguese.
struct PrefixRule {
    const char* prefix;
    AppLang lang;
};
// No separator is checked after a prefix, so "fr" and "fr-CA" both match. The prefixes that
// overlap here all give zhHans; a longer one leading elsewhere must come before the shorter one it
// extends.
constexpr PrefixRule kPrefixRules[] = {
    {"vi", AppLang::vi},        {"zh-hant", AppLang::zhHans}, {"zh-tw", AppLang::zhHans},
    {"zh-hk", AppLang::zhHans}, {"zh", AppLang::zhHans},      {"ja", AppLang::ja},
    {"ko", AppLang::ko},        {"es", AppLang::es},          {"fr", AppLang::fr},
    {"de", AppLang::de},        {"pt", AppLang::ptBR},        {"ru", AppLang::ru},
    {"en", AppLang::en},
};

// "pt_PT.UTF-8@euro" → "pt-PT"; empty for the C locale.
QString identifierFromPosixLocale(QString name) {
    for (const QChar stop : {QChar(u'.'), QChar(u'@')}) {
        const qsizetype at = name.indexOf(stop);
        if (at >= 0)
            name.truncate(at);
    }
    name.replace(u'_', u'-');
    // Tested after the cuts, so "C.UTF-8" counts as "C" too.
    if (name == u"C" || name == u"POSIX")
        return {};
    return name;
}

} // namespace

QString AppLang::rawValue() const {
    return QString::fromUtf16(kLangs[index()].rawValue);
}

QString AppLang::nativeName() const {
    return QString::fromUtf16(kLangs[index()].nativeName);
}

QString AppLang::flag() const {
    const char* region = kLangs[index()].region;
    // Regional indicators run from A at U+1F1E6. For "VN", V is 21 further on, U+1F1FB, and N is
    // 13 further on, U+1F1F3.
    const char32_t symbols[2] = {U'\U0001F1E6' + char32_t(region[0] - 'A'),
                                 U'\U0001F1E6' + char32_t(region[1] - 'A')};
    return QString::fromUcs4(symbols, 2);
}

QString AppLang::pickerLabel() const {
    return flag() + QStringLiteral(u"  ") + nativeName();
}

std::optional<AppLang> AppLang::fromRawValue(QStringView raw) {
    for (const AppLang lang : allCases()) {
        if (raw == QStringView(kLangs[lang.index()].rawValue))
            return lang;
    }
    return std::nullopt;
}

AppLang AppLang::fromPreferredLanguages(const QStringList& identifiers) {
    // The user's order outranks the rule order: "nl-NL", "pt-PT", "en" gives ptBR, because "nl-NL"
    // matches no rule and "pt-PT" is tried before "en".
    for (const QString& identifier : identifiers) {
        const QString lowered = identifier.toLower();
        for (const PrefixRule& rule : kPrefixRules) {
            if (lowered.startsWith(QLatin1StringView(rule.prefix)))
                return rule.lang;
        }
    }
    return en;
}

AppLang AppLang::systemDefault() {
    QStringList preferred =
        preferredLanguagesFromEnvironment(QProcessEnvironment::systemEnvironment());
    // Qt is asked only when the environment names no language at all. LANG=nl_NL alone leaves one
    // identifier, so the result is English without asking.
    if (preferred.isEmpty())
        preferred = QLocale::system().uiLanguages();
    return fromPreferredLanguages(preferred);
}

QStringList preferredLanguagesFromEnvironment(const QProcessEnvironment& environment) {
    // An unset LANGUAGE splits into one empty name, which the last loop drops.
    QStringList names = environment.value(QStringLiteral("LANGUAGE")).split(u':');
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = environment.value(QLatin1StringView(variable));
        if (!value.isEmpty()) {
            names.append(value);
            // The first variable with text ends the search even when it names no language:
            // LC_ALL=C hides LANG=fr_FR.
            break;
        }
    }
    QStringList identifiers;
    for (const QString& name : names) {
        const QString identifier = identifierFromPosixLocale(name);
        if (!identifier.isEmpty())
            identifiers.append(identifier);
    }
    return identifiers;
}

} // namespace nimbrel
