#include "app/Equalizer/PipeWireAppAudio.h"

#include "app/Equalizer/EqLog.h"
#include "app/Equalizer/EqShared.h"

#include <QCoreApplication>
#include <QFile>

#include <pipewire/extensions/metadata.h>
#include <pipewire/pipewire.h>
#include <spa/param/audio/format-utils.h>

#include <cstring>
#include <map>

namespace nimbrel {

namespace {

constexpr qint64 kStatCap = 4096;

QString prop(const spa_dict* props, const char* key) {
    const char* v = spa_dict_lookup(props, key);
    return v ? QString::fromUtf8(v) : QString();
}

} // namespace

struct PipeWireAppAudio::Impl {
    // What a client says about its process; the stream nodes refer to it by "client.id".
    struct Client {
        qint64 pid = 0;
        QString appId;
        QString name;
    };
    struct Node {
        Impl* owner = nullptr;
        AppStream stream;
        uint32_t client = SPA_ID_INVALID;
        pw_proxy* proxy = nullptr;
        spa_hook hook{};
    };
    struct Session {
        pw_stream* stream = nullptr;
        spa_hook hook{};
        EqAppSlot* slot = nullptr;
        EqShared* shared = nullptr;
        QByteArray sinkName;
        QSet<quint32> routed;
    };

    qint64 ownPid;
    pw_thread_loop* loop = nullptr;
    pw_context* context = nullptr;
    pw_core* core = nullptr;
    pw_registry* registry = nullptr;
    pw_metadata* metadata = nullptr;
    spa_hook coreListener{}, registryListener{};
    bool broken = false;
    int lastDoneSeq = -1;
    std::map<uint32_t, std::unique_ptr<Node>> nodes; // loop lock
    std::map<uint32_t, Client> clients;              // loop lock
    std::map<quint64, std::unique_ptr<Session>> sessions;
    quint64 nextHandle = 0;

    explicit Impl(qint64 pid) : ownPid(pid) {}
    ~Impl() { disconnect(); }

    bool connect() {
        if (core && !broken)
            return true;
        disconnect();
        pw_init(nullptr, nullptr);
        loop = pw_thread_loop_new("nimbrel-eq-apps", nullptr);
        if (!loop)
            return false;
        context = pw_context_new(pw_thread_loop_get_loop(loop),
                                 pw_properties_new(PW_KEY_APP_NAME, "Nimbrel", nullptr), 0);
        if (!context || pw_thread_loop_start(loop) < 0) {
            disconnect();
            return false;
        }
        pw_thread_loop_lock(loop);
        core = pw_context_connect(context, nullptr, 0);
        if (core) {
            pw_core_add_listener(core, &coreListener, &coreEvents, this);
            registry = pw_core_get_registry(core, PW_VERSION_REGISTRY, 0);
            pw_registry_add_listener(registry, &registryListener, &registryEvents, this);
            // The first answer lists the objects; the second follows the bound ones.
            sync(2);
            sync(2);
        }
        pw_thread_loop_unlock(loop);
        if (!core) {
            disconnect();
            return false;
        }
        broken = false;
        return true;
    }

    void disconnect() {
        if (loop)
            pw_thread_loop_stop(loop);
        for (auto& [handle, s] : sessions) {
            spa_hook_remove(&s->hook);
            pw_stream_destroy(s->stream);
        }
        sessions.clear();
        for (auto& [id, node] : nodes) {
            spa_hook_remove(&node->hook);
            pw_proxy_destroy(node->proxy);
        }
        nodes.clear();
        if (metadata) {
            pw_proxy_destroy(reinterpret_cast<pw_proxy*>(metadata));
            metadata = nullptr;
        }
        if (registry) {
            spa_hook_remove(&registryListener);
            pw_proxy_destroy(reinterpret_cast<pw_proxy*>(registry));
            registry = nullptr;
        }
        if (core) {
            spa_hook_remove(&coreListener);
            pw_core_disconnect(core);
            core = nullptr;
        }
        if (context) {
            pw_context_destroy(context);
            context = nullptr;
        }
        if (loop) {
            pw_thread_loop_destroy(loop);
            loop = nullptr;
        }
    }

