#pragma once

#include <QByteArrayView>

#include <cstdint>

namespace nimbrel {

// FNV-1a, 64 bits, over the bytes: the same value in every run and on every machine, for what
// must not change from one start to the next (a picture chosen by a name, an index written
// when the program is built). Qt's qHash() with a seed mixes in a seed chosen afresh at each
// start, so it serves none of these.
constexpr std::uint64_t fnv1a64(QByteArrayView bytes) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char byte : bytes) {
        hash ^= std::uint8_t(byte);
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

} // namespace nimbrel
