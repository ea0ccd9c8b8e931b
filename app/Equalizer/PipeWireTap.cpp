/*
 * Runs the equaliser's audio path through PipeWire: a virtual sink captures what applications
 * play, and a second stream renders the processed result to a real output. A start goes through
 * two server round trips, picks the target, saves the previous default to disk, creates the
 * streams and only then makes the sink the default. PipeWire callbacks run on the loop thread and
 * post their results to the main thread, which owns the start sequence. State used by both threads
 * is atomic or guarded by the loop lock, and a start counter lets late events of an earlier run be
 * dropped.
 */
#include "app/Equalizer/PipeWireTap.h"

#include "app/Equalizer/EqLog.h"
#include "app/Equalizer/EqRenderer.h"
#include "app/Equalizer/EqShared.h"
#include "app/Equalizer/PipeWireSupport.h"
#include "platform/Storage/AtomicFile.h"
#include "platform/Storage/Paths.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>

#include <pipewire/extensions/metadata.h>
#include <spa/param/props.h>

#include <atomic>
#include <map>

namespace nimbrel {

namespace {

// The configured key holds the choice that was asked for, the other one the sink actually in
// effect. Only the configured key is written here; the effective one is just read and watched.
constexpr const char* kConfiguredKey = "default.configured.audio.sink";
constexpr const char* kDefaultKey = "default.audio.sink";
// A state file larger than this many bytes is treated as if it held no previous output.
constexpr qint64 kStateFileCap = 4096;

// Metadata values name a node as {"name": "..."}.
QString nodeNameOf(const QString& json) {
    if (json.isEmpty())
        return {};
    // Malformed JSON gives a null document, whose object is empty, so bad input ends as an empty
    // name just like a missing value.
    const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8());
    return doc.object().value(QStringLiteral("name")).toString();
}

// Inverse of nodeNameOf(): the name nimbrel_equalizer becomes {"name":"nimbrel_equalizer"}.
// QJsonDocument does the quoting, so a name with special characters stays valid JSON.
QByteArray nameValue(const QString& name) {
    return QJsonDocument(QJsonObject{{QStringLiteral("name"), name}})
        .toJson(QJsonDocument::Compact);
}

struct NodeInfo {
    QString name;
    QString mediaClass;
};

// Both ends are node ids, not port ids, so they compare directly with the node ids of our streams.
struct LinkInfo {
    uint32_t out = SPA_ID_INVALID;
    uint32_t in = SPA_ID_INVALID;
};

} // namespace

struct PipeWireTap::Impl {
    // A start moves from Idle through Syncing (listing objects) and WaitStreaming (streams
    // created, output not ready yet) to Live. teardown() returns to Idle from any of them.
    enum class Stage { Idle, Syncing, WaitStreaming, Live };

    PipeWireTap* q = nullptr;
    QString stateFile;
    Scheduler& scheduler;
    std::function<void(const QString&)> deviceChanged;

    PipeWireConnection conn;
    pw_metadata* metadata = nullptr;
    uint32_t metadataId = SPA_ID_INVALID;
    spa_hook metadataListener{};

    // Guarded by the loop lock.
    std::map<uint32_t, NodeInfo> nodes;
    std::map<uint32_t, LinkInfo> links;
    // Kept as raw JSON rather than as names, so that the configured value can be written back
    // exactly as it was.
    QString defaultJson, configuredJson;
    // Sequence number of the newest sync being waited for. A newer sync overwrites it, so the
    // answer to an older one no longer matches.
    int waitSeq = -1;

    pw_stream* capture = nullptr;
    pw_stream* playback = nullptr;
    spa_hook captureListener{};
    spa_hook playbackListener{};
    // Written by the loop thread as soon as the state changes and polled by the main thread
    // without the loop lock.
    std::atomic<int> playbackState{PW_STREAM_STATE_UNCONNECTED};
    // Borrowed from the caller of start(), as is the renderer. The process callbacks use both
    // without a null check, so they must stay alive until the streams are destroyed.
    EqShared* shared = nullptr;
    EqRenderer* renderer = nullptr;

