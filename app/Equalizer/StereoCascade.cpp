#include "app/Equalizer/StereoCascade.h"

#include <algorithm>
#include <cstring>
#include <type_traits>
#include <utility>
#include <vector>

// The build targets plain x86-64. Where the compiler can, the cascade is also compiled for
// processors with fused multiply-add and four-double vectors (x86-64-v3) and for those with
// eight-double vectors (x86-64-v4); those two run the bands side by side (see wavefront()).
// The version the processor runs is chosen once.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
#define NIMBREL_CASCADE_VERSIONS 1
#include <cpuid.h>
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

// The cascade with the bands side by side: a vector of W doubles holds W / 2 bands, left and
// right of each, and at step s band p filters frame s - p (a wavefront). Each step runs every
// band of a vector in one instruction, and a band's output moves one band on (one lane pair
// up) to be the next band's input at the next step. A plain cascade has ten short
// recurrences a frame, each waiting on the band before; here the only wait is one band's
// step and one shuffle.
//
// The band's update is rearranged so that its two states need only the band's input and
// their old values, not its output:
//   y = b0 x + z1,  z1' = b1 (1 - b0) x - b1 z1 + z2,  z2' = (b2 - a2 b0) x - a2 z1
// (transposed direct form II with a1 = b1, as every peaking band has). The states are the
// same as the plain cascade's, so either version can carry on from the other.
template <int W> struct Lanes;
template <> struct Lanes<4> {
    using Doubles = double __attribute__((vector_size(32)));
    using Index = long long __attribute__((vector_size(32)));
    using Floats = float __attribute__((vector_size(16)));
    using Frames = unsigned long long __attribute__((vector_size(16)));
};
template <> struct Lanes<8> {
    using Doubles = double __attribute__((vector_size(64)));
    using Index = long long __attribute__((vector_size(64)));
    using Floats = float __attribute__((vector_size(32)));
    using Frames = unsigned long long __attribute__((vector_size(32)));
};

template <int W, int N>
[[gnu::always_inline]] inline void wavefront(float* io, std::size_t frames,
                                             StereoBiquad* const* bands, double gain) {
    using V = typename Lanes<W>::Doubles;
    constexpr int kPer = W / 2;                     // bands a vector
    constexpr int kVectors = (N + kPer - 1) / kPer; // the slots past the last band are flat
    constexpr int kLast = N - 1;                    // the step a frame leaves the last band
    constexpr int kOutVector = kLast / kPer;
    constexpr int kOutLane = 2 * (kLast % kPer);
    V b0[kVectors], c1[kVectors], nb1[kVectors], c2[kVectors], na2[kVectors];
    V z1[kVectors], z2[kVectors], y[kVectors], slot[kVectors];
    for (int v = 0; v < kVectors; ++v) {
        for (int k = 0; k < kPer; ++k) {
            const int p = v * kPer + k;
            StereoBiquad flat;
            const StereoBiquad& band = p < N ? *bands[p] : flat;
            const double B0 = band.b0[0], B1 = band.b1[0], B2 = band.b2[0];
            const double NA2 = band.na2[0];
            for (int c = 0; c < 2; ++c) {
                const int l = 2 * k + c;
                b0[v][l] = B0;
                c1[v][l] = B1 * (1 - B0);
                nb1[v][l] = -B1;
                c2[v][l] = B2 + NA2 * B0;
                na2[v][l] = NA2;
                z1[v][l] = band.z1[c];
                z2[v][l] = band.z2[c];
                y[v][l] = 0;
                slot[v][l] = p;
            }
        }
    }
    // Lanes 0 and 1 from the end of the first operand, the rest from the second moved up.
    typename Lanes<W>::Index up;
    for (int l = 0; l < W; ++l)
        up[l] = l < 2 ? W - 2 + l : W + l - 2;
    const long n = long(frames);
    const StereoSample g{gain, gain};
    // One step. While the wavefront fills (the first kLast steps) and drains (the last
    // kLast), the bands with no frame at this step keep their state.
    auto step = [&](long s, auto edge) __attribute__((always_inline)) {
        constexpr bool kEdge = decltype(edge)::value;
        V in{};
        if (!kEdge || s < n) {
            // The frame's two floats in every lane pair, as doubles.
            unsigned long long pair;
            std::memcpy(&pair, io + 2 * s, sizeof pair);
            const typename Lanes<W>::Frames spread = typename Lanes<W>::Frames{} + pair;
            in = __builtin_convertvector((typename Lanes<W>::Floats)spread, V);
        }
#pragma GCC unroll 8
        for (int v = kVectors - 1; v >= 0; --v) {
            const V x = __builtin_shuffle(v ? y[v - 1] : in, y[v], up);
            y[v] = b0[v] * x + z1[v];
            const V nextZ1 = c1[v] * x + (nb1[v] * z1[v] + z2[v]);
            const V nextZ2 = c2[v] * x + na2[v] * z1[v];
            if constexpr (kEdge) {
                const V frame = double(s) - slot[v];
                const auto busy = (frame >= 0) & (frame < double(n));
                z1[v] = busy ? nextZ1 : z1[v];
                z2[v] = busy ? nextZ2 : z2[v];
            } else {
                z1[v] = nextZ1;
                z2[v] = nextZ2;
            }
        }
        const long out = s - kLast;
        if (!kEdge || (out >= 0 && out < n)) {
            const StereoSample o{y[kOutVector][kOutLane], y[kOutVector][kOutLane + 1]};
            const FloatPair f = __builtin_convertvector(o * g, FloatPair);
            std::memcpy(io + 2 * out, &f, sizeof f);
        }
    };
    long s = 0;
    for (; s < std::min<long>(kLast, n); ++s)
        step(s, std::true_type{});
    for (; s < n; ++s)
        step(s, std::false_type{});
    for (; s < n + kLast; ++s)
        step(s, std::true_type{});
    for (int p = 0; p < N; ++p) {
        const int v = p / kPer, l = 2 * (p % kPer);
        bands[p]->z1 = StereoSample{z1[v][l], z1[v][l + 1]};
        bands[p]->z2 = StereoSample{z2[v][l], z2[v][l + 1]};
    }
}

