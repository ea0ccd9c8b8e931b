#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

class QIODevice;

namespace nimbrel {

// Up to `maxBytes` from an open device, holding no more memory than what arrived.
// QIODevice::read(n) reserves n bytes however few arrive, and the array it returns keeps
// them: a 16 MB cap on a 2 MB file cost 16 MB for as long as the bytes lived, and blocks
// that large, freed, raise the C library's threshold for giving memory back to the system,
// so the heap grown at start-up stayed grown.
QByteArray readUpTo(QIODevice& device, qint64 maxBytes);

// The whole of the regular file (or resource) at `path` when it holds at most `maxBytes`;
// nothing when it cannot be read or holds more, in which case `*tooLarge` (when given) is
// set.
std::optional<QByteArray> readWholeFile(const QString& path, qint64 maxBytes,
                                        bool* tooLarge = nullptr);

} // namespace nimbrel