    // Main thread.
    Stage stage = Stage::Idle;
    // Read by the loop thread to tag what it posts; a posted event of an older start is dropped.
    std::atomic<quint64> startSeq{0};
    int syncRounds = 0;
    std::function<void(AudioTapResult)> done;
    ScopedTask timeout;
    QString target;
    uint32_t targetId = SPA_ID_INVALID;
    // True from the moment our sink is written as the configured default. It decides whether
    // teardown() has a default to give back and a state file to remove.
    bool holdsDefault = false;
    QString previousConfigured; // JSON value as it was, empty when there was none

    Impl(PipeWireTap* owner, QString file, Scheduler& s)
        : q(owner), stateFile(std::move(file)), scheduler(s) {}

    // Closing the connection does not hand back the default output. That happens in teardown(), so
    // stop() has to come first.
    ~Impl() { disconnect(); }

    // ---- connection ------------------------------------------------------------------------

    pw_thread_loop* loop() const { return conn.loop(); }
    pw_core* core() const { return conn.core(); }

    // Reuses a working connection between starts. A broken one is closed completely first, because
    // its object ids and metadata mean nothing to the next connection.
    bool connect() {
        if (conn.connected() && !conn.broken())
            return true;
        disconnect();
        PipeWireConnection::Handlers handlers;
        handlers.data = this;
        handlers.global = &Impl::onGlobal;
        handlers.globalRemove = &Impl::onGlobalRemove;
        handlers.done = &Impl::onCoreDone;
        handlers.lost = &Impl::onCoreLost;
        if (!conn.open("nimbrel-eq", handlers)) {
            disconnect();
            return false;
        }
        return true;
    }

    void disconnect() {
        // The streams and the metadata proxy belong to the core, so their clean-up is passed into
        // close() instead of running after it, when the core would be gone.
        conn.close([this] {
            destroyStreams();
            if (metadata) {
                spa_hook_remove(&metadataListener);
                pw_proxy_destroy(reinterpret_cast<pw_proxy*>(metadata));
                metadata = nullptr;
            }
        });
        nodes.clear();
        links.clear();
        defaultJson.clear();
        configuredJson.clear();
        metadataId = SPA_ID_INVALID;
    }

    // Waits (briefly, loop locked by the caller) until the server has handled everything
    // sent so far.
    bool syncLocked(int seconds) {
        // Storing the number also makes onCoreDone() post an onSynced() call. That call does
        // nothing here, since the callers run this while the stage is Idle.
        const int seq = conn.beginSync();
        waitSeq = seq;
        return conn.waitSynced(seq, seconds);
    }

    // Queued on the owner, so the function runs in the owner's thread, and Qt discards it if the
    // owner is destroyed first. That is why the lambdas may hold a plain Impl pointer.
    void post(std::function<void()> fn) {
        QMetaObject::invokeMethod(q, std::move(fn), Qt::QueuedConnection);
    }

    void reportChange(const QString& reason) {
        // The counter is read on the loop thread, when the event happens, and compared later on
        // the main thread. A change seen before a restart therefore cannot disturb the new run.
        post([this, reason, seq = startSeq.load()] {
            if (stage != Stage::Live || seq != startSeq)
                return;
            if (deviceChanged)
                deviceChanged(reason);
        });
    }

    // ---- events (loop thread) --------------------------------------------------------------

    static void onCoreDone(void* data, int seq) {
        auto* self = static_cast<Impl*>(data);
        if (seq == self->waitSeq)
            self->post([self, seq] { self->onSynced(seq); });
    }

    static void onCoreLost(void* data, const char* message) {
        auto* self = static_cast<Impl*>(data);
        // Copied into a QString at once, because the message pointer need not outlive the
        // callback.
        const QString text = QString::fromUtf8(message ? message : "connection lost");
        self->post([self, text] { self->onBroken(text); });
    }

