#include "app/Equalizer/EqRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace nimbrel {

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
        m_coeffs[i] = m_shapes[i].coeffs(m_curDb[i]);
        m_left[i].reset();
        m_right[i].reset();
    }
    m_curGlobalDb = m_shared.globalGainDb.load(std::memory_order_relaxed);
    m_globalLinear = std::pow(10.0, m_curGlobalDb / 20.0);
    m_smooth = 1.0 - std::exp(-double(kSmoothBlock) / (0.02 * sampleRate));
    m_limiter.prepare(sampleRate);
}

void EqRenderer::updateGains() {
    for (int i = 0; i < kEqBandCount; ++i) {
        const double target = m_shared.bandGainDb[i].load(std::memory_order_relaxed);
        if (m_curDb[i] == target)
            continue;
        double next = m_curDb[i] + (target - m_curDb[i]) * m_smooth;
        if (std::fabs(target - next) < 0.01)
            next = target;
        m_curDb[i] = next;
        m_coeffs[i] = m_shapes[i].coeffs(next);
    }
    const double global = m_shared.globalGainDb.load(std::memory_order_relaxed);
    if (m_curGlobalDb != global) {
        double next = m_curGlobalDb + (global - m_curGlobalDb) * m_smooth;
        if (std::fabs(global - next) < 0.01)
            next = global;
        m_curGlobalDb = next;
        m_globalLinear = std::pow(10.0, next / 20.0);
    }
}

void EqRenderer::process(float* io, std::size_t frames) {
    for (std::size_t start = 0; start < frames; start += kSmoothBlock) {
        updateGains();
        const std::size_t end = std::min(frames, start + kSmoothBlock);
        // A band at exactly 0 dB is the identity: leave it out.
        std::array<BiquadCoeffs, kEqBandCount> c;
        std::array<BiquadState, kEqBandCount> l, r;
        int active = 0;
        for (int b = 0; b < kEqBandCount; ++b) {
            if (m_curDb[b] == 0.0)
                continue;
            c[active] = m_coeffs[b];
            l[active] = m_left[b];
            r[active] = m_right[b];
            ++active;
        }
        const double g = m_globalLinear;
        // Each sample runs through the whole cascade before the next: the bands of
        // neighbouring samples are independent, so the processor overlaps them.
        for (std::size_t j = start; j < end; ++j) {
            double x = io[2 * j], y = io[2 * j + 1];
            for (int b = 0; b < active; ++b) {
                x = l[b].process(c[b], x);
                y = r[b].process(c[b], y);
            }
            io[2 * j] = float(x * g);
            io[2 * j + 1] = float(y * g);
        }
        for (int b = 0, k = 0; b < kEqBandCount; ++b) {
            if (m_curDb[b] == 0.0) {
                // Zero is the identity band's own state, so a band that comes back starts
                // clean instead of from what it held when it reached 0 dB.
                m_left[b].reset();
                m_right[b].reset();
                continue;
            }
            m_left[b] = l[k];
            m_right[b] = r[k];
            ++k;
        }
    }
    m_limiter.process(io, frames);
}

bool EqRenderer::render(float* out, std::size_t frameCount) {
    const std::size_t frames = std::min(frameCount, kEqMaxBlock);
    float* s = m_scratch.get();
    std::size_t n = m_shared.ring.read(s, frames);
    std::memset(s + n * 2, 0, (frames - n) * 2 * sizeof(float));

    for (auto& slotPtr : m_shared.appSlots) {
        EqAppSlot& slot = *slotPtr;
        if (!slot.active.load(std::memory_order_acquire))
            continue;
        float* rs = slot.renderScratch.get();
        const std::size_t c = slot.ring.read(rs, frames);
        for (std::size_t i = 0; i < c * 2; ++i)
            s[i] += rs[i];
        n = std::max(n, c);
    }

    const float balL = m_shared.balL.load(std::memory_order_relaxed);
    const float balR = m_shared.balR.load(std::memory_order_relaxed);
    const float width = m_shared.width.load(std::memory_order_relaxed);
    const std::uint64_t ana = m_shared.anaWrite.load(std::memory_order_relaxed);
    for (std::size_t j = 0; j < frameCount; ++j) {
        float l = j < frames ? s[2 * j] : 0.0f;
        float r = j < frames ? s[2 * j + 1] : 0.0f;
        const float mid = (l + r) * 0.5f;
        m_shared.anaBuf[(ana + j) % EqShared::kAnalyserSize].store(mid, std::memory_order_relaxed);
        if (width != 1.0f) {
            const float side = (l - r) * 0.5f * width;
            l = mid + side;
            r = mid - side;
        }
        out[2 * j] = l * balL;
        out[2 * j + 1] = r * balR;
    }
    m_shared.anaWrite.store(ana + frameCount, std::memory_order_release);

    for (std::size_t start = 0; start < frameCount; start += kEqMaxBlock)
        process(out + start * 2, std::min(kEqMaxBlock, frameCount - start));
    return n > 0;
}

} // namespace nimbrel
