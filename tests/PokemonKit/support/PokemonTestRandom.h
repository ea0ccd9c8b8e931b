#pragma once

#include "PokemonKit/PokemonRandom.h"

#include <cstdint>
#include <deque>

namespace nimbrel::test {

// SplitMix64: a tiny seeded generator whose outputs are easy to reproduce anywhere.
class SplitMix64Random final : public PokemonRandomGenerator {
public:
    explicit SplitMix64Random(std::uint64_t seed) : m_state(seed) {}
    std::uint64_t next() override;

private:
    std::uint64_t m_state;
};

// Hands out queued outputs in order and counts the reads; reading past the end fails the
// running test and throws, so a rule that draws more than scripted is caught.
class ScriptedRandom final : public PokemonRandomGenerator {
public:
    ScriptedRandom() = default;

    // Queues one raw 64-bit output.
    ScriptedRandom& push(std::uint64_t output);
    // Queues the output that makes the next bounded draw over n answer k on its first read.
    ScriptedRandom& pushDraw(std::uint64_t k, std::uint64_t n);

    std::uint64_t next() override;
    std::size_t reads() const { return m_reads; }
    std::size_t remaining() const { return m_queue.size(); }

private:
    std::deque<std::uint64_t> m_queue;
    std::size_t m_reads = 0;
};

// The smallest x for which Lemire's method over n answers k without a rejection.
std::uint64_t lemireOutputFor(std::uint64_t k, std::uint64_t n);

} // namespace nimbrel::test