    static void onGlobal(void* data, uint32_t id, uint32_t, const char* type, uint32_t,
                         const spa_dict* props) {
        auto* self = static_cast<Impl*>(data);
        if (!props)
            return;
        if (std::strcmp(type, PW_TYPE_INTERFACE_Node) == 0) {
            const char* name = spa_dict_lookup(props, PW_KEY_NODE_NAME);
            const char* cls = spa_dict_lookup(props, PW_KEY_MEDIA_CLASS);
            // A missing name or class is stored as an empty string, which never passes the checks
            // for an audio sink.
            self->nodes[id] =
                NodeInfo{QString::fromUtf8(name ? name : ""), QString::fromUtf8(cls ? cls : "")};
        } else if (std::strcmp(type, PW_TYPE_INTERFACE_Link) == 0) {
            const char* out = spa_dict_lookup(props, PW_KEY_LINK_OUTPUT_NODE);
            const char* in = spa_dict_lookup(props, PW_KEY_LINK_INPUT_NODE);
            if (!out || !in)
                return;
            // The properties carry the ids as decimal text, so "57" becomes 57.
            const LinkInfo link{uint32_t(std::strtoul(out, nullptr, 10)),
                                uint32_t(std::strtoul(in, nullptr, 10))};
            self->links[id] = link;
            // Catches links that appear while we run. Those made before the start is complete are
            // found by the scan in onStreaming(), as reportChange() acts only when Live.
            if (self->isFeedback(link))
                self->reportChange(QStringLiteral("playback linked to our own sink"));
        } else if (std::strcmp(type, PW_TYPE_INTERFACE_Metadata) == 0 && !self->metadata) {
            // A server can offer several metadata objects; only the one named "default" carries
            // the default devices, and the first one found is kept.
            const char* name = spa_dict_lookup(props, PW_KEY_METADATA_NAME);
            if (!name || std::strcmp(name, "default") != 0)
                return;
            self->metadata = static_cast<pw_metadata*>(
                pw_registry_bind(self->conn.registry(), id, type, PW_VERSION_METADATA, 0));
            if (self->metadata) {
                self->metadataId = id;
                pw_metadata_add_listener(self->metadata, &self->metadataListener, &metadataEvents,
                                         self);
            }
        }
    }

    static void onGlobalRemove(void* data, uint32_t id) {
        auto* self = static_cast<Impl*>(data);
        // Registry ids are shared by all object types, so an id is in one map at most and erasing
        // it from both is harmless.
        self->nodes.erase(id);
        self->links.erase(id);
        if (id == self->targetIdLoop.load())
            self->reportChange(QStringLiteral("output device removed"));
    }

    static int onMetadataProperty(void* data, uint32_t subject, const char* key, const char*,
                                  const char* value) {
        auto* self = static_cast<Impl*>(data);
        // Defaults are properties of the core object; metadata set on individual nodes or streams
        // is ignored.
        if (subject != PW_ID_CORE)
            return 0;
        const QString v = QString::fromUtf8(value ? value : "");
        // A null key means that every property of the subject was cleared. A null value removes
        // just one property and is stored as an empty string.
        if (!key) {
            self->defaultJson.clear();
            self->configuredJson.clear();
        } else if (std::strcmp(key, kConfiguredKey) == 0) {
            self->configuredJson = v;
        } else if (std::strcmp(key, kDefaultKey) == 0) {
            self->defaultJson = v;
            const QString name = nodeNameOf(v);
            // The user picked another output while we run: follow it.
            if (!name.isEmpty() && name != QLatin1String(kSinkName) && name != self->targetLoop())
                self->reportChange(QStringLiteral("default output changed"));
        }
        return 0;
    }

    static void onPlaybackState(void* data, pw_stream_state, pw_stream_state state,
                                const char* error) {
        auto* self = static_cast<Impl*>(data);
        // Stored before posting, so playbackRunning() sees an error or a disconnect even while the
        // main thread has not yet handled the event.
        self->playbackState = state;
        const QString text = QString::fromUtf8(error ? error : "");
        self->post([self, state, text, seq = self->startSeq.load()] {
            self->onPlaybackStateMain(seq, state, text);
        });
    }

    static void onCaptureState(void* data, pw_stream_state, pw_stream_state state,
                               const char* error) {
        auto* self = static_cast<Impl*>(data);
        // Only errors matter on this side; readiness is judged by the playback stream. An error
        // while Live goes to the device handler, an earlier one ends the start.
        if (state == PW_STREAM_STATE_ERROR) {
            const QString text = QString::fromUtf8(error ? error : "");
            self->post([self, text, seq = self->startSeq.load()] {
                if (seq != self->startSeq)
                    return;
                if (self->stage == Stage::Live) {
                    if (self->deviceChanged)
                        self->deviceChanged(QStringLiteral("capture error: ") + text);
                } else {
                    self->fail(QStringLiteral("capture: ") + text);
                }
            });
        }
    }

