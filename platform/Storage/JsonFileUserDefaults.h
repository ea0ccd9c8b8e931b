#pragma once

#include "platform/Storage/UserDefaults.h"

namespace nimbrel {

// User defaults in one JSON object on disk, rewritten atomically on every change.
//
// JSON alone cannot tell 60 from 60.0 or text from data, so the file keeps kinds through
// its spelling: integers are written without a fraction, reals always with one ("60.0"),
// and data as {"$data": "<base64>"}. Map keys that begin with '$' are written with one more
// '$', so no stored map is ever mistaken for data. The file stays readable and editable.
//
// A value in the file that cannot be read (a null, a malformed data tag, text that is not
// UTF-8, a value nested too deep) is left out with the entry that holds it, and logged; the
// rest of the file is read as it stands. Only a file that cannot be read as such an object
// at all is moved aside (never overwritten), logged, and the store starts empty.
class JsonFileUserDefaults final : public UserDefaults {
    Q_OBJECT
public:
    // Files beyond this size are treated as damaged rather than read.
    static constexpr qint64 kMaxFileBytes = 16 * 1024 * 1024;

    explicit JsonFileUserDefaults(QString filePath, QObject* parent = nullptr);

    QVariant value(const QString& key) const override { return m_values.value(key); }
    bool setValue(const QString& key, const QVariant& value) override;
    void remove(const QString& key) override;
    QStringList keys() const override { return m_values.keys(); }

    QString filePath() const { return m_path; }
    QString movedAsidePath() const override { return m_movedAside; }

    // The file codec, exposed for tests and tools.
    static QByteArray encode(const QVariantMap& values);
    // Nothing when `bytes` is not a document at all (not JSON, not an object); the values
    // that cannot be read are left out.
    static std::optional<QVariantMap> decode(const QByteArray& bytes);
    // One stored value of the file at `path`, read without a store: nothing is moved aside,
    // created or saved. Invalid when the file is missing, too large or damaged.
    static QVariant peek(const QString& path, const QString& key);

private:
    void load();
    bool write(const QVariantMap& values);
    void moveAside(const QString& reason);

    QString m_path;
    QString m_movedAside;
    QVariantMap m_values;
    bool m_keepAsideBeforeWrite = false;
};

} // namespace nimbrel
