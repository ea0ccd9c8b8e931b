#pragma once

// Plumbing shared by the PipeWire backends of the equaliser. Only .cpp files include this:
// it brings in the PipeWire headers.

#include "app/Equalizer/EqShared.h"

#include <pipewire/pipewire.h>
#include <spa/param/audio/format-utils.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <utility>

namespace nimbrel {

// Holds the loop lock for a scope; unlock() lets go early (e.g. before a call that locks again).
class PipeWireLoopLock {
public:
    explicit PipeWireLoopLock(pw_thread_loop* loop) : m_loop(loop) { pw_thread_loop_lock(m_loop); }
    ~PipeWireLoopLock() { unlock(); }
    PipeWireLoopLock(const PipeWireLoopLock&) = delete;
    PipeWireLoopLock& operator=(const PipeWireLoopLock&) = delete;

    void unlock() {
        if (m_loop)
            pw_thread_loop_unlock(m_loop);
        m_loop = nullptr;
    }

private:
    pw_thread_loop* m_loop;
};

// One client connection: a thread loop, its context, the core and the registry. The
// connection answers the core's round trips and notices a lost server itself; the owner
// sees the registry and, if it wants, both core events after they are noted.
class PipeWireConnection {
public:
    // Called on the loop thread with `data`.
    struct Handlers {
        void* data = nullptr;
        void (*global)(void* data, uint32_t id, uint32_t permissions, const char* type,
                       uint32_t version, const spa_dict* props) = nullptr;
        void (*globalRemove)(void* data, uint32_t id) = nullptr;
        void (*done)(void* data, int seq) = nullptr;             // optional
        void (*lost)(void* data, const char* message) = nullptr; // optional; message may be null
    };

    PipeWireConnection() = default;
    ~PipeWireConnection() { close(); }
    PipeWireConnection(const PipeWireConnection&) = delete;
    PipeWireConnection& operator=(const PipeWireConnection&) = delete;

    // Starts the loop and connects (closing any earlier connection first). `whileLocked`
    // runs once connected, before the loop lock is let go.
    bool open(const char* loopName, const Handlers& handlers,
              const std::function<void()>& whileLocked = {});

    // Stops the loop, lets `dropOwn` free what the owner made on this connection (streams,
    // bound proxies), then frees the registry, core, context and loop.
    template <typename DropOwn> void close(DropOwn&& dropOwn) {
        if (m_loop)
            pw_thread_loop_stop(m_loop);
        dropOwn();
        release();
    }
    void close() {
        close([] {});
    }

    bool connected() const { return m_core != nullptr; }
    // Set on the loop thread when the server went away; cleared by the next open().
    bool broken() const { return m_broken; }
    pw_thread_loop* loop() const { return m_loop; }
    pw_core* core() const { return m_core; }
    pw_registry* registry() const { return m_registry; }

    // Loop lock held. Asks the server for a round trip and returns its sequence number.
    int beginSync();
    // Loop lock held. Waits until the server has answered `seq`; false on a timeout or a lost
    // connection.
    bool waitSynced(int seq, int seconds);

private:
    void release();
    static void onDone(void* data, uint32_t id, int seq);
    static void onError(void* data, uint32_t id, int, int res, const char* message);

    Handlers m_handlers;
    pw_core_events m_coreEvents{};
    pw_registry_events m_registryEvents{};
    pw_thread_loop* m_loop = nullptr;
    pw_context* m_context = nullptr;
    pw_core* m_core = nullptr;
    pw_registry* m_registry = nullptr;
    spa_hook m_coreListener{};
    spa_hook m_registryListener{};
    bool m_broken = false;
    int m_lastDoneSeq = -1;
};

// The format our streams offer: interleaved stereo F32 (FL, FR) at one rate. The param
// points into this object, so it stays where it was built.
class StereoF32Format {
public:
    explicit StereoF32Format(double sampleRate);
    StereoF32Format(const StereoF32Format&) = delete;
    StereoF32Format& operator=(const StereoF32Format&) = delete;

    const spa_pod** params() { return m_params; }

private:
    uint8_t m_buffer[1024];
    const spa_pod* m_params[1];
};

inline constexpr std::size_t kStereoF32FrameBytes = 2 * sizeof(float);

// The equaliser's nodes are scheduled as one group: a player's stream into any of its
// sinks starts the equaliser's output with it, which is passive (it alone keeps nothing
// running, so the device can go idle while nothing plays).
inline constexpr const char* kEqNodeGroup = "nimbrel-equalizer";

// A stream that shows up as a virtual stereo output ("Audio/Sink"), in the equaliser's node
// group: what applications play into it is what the stream captures. Null on failure.
pw_stream*
newStereoSinkStream(pw_core* core, const char* nodeName, const char* description,
                    std::initializer_list<std::pair<const char*, const char*>> extra = {});

// Connects with the flags all our streams use (autoconnect, mapped buffers, process on the
// real-time thread).
bool connectStream(pw_stream* stream, pw_direction direction, StereoF32Format& format);

// The events of one of our streams: `process` runs on the real-time thread, `stateChanged`
// (optional) on the loop thread.
inline pw_stream_events streamEvents(void (*process)(void* data),
                                     void (*stateChanged)(void* data, pw_stream_state old,
                                                          pw_stream_state state,
                                                          const char* error) = nullptr) {
    pw_stream_events e{};
    e.version = PW_VERSION_STREAM_EVENTS;
    e.state_changed = stateChanged;
    e.process = process;
    return e;
}

// Real-time: hands the interleaved stereo frames of a captured buffer to `block` in pieces of
// at most kEqMaxBlock frames. No locks, no allocation.
template <typename Block> inline void forEachCapturedBlock(const spa_data& d, Block&& block) {
    if (!d.data || !d.chunk)
        return;
    const auto* samples = reinterpret_cast<const float*>(static_cast<const uint8_t*>(d.data) +
                                                         (d.chunk->offset % d.maxsize));
    std::size_t frames = std::min<std::size_t>(d.chunk->size, d.maxsize) / kStereoF32FrameBytes;
    while (frames > 0) {
        const std::size_t n = std::min(frames, kEqMaxBlock);
        block(samples, n);
        samples += n * 2;
        frames -= n;
    }
}

} // namespace nimbrel
