#include "tests/PokemonKit/support/PokemonTestRandom.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace nimbrel::test {

std::uint64_t SplitMix64Random::next() {
    std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

std::uint64_t lemireOutputFor(std::uint64_t k, std::uint64_t n) {
    // high(x * n) == k and low(x * n) >= t, t = (2^64 - n) mod n: the first x with
    // x * n >= k * 2^64 + t.
    const std::uint64_t t = (0 - n) % n;
    const unsigned __int128 floor = (static_cast<unsigned __int128>(k) << 64) + t;
    return static_cast<std::uint64_t>((floor + n - 1) / n);
}

ScriptedRandom& ScriptedRandom::push(std::uint64_t output) {
    m_queue.push_back(output);
    return *this;
}

ScriptedRandom& ScriptedRandom::pushDraw(std::uint64_t k, std::uint64_t n) {
    if (n == 0 || k >= n) {
        ADD_FAILURE() << "cannot script draw " << k << " of " << n;
        return *this;
    }
    return push(lemireOutputFor(k, n));
}

std::uint64_t ScriptedRandom::next() {
    ++m_reads;
    if (m_queue.empty()) {
        // Throwing ends the test at once: answering anything could keep a rejecting draw
        // looping for ever.
        ADD_FAILURE() << "the scripted random source ran dry at read " << m_reads;
        throw std::runtime_error("scripted random source ran dry");
    }
    const std::uint64_t out = m_queue.front();
    m_queue.pop_front();
    return out;
}

} // namespace nimbrel::test
