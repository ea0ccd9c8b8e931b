#include "app/Localization/TextTable.h"

#include "app/Localization/LocalizationLog.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <algorithm>
#include <vector>

namespace nimbrel {

namespace {

// The largest group is about 30 KiB; anything far beyond is not one of ours.
constexpr qint64 kMaxFileBytes = 4 * 1024 * 1024;

std::optional<QByteArray> readCapped(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcL10n, "⚠️ L10n: cannot read %s: %s", qUtf8Printable(path),
                  qUtf8Printable(file.errorString()));
        return std::nullopt;
    }
    if (file.size() > kMaxFileBytes) {
        qCWarning(lcL10n, "⚠️ L10n: %s is too large (%lld bytes), skipped",
                  qUtf8Printable(path), static_cast<long long>(file.size()));
        return std::nullopt;
    }
    return file.readAll();
}

std::optional<QJsonDocument> parseJson(const QByteArray& json, const QString& source) {
    QJsonParseError error;
    QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError) {
        qCWarning(lcL10n, "⚠️ L10n: %s is not valid JSON (%s at %d), skipped",
                  qUtf8Printable(source), qUtf8Printable(error.errorString()), error.offset);
        return std::nullopt;
    }
    return document;
}

// Every form a known category with a text, "other" among them; nothing is set otherwise.
bool readPluralForms(const QJsonObject& forms, AppLang lang, TextEntry& entry) {
    if (!forms.value(u"other").isString())
        return false;
    std::vector<std::pair<PluralCategory, QString>> read;
    for (auto it = forms.constBegin(); it != forms.constEnd(); ++it) {
        const auto category = pluralCategoryFromName(it.key());
        if (!category || !it.value().isString())
            return false;
        read.emplace_back(*category, it.value().toString());
    }
    for (const auto& [category, text] : read)
        entry.set(lang, category, text);
    return true;
}

} // namespace

QString pluralCategoryName(PluralCategory category) {
    switch (category) {
    case PluralCategory::zero:
        return QStringLiteral("zero");
    case PluralCategory::one:
        return QStringLiteral("one");
    case PluralCategory::two:
        return QStringLiteral("two");
    case PluralCategory::few:
        return QStringLiteral("few");
    case PluralCategory::many:
        return QStringLiteral("many");
    case PluralCategory::other:
        break;
    }
    return QStringLiteral("other");
}

std::optional<PluralCategory> pluralCategoryFromName(QStringView name) {
    for (int i = 0; i < kPluralCategoryCount; ++i) {
        const auto category = PluralCategory(i);
        if (name == pluralCategoryName(category))
            return category;
    }
    return std::nullopt;
}

const TextEntry::Slot* TextEntry::slot(AppLang lang, PluralCategory category) const {
    for (const Slot& s : m_slots) {
        if (s.lang == lang && s.category == category)
            return &s;
    }
    return nullptr;
}

bool TextEntry::has(AppLang lang) const {
    return std::any_of(m_slots.cbegin(), m_slots.cend(),
                       [lang](const Slot& s) { return s.lang == lang; });
}

const QString& TextEntry::text(AppLang lang) const {
    return text(lang, PluralCategory::other);
}

const QString& TextEntry::text(AppLang lang, PluralCategory category) const {
    static const QString empty;
    if (const Slot* s = slot(lang, category))
        return s->text;
    if (const Slot* s = slot(lang, PluralCategory::other))
        return s->text;
    return empty;
}

bool TextEntry::isPlural(AppLang lang) const {
    return std::any_of(m_slots.cbegin(), m_slots.cend(), [lang](const Slot& s) {
        return s.lang == lang && s.category != PluralCategory::other;
    });
}

QList<PluralCategory> TextEntry::categories(AppLang lang) const {
    QList<PluralCategory> found;
    for (const Slot& s : m_slots) {
        if (s.lang == lang)
            found.append(s.category);
    }
    std::sort(found.begin(), found.end());
    return found;
}

void TextEntry::set(AppLang lang, const QString& text) {
    m_slots.removeIf([lang](const Slot& s) { return s.lang == lang; });
    m_slots.append(Slot{lang, PluralCategory::other, text});
}

void TextEntry::set(AppLang lang, PluralCategory category, const QString& text) {
    m_slots.removeIf([&](const Slot& s) { return s.lang == lang && s.category == category; });
    m_slots.append(Slot{lang, category, text});
}

