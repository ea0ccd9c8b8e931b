#pragma once

#include <QByteArray>
#include <QFile>

namespace nimbrel::test {

// A field of /proc/self/status in kB ("VmRSS", "VmHWM"); -1 where it cannot be read.
inline long statusKb(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray& line : status.read(64 * 1024).split('\n')) {
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

} // namespace nimbrel::test