    // Loop thread: our sink's volume, as the session manager or a mixer sets it.
    static void onCaptureControl(void* data, uint32_t id, const pw_stream_control* control) {
        auto* self = static_cast<Impl*>(data);
        if (!control || control->n_values == 0 || !control->values)
            return;
        SinkVolume& v = self->sinkVolume;
        switch (id) {
        case SPA_PROP_volume:
            v.master = control->values[0];
            break;
        case SPA_PROP_mute:
            // Controls arrive as floats, even for a switch such as mute, hence the threshold
            // halfway between 0 and 1.
            v.muted = control->values[0] >= 0.5f;
            break;
        case SPA_PROP_channelVolumes:
            v.left = control->values[0];
            // With a single channel value the index is min(1, 0) = 0, so both sides get the same
            // volume. With two or more, the second value is the right side.
            v.right = control->values[std::min<uint32_t>(1, control->n_values - 1)];
            break;
        default:
            // Other controls leave the published volume untouched.
            return;
        }
        self->publishSinkVolume();
    }

    struct SinkVolume {
        float master = 1.0f;
        float left = 1.0f;
        float right = 1.0f;
        bool muted = false;
    };
    SinkVolume sinkVolume; // loop thread, or while the streams are down

    void publishSinkVolume() {
        if (!shared)
            return;
        // Mute zeroes only the published product and leaves the master value alone, so unmuting
        // restores it. With master 0.5, left 0.8 and right 1.0 the gains are 0.4 and 0.5.
        const float m = sinkVolume.muted ? 0.0f : sinkVolume.master;
        // Relaxed order is enough, as each side is an independent number and no other data is
        // published through it.
        shared->sinkVolume[0].store(m * sinkVolume.left, std::memory_order_relaxed);
        shared->sinkVolume[1].store(m * sinkVolume.right, std::memory_order_relaxed);
    }

    // Real-time: no locks, no allocation.
    static void onCaptureProcess(void* data) {
        auto* self = static_cast<Impl*>(data);
        pw_buffer* b = pw_stream_dequeue_buffer(self->capture);
        // No buffer is available in this cycle. One that was dequeued must be queued again on
        // every path, or the stream runs out of buffers.
        if (!b)
            return;
        forEachCapturedBlock(b->buffer->datas[0], [self](const float* samples, std::size_t n) {
            self->shared->capture(samples, n);
        });
        pw_stream_queue_buffer(self->capture, b);
    }

    static void onPlaybackProcess(void* data) {
        auto* self = static_cast<Impl*>(data);
        pw_buffer* b = pw_stream_dequeue_buffer(self->playback);
        if (!b)
            return;
        spa_data& d = b->buffer->datas[0];
        if (d.data) {
            // The buffer size sets the upper limit and a non-zero request lowers it. At 8 bytes
            // per stereo float frame, 8192 bytes hold 1024 frames; a request for 512 renders 512,
            // a request of 0 leaves 1024.
            std::size_t frames = d.maxsize / kStereoF32FrameBytes;
            if (b->requested)
                frames = std::min<std::size_t>(frames, b->requested);
            self->renderer->render(static_cast<float*>(d.data), frames);
            d.chunk->offset = 0;
            d.chunk->stride = kStereoF32FrameBytes;
            // The size is in bytes and tells PipeWire how much of the buffer was filled.
            d.chunk->size = uint32_t(frames * kStereoF32FrameBytes);
        }
        pw_stream_queue_buffer(self->playback, b);
    }

    static const pw_metadata_events metadataEvents;
    static const pw_stream_events captureEvents;
    static const pw_stream_events playbackEvents;

    // The target as the loop thread sees it.
    std::atomic<uint32_t> targetIdLoop{SPA_ID_INVALID};
    QString targetLoop() const { return targetNameLoop; }
    QString targetNameLoop; // written under the loop lock

    // Our output is passive, so it runs only while something plays into the equaliser: it is
    // ready once connected (paused), streaming or not. A link back into our own sink made
    // afterwards is still noticed (onGlobal).
    static bool outputReady(int state) {
        return state == PW_STREAM_STATE_PAUSED || state == PW_STREAM_STATE_STREAMING;
    }

