#include "app/Equalizer/StereoCascade.h"

#include <cstring>
#include <utility>
#include <vector>

// The build targets plain x86-64. Where the compiler can, the cascade is also compiled for
// processors with fused multiply-add (x86-64-v3) and for those with 32 vector registers
// (x86-64-v4, where the state and the coefficients of all ten bands stay in registers); the
// version the processor runs is chosen once.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
#define NIMBREL_CASCADE_VERSIONS 1
#endif

namespace nimbrel {

namespace {

using FloatPair = float __attribute__((vector_size(8)));

// The band count is a constant here, so the band loop unrolls; the coefficients and the
// state are copied into locals, so that they stay in registers (or at fixed places on the
// stack) across the frames instead of being reached through the band pointers.
template <int N>
[[gnu::always_inline]] inline void cascade(float* io, std::size_t frames,
                                           StereoBiquad* const* bands, double gain) {
    constexpr int M = N > 0 ? N : 1;
    StereoSample b0[M], b1[M], b2[M], na2[M], z1[M], z2[M];
    for (int b = 0; b < N; ++b) {
        b0[b] = bands[b]->b0;
        b1[b] = bands[b]->b1;
        b2[b] = bands[b]->b2;
        na2[b] = bands[b]->na2;
        z1[b] = bands[b]->z1;
        z2[b] = bands[b]->z2;
    }
    const StereoSample g{gain, gain};
    for (std::size_t j = 0; j < frames; ++j) {
        FloatPair in;
        std::memcpy(&in, io + 2 * j, sizeof in);
        StereoSample x = __builtin_convertvector(in, StereoSample);
#pragma GCC unroll 16
        for (int b = 0; b < N; ++b) {
            const StereoSample y = b0[b] * x + z1[b];
            z1[b] = b1[b] * (x - y) + z2[b];
            z2[b] = b2[b] * x + na2[b] * y;
            x = y;
        }
        const FloatPair out = __builtin_convertvector(x * g, FloatPair);
        std::memcpy(io + 2 * j, &out, sizeof out);
    }
    for (int b = 0; b < N; ++b) {
        bands[b]->z1 = z1[b];
        bands[b]->z2 = z2[b];
    }
}

template <int... N>
[[gnu::always_inline]] inline void dispatch(std::integer_sequence<int, N...>, float* io,
                                            std::size_t frames, StereoBiquad* const* bands,
                                            int count, double gain) {
    ((count == N ? cascade<N>(io, frames, bands, gain) : void()), ...);
}

void cascadeBaseline(float* io, std::size_t frames, StereoBiquad* const* bands, int count,
                     double gain) {
    dispatch(std::make_integer_sequence<int, kMaxStereoBands + 1>{}, io, frames, bands, count,
             gain);
}

#ifdef NIMBREL_CASCADE_VERSIONS
[[gnu::target("arch=x86-64-v3")]] void
cascadeV3(float* io, std::size_t frames, StereoBiquad* const* bands, int count, double gain) {
    dispatch(std::make_integer_sequence<int, kMaxStereoBands + 1>{}, io, frames, bands, count,
             gain);
}

[[gnu::target("arch=x86-64-v4")]] void
cascadeV4(float* io, std::size_t frames, StereoBiquad* const* bands, int count, double gain) {
    dispatch(std::make_integer_sequence<int, kMaxStereoBands + 1>{}, io, frames, bands, count,
             gain);
}
#endif

using CascadeFn = void (*)(float*, std::size_t, StereoBiquad* const*, int, double);

CascadeFn cascadeFor(CascadeLevel level) {
#ifdef NIMBREL_CASCADE_VERSIONS
    switch (level) {
    case CascadeLevel::X86_64_V4:
        return cascadeV4;
    case CascadeLevel::X86_64_V3:
        return cascadeV3;
    case CascadeLevel::Baseline:
        break;
    }
#endif
    (void)level;
    return cascadeBaseline;
}

// Chosen when the library loads, so the audio thread never waits on it (nor allocates).
const CascadeFn kCascade = cascadeFor(bestCascadeLevel());

} // namespace

CascadeLevel bestCascadeLevel() {
#ifdef NIMBREL_CASCADE_VERSIONS
    __builtin_cpu_init();
    if (__builtin_cpu_supports("x86-64-v4"))
        return CascadeLevel::X86_64_V4;
    if (__builtin_cpu_supports("x86-64-v3"))
        return CascadeLevel::X86_64_V3;
#endif
    return CascadeLevel::Baseline;
}

std::vector<CascadeLevel> supportedCascadeLevels() {
    std::vector<CascadeLevel> out{CascadeLevel::Baseline};
    const CascadeLevel best = bestCascadeLevel();
    if (best >= CascadeLevel::X86_64_V3)
        out.push_back(CascadeLevel::X86_64_V3);
    if (best >= CascadeLevel::X86_64_V4)
        out.push_back(CascadeLevel::X86_64_V4);
    return out;
}

void runStereoCascade(float* io, std::size_t frames, StereoBiquad* const* bands, int count,
                      double gain) {
    if (count < 0 || count > kMaxStereoBands)
        return;
    kCascade(io, frames, bands, count, gain);
}

void runStereoCascadeAt(CascadeLevel level, float* io, std::size_t frames,
                        StereoBiquad* const* bands, int count, double gain) {
    if (count < 0 || count > kMaxStereoBands)
        return;
    cascadeFor(level)(io, frames, bands, count, gain);
}

} // namespace nimbrel
