#pragma once

#include "platform/Storage/AtomicWrite.h"

#include <QByteArray>
#include <QString>

namespace nimbrel {

// The Qt face of atomic::writeFile: every file the application writes goes through here.
// The result says what failed; callers log it with describe() and keep their old state.
atomic::WriteResult writeFileAtomically(const QString& path, const QByteArray& bytes,
                                        atomic::WriteOptions options = {});

// "write: No space left on device", for a log line.
QString describe(const atomic::WriteResult& result);

// atomic::removeStaleTemporaries for a QString path.
int removeStaleTemporaries(const QString& path, bool includeLegacy = false);

} // namespace nimbrel