    bool isFeedback(const LinkInfo& link) const {
        // Without both streams there are no node ids of our own to compare. Links listed during
        // the first round trip end here.
        if (!playback || !capture)
            return false;
        return link.out == pw_stream_get_node_id(playback) &&
               link.in == pw_stream_get_node_id(capture);
    }

    // ---- start sequence (main thread) ------------------------------------------------------

    void onSynced(int seq) {
        // Drops answers that belong to an aborted start or to the sync done by teardown().
        if (stage != Stage::Syncing || seq != waitSeq)
            return;
        pw_thread_loop_lock(loop());
        // The first round trip lists the objects; the default-device metadata bound from that
        // list reports its values in the second.
        if (++syncRounds < 2) {
            waitSeq = conn.beginSync();
            pw_thread_loop_unlock(loop());
            return;
        }
        const QString configured = nodeNameOf(configuredJson);
        const QString effective = nodeNameOf(defaultJson);
        // The class is checked as well as the name, because metadata can go on naming a device
        // that has been unplugged and is no longer listed.
        auto sinkExists = [this](const QString& name, uint32_t* id) {
            for (const auto& [nid, node] : nodes) {
                if (node.name == name && node.mediaClass == QLatin1String("Audio/Sink")) {
                    *id = nid;
                    return true;
                }
            }
            return false;
        };
        const QString ours = QString::fromLatin1(kSinkName);
        uint32_t id = SPA_ID_INVALID;
        QString pick;
        // The configured choice wins over the effective one, and our own sink is skipped in both.
        // If both name our sink, as they can after a crash, the loop below chooses instead.
        for (const QString& candidate : {configured, effective}) {
            if (!candidate.isEmpty() && candidate != ours && sinkExists(candidate, &id)) {
                pick = candidate;
                break;
            }
        }
        // Last resort: the first foreign sink in map order, which is the one with the lowest id.
        if (pick.isEmpty()) {
            for (const auto& [nid, node] : nodes) {
                if (node.mediaClass == QLatin1String("Audio/Sink") && node.name != ours) {
                    pick = node.name;
                    id = nid;
                    break;
                }
            }
        }
        if (pick.isEmpty()) {
            pw_thread_loop_unlock(loop());
            fail(QStringLiteral("no output device"));
            return;
        }
        target = pick;
        // Second copy of the name for the loop thread, written while the lock is held. The main
        // thread goes on using target.
        targetNameLoop = pick;
        targetId = id;
        targetIdLoop = id;
        // After a crash or a lost connection our own name may still be the configured
        // default: never give that back on stop, but the output saved before it.
        previousConfigured = configured == ours ? savedPrevious() : configuredJson;
        pw_thread_loop_unlock(loop());

        if (const QString problem = persistState(); !problem.isEmpty()) {
            // Without the file a crash would leave our sink as the default for good.
            fail(QStringLiteral("cannot save the previous output: ") + problem);
            return;
        }
        // Ring and renderer are reset while no streams exist, so no process callback can be using
        // them.
        shared->resetRing();
        renderer->prepare(kSampleRate);

        pw_thread_loop_lock(loop());
        const bool built = createStreams();
        // The sink is made the default only after its stream has been created, so applications are
        // not sent to a node that does not exist.
        if (built && metadata) {
            pw_metadata_set_property(metadata, PW_ID_CORE, kConfiguredKey, "Spa:String:JSON",
                                     nameValue(ours).constData());
            holdsDefault = true;
        }
        pw_thread_loop_unlock(loop());
        if (!built) {
            fail(QStringLiteral("create streams"));
            return;
        }
        if (!metadata) {
            fail(QStringLiteral("no default-device metadata (is the session manager running?)"));
            return;
        }
        stage = Stage::WaitStreaming;
        // The output may have become ready before the stage was set. The state event still in the
        // queue then finds the stage no longer WaitStreaming and does nothing.
        if (outputReady(playbackState.load()))
            onStreaming();
    }

