#pragma once

#include <cstddef>

namespace nimbrel {

// True when the rows are in strictly increasing order of `key(row)`: sorted for binary
// search, and no key twice. Meant for static_assert on the compiled-in lookup tables.
template <typename Row, std::size_t N, typename Key>
constexpr bool isStrictlySortedBy(const Row (&rows)[N], Key key) {
    for (std::size_t i = 1; i < N; ++i) {
        if (!(key(rows[i - 1]) < key(rows[i])))
            return false;
    }
    return true;
}

} // namespace nimbrel
