#pragma once

#include "app/Localization/AppLang.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <utility>

namespace nimbrel {

// One key's texts: at most one per language. A language can be present with an empty text,
// which is not the same as absent (the lookup returns the empty text, it does not fall back).
class TextEntry {
public:
    bool has(AppLang lang) const { return (m_present >> lang.index()) & 1u; }
    // The empty string when absent.
    const QString& text(AppLang lang) const { return m_texts[lang.index()]; }
    void set(AppLang lang, const QString& text);
    bool isEmpty() const { return m_present == 0; }

private:
    std::array<QString, AppLang::count> m_texts;
    std::uint16_t m_present = 0;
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

    // The groups in merge order; a later group's entry wins over an earlier one's.
    static TextTable merged(const QList<TextGroup>& groups);

private:
    QHash<QString, TextEntry> m_entries;
};

namespace L10n {

// Where the text tables are compiled into the program (one JSON file per group plus
// parts.json, the group names in merge order).
inline constexpr char kBundledDirectory[] = ":/nimbrel/l10n";

// One group's data file:
//   {"group": "common", "entries": [{"key": "common.cancel", "vi": "Huỷ", "en": "Cancel", …}]}
// with the language fields named by AppLang raw values. Faults are logged as warnings and
// skipped: an unknown language field or a non-text value loses that field, an entry without
// a key or repeating an earlier key of the group is dropped. Nothing when the document itself
// is unusable. `source` names the data in the warnings.
std::optional<TextGroup> parseGroup(const QByteArray& json, const QString& source);

// The groups that `directory`/parts.json lists, in its order, each read from
// `directory`/<name>.json. A group whose file is missing or unusable is left out, with a
// warning.
QList<TextGroup> loadGroups(const QString& directory);

} // namespace L10n

} // namespace nimbrel