    bool createStreams() {
        StereoF32Format format(kSampleRate);
        capture = newStereoSinkStream(core(), kSinkName, "Nimbrel Equalizer");
        // Passive, in the equaliser's group (kEqNodeGroup): our output alone does not keep the
        // device running. While nothing plays into the equaliser the graph goes idle (no
        // processing of silence, no meters to draw) and the device can suspend; a player's
        // stream into one of our sinks wakes it all.
        playback = pw_stream_new(
            core(), "Nimbrel Equalizer output",
            pw_properties_new(PW_KEY_MEDIA_TYPE, "Audio", PW_KEY_MEDIA_CATEGORY, "Playback",
                              PW_KEY_MEDIA_ROLE, "DSP", PW_KEY_NODE_NAME, kPlaybackName,
                              PW_KEY_NODE_DESCRIPTION, "Nimbrel Equalizer output",
                              PW_KEY_TARGET_OBJECT, target.toUtf8().constData(),
                              PW_KEY_NODE_DONT_RECONNECT, "true", PW_KEY_NODE_PASSIVE, "true",
                              PW_KEY_NODE_GROUP, kEqNodeGroup, nullptr));
        // One of the two may have been created; destroyStreams() checks each pointer and removes
        // just that one.
        if (!capture || !playback) {
            destroyStreams();
            return false;
        }
        // A new sink starts at full volume and unmuted, so values left from the previous run do
        // not carry over. No callback is attached yet, so nothing else touches them.
        sinkVolume = SinkVolume{};
        publishSinkVolume();
        // Listeners are attached before connecting, so the first state changes are not missed.
        pw_stream_add_listener(capture, &captureListener, &captureEvents, this);
        pw_stream_add_listener(playback, &playbackListener, &playbackEvents, this);
        if (!connectStream(capture, PW_DIRECTION_INPUT, format) ||
            !connectStream(playback, PW_DIRECTION_OUTPUT, format)) {
            destroyStreams();
            return false;
        }
        return true;
    }

    // Loop lock held (or the loop stopped).
    void destroyStreams() {
        if (capture) {
            // The hook goes first, so destroying the stream cannot call back into this object. No
            // final state event arrives for that reason, and the state is reset by hand below.
            spa_hook_remove(&captureListener);
            pw_stream_destroy(capture);
            capture = nullptr;
        }
        if (playback) {
            spa_hook_remove(&playbackListener);
            pw_stream_destroy(playback);
            playback = nullptr;
        }
        playbackState = PW_STREAM_STATE_UNCONNECTED;
    }

    void onPlaybackStateMain(quint64 seq, int state, const QString& error) {
        // The stream that sent this event may already be gone, replaced by a newer start or
        // removed by a stop.
        if (seq != startSeq)
            return;
        if (state == PW_STREAM_STATE_ERROR) {
            if (stage == Stage::Live) {
                if (deviceChanged)
                    deviceChanged(QStringLiteral("playback error: ") + error);
            } else if (stage != Stage::Idle) {
                fail(QStringLiteral("playback: ") + error);
            }
        } else if (state == PW_STREAM_STATE_UNCONNECTED && stage == Stage::Live) {
            if (deviceChanged)
                deviceChanged(QStringLiteral("playback disconnected"));
        } else if (outputReady(state) && stage == Stage::WaitStreaming) {
            onStreaming();
        }
    }

    void onStreaming() {
        bool feedback = false;
        {
            // The loop thread changes the link map, so it is scanned under the lock. The lock is
            // released before fail(), whose teardown() takes it itself.
            PipeWireLoopLock lock(loop());
            for (const auto& [id, link] : links)
                feedback = feedback || isFeedback(link);
        }
        if (feedback) {
            fail(QStringLiteral("playback linked to our own sink"));
            return;
        }
        // Set before the result is reported, so the callback already sees currentTarget() and
        // playbackRunning() in their running state.
        stage = Stage::Live;
        timeout.cancel();
        qCInfo(lcEq).noquote() << "EQ: PipeWire chain up, playing to" << target;
        finish(AudioTapResult{true, {}, kSampleRate, target});
    }

