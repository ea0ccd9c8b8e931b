/*
 * Opens and tears down a PipeWire client connection and builds the stereo streams used on it.
 * open() starts a loop thread and attaches listeners; after that the thread delivers core events,
 * while callers holding the loop lock use beginSync() and waitSynced() to wait for the server. The
 * two sides meet in the last answered sequence number and the broken flag, which the event
 * handlers set before they signal the loop. Streams are made by newStereoSinkStream() and started
 * by connectStream() with a StereoF32Format.
 */
#include "app/Equalizer/PipeWireSupport.h"

#include <cerrno>

namespace nimbrel {

namespace {

void ensurePipeWireInit() {
    // A function-local static is initialised once, even when several threads arrive together, so
    // pw_init runs a single time.
    static const bool once = [] {
        pw_init(nullptr, nullptr);
        return true;
    }();
    (void)once;
}

} // namespace

bool PipeWireConnection::open(const char* loopName, const Handlers& handlers,
                              const std::function<void()>& whileLocked) {
    close();
    ensurePipeWireInit();
    m_handlers = handlers;
    // The tables are members because the listeners keep pointers to them; locals would dangle once
    // open() returns.
    m_coreEvents = pw_core_events{};
    m_coreEvents.version = PW_VERSION_CORE_EVENTS;
    m_coreEvents.done = &PipeWireConnection::onDone;
    m_coreEvents.error = &PipeWireConnection::onError;
    m_registryEvents = pw_registry_events{};
    m_registryEvents.version = PW_VERSION_REGISTRY_EVENTS;
    m_registryEvents.global = handlers.global;
    m_registryEvents.global_remove = handlers.globalRemove;

    m_loop = pw_thread_loop_new(loopName, nullptr);
    if (!m_loop)
        return false;
    m_context = pw_context_new(pw_thread_loop_get_loop(m_loop),
                               pw_properties_new(PW_KEY_APP_NAME, "Nimbrel", nullptr), 0);
    if (!m_context || pw_thread_loop_start(m_loop) < 0) {
        // close() copes with a half-built connection, since release() tests each pointer. The same
        // holds when connecting fails below.
        close();
        return false;
    }
    // The lock is held from connecting until the listeners are attached and whileLocked has run.
    // The loop thread can't dispatch in between, so no early registry event is lost.
    pw_thread_loop_lock(m_loop);
    m_core = pw_context_connect(m_context, nullptr, 0);
    if (m_core) {
        pw_core_add_listener(m_core, &m_coreListener, &m_coreEvents, this);
        m_registry = pw_core_get_registry(m_core, PW_VERSION_REGISTRY, 0);
        pw_registry_add_listener(m_registry, &m_registryListener, &m_registryEvents,
                                 m_handlers.data);
        if (whileLocked)
            whileLocked();
    }
    pw_thread_loop_unlock(m_loop);
    if (!m_core) {
        close();
        return false;
    }
    m_broken = false;
    return true;
}

void PipeWireConnection::release() {
    // Freed in reverse order of creation, because each object depends on the next one down. Hooks
    // are unlinked before their objects go, and the pointers are nulled so a second call does
    // nothing. The loop must already be stopped.
    if (m_registry) {
        spa_hook_remove(&m_registryListener);
        pw_proxy_destroy(reinterpret_cast<pw_proxy*>(m_registry));
        m_registry = nullptr;
    }
    if (m_core) {
        spa_hook_remove(&m_coreListener);
        pw_core_disconnect(m_core);
        m_core = nullptr;
    }
    if (m_context) {
        pw_context_destroy(m_context);
        m_context = nullptr;
    }
    if (m_loop) {
        pw_thread_loop_destroy(m_loop);
        m_loop = nullptr;
    }
}

int PipeWireConnection::beginSync() {
    return pw_core_sync(m_core, PW_ID_CORE, 0);
}

bool PipeWireConnection::waitSynced(int seq, int seconds) {
    // The wait gives up the loop lock while it sleeps, which is what lets onDone() and onError()
    // run. A wake-up may belong to another round trip, so the condition is tested again; a later
    // answer also covers earlier ones. The timeout applies to each wait, not to the total.
    while (m_lastDoneSeq < seq && !m_broken) {
        if (pw_thread_loop_timed_wait(m_loop, seconds) != 0)
            return false;
    }
    return !m_broken;
}

void PipeWireConnection::onDone(void* data, uint32_t id, int seq) {
    auto* self = static_cast<PipeWireConnection*>(data);
    if (id != PW_ID_CORE)
        return;
    // Stored before signalling, so the woken waiter sees the new number.
    self->m_lastDoneSeq = seq;
    pw_thread_loop_signal(self->m_loop, false);
    if (self->m_handlers.done)
        self->m_handlers.done(self->m_handlers.data, seq);
}

void PipeWireConnection::onError(void* data, uint32_t id, int, int res, const char* message) {
    auto* self = static_cast<PipeWireConnection*>(data);
    // Only a broken pipe on the core means the server is gone. Other errors, such as one on a
    // single bound object, leave the connection in use.
    if (id != PW_ID_CORE || res != -EPIPE)
        return;
    self->m_broken = true;
    // Wakes a waiter at once, so it needn't sit out its timeout.
    pw_thread_loop_signal(self->m_loop, false);
    if (self->m_handlers.lost)
        self->m_handlers.lost(self->m_handlers.data, message);
}

StereoF32Format::StereoF32Format(double sampleRate) {
    // The builder writes the format into m_buffer and the param points there, which is why the
    // object can't be copied. A fractional rate is truncated: 44100.9 becomes 44100.
    spa_pod_builder b = SPA_POD_BUILDER_INIT(m_buffer, sizeof(m_buffer));
    spa_audio_info_raw info{};
    info.format = SPA_AUDIO_FORMAT_F32;
    info.rate = uint32_t(sampleRate);
    info.channels = 2;
    info.position[0] = SPA_AUDIO_CHANNEL_FL;
    info.position[1] = SPA_AUDIO_CHANNEL_FR;
    m_params[0] = spa_format_audio_raw_build(&b, SPA_PARAM_EnumFormat, &info);
}

pw_stream* newStereoSinkStream(pw_core* core, const char* nodeName, const char* description,
                               std::initializer_list<std::pair<const char*, const char*>> extra) {
    pw_properties* props = pw_properties_new(
        PW_KEY_MEDIA_CLASS, "Audio/Sink", PW_KEY_NODE_NAME, nodeName, PW_KEY_NODE_DESCRIPTION,
        description, "audio.position", "[ FL FR ]", PW_KEY_NODE_GROUP, kEqNodeGroup, nullptr);
    // Applied after the basic properties, so an extra entry with the same key replaces the basic
    // one.
    for (const auto& [key, value] : extra) {
        if (props)
            pw_properties_set(props, key, value);
    }
    // pw_stream_new takes over the properties, on failure too, so they are not freed here.
    return pw_stream_new(core, description, props);
}

bool connectStream(pw_stream* stream, pw_direction direction, StereoF32Format& format) {
    // RT_PROCESS makes the process callback run directly on the real-time thread, so a callback
    // given to these streams must not block.
    const auto flags = pw_stream_flags(PW_STREAM_FLAG_AUTOCONNECT | PW_STREAM_FLAG_MAP_BUFFERS |
                                       PW_STREAM_FLAG_RT_PROCESS);
    return pw_stream_connect(stream, direction, PW_ID_ANY, flags, format.params(), 1) >= 0;
}

} // namespace nimbrel
