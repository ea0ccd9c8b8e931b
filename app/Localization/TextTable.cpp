/*
 * Reads the interface texts from JSON group files and holds them in one of two shapes: a table of
 * entries in memory, or one block of bytes that is read in place. Loading turns parts.json and the
 * files it lists into groups; merged() makes a table of them, and TextPack::build() lays them out
 * as a pack. A pack must pass open() before any lookup, since the lookups rely on the checks made
 * there and do no bounds checks of their own. Building and reading share the layout structs and
 * keyHash, so a change to either calls for new packs.
 */
#include "app/Localization/TextTable.h"

#include "app/Localization/LocalizationLog.h"
#include "platform/Storage/StableHash.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <vector>

namespace nimbrel {

namespace {

// The largest group is about 30 KiB; anything far beyond is not one of ours.
constexpr qint64 kMaxFileBytes = 4 * 1024 * 1024;

// Gives nothing, after a warning, when the file cannot be opened or is over the limit. The size is
// checked before the read, so a huge file is not pulled into memory; exactly 4194304 bytes still
// passes.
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

// The source is used only to name the culprit in the warning; nothing is read from it.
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
    // "other" is what TextEntry::text() falls back to, so forms without it could leave a count
    // with no text.
    if (!forms.value(u"other").isString())
        return false;
    // Collected first and set only after the whole object has passed, so a bad form found late
    // leaves the entry untouched.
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
        // Leaves the switch for the shared return below, which also answers for a value outside
        // the enum.
        break;
    }
    return QStringLiteral("other");
}

std::optional<PluralCategory> pluralCategoryFromName(QStringView name) {
    // Tries the name of each category in turn, so this stays the exact reverse of
    // pluralCategoryName(). It relies on the categories being numbered from 0 without gaps. Case
    // counts: "One" is not found.
    for (int i = 0; i < kPluralCategoryCount; ++i) {
        const auto category = PluralCategory(i);
        if (name == pluralCategoryName(category))
            return category;
    }
    return std::nullopt;
}

// The pointer leads into m_slots, so it must not be kept across a set().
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

// Tries the form asked for, then "other", then gives an empty string. With "one" and "other"
// stored, asking for "few" gives "other". An empty result may also be a stored empty text; has()
// tells the two apart.
const QString& TextEntry::text(AppLang lang, PluralCategory category) const {
    // Static because a reference is returned, which has to stay valid after the call.
    static const QString empty;
    if (const Slot* s = slot(lang, category))
        return s->text;
    if (const Slot* s = slot(lang, PluralCategory::other))
        return s->text;
    return empty;
}

// Forms read from a plural object that holds just "other" do not count as plural here.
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
    // Slots stand in the order they were set; sorting makes the result, and the order of the forms
    // in a pack, independent of that.
    std::sort(found.begin(), found.end());
    return found;
}

void TextEntry::set(AppLang lang, const QString& text) {
    // A plain text replaces every form of the language: after "one" and "other" were set, only the
    // new "other" is left.
    m_slots.removeIf([lang](const Slot& s) { return s.lang == lang; });
    m_slots.append(Slot{lang, PluralCategory::other, text});
}

void TextEntry::set(AppLang lang, PluralCategory category, const QString& text) {
    // Removes the same form first, so a language and category pair has one slot at most; the
    // language's other forms stay.
    m_slots.removeIf([&](const Slot& s) { return s.lang == lang && s.category == category; });
    m_slots.append(Slot{lang, category, text});
}

const TextEntry* TextTable::find(const QString& key) const {
    const auto it = m_entries.constFind(key);
    return it == m_entries.cend() ? nullptr : &it.value();
}

// Falls back from the language to Vietnamese and then to the key itself, so a missing text shows
// up as its key. Presence decides, not content: a text stored as empty is returned empty and does
// not fall back.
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
    // The category is worked out again by the Vietnamese rules, because the forms being chosen
    // from are now Vietnamese ones.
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

