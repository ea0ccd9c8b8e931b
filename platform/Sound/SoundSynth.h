#pragma once

#include "platform/Time/RandomSource.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

// The bundled system sounds are synthesised here rather than recorded, so that every byte
// we ship is our own and each sound can be regenerated or retuned from its recipe. Plain
// C++ so that the build-time generator needs nothing else.
namespace nimbrel::soundsynth {

inline constexpr int kSampleRate = 44100;

// The named sounds, in the order a sound picker lists them.
inline constexpr std::array<std::string_view, 14> kSoundNames{
    "Basso", "Blow", "Bottle", "Frog", "Funk",   "Glass",     "Hero",
    "Morse", "Ping", "Pop",    "Purr", "Sosumi", "Submarine", "Tink"};

// Mono 16-bit samples at kSampleRate for a named sound, or nothing for an unknown name.
// Noisy sounds draw from `random`, so a seeded source gives the same samples every time.
std::vector<std::int16_t> render(std::string_view name, RandomSource& random);

// A complete RIFF/WAVE file (PCM, mono, 16-bit little-endian) holding `samples`.
std::vector<std::uint8_t> encodeWav(const std::vector<std::int16_t>& samples,
                                    int sampleRate = kSampleRate);

} // namespace nimbrel::soundsynth
