#pragma once

#include <QObject>
#include <QVariant>

#include <optional>

namespace nimbrel {

// One store of keyed values ("settings.v1", "welcome.seen.v1", "aquarium.save.v1", …) that
// keeps each value's kind: truth value, integer, real, text, data, list or map. Readers
// reject a wrong kind exactly (an integer is not a real, text is not data), so the stored
// kinds round-trip as they were written.
//
// Values are QVariants of the normalised types: bool, qlonglong, double, QString,
// QByteArray, QVariantList and QVariantMap (nested to any of these). Other numeric and
// list types are normalised on write; anything else is refused.
class UserDefaults : public QObject {
    Q_OBJECT
public:
    enum class Kind { Bool, Integer, Real, Text, Data, List, Map };

    using QObject::QObject;

    // The value under `key`, or an invalid QVariant when there is none.
    virtual QVariant value(const QString& key) const = 0;
    // Stores `value` (an invalid QVariant removes the key). Returns false, changing nothing,
    // when the value has a kind that cannot be stored or cannot be written.
    virtual bool setValue(const QString& key, const QVariant& value) = 0;
    virtual void remove(const QString& key) = 0;
    virtual QStringList keys() const = 0;

    bool contains(const QString& key) const { return value(key).isValid(); }

    // Where the store's file was moved when it could not be read at all at start, so the
    // user can be told; empty when it was not (and for stores without a file).
    virtual QString movedAsidePath() const { return {}; }

    // Typed reads: nothing when the key is absent or holds another kind.
    std::optional<bool> boolValue(const QString& key) const;
    std::optional<qint64> integerValue(const QString& key) const;
    std::optional<double> realValue(const QString& key) const;
    std::optional<QString> textValue(const QString& key) const;
    std::optional<QByteArray> dataValue(const QString& key) const;
    std::optional<QVariantList> listValue(const QString& key) const;
    std::optional<QVariantMap> mapValue(const QString& key) const;

    static std::optional<Kind> kindOf(const QVariant& value);
    // The value in normalised form, or an invalid QVariant when some part of it cannot be
    // stored (an unsupported type, a non-finite real, an integer beyond 64 bits).
    static QVariant normalized(const QVariant& value);

    // The application's store at Paths::current().defaultsFile(), created on first use.
    static UserDefaults& standard();

signals:
    void valueChanged(const QString& key);
};

// In memory only: the test double, and the store of instances that must never persist.
class MemoryUserDefaults final : public UserDefaults {
    Q_OBJECT
public:
    using UserDefaults::UserDefaults;

    QVariant value(const QString& key) const override { return m_values.value(key); }
    bool setValue(const QString& key, const QVariant& value) override;
    void remove(const QString& key) override;
    QStringList keys() const override { return m_values.keys(); }

    int writeCount() const { return m_writes; }

private:
    QVariantMap m_values;
    int m_writes = 0;
};

} // namespace nimbrel
