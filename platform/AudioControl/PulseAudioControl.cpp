/*
 * Follows and sets the volume of the default output through PulseAudio's asynchronous client,
 * which runs on a thread of its own. Once the context is ready, each subscribed event starts the
 * same chain: ask the server for the default sink's name, look that sink up, note its index,
 * channels and mute state, and post a reading. Calls from the main thread take the loop's lock
 * before they touch the context, and readings come back as queued calls to report. When the
 * connection is lost, a timer on the main thread makes a new context after three seconds.
 */
#include "platform/AudioControl/PulseAudioControl.h"

#include <QLoggingCategory>
#include <QTimer>

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <cmath>

Q_LOGGING_CATEGORY(lcAudioControl, "nimbrel.audiocontrol")

namespace nimbrel {

// Everything below runs on PulseAudio's loop thread or under its lock; results reach the
// main thread only through PulseAudioControl::report, queued.
struct PulseAudioControl::Impl {
    // Receiver of all queued calls. Its destructor stops the loop thread before this struct goes
    // away.
    PulseAudioControl* owner = nullptr;
    Names names;
    pa_threaded_mainloop* loop = nullptr;
    pa_context* context = nullptr;
    // The real sink found by the last lookup; PA_INVALID_INDEX means there is none to set, and
    // setVolume then sends nothing.
    uint32_t sink = PA_INVALID_INDEX;
    uint8_t channels = 2;
    bool muted = false;
    // Spans the callbacks of one stream listing: cleared before the request, set by the matching
    // entry, read at the end of the list.
    bool foundPlayback = false;
    bool warnedOnce = false;

    // `serverAnswers` is false only where the connection to the server failed or ended.
    void post(std::optional<double> volume, bool ok, bool serverAnswers = true) {
        // The owner is also the context object of the queued call, so Qt drops a call still
        // waiting when the owner is destroyed.
        PulseAudioControl* o = owner;
        QMetaObject::invokeMethod(
            o, [o, volume, ok, serverAnswers] { o->report(volume, ok, serverAnswers); },
            Qt::QueuedConnection);
    }

    // ---- loop thread ------------------------------------------------------------------------

    void resolve() {
        // A refresh may come while the connection is still being made; the READY state resolves
        // anyway, so nothing is lost.
        if (!context || pa_context_get_state(context) != PA_CONTEXT_READY)
            return;
        // Dropping the reference gives up only our handle on the operation; the request goes on
        // and onServer gets the reply. The same holds for the other requests here.
        if (pa_operation* op = pa_context_get_server_info(context, &Impl::onServer, this))
            pa_operation_unref(op);
    }

    static void onServer(pa_context* c, const pa_server_info* info, void* data) {
        auto* self = static_cast<Impl*>(data);
        const QString name = info && info->default_sink_name
                                 ? QString::fromUtf8(info->default_sink_name)
                                 : QString();
        // Covers a failed request, where info is null, as well as a server without a default sink.
        if (name.isEmpty()) {
            self->sink = PA_INVALID_INDEX;
            self->post(std::nullopt, false);
            return;
        }
        // When the virtual sink is the default, the volume to follow is that of the sink its
        // playback stream feeds, so the streams are searched for that one. An empty virtualSink
        // name turns this detour off.
        if (!self->names.virtualSink.isEmpty() && name == self->names.virtualSink) {
            self->foundPlayback = false;
            if (pa_operation* op = pa_context_get_sink_input_info_list(c, &Impl::onInput, self))
                pa_operation_unref(op);
            return;
        }
        const QByteArray utf8 = name.toUtf8();
        if (pa_operation* op =
                pa_context_get_sink_info_by_name(c, utf8.constData(), &Impl::onSink, self))
            pa_operation_unref(op);
    }