    void onBroken(const QString& text) {
        qCWarning(lcEq).noquote() << "⚠️ EQ: PipeWire connection lost —" << text;
        // Nothing is reopened here. The next start() calls connect(), which replaces a broken
        // connection.
        if (stage == Stage::Live) {
            if (deviceChanged)
                deviceChanged(QStringLiteral("PipeWire connection lost"));
        } else if (stage != Stage::Idle) {
            fail(QStringLiteral("PipeWire connection lost: ") + text);
        }
    }

    void finish(const AudioTapResult& result) {
        // Moved out before the call, so a result is delivered at most once and the callback may
        // itself call start(), which stores a new one.
        auto callback = std::move(done);
        done = nullptr;
        if (callback)
            callback(result);
    }

    void fail(const QString& error) {
        // Tearing down comes first, so the callback finds the stage Idle and can begin another
        // start.
        teardown();
        finish(AudioTapResult{false, error, kSampleRate, {}});
    }

    // Removes the streams and gives the default output back.
    void teardown() {
        // Makes every event already posted and the pending timeout stale, as they compare against
        // the number they were tagged with.
        ++startSeq;
        stage = Stage::Idle;
        timeout.cancel();
        if (loop() && core()) {
            PipeWireLoopLock lock(loop());
            destroyStreams();
            if (holdsDefault && metadata && !conn.broken()) {
                // An empty previous value means nothing was configured before. Passing null then
                // deletes the key instead of storing an empty choice.
                const QByteArray prev = previousConfigured.toUtf8();
                pw_metadata_set_property(metadata, PW_ID_CORE, kConfiguredKey,
                                         prev.isEmpty() ? nullptr : "Spa:String:JSON",
                                         prev.isEmpty() ? nullptr : prev.constData());
            }
            // Waits up to one second for the server to handle the changes, so they are not lost if
            // the application exits right after.
            if (!conn.broken())
                syncLocked(1);
            targetNameLoop.clear();
            targetIdLoop = SPA_ID_INVALID;
        }
        // With a broken connection the default could not be given back, so the file stays for
        // recover() to use.
        if (holdsDefault && !conn.broken())
            QFile::remove(stateFile);
        holdsDefault = false;
        target.clear();
        targetId = SPA_ID_INVALID;
    }

    // Returns the saved JSON value, or empty when the file is missing, too large or unreadable. A
    // saved value naming our own sink also counts as empty, as restoring it would bring the same
    // problem back.
    QString savedPrevious() const {
        QFile file(stateFile);
        if (!QFileInfo(stateFile).isFile() || file.size() > kStateFileCap ||
            !file.open(QIODevice::ReadOnly))
            return {};
        const QJsonObject state = QJsonDocument::fromJson(file.read(kStateFileCap)).object();
        const QString prev = state.value(QStringLiteral("previousConfigured")).toString();
        return nodeNameOf(prev) == QLatin1String(kSinkName) ? QString() : prev;
    }

    // What failed, or empty when the state is on disk.
    QString persistState() {
        if (stateFile.isEmpty())
            return QStringLiteral("no data folder");
        // The folder is made at start-up; this brings it back if it went meanwhile.
        if (QString problem;
            !Paths::ensurePrivateDir(QFileInfo(stateFile).absolutePath(), &problem))
            return QStringLiteral("%1: %2").arg(QFileInfo(stateFile).absolutePath(), problem);
        // The previous value is itself JSON and is stored as a string inside this object, so
        // reading it back gives the same text to hand to the metadata.
        const QJsonObject obj{{QStringLiteral("previousConfigured"), previousConfigured},
                              {QStringLiteral("target"), target}};
        const auto written =
            writeFileAtomically(stateFile, QJsonDocument(obj).toJson(QJsonDocument::Compact));
        return written ? QString() : describe(written);
    }
};

// Static tables, because PipeWire keeps a pointer to them for as long as the listener is attached.
const pw_metadata_events PipeWireTap::Impl::metadataEvents = [] {
    pw_metadata_events e{};
    e.version = PW_VERSION_METADATA_EVENTS;
    e.property = &Impl::onMetadataProperty;
    return e;
}();

const pw_stream_events PipeWireTap::Impl::captureEvents = [] {
    pw_stream_events e = streamEvents(&Impl::onCaptureProcess, &Impl::onCaptureState);
    // Only the capture side needs this callback, since the volume users change is that of our
    // sink.
    e.control_info = &Impl::onCaptureControl;
    return e;
}();

