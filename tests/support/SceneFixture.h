#pragma once

#include <QByteArray>

namespace nimbrel::test {

// What a scene host serves: the start of an ISO media file (a 20-byte "ftyp" box), then
// filler up to `size` bytes.
inline QByteArray sceneVideoBytes(int size = 4096) {
    QByteArray bytes("\x00\x00\x00\x14"
                     "ftypqt  \x00\x00\x02\x00qt  ",
                     20);
    bytes.append(QByteArray(size - bytes.size(), 'v'));
    return bytes;
}

} // namespace nimbrel::test
