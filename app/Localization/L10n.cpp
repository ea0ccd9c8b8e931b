/*
 * Resolves a key to its text in the current language and then fills in the arguments. Every lookup
 * goes through findText, which reads the compiled-in pack and falls back to Vietnamese, then to
 * the key. The plural variant differs in passing a count, which selects the form. Since a missing
 * text comes back as its key, soundLabels can detect one by comparison.
 */
#include "app/Localization/L10n.h"

#include "app/Localization/BundledTexts.h"
#include "app/Localization/NumberText.h"

#include <optional>

namespace nimbrel {

namespace {

// The key's text in `lang`, else in Vietnamese (each in the form its language's plural rules
// choose for `count`, when given), else the key itself. The text is the compiled-in one,
// which lives as long as the process, so nothing is copied.
QString findText(const QString& key, AppLang lang, std::optional<double> count = std::nullopt) {
    const TextPack& texts = L10n::bundledTexts();
    // Each language judges the count by its own rules, so the Vietnamese fallback does not reuse
    // the category found for `lang`. Without a count the form is `other`.
    const auto form = [&](AppLang in) {
        return count ? pluralCategory(in, *count) : PluralCategory::other;
    };
    auto text = texts.text(key, lang, form(lang));
    if (!text && lang != AppLang::vi)
        text = texts.text(key, AppLang::vi, form(AppLang::vi));
    if (!text)
        return key;
    // The string refers to the pack's memory; a later change to it, as in fillPlaceholders, first
    // makes a copy.
    return QString::fromRawData(reinterpret_cast<const QChar*>(text->utf16()), text->size());
}

} // namespace

QString L(const QString& key) {
    return findText(key, currentAppLang());
}

QString L(const QString& key, std::initializer_list<TextArg> args) {
    return fillPlaceholders(L(key), std::span<const TextArg>(args.begin(), args.size()));
}

QString L(const QString& key, std::span<const TextArg> args) {
    return fillPlaceholders(L(key), args);
}

QString Lplural(const QString& key, double count, std::span<const TextArg> args) {
    const QString text = findText(key, currentAppLang(), count);
    if (!args.empty())
        return fillPlaceholders(text, args);
    // A whole count is written as plain digits, 3.0 as "3". Any other is written in the language's
    // style with up to six decimals, 1.5 as "1.5" or "1,5".
    const TextArg number =
        count == qint64(count) ? TextArg(qint64(count)) : TextArg(NumberText::upTo(count, 6));
    return fillPlaceholders(text, std::span<const TextArg>(&number, 1));
}

QString Lplural(const QString& key, double count, std::initializer_list<TextArg> args) {
    return Lplural(key, count, std::span<const TextArg>(args.begin(), args.size()));
}

QStringList soundLabels(const QStringList& storedNames) {
    QStringList labels;
    labels.reserve(storedNames.size());
    for (const QString& name : storedNames) {
        // Keys are in lower case, so a stored "Glass" is looked up as "sound.glass"; if that has
        // no text, "Glass" is shown with its capital.
        const QString key = QStringLiteral("sound.") + name.toLower();
        const QString label = L(key);
        labels.append(label == key ? name : label);
    }
    return labels;
}

QString fillPlaceholders(QString text, std::span<const TextArg> args) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        // The closing brace is part of the token, so "{1}" does not match the start of "{10}".
        const QString token = u'{' + QString::number(i) + u'}';
        text.replace(token, args[i].text());
    }
    return text;
}

} // namespace nimbrel
