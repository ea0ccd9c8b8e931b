/*
 * Converts Qt paths and bytes to the standard types that the atomic functions take, and their
 * message back to a QString.
 */
#include "platform/Storage/AtomicFile.h"

#include <QFile>

namespace nimbrel {

atomic::WriteResult writeFileAtomically(const QString& path, const QByteArray& bytes,
                                        atomic::WriteOptions options) {
    const QByteArray native = QFile::encodeName(path);
    // The bytes go as a view with an explicit size, so embedded zeros are written too.
    return atomic::writeFile(
        std::string(native.constData(), static_cast<std::size_t>(native.size())),
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), options);
}

QString describe(const atomic::WriteResult& result) {
    // A successful result has an empty message, so this returns an empty string.
    return QString::fromStdString(result.message());
}

int removeStaleTemporaries(const QString& path, bool includeLegacy) {
    const QByteArray native = QFile::encodeName(path);
    return atomic::removeStaleTemporaries(
        std::string(native.constData(), static_cast<std::size_t>(native.size())), includeLegacy);
}

} // namespace nimbrel