const TextEntry* TextTable::find(const QString& key) const {
    const auto it = m_entries.constFind(key);
    return it == m_entries.cend() ? nullptr : &it.value();
}

QString TextTable::lookup(const QString& key, AppLang lang) const {
    const TextEntry* entry = find(key);
    if (!entry)
        return key;
    if (entry->has(lang))
        return entry->text(lang);
    if (entry->has(AppLang::vi))
        return entry->text(AppLang::vi);
    return key;
}

QString TextTable::lookup(const QString& key, AppLang lang, double count) const {
    const TextEntry* entry = find(key);
    if (!entry)
        return key;
    if (entry->has(lang))
        return entry->text(lang, pluralCategory(lang, count));
    if (entry->has(AppLang::vi))
        return entry->text(AppLang::vi, pluralCategory(AppLang::vi, count));
    return key;
}

TextTable TextTable::merged(const QList<TextGroup>& groups) {
    TextTable table;
    for (const TextGroup& group : groups) {
        for (const auto& [key, entry] : group.entries)
            table.insert(key, entry);
    }
    return table;
}

LanguageTexts::LanguageTexts(AppLang lang, const QList<TextGroup>& groups,
                             const LanguageTexts* except)
    : m_lang(lang) {
    // The last entry of each key that has a text in the language, keys in first-seen order.
    QHash<QString, const TextEntry*> latest;
    QStringList order;
    qsizetype keyBytes = 0;
    for (const TextGroup& group : groups) {
        for (const auto& [key, entry] : group.entries) {
            if (!entry.has(lang) || (except && except->has(key)))
                continue;
            const auto it = latest.find(key);
            if (it != latest.end()) {
                *it = &entry;
                continue;
            }
            latest.insert(key, &entry);
            order.append(key);
            keyBytes += key.size();
        }
    }

    m_entries.reserve(std::size_t(order.size()));
    m_keys.reserve(keyBytes);
    for (const QString& key : order) {
        const TextEntry& entry = *latest.value(key);
        const QByteArray utf8 = key.toUtf8();
        Entry e{quint32(m_keys.size()), quint32(utf8.size()), quint32(m_forms.size()), 0};
        m_keys += utf8;
        for (const PluralCategory category : entry.categories(lang)) {
            const QString& text = entry.text(lang, category);
            m_forms.push_back({quint32(m_texts.size()), quint32(text.size()), category});
            m_texts += text;
            ++e.formCount;
        }
        m_entries.push_back(e);
    }
    m_keys.squeeze();
    m_texts.squeeze();
    m_forms.shrink_to_fit();

    // At most half full, so a probe for a missing key ends soon.
    std::size_t indexSize = 8;
    while (indexSize < 2 * m_entries.size())
        indexSize *= 2;
    m_index.assign(indexSize, 0);
    for (qsizetype i = 0; i < order.size(); ++i) {
        std::size_t slot = qHash(QStringView(order[i])) & (indexSize - 1);
        while (m_index[slot] != 0)
            slot = (slot + 1) & (indexSize - 1);
        m_index[slot] = quint32(i + 1);
    }
}

const LanguageTexts::Entry* LanguageTexts::find(QStringView key) const {
    if (m_index.empty())
        return nullptr;
    const std::size_t mask = m_index.size() - 1;
    for (std::size_t slot = qHash(key) & mask; m_index[slot] != 0; slot = (slot + 1) & mask) {
        const Entry& e = m_entries[m_index[slot] - 1];
        if (QAnyStringView::equal(
                key, QUtf8StringView(m_keys.constData() + e.keyOffset, qsizetype(e.keyLength))))
            return &e;
    }
    return nullptr;
}

std::optional<QString> LanguageTexts::text(QStringView key, PluralCategory category) const {
    const Entry* e = find(key);
    if (!e)
        return std::nullopt;
    const Form* other = nullptr;
    for (quint32 i = e->firstForm; i < e->firstForm + e->formCount; ++i) {
        const Form& form = m_forms[i];
        if (form.category == category)
            return QString(m_texts.constData() + form.offset, qsizetype(form.length));
        if (form.category == PluralCategory::other)
            other = &form;
    }
    if (!other)
        return QString(); // the language is present with no text for the form
    return QString(m_texts.constData() + other->offset, qsizetype(other->length));
}

