#pragma once

#include "app/Equalizer/EqPresets.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <sys/mman.h>
#include <vector>

namespace nimbrel {

// Single-producer, single-consumer ring of interleaved stereo float frames. Positions are
// absolute frame counts. When the reader falls more than `kMaxFill` frames behind, it skips
// to the newest `kKeep` frames: that bounds the delay between capture and playback. The
// writer never waits and never moves the read position, so neither side takes a lock.
template <std::size_t Capacity> class StereoRing {
public:
    static constexpr std::size_t kCapacity = Capacity;
    static constexpr std::uint64_t kMaxFill = 4096;
    static constexpr std::uint64_t kKeep = 2048;
    static_assert(Capacity >= 2 * (kMaxFill + kKeep),
                  "a lapping writer must not reach the kept frames");

    // Pages of its own from the system, zero until written: a ring no sound has passed
    // through costs no memory, and the equaliser is mostly off. (calloc is not enough: once
    // the allocator has handed back a large block it serves blocks this size from its heap,
    // and clears a reused one page by page.)
    StereoRing() {
        void* pages =
            mmap(nullptr, kBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (pages == MAP_FAILED)
            throw std::bad_alloc();
        m_buf.reset(static_cast<float*>(pages));
    }

    // Only while neither side runs.
    void reset() {
        m_write.store(0, std::memory_order_relaxed);
        m_read.store(0, std::memory_order_relaxed);
    }

    // Producer. At most kMaxFill frames per call.
    void write(const float* frames, std::size_t count) {
        const std::uint64_t w = m_write.load(std::memory_order_relaxed);
        std::size_t done = 0;
        while (done < count) {
            const std::size_t at = (w + done) % Capacity;
            const std::size_t run = std::min(count - done, Capacity - at);
            std::memcpy(&m_buf[at * 2], frames + done * 2, run * 2 * sizeof(float));
            done += run;
        }
        m_write.store(w + count, std::memory_order_release);
    }

    // Consumer: takes up to `count` frames, returns how many it took.
    std::size_t read(float* out, std::size_t count) {
        const std::uint64_t w = m_write.load(std::memory_order_acquire);
        const std::uint64_t r = effectiveRead(w, m_read.load(std::memory_order_relaxed));
        const std::size_t n = std::size_t(std::min<std::uint64_t>(w - r, count));
        std::size_t done = 0;
        while (done < n) {
            const std::size_t at = (r + done) % Capacity;
            const std::size_t run = std::min(n - done, Capacity - at);
            std::memcpy(out + done * 2, &m_buf[at * 2], run * 2 * sizeof(float));
            done += run;
        }
        m_read.store(r + n, std::memory_order_release);
        return n;
    }

    // Frames the next read would find.
    std::size_t fill() const {
        const std::uint64_t w = m_write.load(std::memory_order_acquire);
        return std::size_t(w - effectiveRead(w, m_read.load(std::memory_order_acquire)));
    }

private:
    static std::uint64_t effectiveRead(std::uint64_t w, std::uint64_t r) {
        return w - r > kMaxFill ? w - kKeep : r;
    }

    static constexpr std::size_t kBytes = Capacity * 2 * sizeof(float);
    struct Unmap {
        void operator()(float* p) const { munmap(p, kBytes); }
    };
    std::unique_ptr<float[], Unmap> m_buf;
    alignas(64) std::atomic<std::uint64_t> m_write{0};
    alignas(64) std::atomic<std::uint64_t> m_read{0};
};

// Largest block either callback handles at once; the scratch buffers are this big.
inline constexpr std::size_t kEqMaxBlock = 4096;

// One application's ring: the mixer's per-application capture writes it with its gain
// already applied, the render callback adds it into the main signal.
class EqAppSlot {
public:
    static constexpr double kRampSeconds = 0.03;

    StereoRing<16384> ring;
    std::atomic<bool> active{false};
    std::atomic<float> gain{1.0f};    // target
    std::atomic<float> curGain{1.0f}; // ramped, written by the capture side only
    std::atomic<float> rampCoef{0.0007f};

    // Capture side of one session: ramps towards `gain` frame by frame, scales, writes the
    // ring. Returns the peak of what it wrote.
    float captureWithGain(const float* interleaved, std::size_t frames);
    // The per-frame coefficient for a 30 ms time constant.
    static float rampCoefficient(double sampleRate);

    // Render side scratch.
    std::unique_ptr<float[]> renderScratch{new float[kEqMaxBlock * 2]()};

private:
    std::unique_ptr<float[]> m_ioScratch{new float[kEqMaxBlock * 2]()};
};

// One of the application slots, made when it is first needed: most sessions never use any
// of the twelve, and each holds some 200 KB of buffers. The main thread makes it (any access
// through * or -> does); the audio side only looks at existing() and skips a slot that is
// not there yet. Once made, a slot lives as long as its owner.
class LazyAppSlot {
public:
    LazyAppSlot() = default;
    LazyAppSlot(const LazyAppSlot&) = delete;
    LazyAppSlot& operator=(const LazyAppSlot&) = delete;
    ~LazyAppSlot() { delete m_slot.load(std::memory_order_relaxed); }

    // Main thread.
    EqAppSlot& get() const {
        EqAppSlot* slot = m_slot.load(std::memory_order_relaxed);
        if (!slot) {
            slot = new EqAppSlot;
            m_slot.store(slot, std::memory_order_release);
        }
        return *slot;
    }
    EqAppSlot& operator*() const { return get(); }
    EqAppSlot* operator->() const { return &get(); }
    // Any thread; null until the slot was made.
    EqAppSlot* existing() const { return m_slot.load(std::memory_order_acquire); }

private:
    mutable std::atomic<EqAppSlot*> m_slot{nullptr};
};

// Everything the capture callback, the render callback, the application captures and the
// main thread share. Created once and kept; the audio side touches only atomics and the
// lock-free rings.
class EqShared {
public:
    static constexpr int kAppSlots = 12;
    static constexpr std::size_t kAnalyserSize = 2048;
    // A captured block counts as sound above this peak.
    static constexpr float kSilencePeak = 0.0005f;

    StereoRing<32768> ring;
    std::array<LazyAppSlot, kAppSlots> appSlots;

    // Parameters, written by the main thread.
    std::array<std::atomic<float>, kEqBandCount> bandGainDb{};
    std::atomic<float> globalGainDb{0.0f};
    std::atomic<float> balL{1.0f};
    std::atomic<float> balR{1.0f};
    std::atomic<float> width{1.0f};
    // The volume (mute as 0) that our sink applies to what plays into it, left and right.
    // Applications on a session of their own come in past that sink: the render side gives
    // them the same, so the output volume reaches every application alike.
    std::array<std::atomic<float>, 2> sinkVolume{1.0f, 1.0f};

    // Capture statistics.
    std::atomic<float> peak{0.0f};
    std::atomic<std::uint64_t> framesIn{0};
    // Counts captured blocks that carried sound; the main thread notes the time whenever it
    // moved, so the audio side never reads a clock.
    std::atomic<std::uint64_t> loudBlocks{0};

    // Mono analyser ring, written by the render callback.
    std::array<std::atomic<float>, kAnalyserSize> anaBuf{};
    std::atomic<std::uint64_t> anaWrite{0};

    // Empties the main ring and the statistics; only while no callback runs.
    void resetRing();
    // Capture side: interleaved stereo.
    void capture(const float* interleaved, std::size_t frames);
    void noteSound() { loudBlocks.fetch_add(1, std::memory_order_relaxed); }
    // Copy of the analyser ring, oldest sample first.
    void analyserSnapshot(float* out) const;

    // Headroom rule: the global gain is the preamp minus the largest band gain when that is
    // not negative, clamped to ±24 dB.
    static double globalGainFor(double preampDb, const EqGains& gains);
    void setGains(const EqGains& gains, double preampDb);
    // Balance −1 … +1 (NaN as centre) and width 0 … 2 (NaN as 1).
    void setBalance(double balance);
    void setWidth(double width);
};

} // namespace nimbrel
