#pragma once

#include "app/Localization/AppLang.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>
#include <QVarLengthArray>

#include <cstdint>
#include <optional>
#include <utility>

namespace nimbrel {

// The plural categories of Unicode's plural rules, which ICU chooses for a number in a language
// (English: one, other; Russian: one, few, many, other; Japanese: other only).
enum class PluralCategory : std::uint8_t { zero, one, two, few, many, other };
inline constexpr int kPluralCategoryCount = 6;
// "zero", "one", "two", "few", "many", "other": the names the tables and ICU use.
QString pluralCategoryName(PluralCategory category);
std::optional<PluralCategory> pluralCategoryFromName(QStringView name);

// One key's texts: at most one per language, each either plain or a set of plural forms. A
// plain text counts as the form "other", so a plain text serves a count too, and a plural text
// asked for without a count gives its "other" form. A language can be present with an empty
// text, which is not the same as absent (the lookup returns the empty text, it does not fall
// back). Small: the program's tables hold one or two languages per entry.
class TextEntry {
public:
    bool has(AppLang lang) const;
    // The plain text, or the "other" form of a plural text; the empty string when absent.
    const QString& text(AppLang lang) const;
    // The form of `category`, else the "other" form; the empty string when absent.
    const QString& text(AppLang lang, PluralCategory category) const;
    // Whether the language's text has a form besides "other".
    bool isPlural(AppLang lang) const;
    // The forms the language's text has, "other" among them when present.
    QList<PluralCategory> categories(AppLang lang) const;

    // A plain text (the form "other"); replaces what the language had.
    void set(AppLang lang, const QString& text);
    // One form of a plural text; the language's other forms stay.
    void set(AppLang lang, PluralCategory category, const QString& text);
    bool isEmpty() const { return m_slots.isEmpty(); }

private:
    struct Slot {
        AppLang lang;
        PluralCategory category;
        QString text;
    };
    const Slot* slot(AppLang lang, PluralCategory category) const;

    QVarLengthArray<Slot, 1> m_slots;
};

// One area's texts, keys in the order of its data file.
struct TextGroup {
    QString name;
    QList<std::pair<QString, TextEntry>> entries;
};

// Every key of every group, after the merge. Built once, read from any thread afterwards.
class TextTable {
public:
    // Replaces a present key's entry whole: languages are not merged across entries.
    void insert(const QString& key, const TextEntry& entry) { m_entries.insert(key, entry); }
    const TextEntry* find(const QString& key) const;
    qsizetype size() const { return m_entries.size(); }

    // The key's text in `lang`, else its Vietnamese text, else the key itself (also for an
    // unknown key and the empty key). Costs one hash find and no allocation.
    QString lookup(const QString& key, AppLang lang) const;
    // The same for a count: the form that `lang`'s plural rules choose for `count`, or, when
    // the text falls back to Vietnamese, the form Vietnamese rules choose.
    QString lookup(const QString& key, AppLang lang, double count) const;

    // The groups in merge order; a later group's entry wins over an earlier one's.
    static TextTable merged(const QList<TextGroup>& groups);

private:
    QHash<QString, TextEntry> m_entries;
};

// Every language's texts, packed in one block of memory that is read in place: the program's
// own tables are packed when it is built and compiled in (BundledTexts.h), so holding and
// looking up a text takes no heap and no parsing at start-up. The keys (UTF-8) and their
// index of hashes are shared by the languages; each language has its forms and its texts
// (UTF-16). Read-only; read from any thread for as long as the bytes it was opened on live.
class TextPack {
public:
    // The groups packed, a later group's entry replacing an earlier one's whole, keys in
    // first-seen order. Nothing when a text or the whole is too long for the format.
    static std::optional<QByteArray> build(const QList<TextGroup>& groups);
    // A view of packed bytes, checked whole (every offset in range, the index sound), so a
    // damaged pack gives nothing rather than a wrong read. `bytes` must outlive the view and
    // start on an 8-byte boundary.
    static std::optional<TextPack> open(QByteArrayView bytes);

    // Keys with a text in any language.
    qsizetype keyCount() const { return qsizetype(m_keyCount); }
    // Keys with a text in `lang`.
    qsizetype size(AppLang lang) const;
    bool has(QStringView key, AppLang lang) const;
    // The key's text in `lang` in the form `category`, else its "other" form; nothing when the
    // key has no text in `lang`. The view points into the pack.
    std::optional<QStringView> text(QStringView key, AppLang lang,
                                    PluralCategory category = PluralCategory::other) const;

private:
    struct Key;
    struct Form;
    struct Language;
    struct Header;
    TextPack() = default;
    // The key's index, or nothing.
    std::optional<quint32> find(QStringView key) const;

    const uchar* m_base = nullptr;
    const Header* m_header = nullptr;
    const Key* m_keys = nullptr;
    const char* m_keyBytes = nullptr;
    const quint32* m_index = nullptr;
    quint32 m_keyCount = 0;
    quint32 m_indexMask = 0;
};

// The category `lang`'s plural rules (ICU's) choose for `count`; "other" when ICU has no rules.
PluralCategory pluralCategory(AppLang lang, double count);

namespace L10n {

// Where the text tables' data files are compiled into the checks over every text (one JSON
// file per group plus parts.json, the group names in merge order; see BundledSources.h). The
// program itself holds them packed (TextPack).
inline constexpr char kBundledDirectory[] = ":/nimbrel/l10n";

// Which languages a reader keeps: one bit per AppLang index.
using LanguageSet = std::uint16_t;
inline constexpr LanguageSet kAllLanguages = (1u << AppLang::count) - 1;
constexpr LanguageSet languageSet(std::initializer_list<AppLang> langs) {
    LanguageSet set = 0;
    for (const AppLang lang : langs)
        set |= LanguageSet(1u << lang.index());
    return set;
}

// One group's data file:
//   {"group": "common", "entries": [{"key": "common.cancel", "vi": "Huỷ", "en": "Cancel", …}]}
// with the language fields named by AppLang raw values. A text that depends on a count gives,
// for a language, an object of plural forms in place of the text, keyed by the categories that
// language's plural rules use, "other" always among them:
//   {"key": "aqua.duplicates", "vi": "{0} bản trùng",
//    "en": {"one": "{0} duplicate", "other": "{0} duplicates"},
//    "ru": {"one": "{0} дубликат", "few": "{0} дубликата", "many": "{0} дубликатов",
//           "other": "{0} дубликата"}, …}
// The program picks the form with pluralCategory() (see Lplural in L10n.h); a plain text works
// for a count as it is.
//
// Only the languages in `languages` are kept. Faults are logged as warnings and skipped: an
// unknown language field, a non-text value or plural forms without "other" or with an unknown
// category lose that field, an entry without a key or repeating an earlier key of the group is
// dropped. Nothing when the document itself is unusable. `source` names the data in the
// warnings.
std::optional<TextGroup> parseGroup(const QByteArray& json, const QString& source,
                                    LanguageSet languages = kAllLanguages);

// The groups that `directory`/parts.json lists, in its order, each read from
// `directory`/<name>.json. A group whose file is missing or unusable is left out, with a
// warning.
QList<TextGroup> loadGroups(const QString& directory, LanguageSet languages = kAllLanguages);

} // namespace L10n

} // namespace nimbrel