// The pack's layout. Every section starts on an 8-byte boundary, so each field is read in
// place. Sizes are counts of the section's items.
//   Header
//   Key[keyCount]                    offset and length of each key in the key bytes
//   char keyBytes[keyBytes]          the keys, UTF-8
//   quint32 index[indexSize]         key index + 1 at the slot of the key's hash, 0 empty
//   per language, as Language says:
//     quint32 spans[keyCount + 1]    key k's forms are forms[spans[k] .. spans[k + 1])
//     Form forms[formCount]
//     char16_t texts[textUnits]
struct TextPack::Key {
    quint32 offset;
    quint32 length;
};
struct TextPack::Form {
    quint32 offset; // in the language's texts, UTF-16 units
    // Length and category share one 32-bit word, which makes a Form 8 bytes. Three bits hold 0 to
    // 7, so open() still has to compare the category with kPluralCategoryCount.
    quint32 length : 29;
    quint32 category : 3;
};
struct TextPack::Language {
    // The section fields spans, forms and texts are byte offsets from the start of the pack, while
    // the offset inside a Form counts UTF-16 units.
    quint32 spans;
    quint32 forms;
    quint32 formCount;
    quint32 texts;
    quint32 textUnits;
    quint32 reserved;
};
struct TextPack::Header {
    // "NTP1" in this machine's byte order: a pack of the other order does not open.
    static constexpr quint32 kMagic = 0x3150544e;
    quint32 magic;
    // Holds sizeof(Header) at build time; open() compares it with its own, so a pack made with a
    // header of another size is refused.
    quint32 headerBytes;
    quint32 languageCount;
    quint32 keyCount;
    quint32 keys;
    quint32 keyBytes;
    quint32 keyByteCount;
    quint32 index;
    quint32 indexSize;
    quint32 totalBytes;
    Language languages[AppLang::count];
};

namespace {

// Over the key's UTF-16 units: the same when the pack is built and when it is read.
quint32 keyHash(QStringView key) {
    // Hashes two bytes per unit and keeps the low 32 bits of the 64-bit result.
    return quint32(fnv1a64(QByteArrayView(reinterpret_cast<const char*>(key.utf16()),
                                          key.size() * qsizetype(sizeof(char16_t)))));
}

// The largest value that the 29 bits of Form::length can hold, 536870911.
constexpr quint32 kMaxTextUnits = (1u << 29) - 1;

// Rounds up to a multiple of 8: 13 becomes 16, and 16 stays 16.
quint32 aligned8(qsizetype size) {
    return quint32((size + 7) & ~qsizetype(7));
}

} // namespace

