// The plural category of a count, from ICU's plural rules (the CLDR's, kept up to date by
// ICU), so no language's rules are written by hand here.
#include "app/Localization/LocalizationLog.h"
#include "app/Localization/TextTable.h"

#include <unicode/locid.h>
#include <unicode/plurrule.h>
#include <unicode/unistr.h>

#include <array>
#include <memory>
#include <mutex>

namespace nimbrel {

namespace {

// ICU's name for the language: the language and script are enough for the rules
// ("pt_BR" keeps Brazilian Portuguese, whose rules differ from Portugal's).
const char* icuLocaleName(AppLang lang) {
    switch (lang) {
    case AppLang::vi:
        return "vi";
    case AppLang::en:
        return "en";
    case AppLang::zhHans:
        return "zh_Hans";
    case AppLang::ja:
        return "ja";
    case AppLang::ko:
        return "ko";
    case AppLang::es:
        return "es";
    case AppLang::fr:
        return "fr";
    case AppLang::de:
        return "de";
    case AppLang::ptBR:
        return "pt_BR";
    case AppLang::ru:
        return "ru";
    }
    return "en";
}

class RuleBook {
public:
    PluralCategory select(AppLang lang, double count) {
        // ICU's rules are immutable once made, but their first use builds caches: one lock
        // keeps it simple, and a selection costs far less than the text it picks for.
        const std::lock_guard lock(m_mutex);
        std::unique_ptr<icu::PluralRules>& rules = m_rules[lang.index()];
        if (!rules && !m_failed[lang.index()]) {
            UErrorCode status = U_ZERO_ERROR;
            rules.reset(icu::PluralRules::forLocale(icu::Locale(icuLocaleName(lang)), status));
            if (U_FAILURE(status) || !rules) {
                qCWarning(lcL10n, "⚠️ L10n: no plural rules for %s (%s)", icuLocaleName(lang),
                          u_errorName(status));
                rules.reset();
                m_failed[lang.index()] = true;
            }
        }
        if (!rules)
            return PluralCategory::other;
        const icu::UnicodeString keyword = rules->select(count);
        std::string name;
        keyword.toUTF8String(name);
        return pluralCategoryFromName(QString::fromStdString(name)).value_or(PluralCategory::other);
    }

private:
    std::mutex m_mutex;
    std::array<std::unique_ptr<icu::PluralRules>, AppLang::count> m_rules;
    std::array<bool, AppLang::count> m_failed{};
};

} // namespace

PluralCategory pluralCategory(AppLang lang, double count) {
    static RuleBook book;
    return book.select(lang, count);
}

} // namespace nimbrel
