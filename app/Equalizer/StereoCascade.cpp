#include "app/Equalizer/StereoCascade.h"

#include <cstring>
#include <utility>

// The build targets plain x86-64. Where the compiler can, the cascade is also compiled for
// processors with fused multiply-add (x86-64-v3), and the loader picks the version that the
// processor runs at start.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && defined(__linux__)
#define NIMBREL_CASCADE_CLONES __attribute__((target_clones("default", "arch=x86-64-v3")))
#else
#define NIMBREL_CASCADE_CLONES
#endif

namespace nimbrel {

namespace {

using FloatPair = float __attribute__((vector_size(8)));

// The band count is a constant here, so the band loop unrolls and the state of every band
// stays in registers across the frames.
template <int N>
[[gnu::always_inline]] inline void cascade(float* io, std::size_t frames,
                                           StereoBiquad* const* bands, double gain) {
    StereoSample z1[N > 0 ? N : 1], z2[N > 0 ? N : 1];
    for (int b = 0; b < N; ++b) {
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
            const StereoBiquad& f = *bands[b];
            const StereoSample y = f.b0 * x + z1[b];
            z1[b] = f.b1 * (x - y) + z2[b];
            z2[b] = f.b2 * x + f.na2 * y;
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

} // namespace

NIMBREL_CASCADE_CLONES
void runStereoCascade(float* io, std::size_t frames, StereoBiquad* const* bands, int count,
                      double gain) {
    if (count < 0 || count > kMaxStereoBands)
        return;
    dispatch(std::make_integer_sequence<int, kMaxStereoBands + 1>{}, io, frames, bands, count,
             gain);
}

} // namespace nimbrel