const pw_stream_events PipeWireTap::Impl::playbackEvents =
    streamEvents(&Impl::onPlaybackProcess, &Impl::onPlaybackState);

PipeWireTap::PipeWireTap(QString stateFile, Scheduler& scheduler, QObject* parent)
    : QObject(parent), d(std::make_unique<Impl>(this, std::move(stateFile), scheduler)) {}

// Defined here, where Impl is a complete type, as unique_ptr needs that to delete it.
PipeWireTap::~PipeWireTap() = default;

void PipeWireTap::start(EqShared& shared, EqRenderer& renderer,
                        std::function<void(AudioTapResult)> done) {
    // Ends any earlier run, giving back its default, before new pointers are stored. A start still
    // under way is dropped without its callback being called.
    d->teardown();
    d->shared = &shared;
    d->renderer = &renderer;
    d->done = std::move(done);
    if (!d->connect()) {
        // The failure is queued, so the callback never runs inside start(). If stop() or another
        // start() comes first, the number differs and nothing is reported.
        const quint64 seq = d->startSeq;
        QMetaObject::invokeMethod(
            this,
            [this, seq] {
                if (seq == d->startSeq)
                    d->fail(QStringLiteral("PipeWire not reachable"));
            },
            Qt::QueuedConnection);
        return;
    }
    d->stage = Impl::Stage::Syncing;
    d->syncRounds = 0;
    const quint64 seq = d->startSeq;
    // One limit covers the whole start, from the first round trip until the output is ready.
    d->timeout = ScopedTask(d->scheduler, d->scheduler.after(kStartTimeout, [this, seq] {
        if (seq == d->startSeq && d->stage != Impl::Stage::Live)
            d->fail(QStringLiteral("PipeWire did not answer"));
    }));
    // Holding the lock keeps the loop thread from handling the answer before waitSeq is stored;
    // otherwise onCoreDone() could miss it and the start would stall.
    PipeWireLoopLock lock(d->loop());
    d->waitSeq = d->conn.beginSync();
}

void PipeWireTap::stop() {
    // Cleared before tearing down, so a start that is stopped midway reports nothing.
    d->done = nullptr;
    d->teardown();
}

bool PipeWireTap::playbackRunning() const {
    // A paused output counts as running, because the passive stream rests whenever nothing plays
    // into the equaliser.
    const int state = d->playbackState.load();
    return d->stage == Impl::Stage::Live && state != PW_STREAM_STATE_ERROR &&
           state != PW_STREAM_STATE_UNCONNECTED;
}

void PipeWireTap::setDeviceChangedHandler(std::function<void(const QString&)> handler) {
    d->deviceChanged = std::move(handler);
}

QString PipeWireTap::currentTarget() const {
    return d->stage == Impl::Stage::Live ? d->target : QString();
}

// Blocks the caller while it waits for the server, up to about five seconds if every sync runs to
// its limit. Without a state file there is nothing to give back and no connection is opened.
void PipeWireTap::recover() {
    if (!QFileInfo(d->stateFile).isFile())
        return;
    if (!d->connect())
        return; // try again at the next start of the application
    const QByteArray prev = d->savedPrevious().toUtf8();
    bool restored = false;
    {
        PipeWireLoopLock lock(d->loop());
        // Two round trips: the registry, then the metadata bound from it.
        if (d->syncLocked(2) && d->syncLocked(2) && d->metadata) {
            // Writes only if our sink is still the configured default, so an output chosen since
            // then is kept. The file has served its purpose in both cases and is removed below.
            if (nodeNameOf(d->configuredJson) == QLatin1String(kSinkName)) {
                pw_metadata_set_property(d->metadata, PW_ID_CORE, kConfiguredKey,
                                         prev.isEmpty() ? nullptr : "Spa:String:JSON",
                                         prev.isEmpty() ? nullptr : prev.constData());
                d->syncLocked(1);
            }
            restored = true;
        }
    }
    // If the server did not answer or had no default metadata, the file is left in place for a
    // later attempt.
    if (restored) {
        qCInfo(lcEq).noquote() << "EQ: restored the default output after an unclean exit";
        QFile::remove(d->stateFile);
    }
}

} // namespace nimbrel
