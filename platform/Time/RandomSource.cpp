/*
 * Turns raw 64-bit draws into bounded integers, ranges and unit reals, and implements the
 * generators that supply them. The derived draws reach a generator only through the virtual
 * next(), so a scripted source steers them too. One bounded() call may draw several times.
 */
#include "platform/Time/RandomSource.h"

#include <QRandomGenerator>

namespace nimbrel {

std::uint64_t RandomSource::bounded(std::uint64_t bound) {
    if (bound == 0)
        return 0;
    unsigned __int128 m = static_cast<unsigned __int128>(next()) * bound;
    auto low = static_cast<std::uint64_t>(m);
    if (low < bound) {
        // This is 2^64 mod bound in wrapping arithmetic. For bound 10 it is 6, so a low half of 0
        // to 5 is drawn again.
        const std::uint64_t threshold = (0 - bound) % bound;
        while (low < threshold) {
            m = static_cast<unsigned __int128>(next()) * bound;
            low = static_cast<std::uint64_t>(m);
        }
    }
    return static_cast<std::uint64_t>(m >> 64);
}

std::int64_t RandomSource::inRange(std::int64_t low, std::int64_t high) {
    if (high < low)
        return low;
    const auto span = static_cast<std::uint64_t>(high) - static_cast<std::uint64_t>(low);
    // Here span + 1 would wrap to 0, and bounded(0) would pin the result to low.
    if (span == UINT64_MAX)
        return static_cast<std::int64_t>(next());
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(low) + bounded(span + 1));
}

double RandomSource::unit() {
    return static_cast<double>(next() >> 11) * 0x1.0p-53;
}

RandomSource& RandomSource::system() {
    static SeededRandom source(QRandomGenerator::system()->generate64());
    return source;
}

namespace {
std::uint64_t splitMix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}
std::uint64_t rotl(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}
} // namespace

SeededRandom::SeededRandom(std::uint64_t seed) {
    // Each pass advances the local seed, so the four state words differ even for seed 0.
    for (auto& s : m_s)
        s = splitMix64(seed);
}

std::uint64_t SeededRandom::next() {
    const std::uint64_t result = rotl(m_s[1] * 5, 7) * 9;
    const std::uint64_t t = m_s[1] << 17;
    m_s[2] ^= m_s[0];
    m_s[3] ^= m_s[1];
    m_s[1] ^= m_s[2];
    m_s[0] ^= m_s[3];
    m_s[2] ^= t;
    m_s[3] = rotl(m_s[3], 45);
    return result;
}

std::uint64_t ScriptedRandom::next() {
    ++m_drawn;
    if (!m_values.empty()) {
        m_last = m_values.front();
        m_values.pop_front();
    }
    return m_last;
}

} // namespace nimbrel
