#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <cstdint>
#include <optional>

class QProcessEnvironment;

namespace nimbrel {

// The interface languages, in the order of the language picker. The raw value (the language
// code) is what the settings document stores.
//
// A small value type rather than a bare enum so that the static helpers read as
// `AppLang::fromRawValue(…)` and `AppLang::systemDefault()`; `AppLang::fr` is the case
// itself, and switches and comparisons work on it directly.
class AppLang {
public:
    enum Value : std::uint8_t { vi, en, zhHans, ja, ko, es, fr, de, ptBR, ru };
    static constexpr int count = 10;

    constexpr AppLang() = default;
    constexpr AppLang(Value value) : m_value(value) {}
    constexpr operator Value() const { return m_value; }
    // 0 … count − 1, in declaration order.
    constexpr int index() const { return m_value; }

    static constexpr std::array<AppLang, count> allCases() {
        return {vi, en, zhHans, ja, ko, es, fr, de, ptBR, ru};
    }

    // "vi", "en", "zh-Hans", "ja", "ko", "es", "fr", "de", "pt-BR", "ru".
    QString rawValue() const;
    // The identity lists use: the raw value.
    QString id() const { return rawValue(); }
    // The language's name in itself ("Tiếng Việt", "简体中文", …).
    QString nativeName() const;
    // Two regional-indicator symbols (Great Britain for English, China for simplified
    // Chinese, Brazil for Brazilian Portuguese).
    QString flag() const;
    // A row of the language picker: the flag, two spaces, the native name.
    QString pickerLabel() const;

    // Exact and case-sensitive: "pt-BR" gives ptBR; "pt-br", "EN" and "" give nothing.
    static std::optional<AppLang> fromRawValue(QStringView raw);

    // The first of the identifiers (in order of preference) whose lower-cased text begins
    // with a known prefix decides; English when none does or the list is empty.
    static AppLang fromPreferredLanguages(const QStringList& identifiers);
    // fromPreferredLanguages() of the system's list, read afresh at every call.
    static AppLang systemDefault();

private:
    Value m_value = vi;
};

// The user's preferred interface languages as the environment states them, most preferred
// first: the entries of LANGUAGE (colon-separated), then the first of LC_ALL, LC_MESSAGES
// and LANG that is set. POSIX locale names become language identifiers ("pt_PT.UTF-8@euro"
// gives "pt-PT"); "C" and "POSIX" name no language and are left out.
QStringList preferredLanguagesFromEnvironment(const QProcessEnvironment& environment);

} // namespace nimbrel