    // Loop lock held.
    void sync(int seconds) {
        const int seq = pw_core_sync(core, PW_ID_CORE, 0);
        while (lastDoneSeq < seq && !broken) {
            if (pw_thread_loop_timed_wait(loop, seconds) != 0)
                return;
        }
    }

    // Loop lock held.
    void route(uint32_t stream, const QByteArray& sinkName) {
        if (!metadata)
            return;
        if (sinkName.isEmpty()) {
            pw_metadata_set_property(metadata, stream, "target.object", nullptr, nullptr);
            pw_metadata_set_property(metadata, stream, "target.node", nullptr, nullptr);
        } else {
            pw_metadata_set_property(metadata, stream, "target.object", nullptr,
                                     sinkName.constData());
        }
    }

    static void onDone(void* data, uint32_t id, int seq) {
        auto* self = static_cast<Impl*>(data);
        if (id != PW_ID_CORE)
            return;
        self->lastDoneSeq = seq;
        pw_thread_loop_signal(self->loop, false);
    }

    static void onError(void* data, uint32_t id, int, int res, const char*) {
        auto* self = static_cast<Impl*>(data);
        if (id == PW_ID_CORE && res == -EPIPE) {
            self->broken = true;
            pw_thread_loop_signal(self->loop, false);
        }
    }

    static void onNodeInfo(void* data, const pw_node_info* info) {
        auto* node = static_cast<Node*>(data);
        if (info->change_mask & PW_NODE_CHANGE_MASK_STATE)
            node->stream.playing = info->state == PW_NODE_STATE_RUNNING;
    }

    static void onGlobal(void* data, uint32_t id, uint32_t, const char* type, uint32_t,
                         const spa_dict* props) {
        auto* self = static_cast<Impl*>(data);
        if (!props)
            return;
        if (std::strcmp(type, PW_TYPE_INTERFACE_Metadata) == 0 && !self->metadata) {
            if (prop(props, PW_KEY_METADATA_NAME) == QLatin1String("default"))
                self->metadata = static_cast<pw_metadata*>(
                    pw_registry_bind(self->registry, id, type, PW_VERSION_METADATA, 0));
            return;
        }
        if (std::strcmp(type, PW_TYPE_INTERFACE_Client) == 0) {
            Client c;
            // The server's own record of the peer's process (not what the client claims).
            c.pid = prop(props, PW_KEY_SEC_PID).toLongLong();
            if (c.pid <= 0)
                c.pid = prop(props, PW_KEY_APP_PROCESS_ID).toLongLong();
            c.appId = prop(props, "pipewire.access.portal.app_id");
            if (c.appId.isEmpty())
                c.appId = prop(props, PW_KEY_APP_ID);
            c.name = prop(props, PW_KEY_APP_NAME);
            self->clients[id] = c;
            return;
        }
        if (std::strcmp(type, PW_TYPE_INTERFACE_Node) != 0 ||
            prop(props, PW_KEY_MEDIA_CLASS) != QLatin1String("Stream/Output/Audio"))
            return;
        auto node = std::make_unique<Node>();
        node->owner = self;
        AppStream& s = node->stream;
        s.id = id;
        s.name = prop(props, PW_KEY_APP_NAME);
        s.appId = prop(props, "pipewire.access.portal.app_id");
        if (s.appId.isEmpty())
            s.appId = prop(props, PW_KEY_APP_ID);
        const QString client = prop(props, PW_KEY_CLIENT_ID);
        node->client = client.isEmpty() ? SPA_ID_INVALID : client.toUInt();
        node->proxy =
            static_cast<pw_proxy*>(pw_registry_bind(self->registry, id, type, PW_VERSION_NODE, 0));
        if (!node->proxy)
            return;
        pw_proxy_add_object_listener(node->proxy, &node->hook, &nodeEvents, node.get());
        self->nodes[id] = std::move(node);
    }

