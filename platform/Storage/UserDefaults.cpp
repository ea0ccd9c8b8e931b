/*
 * Holds what stores of keyed values share, and the in-memory store. A written value passes through
 * normalized(), which reduces it to one of seven types or refuses it; the typed readers then
 * compare the type exactly, so they rely on stores holding only normalised values. Changes to the
 * in-memory store are announced by valueChanged after the map is updated.
 */
#include "platform/Storage/UserDefaults.h"

#include "platform/Storage/JsonFileUserDefaults.h"
#include "platform/Storage/Paths.h"

#include <QStringList>

#include <cmath>
#include <limits>

namespace nimbrel {

// Knows only the normalised types: a QVariant holding a plain int gives nothing here until
// normalized() has made it a qlonglong.
std::optional<UserDefaults::Kind> UserDefaults::kindOf(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Bool:
        return Kind::Bool;
    case QMetaType::LongLong:
        return Kind::Integer;
    case QMetaType::Double:
        return Kind::Real;
    case QMetaType::QString:
        return Kind::Text;
    case QMetaType::QByteArray:
        return Kind::Data;
    case QMetaType::QVariantList:
        return Kind::List;
    case QMetaType::QVariantMap:
        return Kind::Map;
    default:
        return std::nullopt;
    }
}

// Recurses into lists and maps, so the result is normalised at every depth. An invalid result
// means refusal, which callers must test for before storing.
QVariant UserDefaults::normalized(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value;
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
        return QVariant(value.toLongLong());
    case QMetaType::ULongLong: {
        const qulonglong u = value.toULongLong();
        // Integers are kept signed: 9223372036854775807 still fits, one more is refused rather
        // than wrapped to a negative number.
        if (u > static_cast<qulonglong>(std::numeric_limits<qint64>::max()))
            return {};
        return QVariant(static_cast<qlonglong>(u));
    }
    case QMetaType::Float:
    case QMetaType::Double: {
        const double d = value.toDouble();
        return std::isfinite(d) ? QVariant(d) : QVariant();
    }
    case QMetaType::QString:
    case QMetaType::QByteArray:
        return value;
    case QMetaType::QStringList: {
        QVariantList list;
        for (const QString& s : value.toStringList())
            list.append(s);
        return list;
    }
    case QMetaType::QVariantList: {
        QVariantList list;
        for (const QVariant& item : value.toList()) {
            QVariant n = normalized(item);
            // One bad item refuses the whole container: a list of 1 and NaN gives an invalid
            // QVariant, not a list of 1.
            if (!n.isValid())
                return {};
            list.append(std::move(n));
        }
        return list;
    }
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash: {
        QVariantMap map;
        // toMap() also converts a QVariantHash, so both come out as a map ordered by key.
        const QVariantMap source = value.toMap();
        for (auto it = source.begin(); it != source.end(); ++it) {
            QVariant n = normalized(it.value());
            if (!n.isValid())
                return {};
            map.insert(it.key(), std::move(n));
        }
        return map;
    }
    default:
        return {};
    }
}

namespace {
// Compares the type before value<T>(), which would otherwise convert: a stored integer 1 read as a
// real gives nothing, not 1.0. An absent key yields an invalid QVariant, whose type matches none
// of those asked for.
template <typename T> std::optional<T> typed(const QVariant& v, QMetaType::Type type) {
    if (v.typeId() != type)
        return std::nullopt;
    return v.value<T>();
}
} // namespace

std::optional<bool> UserDefaults::boolValue(const QString& key) const {
    return typed<bool>(value(key), QMetaType::Bool);
}
std::optional<qint64> UserDefaults::integerValue(const QString& key) const {
    return typed<qlonglong>(value(key), QMetaType::LongLong);
}
std::optional<double> UserDefaults::realValue(const QString& key) const {
    return typed<double>(value(key), QMetaType::Double);
}
std::optional<QString> UserDefaults::textValue(const QString& key) const {
    return typed<QString>(value(key), QMetaType::QString);
}
std::optional<QByteArray> UserDefaults::dataValue(const QString& key) const {
    return typed<QByteArray>(value(key), QMetaType::QByteArray);
}
std::optional<QVariantList> UserDefaults::listValue(const QString& key) const {
    return typed<QVariantList>(value(key), QMetaType::QVariantList);
}
std::optional<QVariantMap> UserDefaults::mapValue(const QString& key) const {
    return typed<QVariantMap>(value(key), QMetaType::QVariantMap);
}

UserDefaults& UserDefaults::standard() {
    // Lives as long as the process; the file is rewritten on every change, so nothing is
    // pending when the process ends.
    static auto* defaults = new JsonFileUserDefaults(Paths::current().defaultsFile());
    return *defaults;
}

// A refused value leaves the old one, the write count and the listeners untouched. Storing an
// equal value again still counts as a write and emits.
bool MemoryUserDefaults::setValue(const QString& key, const QVariant& value) {
    if (!value.isValid()) {
        remove(key);
        return true;
    }
    QVariant n = normalized(value);
    if (!n.isValid())
        return false;
    m_values.insert(key, std::move(n));
    ++m_writes;
    // Emitted last, so a slot that reads the key back sees the new value.
    emit valueChanged(key);
    return true;
}

void MemoryUserDefaults::remove(const QString& key) {
    // Removing an absent key is silent: no write is counted and no signal sent.
    if (m_values.remove(key) > 0) {
        ++m_writes;
        emit valueChanged(key);
    }
}

} // namespace nimbrel