// Works in three stages: choose the keys and hash them, gather each language's forms and texts,
// then give every section its offset and copy it in. Gives nothing when a language's texts exceed
// what a Form can address.
std::optional<QByteArray> TextPack::build(const QList<TextGroup>& groups) {
    // The last entry of each key, keys in first-seen order.
    QHash<QString, const TextEntry*> latest;
    // A key's position in this list, once the empty ones are removed, is its number in the key
    // table, the index and the spans of each language.
    QStringList order;
    for (const TextGroup& group : groups) {
        for (const auto& [key, entry] : group.entries) {
            // A later entry replaces the earlier one whole; their languages are not mixed. If the
            // first has "vi" and "en" and the second only "vi", the pack has no "en" for that key.
            // The key keeps its first place in the order.
            const auto it = latest.find(key);
            if (it != latest.end()) {
                *it = &entry;
                continue;
            }
            latest.insert(key, &entry);
            order.append(key);
        }
    }
    // A key with no text in any language is not held.
    order.removeIf([&](const QString& key) {
        const TextEntry* entry = latest.value(key);
        return std::none_of(AppLang::allCases().begin(), AppLang::allCases().end(),
                            [entry](AppLang lang) { return entry->has(lang); });
    });

    std::vector<Key> keys;
    QByteArray keyBytes;
    for (const QString& key : order) {
        const QByteArray utf8 = key.toUtf8();
        // Offsets and lengths count UTF-8 bytes, not characters: the keys "ab" and "é" give (0, 2)
        // and (2, 2).
        keys.push_back({quint32(keyBytes.size()), quint32(utf8.size())});
        keyBytes += utf8;
    }
    // At most half full, so a probe for a missing key ends soon.
    quint32 indexSize = 8;
    // Five keys ask for at least 10 slots, so 8 is doubled to 16. The size must be a power of two,
    // because a slot is picked with hash & (indexSize - 1).
    while (indexSize < 2 * keys.size())
        indexSize *= 2;
    std::vector<quint32> index(indexSize, 0);
    for (qsizetype i = 0; i < order.size(); ++i) {
        quint32 slot = keyHash(order[i]) & (indexSize - 1);
        // A taken slot sends the key to the next one, wrapping from the last to 0.
        // TextPack::find() walks the same path, so the two must change together.
        while (index[slot] != 0)
            slot = (slot + 1) & (indexSize - 1);
        // Stored one higher than the key's number, since 0 marks an empty slot.
        index[slot] = quint32(i + 1);
    }

    // One language's sections, gathered before their sizes, and with them their offsets, are
    // known.
    struct Built {
        std::vector<quint32> spans;
        std::vector<Form> forms;
        QString texts;
    };
    std::array<Built, AppLang::count> built;
    for (const AppLang lang : AppLang::allCases()) {
        Built& b = built[std::size_t(lang.index())];
        for (const QString& key : order) {
            // Pushed before the key's forms, so it marks where they start. Three keys with 2, 0
            // and 1 forms give spans 0, 2, 2, 3: the second key's range is empty, which is how a
            // language without the key is recorded.
            b.spans.push_back(quint32(b.forms.size()));
            const TextEntry& entry = *latest.value(key);
            for (const PluralCategory category : entry.categories(lang)) {
                // Only categories the language really has are visited, so text() returns the form
                // itself here and not its fallback.
                const QString& text = entry.text(lang, category);
                // Limiting the language's total as well as the single text keeps offsets and
                // lengths within their fields.
                if (text.size() > kMaxTextUnits || b.texts.size() + text.size() > kMaxTextUnits)
                    return std::nullopt;
                Form form{};
                form.offset = quint32(b.texts.size());
                form.length = quint32(text.size());
                form.category = quint32(category);
                b.forms.push_back(form);
                b.texts += text;
            }
        }
        // The closing value gives the last key's range its end.
        b.spans.push_back(quint32(b.forms.size()));
    }

    // Lay the sections out, then copy them in.
    Header header{};
    header.magic = Header::kMagic;
    header.headerBytes = sizeof(Header);
    header.languageCount = AppLang::count;
    header.keyCount = quint32(keys.size());
    qsizetype at = aligned8(sizeof(Header));
    // Returns where a section starts and moves on to the next 8-byte boundary. With at = 640, a
    // section of 13 bytes gets offset 640 and the next one 656. An empty section takes no room and
    // shares its offset with what follows.
    const auto place = [&at](qsizetype bytes) {
        const quint32 offset = quint32(at);
        at = aligned8(at + bytes);
        return offset;
    };
    header.keys = place(qsizetype(keys.size() * sizeof(Key)));
    header.keyBytes = place(keyBytes.size());
    header.keyByteCount = quint32(keyBytes.size());
    header.index = place(qsizetype(index.size() * sizeof(quint32)));
    header.indexSize = indexSize;
    for (const AppLang lang : AppLang::allCases()) {
        const Built& b = built[std::size_t(lang.index())];
        Language& l = header.languages[lang.index()];
        l.spans = place(qsizetype(b.spans.size() * sizeof(quint32)));
        l.forms = place(qsizetype(b.forms.size() * sizeof(Form)));
        l.formCount = quint32(b.forms.size());
        l.texts = place(b.texts.size() * qsizetype(sizeof(char16_t)));
        l.textUnits = quint32(b.texts.size());
    }
    if (at > qsizetype(std::numeric_limits<quint32>::max()))
        return std::nullopt;
    header.totalBytes = quint32(at);

    // Filled with zeros so that the padding between sections has a fixed value.
    QByteArray pack(at, '\0');
    const auto put = [&pack](quint32 offset, const void* data, std::size_t bytes) {
        // An empty vector may give a null pointer, which memcpy must not get even for zero bytes.
        if (bytes != 0)
            std::memcpy(pack.data() + offset, data, bytes);
    };
    // The header goes in only now that all offsets and the total are filled in.
    put(0, &header, sizeof(Header));
    put(header.keys, keys.data(), keys.size() * sizeof(Key));
    put(header.keyBytes, keyBytes.constData(), std::size_t(keyBytes.size()));
    put(header.index, index.data(), index.size() * sizeof(quint32));
    for (const AppLang lang : AppLang::allCases()) {
        const Built& b = built[std::size_t(lang.index())];
        const Language& l = header.languages[lang.index()];
        put(l.spans, b.spans.data(), b.spans.size() * sizeof(quint32));
        put(l.forms, b.forms.data(), b.forms.size() * sizeof(Form));
        put(l.texts, b.texts.constData(), std::size_t(b.texts.size()) * sizeof(char16_t));
    }
    return pack;
}

