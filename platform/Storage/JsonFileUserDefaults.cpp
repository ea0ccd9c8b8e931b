/*
 * Keeps a key-value store in memory and mirrors it to one JSON file. Reading passes the bytes
 * through repairedUtf8 and the parser to fromJson, which turns them back into QVariants and notes
 * in a Reading what it left out; writing goes through toJson and encode. The constructor calls
 * load, and moveAside renames a file that cannot be used, at once or, if it could not be opened,
 * before the next write. setValue and remove save a changed copy first and then swap it into
 * m_values and signal, so memory does not run ahead of the disk.
 */
#include "platform/Storage/JsonFileUserDefaults.h"

#include "platform/Storage/AtomicFile.h"
#include "platform/Storage/BoundedRead.h"

#include "platform/Storage/Paths.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include <nlohmann/json.hpp>

namespace nimbrel {

Q_LOGGING_CATEGORY(lcDefaults, "nimbrel.defaults")

namespace {

using Json = nlohmann::json;

// The key that marks bytes; fromJson takes an object for data when this is its sole key.
const char* const kDataTag = "$data";
// Top-level values count as depth 1, so a value inside 64 lists or maps stands at depth 65 and is
// refused. The bound keeps fromJson's recursion from using up the stack on a deeply nested file.
constexpr int kMaxDepth = 64;

// Adds a '$' to a nested key that starts with one: a stored map with the single key "$data" is
// written with "$$data", so fromJson does not take it for bytes.
std::string escapeKey(const QString& key) {
    const std::string k = key.toStdString();
    return (!k.empty() && k[0] == '$') ? "$" + k : k;
}

QString unescapeKey(const std::string& key) {
    // A single leading '$' is not something escapeKey writes, but an edited file may hold it, so
    // it is kept: "$$x" becomes "$x", while "$x" stays "$x".
    if (key.size() >= 2 && key[0] == '$' && key[1] == '$')
        return QString::fromStdString(key.substr(1));
    return QString::fromStdString(key);
}

// Expects normalised values: just the kinds listed here have a spelling in the file. A plain int,
// for instance, would reach the default case, be written as null and be left out on the next read.
Json toJson(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool();
    case QMetaType::LongLong:
        return static_cast<std::int64_t>(v.toLongLong());
    case QMetaType::Double:
        return v.toDouble();
    case QMetaType::QString:
        return v.toString().toStdString();
    case QMetaType::QByteArray:
        // The double braces make an object with one pair, not an array: the bytes "hi" become
        // {"$data": "aGk="}.
        return Json{{kDataTag, v.toByteArray().toBase64().toStdString()}};
    case QMetaType::QVariantList: {
        Json arr = Json::array();
        for (const QVariant& item : v.toList())
            arr.push_back(toJson(item));
        return arr;
    }
    case QMetaType::QVariantMap: {
        Json obj = Json::object();
        // toMap returns a new map, so it is held here; begin and end taken from two separate calls
        // would belong to different maps.
        const QVariantMap map = v.toMap();
        for (auto it = map.begin(); it != map.end(); ++it)
            obj[escapeKey(it.key())] = toJson(it.value());
        return obj;
    }
    default:
        return nullptr; // unreachable for normalised values
    }
}

// Stands for each byte sequence that is not UTF-8. A text that holds it is damaged.
const char32_t kDamagedChar = 0xFFFF;
// U+FFFF spelled in UTF-8. utf8Length accepts these three bytes, so a repaired text is valid UTF-8
// and the parser takes it.
const std::string kDamagedUtf8 = "\xEF\xBF\xBF";

// The length of the UTF-8 sequence at `p[i]`, or 0 when none starts there (a stray or
// missing continuation byte, an overlong form, a surrogate, beyond U+10FFFF).
int utf8Length(const unsigned char* p, qsizetype i, qsizetype n) {
    const unsigned char c = p[i];
    if (c < 0x80)
        return 1;
    int len = 0;
    // The smallest code point that needs this many bytes; anything below it is an overlong form.
    // E0 80 80 decodes to 0, which is under 0x800, and is rejected.
    char32_t min = 0;
    if (c >= 0xC2 && c <= 0xDF)
        len = 2, min = 0x80;
    else if (c >= 0xE0 && c <= 0xEF)
        len = 3, min = 0x800;
    else if (c >= 0xF0 && c <= 0xF4)
        len = 4, min = 0x10000;
    // Tested before the continuation bytes are read, so a sequence cut off by the end of the input
    // is not read past it.
    if (len == 0 || i + len > n)
        return 0;
    // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4.
    // E2 82 AC gives 0x2, then 0x82, then 0x20AC.
    char32_t cp = c & (0xFF >> (len + 1));
    for (int k = 1; k < len; ++k) {
        if ((p[i + k] & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (p[i + k] & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return len;
}

// `bytes` with every sequence that is not UTF-8 replaced by kDamagedChar, so one damaged
// text does not make the whole file unreadable; nothing when `bytes` is UTF-8 already.
std::optional<std::string> repairedUtf8(const QByteArray& bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    // Walks the valid start of the input. A fully valid file ends here without a copy; otherwise i
    // stands at the first bad byte and the rest is rebuilt.
    for (int len; i < n && (len = utf8Length(p, i, n)) > 0;)
        i += len;
    if (i == n)
        return std::nullopt;
    std::string out(bytes.constData(), size_t(i));
    while (i < n) {
        if (const int len = utf8Length(p, i, n); len > 0) {
            out.append(bytes.constData() + i, size_t(len));
            i += len;
            continue;
        }
        // One marker covers a bad byte and the continuation bytes after it: 61 FF 80 62 becomes
        // "a", one marker, "b". Stepping over the bad byte first guarantees progress even when no
        // continuation byte follows.
        out += kDamagedUtf8;
        ++i;
        while (i < n && (p[i] & 0xC0) == 0x80)
            ++i;
    }
    return out;
}

struct Reading {
    // The file held bytes that are not UTF-8 (see repairedUtf8).
    bool repaired = false;
    // Where each value that could not be read stood, for the log.
    QStringList dropped;
};

// U+FFFF can also be written as valid UTF-8, so it counts as damage only in a file that needed
// repair.
bool isDamaged(const QString& text, const Reading& reading) {
    return reading.repaired && text.contains(QChar(char16_t(kDamagedChar)));
}

// Nothing for a value that cannot be read: a null, a value nested too deep, a malformed data
// tag, a damaged text, or a list holding any of these. A map keeps its readable entries and
// leaves out the others.
std::optional<QVariant> fromJson(const Json& j, int depth, const QString& where, Reading& r) {
    if (depth > kMaxDepth)
        return std::nullopt;
    switch (j.type()) {
    case Json::value_t::boolean:
        return QVariant(j.get<bool>());
    case Json::value_t::number_integer:
        return QVariant(static_cast<qlonglong>(j.get<std::int64_t>()));
    case Json::value_t::number_unsigned: {
        // The parser gives integers without a minus sign this type, so ordinary positive values
        // come through here. One above the signed 64-bit maximum, such as 9223372036854775808,
        // becomes a double, which may round it, instead of wrapping to a negative number.
        const auto u = j.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<qint64>::max()))
            return QVariant(static_cast<double>(u));
        return QVariant(static_cast<qlonglong>(u));
    }
    case Json::value_t::number_float:
        return QVariant(j.get<double>());
    case Json::value_t::string: {
        QString text = QString::fromStdString(j.get<std::string>());
        if (isDamaged(text, r))
            return std::nullopt;
        return QVariant(std::move(text));
    }
    case Json::value_t::array: {
        QVariantList list;
        list.reserve(static_cast<qsizetype>(j.size()));
        for (const Json& item : j) {
            auto v = fromJson(item, depth + 1, where, r);
            // One unreadable item fails the whole list; skipping it would shift the later items to
            // other positions.
            if (!v)
                return std::nullopt;
            list.append(std::move(*v));
        }
        return QVariant(list);
    }
    case Json::value_t::object: {
        if (j.size() == 1 && j.contains(kDataTag)) {
            const Json& d = j[kDataTag];
            if (!d.is_string())
                return std::nullopt;
            const QByteArray b64 = QByteArray::fromStdString(d.get<std::string>());
            // The default decoding skips illegal characters and would turn a damaged tag into
            // wrong bytes; this mode reports the error instead.
            auto decoded =
                QByteArray::fromBase64Encoding(b64, QByteArray::AbortOnBase64DecodingErrors);
            if (!decoded)
                return std::nullopt;
            return QVariant(*decoded);
        }
        QVariantMap map;
        for (auto it = j.begin(); it != j.end(); ++it) {
            const QString key = unescapeKey(it.key());
            // Builds the path shown in the log: an unreadable "size" inside "window" is noted as
            // "window/size".
            const QString at = where + u'/' + key;
            auto v = isDamaged(key, r) ? std::nullopt : fromJson(it.value(), depth + 1, at, r);
            if (v)
                map.insert(key, std::move(*v));
            else
                r.dropped.append(at);
        }
        return QVariant(map);
    }
    default:
        return std::nullopt;
    }
}

// The values of a parsed document; what cannot be read is left out and noted in `r`.
QVariantMap valuesOf(const Json& doc, Reading& r) {
    // Top-level keys are not unescaped, because encode writes them without the extra '$'. Nested
    // keys go through unescapeKey in fromJson.
    QVariantMap values;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const QString key = QString::fromStdString(it.key());
        auto v = isDamaged(key, r) ? std::nullopt : fromJson(it.value(), 1, key, r);
        if (v)
            values.insert(key, std::move(*v));
        else
            r.dropped.append(key);
    }
    return values;
}

std::optional<QVariantMap> decodeNoting(const QByteArray& bytes, Reading& r) {
    const std::optional<std::string> repaired = repairedUtf8(bytes);
    // Must be set before valuesOf runs, since isDamaged looks at it for every key and text.
    r.repaired = repaired.has_value();
    // The last argument turns parse exceptions off; a syntax error yields a discarded value,
    // tested below.
    Json doc = repaired ? Json::parse(*repaired, nullptr, false)
                        : Json::parse(bytes.constBegin(), bytes.constEnd(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object())
        return std::nullopt;
    return valuesOf(doc, r);
}

} // namespace

JsonFileUserDefaults::JsonFileUserDefaults(QString filePath, QObject* parent)
    : UserDefaults(parent), m_path(std::move(filePath)) {
    load();
}

QByteArray JsonFileUserDefaults::encode(const QVariantMap& values) {
    Json obj = Json::object();
    for (auto it = values.begin(); it != values.end(); ++it)
        obj[it.key().toStdString()] = toJson(it.value());
    // Top-level keys are the stores' own names and are written as they are.
    return QByteArray::fromStdString(obj.dump(2)) + '\n';
}

QVariant JsonFileUserDefaults::peek(const QString& path, const QString& key) {
    const std::optional<QByteArray> bytes = readWholeFile(path, kMaxFileBytes);
    if (!bytes)
        return {};
    // Values left out while decoding are not logged here; such a key reads as invalid, just like
    // one that is absent.
    const auto values = decode(*bytes);
    return values ? values->value(key) : QVariant();
}

std::optional<QVariantMap> JsonFileUserDefaults::decode(const QByteArray& bytes) {
    Reading reading;
    return decodeNoting(bytes, reading);
}

void JsonFileUserDefaults::load() {
    // Left by saves that a crash or a kill cut short, this saver's and the older one's
    // ("defaults.json.XXXXXX"); the folder is ours alone.
    if (const int removed = removeStaleTemporaries(m_path, /*includeLegacy=*/true); removed > 0)
        qCInfo(lcDefaults, "Defaults: removed %d stale temporary file(s)", removed);
    QFile file(m_path);
    // A first start has no file: the store stays empty and nothing is created until the first
    // write.
    if (!file.exists())
        return;
    const QFileInfo info(m_path);
    if (!info.isFile())
        return moveAside(QStringLiteral("not a regular file"));
    if (info.size() > kMaxFileBytes)
        return moveAside(QStringLiteral("larger than %1 bytes").arg(kMaxFileBytes));
    if (!file.open(QIODevice::ReadOnly)) {
        // Unreadable is not damaged, but the next save must not destroy it either.
        qCWarning(lcDefaults, "⚠️ Defaults: cannot read %s: %s", qPrintable(m_path),
                  qPrintable(file.errorString()));
        // The file stays in place for now. write moves it aside before replacing it, so a store
        // that is merely read leaves it untouched.
        m_keepAsideBeforeWrite = true;
        return;
    }
    const QByteArray bytes = readUpTo(file, kMaxFileBytes + 1);
    file.close();
    Reading reading;
    auto values = decodeNoting(bytes, reading);
    if (!values)
        return moveAside(QStringLiteral("not a valid defaults document"));
    if (!reading.dropped.isEmpty())
        // The rest of the file stands; the next save leaves these out.
        qCWarning(lcDefaults, "⚠️ Defaults: %s: left out %d value(s) that cannot be read: %s",
                  qPrintable(m_path), int(reading.dropped.size()),
                  qPrintable(reading.dropped.join(QStringLiteral(", "))));
    m_values = std::move(*values);
}

void JsonFileUserDefaults::moveAside(const QString& reason) {
    const QString stamp =
        QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = m_path + QStringLiteral(".corrupt-") + stamp;
    // The stamp counts whole seconds, so a second file moved within the same second gets "-1"
    // after it, the next "-2".
    for (int n = 1; QFile::exists(target); ++n)
        target = m_path + QStringLiteral(".corrupt-%1-%2").arg(stamp).arg(n);
    if (QFile::rename(m_path, target)) {
        // Set only after the rename succeeded, so movedAsidePath names a file that was really put
        // there.
        m_movedAside = target;
        qCWarning(lcDefaults, "⚠️ Defaults: %s is %s; moved it to %s and started empty",
                  qPrintable(m_path), qPrintable(reason), qPrintable(target));
    } else {
        qCWarning(lcDefaults, "⚠️ Defaults: %s is %s and could not be moved aside",
                  qPrintable(m_path), qPrintable(reason));
    }
}

// Saves the given values without touching m_values; the callers take them over once this returns
// true.
bool JsonFileUserDefaults::write(const QVariantMap& values) {
    if (m_keepAsideBeforeWrite) {
        moveAside(QStringLiteral("unreadable"));
        // Cleared after the first attempt, so later saves do not move aside the file this store
        // wrote itself.
        m_keepAsideBeforeWrite = false;
    }
    const QFileInfo info(m_path);
    if (QString problem; !Paths::ensurePrivateDir(info.absolutePath(), &problem)) {
        qCWarning(lcDefaults, "⚠️ Defaults: cannot save in %s: %s",
                  qPrintable(info.absolutePath()), qPrintable(problem));
        return false;
    }
    const auto saved = writeFileAtomically(m_path, encode(values));
    if (!saved) {
        qCWarning(lcDefaults, "⚠️ Defaults: cannot save %s: %s", qPrintable(m_path),
                  qPrintable(describe(saved)));
        return false;
    }
    return true;
}

bool JsonFileUserDefaults::setValue(const QString& key, const QVariant& value) {
    if (!value.isValid()) {
        // An invalid QVariant stands for "no value", so setting one deletes the key.
        remove(key);
        return true;
    }
    QVariant n = normalized(value);
    if (!n.isValid()) {
        qCWarning(lcDefaults, "⚠️ Defaults: refused a value of type %s for %s",
                  value.typeName(), qPrintable(key));
        return false;
    }
    // The copy shares its data with m_values until the insert detaches it, so a failed save leaves
    // the old values in place.
    QVariantMap next = m_values;
    next.insert(key, std::move(n));
    if (!write(next))
        return false;
    m_values = std::move(next);
    // Emitted after the swap, so a slot that calls value() already sees the new value. Setting an
    // equal value also rewrites the file and signals.
    emit valueChanged(key);
    return true;
}

void JsonFileUserDefaults::remove(const QString& key) {
    // Removing an absent key neither rewrites the file nor signals.
    if (!m_values.contains(key))
        return;
    QVariantMap next = m_values;
    next.remove(key);
    if (!write(next))
        return;
    m_values = std::move(next);
    emit valueChanged(key);
}

} // namespace nimbrel
