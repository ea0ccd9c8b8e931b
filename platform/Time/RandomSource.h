#pragma once

#include <cstdint>
#include <deque>
#include <initializer_list>

namespace nimbrel {

// A 64-bit random source advanced in place. Logic that draws takes one, so a seeded or
// scripted source makes every draw reproducible in tests.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual std::uint64_t next() = 0;

    // Uniform integer in [0, bound), without modulo bias (Lemire's multiply-and-reject).
    // A bound of 0 gives 0.
    std::uint64_t bounded(std::uint64_t bound);
    // Uniform integer in [low, high]; gives `low` when high < low.
    std::int64_t inRange(std::int64_t low, std::int64_t high);
    // Uniform real in [0, 1) from the top 53 bits.
    double unit();
    bool chance(double probability) { return unit() < probability; }

    // A source seeded from the operating system, for production use on the main thread.
    static RandomSource& system();
};

// xoshiro256** seeded through SplitMix64: fast, small state, good statistical quality.
class SeededRandom final : public RandomSource {
public:
    explicit SeededRandom(std::uint64_t seed);
    std::uint64_t next() override;

private:
    std::uint64_t m_s[4];
};

// Returns the given values in order, then repeats the last one (0 if none): a test writes
// down exactly what each draw sees.
class ScriptedRandom final : public RandomSource {
public:
    ScriptedRandom(std::initializer_list<std::uint64_t> values) : m_values(values) {}
    void push(std::uint64_t value) { m_values.push_back(value); }
    std::uint64_t next() override;
    std::size_t drawn() const { return m_drawn; }

private:
    std::deque<std::uint64_t> m_values;
    std::uint64_t m_last = 0;
    std::size_t m_drawn = 0;
};

} // namespace nimbrel
