#include "app/Equalizer/EqRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace nimbrel {

namespace {
using FloatPair = float __attribute__((vector_size(8)));
} // namespace

EqRenderer::EqRenderer(EqShared& shared) : m_shared(shared) {
    prepare(48000.0);
}

void EqRenderer::prepare(double sampleRate) {
    m_sampleRate = sampleRate;
    const auto& freqs = EqPreset::isoFreqs();
    for (int i = 0; i < kEqBandCount; ++i) {
        m_shapes[i] = PeakingShape(freqs[i], sampleRate, kBandOctaves);
        // A new chain starts at the current settings instead of gliding in from flat.
        m_curDb[i] = m_shared.bandGainDb[i].load(std::memory_order_relaxed);
        m_bands[i].setCoeffs(m_shapes[i].coeffs(m_curDb[i]));
        m_bands[i].reset();
    }
    m_curGlobalDb = m_shared.globalGainDb.load(std::memory_order_relaxed);
    m_globalLinear = std::pow(10.0, m_curGlobalDb / 20.0);
    m_smooth = 1.0 - std::exp(-double(kSmoothBlock) / (0.02 * sampleRate));
    m_limiter.prepare(sampleRate);
}

bool EqRenderer::updateGains() {
    bool moving = false;
    for (int i = 0; i < kEqBandCount; ++i) {
        const double target = m_shared.bandGainDb[i].load(std::memory_order_relaxed);
        if (m_curDb[i] == target)
            continue;
        double next = m_curDb[i] + (target - m_curDb[i]) * m_smooth;
        if (std::fabs(target - next) < 0.01)
            next = target;
        m_curDb[i] = next;
        m_bands[i].setCoeffs(m_shapes[i].coeffs(next));
        moving = moving || next != target;
    }
    const double global = m_shared.globalGainDb.load(std::memory_order_relaxed);
    if (m_curGlobalDb != global) {
        double next = m_curGlobalDb + (global - m_curGlobalDb) * m_smooth;
        if (std::fabs(global - next) < 0.01)
            next = global;
        m_curGlobalDb = next;
        m_globalLinear = std::pow(10.0, next / 20.0);
        moving = moving || next != global;
    }
    return moving;
}

void EqRenderer::process(float* io, std::size_t frames) {
    for (std::size_t start = 0, end = 0; start < frames; start = end) {
        // While a gain glides, its steps come every kSmoothBlock frames; otherwise the rest of
        // the block runs in one go.
        end = updateGains() ? std::min(frames, start + kSmoothBlock) : frames;
        // A band at exactly 0 dB is the identity: leave it out. Zero is also its own state,
        // so a band that comes back starts clean instead of from what it held when it
        // reached 0 dB.
        std::array<StereoBiquad*, kEqBandCount> active;
        int count = 0;
        for (int b = 0; b < kEqBandCount; ++b) {
            if (m_curDb[b] != 0.0)
                active[count++] = &m_bands[b];
            else
                m_bands[b].reset();
        }
        runStereoCascade(io + 2 * start, end - start, active.data(), count, m_globalLinear);
    }
    m_limiter.process(io, frames);
}

bool EqRenderer::render(float* out, std::size_t frameCount) {
    const std::size_t frames = std::min(frameCount, kEqMaxBlock);
    float* s = m_scratch.get();
    std::size_t n = m_shared.ring.read(s, frames);
    std::memset(s + n * 2, 0, (frames - n) * 2 * sizeof(float));

    const float sinkVol[2] = {m_shared.sinkVolume[0].load(std::memory_order_relaxed),
                              m_shared.sinkVolume[1].load(std::memory_order_relaxed)};
    for (const LazyAppSlot& lazy : m_shared.appSlots) {
        EqAppSlot* slot = lazy.existing();
        if (!slot || !slot->active.load(std::memory_order_acquire))
            continue;
        float* rs = slot->renderScratch.get();
        const std::size_t c = slot->ring.read(rs, frames);
        for (std::size_t i = 0; i < c; ++i) {
            s[2 * i] += rs[2 * i] * sinkVol[0];
            s[2 * i + 1] += rs[2 * i + 1] * sinkVol[1];
        }
        n = std::max(n, c);
    }

    const float balL = m_shared.balL.load(std::memory_order_relaxed);
    const float balR = m_shared.balR.load(std::memory_order_relaxed);
    const float width = m_shared.width.load(std::memory_order_relaxed);
    const std::uint64_t ana = m_shared.anaWrite.load(std::memory_order_relaxed);
    // Left and right of a frame in one vector, and beside it the same frame swapped: their
    // sum is the mid in both lanes, their difference ±side.
    const FloatPair bal{balL, balR};
    const FloatPair sideScale{0.5f * width, 0.5f * width};
    auto feed = [&](std::size_t j, float mid) {
        m_shared.anaBuf[(ana + j) % EqShared::kAnalyserSize].store(mid, std::memory_order_relaxed);
    };
    if (width == 1.0f) {
        for (std::size_t j = 0; j < frames; ++j) {
            FloatPair v;
            std::memcpy(&v, s + 2 * j, sizeof v);
            feed(j, (v[0] + v[1]) * 0.5f);
            v *= bal;
            std::memcpy(out + 2 * j, &v, sizeof v);
        }
    } else {
        for (std::size_t j = 0; j < frames; ++j) {
            FloatPair v;
            std::memcpy(&v, s + 2 * j, sizeof v);
            const FloatPair swapped{v[1], v[0]};
            const FloatPair mid = (v + swapped) * 0.5f;
            feed(j, mid[0]);
            v = (mid + (v - swapped) * sideScale) * bal;
            std::memcpy(out + 2 * j, &v, sizeof v);
        }
    }
    // Beyond the largest block: silence.
    for (std::size_t j = frames; j < frameCount; ++j) {
        feed(j, 0.0f);
        out[2 * j] = 0.0f;
        out[2 * j + 1] = 0.0f;
    }
    m_shared.anaWrite.store(ana + frameCount, std::memory_order_release);

    for (std::size_t start = 0; start < frameCount; start += kEqMaxBlock)
        process(out + start * 2, std::min(kEqMaxBlock, frameCount - start));
    return n > 0;
}

} // namespace nimbrel