    static void onInput(pa_context* c, const pa_sink_input_info* info, int eol, void* data) {
        auto* self = static_cast<Impl*>(data);
        // The callback runs once per stream, then once more with eol set, negative on an error. If
        // the stream was found, onSink posts the reading and the end of the list stays silent.
        if (eol) {
            if (!self->foundPlayback) {
                // The equaliser is between outputs: nothing real to set for now.
                self->sink = PA_INVALID_INDEX;
                self->post(std::nullopt, false);
            }
            return;
        }
        if (!info || self->foundPlayback)
            return;
        const char* node = pa_proplist_gets(info->proplist, "node.name");
        if (node && QString::fromUtf8(node) == self->names.virtualPlayback) {
            self->foundPlayback = true;
            if (pa_operation* op =
                    pa_context_get_sink_info_by_index(c, info->sink, &Impl::onSink, self))
                pa_operation_unref(op);
        }
    }

    static void onSink(pa_context*, const pa_sink_info* info, int eol, void* data) {
        auto* self = static_cast<Impl*>(data);
        // Negative means the lookup failed, for example because the sink went away after its name
        // was read. A positive eol only closes a list whose entry has been handled already.
        if (eol < 0) {
            self->sink = PA_INVALID_INDEX;
            self->post(std::nullopt, false);
            return;
        }
        if (eol || !info)
            return;
        self->sink = info->index;
        self->channels = info->volume.channels > 0 ? info->volume.channels : 2;
        self->muted = info->mute != 0;
        // A muted sink reads as 0 whatever its stored volume. Otherwise the channel average is
        // taken against PA_VOLUME_NORM (65536): 32768 gives 0.5, and a sink amplified beyond 100 %
        // still reads 1.
        const double level =
            self->muted ? 0.0
                        : std::clamp(double(pa_cvolume_avg(&info->volume)) / double(PA_VOLUME_NORM),
                                     0.0, 1.0);
        self->post(level, true);
    }

    static void onEvent(pa_context*, pa_subscription_event_type_t, uint32_t, void* data) {
        // The event's details are not used: starting again from the server info covers a new
        // default, a volume or mute change and a moved stream alike.
        static_cast<Impl*>(data)->resolve();
    }

    static void onState(pa_context* c, void* data) {
        auto* self = static_cast<Impl*>(data);
        switch (pa_context_get_state(c)) {
        case PA_CONTEXT_READY: {
            pa_context_set_subscribe_callback(c, &Impl::onEvent, self);
            // Sink events bring volume and mute, server events a new default, and sink-input
            // events the virtual playback stream moving to another output.
            const auto mask =
                pa_subscription_mask_t(PA_SUBSCRIPTION_MASK_SINK | PA_SUBSCRIPTION_MASK_SERVER |
                                       PA_SUBSCRIPTION_MASK_SINK_INPUT);
            if (pa_operation* op = pa_context_subscribe(c, mask, nullptr, nullptr))
                pa_operation_unref(op);
            self->resolve();
            break;
        }
        // A context that failed or ended cannot be connected again, so the retry goes through
        // connect, which makes a new one.
        case PA_CONTEXT_FAILED:
        case PA_CONTEXT_TERMINATED:
            self->sink = PA_INVALID_INDEX;
            self->post(std::nullopt, false, false);
            // Retries can go on for as long as no server runs; the flag keeps them from repeating
            // the warning.
            if (!self->warnedOnce) {
                self->warnedOnce = true;
                PulseAudioControl* o = self->owner;
                QMetaObject::invokeMethod(
                    o,
                    [] { qCWarning(lcAudioControl, "⚠️ Volume: no sound server; retrying"); },
                    Qt::QueuedConnection);
            }
            // Connect again later, from the main thread.
            QMetaObject::invokeMethod(
                self->owner,
                [o = self->owner] { QTimer::singleShot(3000, o, [o] { o->m_impl->connect(); }); },
                Qt::QueuedConnection);
            break;
        default:
            break;
        }
    }

    // ---- main thread ------------------------------------------------------------------------