qsizetype LanguageTexts::heapBytes() const {
    return m_keys.capacity() + m_texts.capacity() * qsizetype(sizeof(QChar)) +
           qsizetype(m_entries.capacity() * sizeof(Entry) + m_forms.capacity() * sizeof(Form) +
                     m_index.capacity() * sizeof(quint32));
}

namespace L10n {

std::optional<TextGroup> parseGroup(const QByteArray& json, const QString& source,
                                    LanguageSet languages) {
    const auto document = parseJson(json, source);
    if (!document)
        return std::nullopt;
    const QJsonObject root = document->object();
    if (!document->isObject() || !root.value(u"group").isString() ||
        !root.value(u"entries").isArray()) {
        qCWarning(lcL10n, "⚠️ L10n: %s lacks \"group\" or \"entries\", skipped",
                  qUtf8Printable(source));
        return std::nullopt;
    }

    TextGroup group;
    group.name = root.value(u"group").toString();
    const QJsonArray entries = root.value(u"entries").toArray();
    group.entries.reserve(entries.size());
    QSet<QString> seen;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QJsonObject object = entries.at(i).toObject();
        const QString key = object.value(u"key").toString();
        if (key.isEmpty()) {
            qCWarning(lcL10n, "⚠️ L10n: %s entry %lld has no key, skipped",
                      qUtf8Printable(source), static_cast<long long>(i));
            continue;
        }
        if (seen.contains(key)) {
            qCWarning(lcL10n, "⚠️ L10n: %s repeats key %s, later entry skipped",
                      qUtf8Printable(source), qUtf8Printable(key));
            continue;
        }
        seen.insert(key);

        TextEntry entry;
        for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
            if (it.key() == u"key")
                continue;
            const auto lang = AppLang::fromRawValue(it.key());
            if (!lang) {
                qCWarning(lcL10n,
                          "⚠️ L10n: %s key %s has unknown language field \"%s\", skipped",
                          qUtf8Printable(source), qUtf8Printable(key), qUtf8Printable(it.key()));
                continue;
            }
            if (!(languages & (1u << lang->index())))
                continue;
            if (it.value().isObject()) {
                if (!readPluralForms(it.value().toObject(), *lang, entry)) {
                    qCWarning(
                        lcL10n, "⚠️ L10n: %s key %s has unusable plural forms for %s, skipped",
                        qUtf8Printable(source), qUtf8Printable(key), qUtf8Printable(it.key()));
                }
                continue;
            }
            if (!it.value().isString()) {
                qCWarning(lcL10n, "⚠️ L10n: %s key %s has a non-text %s value, skipped",
                          qUtf8Printable(source), qUtf8Printable(key), qUtf8Printable(it.key()));
                continue;
            }
            entry.set(*lang, it.value().toString());
        }
        group.entries.append({key, entry});
    }
    return group;
}

QList<TextGroup> loadGroups(const QString& directory, LanguageSet languages) {
    QList<TextGroup> groups;
    const QString partsPath = directory + QStringLiteral("/parts.json");
    const auto partsJson = readCapped(partsPath);
    if (!partsJson)
        return groups;
    const auto parts = parseJson(*partsJson, partsPath);
    if (!parts)
        return groups;
    if (!parts->isArray()) {
        qCWarning(lcL10n, "⚠️ L10n: %s is not a list of group names",
                  qUtf8Printable(partsPath));
        return groups;
    }

    for (const QJsonValue& value : parts->array()) {
        const QString name = value.toString();
        if (name.isEmpty() || name.contains(u'/')) {
            qCWarning(lcL10n, "⚠️ L10n: %s lists an invalid group name, skipped",
                      qUtf8Printable(partsPath));
            continue;
        }
        const QString path = directory + u'/' + name + QStringLiteral(".json");
        const auto json = readCapped(path);
        if (!json)
            continue;
        auto group = parseGroup(*json, path, languages);
        if (!group)
            continue;
        if (group->name != name) {
            qCWarning(lcL10n, "⚠️ L10n: %s names its group \"%s\", expected \"%s\"",
                      qUtf8Printable(path), qUtf8Printable(group->name), qUtf8Printable(name));
            group->name = name;
        }
        groups.append(std::move(*group));
    }
    return groups;
}

} // namespace L10n

} // namespace nimbrel
