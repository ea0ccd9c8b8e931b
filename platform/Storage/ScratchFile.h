#pragma once

#include <QDir>
#include <QString>

namespace nimbrel {

// Where a developer switch writes its picture: `name` in the temporary folder ($TMPDIR, else
// /tmp), so that runs given folders of their own (tests side by side) never write over or
// read each other's pictures.
inline QString scratchFile(const char* name) {
    return QDir::temp().filePath(QString::fromLatin1(name));
}

} // namespace nimbrel