// Checks a block of bytes once and returns a pack that points into it. Nothing is copied, so the
// bytes must outlive the pack and the texts it hands out. Any failed check gives nothing.
std::optional<TextPack> TextPack::open(QByteArrayView bytes) {
    const auto* base = reinterpret_cast<const uchar*>(bytes.data());
    const quint64 total = quint64(bytes.size());
    // The size is tested before the header is read, and the address must be a multiple of 8
    // because the fields are read in place.
    if (total < sizeof(Header) || reinterpret_cast<quintptr>(base) % 8 != 0)
        return std::nullopt;
    const auto* header = reinterpret_cast<const Header*>(base);
    if (header->magic != Header::kMagic || header->headerBytes != sizeof(Header) ||
        header->languageCount != AppLang::count || header->totalBytes != total)
        return std::nullopt;
    // A section of `count` items of `size` bytes at `offset`, aligned and inside the pack.
    const auto fits = [total](quint32 offset, quint64 count, quint64 size) {
        // The offset is compared with total before the subtraction, which would otherwise wrap.
        // Dividing the room left avoids a product that could overflow: with total 1000, offset 960
        // and size 8, five items fit and six do not. An empty section may start right at the end.
        return offset % 8 == 0 && offset >= sizeof(Header) && offset <= total &&
               count <= (total - offset) / size;
    };
    const quint32 keyCount = header->keyCount;
    const quint32 indexSize = header->indexSize;
    // Zero needs its own test, since it would pass the power-of-two one. More slots than keys
    // means that at least one slot stays empty once each key is indexed just once.
    if (!fits(header->keys, keyCount, sizeof(Key)) ||
        !fits(header->keyBytes, header->keyByteCount, 1) ||
        !fits(header->index, indexSize, sizeof(quint32)) || indexSize == 0 ||
        (indexSize & (indexSize - 1)) != 0 || indexSize <= keyCount)
        return std::nullopt;

    TextPack pack;
    pack.m_base = base;
    pack.m_header = header;
    pack.m_keys = reinterpret_cast<const Key*>(base + header->keys);
    pack.m_keyBytes = reinterpret_cast<const char*>(base + header->keyBytes);
    pack.m_index = reinterpret_cast<const quint32*>(base + header->index);
    pack.m_keyCount = keyCount;
    pack.m_indexMask = indexSize - 1;
    for (quint32 k = 0; k < keyCount; ++k) {
        const Key& key = pack.m_keys[k];
        // The subtraction comes after the offset test, so it cannot wrap below zero.
        if (key.offset > header->keyByteCount || key.length > header->keyByteCount - key.offset)
            return std::nullopt;
    }
    // Every key in the index once, so a probe always ends at an empty slot.
    std::vector<bool> indexed(keyCount, false);
    for (quint32 slot = 0; slot < indexSize; ++slot) {
        const quint32 entry = pack.m_index[slot];
        if (entry == 0)
            continue;
        // The range test comes first because it guards the access to indexed.
        if (entry > keyCount || indexed[entry - 1])
            return std::nullopt;
        indexed[entry - 1] = true;
    }
    // A key left out of the index could not be found by any probe.
    if (std::find(indexed.begin(), indexed.end(), false) != indexed.end())
        return std::nullopt;
    for (const Language& l : header->languages) {
        if (!fits(l.spans, quint64(keyCount) + 1, sizeof(quint32)) ||
            !fits(l.forms, l.formCount, sizeof(Form)) ||
            !fits(l.texts, l.textUnits, sizeof(char16_t)))
            return std::nullopt;
        const auto* spans = reinterpret_cast<const quint32*>(base + l.spans);
        // Starting at 0, ending at formCount and not falling in between, every span is a valid
        // position in forms, so text() can loop over a range unchecked.
        if (spans[0] != 0 || spans[keyCount] != l.formCount)
            return std::nullopt;
        for (quint32 k = 0; k < keyCount; ++k) {
            if (spans[k] > spans[k + 1])
                return std::nullopt;
        }
        const auto* forms = reinterpret_cast<const Form*>(base + l.forms);
        for (quint32 f = 0; f < l.formCount; ++f) {
            // With these limits each form's text lies wholly inside its language's texts.
            if (forms[f].category >= kPluralCategoryCount || forms[f].offset > l.textUnits ||
                forms[f].length > l.textUnits - forms[f].offset)
                return std::nullopt;
        }
    }
    return pack;
}

// Starts at the slot of the key's hash and steps on until the key matches or an empty slot ends
// the search. Different keys can meet in one slot, so the text itself is compared, UTF-16 against
// the stored UTF-8 without making a string.
std::optional<quint32> TextPack::find(QStringView key) const {
    for (quint32 slot = keyHash(key) & m_indexMask; m_index[slot] != 0;
         slot = (slot + 1) & m_indexMask) {
        const quint32 k = m_index[slot] - 1;
        if (QAnyStringView::equal(
                key, QUtf8StringView(m_keyBytes + m_keys[k].offset, qsizetype(m_keys[k].length))))
            return k;
    }
    return std::nullopt;
}