    static void onGlobalRemove(void* data, uint32_t id) {
        auto* self = static_cast<Impl*>(data);
        self->clients.erase(id);
        const auto it = self->nodes.find(id);
        if (it == self->nodes.end())
            return;
        spa_hook_remove(&it->second->hook);
        pw_proxy_destroy(it->second->proxy);
        self->nodes.erase(it);
    }

    // Real-time: no locks, no allocation.
    static void onSessionProcess(void* data) {
        auto* s = static_cast<Session*>(data);
        pw_buffer* b = pw_stream_dequeue_buffer(s->stream);
        if (!b)
            return;
        spa_data& d = b->buffer->datas[0];
        if (d.data && d.chunk) {
            const auto* samples = reinterpret_cast<const float*>(
                static_cast<const uint8_t*>(d.data) + (d.chunk->offset % d.maxsize));
            std::size_t frames = std::min<std::size_t>(d.chunk->size, d.maxsize) / 8;
            while (frames > 0) {
                const std::size_t n = std::min(frames, kEqMaxBlock);
                if (s->slot->captureWithGain(samples, n) > EqShared::kSilencePeak)
                    s->shared->noteSound();
                samples += n * 2;
                frames -= n;
            }
        }
        pw_stream_queue_buffer(s->stream, b);
    }