template <int W, int... N>
[[gnu::always_inline]] inline void dispatchWide(std::integer_sequence<int, N...>, float* io,
                                                std::size_t frames, StereoBiquad* const* bands,
                                                int count, double gain) {
    if (count == 0 || frames == 0) {
        cascade<0>(io, frames, bands, gain);
        return;
    }
    ((count == N + 1 ? wavefront<W, N + 1>(io, frames, bands, gain) : void()), ...);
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
    dispatchWide<4>(std::make_integer_sequence<int, kMaxStereoBands>{}, io, frames, bands, count,
                    gain);
}

[[gnu::target("arch=x86-64-v4")]] void
cascadeV4(float* io, std::size_t frames, StereoBiquad* const* bands, int count, double gain) {
    dispatchWide<8>(std::make_integer_sequence<int, kMaxStereoBands>{}, io, frames, bands, count,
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

namespace {

CascadeLevel highestCascadeLevel() {
#ifdef NIMBREL_CASCADE_VERSIONS
    __builtin_cpu_init();
    if (__builtin_cpu_supports("x86-64-v4"))
        return CascadeLevel::X86_64_V4;
    if (__builtin_cpu_supports("x86-64-v3"))
        return CascadeLevel::X86_64_V3;
#endif
    return CascadeLevel::Baseline;
}

// AMD's family 19h (Zen 3 and Zen 4) splits every eight-double operation into two of four,
// so the wide wavefront does the same work in more steps, and its lane moves cross halves.
// Measured on one of them: the whole chain 10 to 15 % faster with four-double vectors.
bool splitsWideVectors() {
#ifdef NIMBREL_CASCADE_VERSIONS
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (!__get_cpuid(0, &eax, &ebx, &ecx, &edx))
        return false;
    // "AuthenticAMD", in the order the registers hold it.
    const bool amd = ebx == 0x68747541 && edx == 0x69746e65 && ecx == 0x444d4163;
    if (!amd || !__get_cpuid(1, &eax, &ebx, &ecx, &edx))
        return false;
    const unsigned baseFamily = (eax >> 8) & 0xf;
    const unsigned family = baseFamily == 0xf ? baseFamily + ((eax >> 20) & 0xff) : baseFamily;
    return family == 0x19;
#else
    return false;
#endif
}

} // namespace

CascadeLevel bestCascadeLevel() {
    const CascadeLevel highest = highestCascadeLevel();
    if (highest == CascadeLevel::X86_64_V4 && splitsWideVectors())
        return CascadeLevel::X86_64_V3;
    return highest;
}

std::vector<CascadeLevel> supportedCascadeLevels() {
    std::vector<CascadeLevel> out{CascadeLevel::Baseline};
    const CascadeLevel highest = highestCascadeLevel();
    if (highest >= CascadeLevel::X86_64_V3)
        out.push_back(CascadeLevel::X86_64_V3);
    if (highest >= CascadeLevel::X86_64_V4)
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
