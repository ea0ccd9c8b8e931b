#pragma once

#include "app/Equalizer/Biquad.h"

#include <cassert>
#include <cstddef>
#include <vector>

namespace nimbrel {

// Left and right of one frame in one two-wide vector of doubles: every operation of a band
// filters both channels at once. Two doubles are what SSE2 carries, and every x86-64 has it.
using StereoSample = double __attribute__((vector_size(16)));

// One peaking band applied to both channels: its coefficients, each held in both lanes, and
// the transposed direct form II state of left and right. A peaking band's b1 equals its a1,
// so the first state update is one product of (input − output) instead of two: one
// multiplication less per band and frame.
struct StereoBiquad {
    StereoSample b0{1, 1}, b1{0, 0}, b2{0, 0}, na2{0, 0};
    StereoSample z1{0, 0}, z2{0, 0};

    // Takes the coefficients of a peaking band (b1 == a1, as PeakingShape makes them).
    void setCoeffs(const BiquadCoeffs& c) {
        assert(c.b1 == c.a1);
        b0 = StereoSample{c.b0, c.b0};
        b1 = StereoSample{c.b1, c.b1};
        b2 = StereoSample{c.b2, c.b2};
        na2 = StereoSample{-c.a2, -c.a2};
    }
    void reset() { z1 = z2 = StereoSample{0, 0}; }
};

inline constexpr int kMaxStereoBands = 10;

// Runs `frames` interleaved stereo frames through bands[0] … bands[count - 1] in that order,
// then scales them by `gain`, in place. Each frame goes through the whole cascade before the
// next one: the bands of neighbouring frames do not depend on each other, so the processor
// overlaps them. Allocates nothing; `count` is at most kMaxStereoBands.
void runStereoCascade(float* io, std::size_t frames, StereoBiquad* const* bands, int count,
                      double gain);

// The instruction-set levels the cascade is compiled for. The baseline is plain x86-64
// (SSE2); the others are used where the processor has them.
enum class CascadeLevel { Baseline, X86_64_V3, X86_64_V4 };
// The levels this processor runs, lowest first.
std::vector<CascadeLevel> supportedCascadeLevels();
// The one runStereoCascade uses: the highest the processor runs, but on processors that run
// eight-double vectors as two halves of four (AMD's family 19h), where the eight-double
// version is the slower, the four-double one.
CascadeLevel bestCascadeLevel();
// The cascade compiled for `level`, which must be one of supportedCascadeLevels().
void runStereoCascadeAt(CascadeLevel level, float* io, std::size_t frames,
                        StereoBiquad* const* bands, int count, double gain);

} // namespace nimbrel