    static const pw_core_events coreEvents;
    static const pw_registry_events registryEvents;
    static const pw_node_events nodeEvents;
    static const pw_stream_events sessionEvents;
};

const pw_core_events PipeWireAppAudio::Impl::coreEvents = [] {
    pw_core_events e{};
    e.version = PW_VERSION_CORE_EVENTS;
    e.done = &Impl::onDone;
    e.error = &Impl::onError;
    return e;
}();

const pw_registry_events PipeWireAppAudio::Impl::registryEvents = [] {
    pw_registry_events e{};
    e.version = PW_VERSION_REGISTRY_EVENTS;
    e.global = &Impl::onGlobal;
    e.global_remove = &Impl::onGlobalRemove;
    return e;
}();

const pw_node_events PipeWireAppAudio::Impl::nodeEvents = [] {
    pw_node_events e{};
    e.version = PW_VERSION_NODE_EVENTS;
    e.info = &Impl::onNodeInfo;
    return e;
}();

const pw_stream_events PipeWireAppAudio::Impl::sessionEvents = [] {
    pw_stream_events e{};
    e.version = PW_VERSION_STREAM_EVENTS;
    e.process = &Impl::onSessionProcess;
    return e;
}();

PipeWireAppAudio::PipeWireAppAudio(qint64 ownPid, QObject* parent)
    : QObject(parent),
      d(std::make_unique<Impl>(ownPid ? ownPid : QCoreApplication::applicationPid())) {}

PipeWireAppAudio::~PipeWireAppAudio() {
    std::vector<quint64> handles;
    for (const auto& entry : d->sessions)
        handles.push_back(entry.first);
    for (quint64 handle : handles)
        destroySession(handle);
}

QList<AppStream> PipeWireAppAudio::streams() {
    QList<AppStream> out;
    if (!d->connect())
        return out;
    pw_thread_loop_lock(d->loop);
    for (const auto& [id, node] : d->nodes) {
        AppStream s = node->stream;
        const auto client = d->clients.find(node->client);
        if (client != d->clients.end()) {
            s.pid = client->second.pid;
            if (s.appId.isEmpty())
                s.appId = client->second.appId;
            if (s.name.isEmpty())
                s.name = client->second.name;
        }
        s.regular = !s.appId.isEmpty();
        out.append(s);
    }
    pw_thread_loop_unlock(d->loop);
    return out;
}

qint64 PipeWireAppAudio::parentOf(qint64 pid) {
    return procParentOf(pid);
}

qint64 PipeWireAppAudio::procParentOf(qint64 pid) {
    if (pid <= 0)
        return 0;
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray stat = file.read(kStatCap);
    // "pid (comm) state ppid …": the command may itself hold spaces and parentheses.
    const int close = stat.lastIndexOf(')');
    if (close < 0)
        return 0;
    const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() : 0;
}

quint64 PipeWireAppAudio::createSession(const QString& key, EqAppSlot& slot, EqShared& shared,
                                        double sampleRate) {
    if (!d->connect())
        return 0;
    auto session = std::make_unique<Impl::Session>();
    session->slot = &slot;
    session->shared = &shared;
    const quint64 handle = ++d->nextHandle;
    // The node name carries no outside text; the description does, for people reading pw-dump.
    session->sinkName = QByteArray("nimbrel_mix_") + QByteArray::number(handle);
    const QByteArray description = ("Nimbrel mix " + key).toUtf8();

    uint8_t buffer[1024];
    spa_pod_builder b = SPA_POD_BUILDER_INIT(buffer, sizeof(buffer));
    spa_audio_info_raw info{};
    info.format = SPA_AUDIO_FORMAT_F32;
    info.rate = uint32_t(sampleRate);
    info.channels = 2;
    info.position[0] = SPA_AUDIO_CHANNEL_FL;
    info.position[1] = SPA_AUDIO_CHANNEL_FR;
    const spa_pod* params[1] = {spa_format_audio_raw_build(&b, SPA_PARAM_EnumFormat, &info)};

    pw_thread_loop_lock(d->loop);
    session->stream =
        pw_stream_new(d->core, description.constData(),
                      pw_properties_new(PW_KEY_MEDIA_CLASS, "Audio/Sink", PW_KEY_NODE_NAME,
                                        session->sinkName.constData(), PW_KEY_NODE_DESCRIPTION,
                                        description.constData(), "audio.position", "[ FL FR ]",
                                        // Never offered as anyone's default output.
                                        "priority.session", "0", nullptr));
    bool ok = session->stream != nullptr;
    if (ok) {
        pw_stream_add_listener(session->stream, &session->hook, &Impl::sessionEvents,
                               session.get());
        ok = pw_stream_connect(session->stream, PW_DIRECTION_INPUT, PW_ID_ANY,
                               pw_stream_flags(PW_STREAM_FLAG_AUTOCONNECT |
                                               PW_STREAM_FLAG_MAP_BUFFERS |
                                               PW_STREAM_FLAG_RT_PROCESS),
                               params, 1) >= 0;
        if (!ok) {
            spa_hook_remove(&session->hook);
            pw_stream_destroy(session->stream);
        }
    }
    pw_thread_loop_unlock(d->loop);
    if (!ok)
        return 0;
    d->sessions[handle] = std::move(session);
    return handle;
}

void PipeWireAppAudio::setSessionStreams(quint64 handle, const QSet<quint32>& streams) {
    const auto it = d->sessions.find(handle);
    if (it == d->sessions.end() || !d->loop)
        return;
    Impl::Session& s = *it->second;
    pw_thread_loop_lock(d->loop);
    for (quint32 id : s.routed) {
        if (!streams.contains(id))
            d->route(id, {});
    }
    for (quint32 id : streams) {
        if (!s.routed.contains(id))
            d->route(id, s.sinkName);
    }
    pw_thread_loop_unlock(d->loop);
    s.routed = streams;
}

void PipeWireAppAudio::destroySession(quint64 handle) {
    const auto it = d->sessions.find(handle);
    if (it == d->sessions.end())
        return;
    std::unique_ptr<Impl::Session> s = std::move(it->second);
    d->sessions.erase(it);
    if (!d->loop)
        return;
    pw_thread_loop_lock(d->loop);
    // Back to the default output, with no routing left for the session manager to remember.
    for (quint32 id : s->routed)
        d->route(id, {});
    spa_hook_remove(&s->hook);
    pw_stream_destroy(s->stream);
    if (!d->broken)
        d->sync(1);
    pw_thread_loop_unlock(d->loop);
}

} // namespace nimbrel