// Counts the keys that have at least one form in the language, whatever the number of forms: spans
// 0, 2, 2, 3 give 2.
qsizetype TextPack::size(AppLang lang) const {
    const Language& l = m_header->languages[lang.index()];
    const auto* spans = reinterpret_cast<const quint32*>(m_base + l.spans);
    qsizetype withText = 0;
    for (quint32 k = 0; k < m_keyCount; ++k)
        withText += spans[k] != spans[k + 1];
    return withText;
}

bool TextPack::has(QStringView key, AppLang lang) const {
    // The category does not matter: text() gives a value as soon as the language has any form of
    // the key, even if that value is a null view.
    return text(key, lang).has_value();
}

// Gives nothing when the key is unknown or the language lacks it; unlike TextTable::lookup(), it
// does not turn to Vietnamese or the key, so that is left to the caller. The view points into the
// pack's bytes.
std::optional<QStringView> TextPack::text(QStringView key, AppLang lang,
                                          PluralCategory category) const {
    const auto k = find(key);
    if (!k)
        return std::nullopt;
    const Language& l = m_header->languages[lang.index()];
    const auto* spans = reinterpret_cast<const quint32*>(m_base + l.spans);
    const auto* forms = reinterpret_cast<const Form*>(m_base + l.forms);
    const auto* texts = reinterpret_cast<const char16_t*>(m_base + l.texts);
    const Form* other = nullptr;
    // An exact match ends the loop at once, and "other" is remembered on the way, so one pass is
    // enough wherever it stands among the forms.
    for (quint32 f = spans[*k]; f < spans[*k + 1]; ++f) {
        const auto formCategory = PluralCategory(forms[f].category);
        if (formCategory == category)
            return QStringView(texts + forms[f].offset, qsizetype(forms[f].length));
        if (formCategory == PluralCategory::other)
            other = &forms[f];
    }
    // An empty range means that the language has no text for this key.
    if (spans[*k] == spans[*k + 1])
        return std::nullopt;
    if (!other)
        return QStringView(); // the language is present with no text for the form
    return QStringView(texts + other->offset, qsizetype(other->length));
}

namespace L10n {

// Refuses the whole file only when its outer shape is wrong; a faulty entry or field is skipped
// and the rest kept. These faults are logged as warnings, which nimbrel_text_pack counts to stop
// the build.
std::optional<TextGroup> parseGroup(const QByteArray& json, const QString& source,
                                    LanguageSet languages) {
    const auto document = parseJson(json, source);
    if (!document)
        return std::nullopt;
    // For a document that is not an object this gives an empty one, so it can be taken before the
    // test below.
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
        // An item that is not an object becomes an empty one and is then reported as having no
        // key.
        const QJsonObject object = entries.at(i).toObject();
        const QString key = object.value(u"key").toString();
        if (key.isEmpty()) {
            qCWarning(lcL10n, "⚠️ L10n: %s entry %lld has no key, skipped",
                      qUtf8Printable(source), static_cast<long long>(i));
            continue;
        }
        // Within a file the first entry of a key wins, whereas TextPack::build() lets the last one
        // win across groups.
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
            // Every field besides "key" has to be a language's raw value, so a misspelt field name
            // is reported here.
            const auto lang = AppLang::fromRawValue(it.key());
            if (!lang) {
                qCWarning(lcL10n,
                          "⚠️ L10n: %s key %s has unknown language field \"%s\", skipped",
                          qUtf8Printable(source), qUtf8Printable(key), qUtf8Printable(it.key()));
                continue;
            }
            // Bit n of the set stands for the language with index n, so index 2 is tested with 4.
            // A language left out is passed over silently, before its value is looked at.
            if (!(languages & (1u << lang->index())))
                continue;
            // An object holds plural forms and a string is a plain text.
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
        // Added even when no language was read into it; TextPack::build() drops such a key.
        group.entries.append({key, entry});
    }
    return group;
}

// An unusable parts.json gives an empty list, while an unusable group file costs only that group.
// Groups keep the order of parts.json, which decides the winner when a pack is built from groups
// that repeat a key.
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
        // A value that is not a string reads as empty and is refused too. Without a slash the name
        // cannot lead into another folder.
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
        // The name in parts.json wins over the one in the file; the texts are kept, but the
        // mismatch is still a warning.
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
