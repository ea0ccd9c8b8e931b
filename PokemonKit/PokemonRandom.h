#pragma once

#include <QString>
#include <QUuid>

#include <cstdint>
#include <optional>

namespace nimbrel {

// The generator every drawing rule takes and advances: any source of uniformly distributed
// 64-bit outputs. The store adapts its own random source to it; tests pass seeded or scripted
// ones, so a run replays draw for draw.
class PokemonRandomGenerator {
public:
    virtual ~PokemonRandomGenerator() = default;
    virtual std::uint64_t next() = 0;
};

// Uniform integer in [0, n) by Lemire's nearly-divisionless method: x = next(); m = x * n in
// 128 bits; when low(m) < n, t = (2^64 - n) mod n and while low(m) < t draw x again; the
// answer is high(m). Reads one output, more only on the rare rejections. n must be positive;
// 0 answers 0 without reading.
std::uint64_t boundedDraw(PokemonRandomGenerator& random, std::uint64_t n);

// Where new identifiers come from (eggs, gifts, encounters, the player code of a new ledger).
class UuidSource {
public:
    virtual ~UuidSource() = default;
    virtual QUuid next() = 0;
};

// Version 4 (random) identifiers built from a generator's outputs.
class RandomUuidSource final : public UuidSource {
public:
    explicit RandomUuidSource(PokemonRandomGenerator& random) : m_random(random) {}
    QUuid next() override;

private:
    PokemonRandomGenerator& m_random;
};

// The standard text form of an identifier: 36 characters, upper-case hexadecimal digits,
// groups of 8-4-4-4-12 joined by "-".
QString uuidText(const QUuid& uuid);
// Reads exactly that form (either letter case); nothing for anything else, braces included.
std::optional<QUuid> parseUuidText(const QString& text);

} // namespace nimbrel