    void connect() {
        if (!loop)
            return;
        // Callbacks run with this lock held on the loop thread, so none of them can see the
        // context while it is being replaced.
        pa_threaded_mainloop_lock(loop);
        if (context) {
            pa_context_disconnect(context);
            pa_context_unref(context);
        }
        context = pa_context_new(pa_threaded_mainloop_get_api(loop), "Nimbrel");
        if (context) {
            // Set before connecting, so that no state change is missed.
            pa_context_set_state_callback(context, &Impl::onState, this);
            // With NOFAIL the context waits for a server that is not running yet instead of
            // failing at once.
            if (pa_context_connect(context, nullptr, PA_CONTEXT_NOFAIL, nullptr) < 0)
                qCWarning(lcAudioControl, "⚠️ Volume: cannot reach the sound server");
        }
        pa_threaded_mainloop_unlock(loop);
    }
};

PulseAudioControl::PulseAudioControl(Names names, QObject* parent)
    : QObject(parent), m_impl(std::make_unique<Impl>()) {
    m_impl->owner = this;
    m_impl->names = std::move(names);
}

PulseAudioControl::~PulseAudioControl() {
    if (!m_impl->loop)
        return;
    pa_threaded_mainloop_lock(m_impl->loop);
    if (m_impl->context) {
        // Disconnecting changes the context's state, which would otherwise call onState and queue
        // another reading and retry for an owner that is being destroyed.
        pa_context_set_state_callback(m_impl->context, nullptr, nullptr);
        pa_context_set_subscribe_callback(m_impl->context, nullptr, nullptr);
        pa_context_disconnect(m_impl->context);
        pa_context_unref(m_impl->context);
        m_impl->context = nullptr;
    }
    pa_threaded_mainloop_unlock(m_impl->loop);
    // Stopping waits for the loop thread to finish, and that thread may need the lock, so it must
    // be released first.
    pa_threaded_mainloop_stop(m_impl->loop);
    pa_threaded_mainloop_free(m_impl->loop);
}

void PulseAudioControl::start(UpdateHandler onUpdate) {
    m_onUpdate = std::move(onUpdate);
    // A second call only swaps the handler; the running loop and its connection stay.
    if (m_impl->loop)
        return;
    m_impl->loop = pa_threaded_mainloop_new();
    if (!m_impl->loop || pa_threaded_mainloop_start(m_impl->loop) < 0) {
        qCWarning(lcAudioControl, "⚠️ Volume: could not start the sound-server client");
        report(std::nullopt, false, false);
        return;
    }
    m_impl->connect();
}

void PulseAudioControl::refresh() {
    if (!m_impl->loop)
        return;
    pa_threaded_mainloop_lock(m_impl->loop);
    m_impl->resolve();
    pa_threaded_mainloop_unlock(m_impl->loop);
}

void PulseAudioControl::setVolume(double level) {
    if (!m_impl->loop)
        return;
    // NaN and both infinities become 0 before the clamp, as lround has no usable result for them;
    // 1.7 becomes 1.
    const double v = std::clamp(std::isfinite(level) ? level : 0.0, 0.0, 1.0);
    pa_threaded_mainloop_lock(m_impl->loop);
    Impl& d = *m_impl;
    // Without a ready context and a known sink the request is dropped, not kept for later.
    if (d.context && pa_context_get_state(d.context) == PA_CONTEXT_READY &&
        d.sink != PA_INVALID_INDEX) {
        pa_cvolume volume;
        // All channels get the same level, 0.5 becoming 32768. No reading is posted here: the
        // sink's change event brings it through resolve.
        pa_cvolume_set(&volume, d.channels, pa_volume_t(std::lround(v * PA_VOLUME_NORM)));
        if (pa_operation* op =
                pa_context_set_sink_volume_by_index(d.context, d.sink, &volume, nullptr, nullptr))
            pa_operation_unref(op);
        // Turning the volume up is meant to be heard.
        if (d.muted && v > 0)
            if (pa_operation* op =
                    pa_context_set_sink_mute_by_index(d.context, d.sink, 0, nullptr, nullptr))
                pa_operation_unref(op);
    }
    pa_threaded_mainloop_unlock(m_impl->loop);
}

void PulseAudioControl::report(std::optional<double> volume, bool ok, bool serverAnswers) {
    // Stored before the handler runs, so the handler already meets the state that goes with this
    // reading.
    m_serverAnswers = serverAnswers;
    if (m_onUpdate)
        m_onUpdate(volume, ok);
}

} // namespace nimbrel
