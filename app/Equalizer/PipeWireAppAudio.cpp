/*
 * Keeps a live picture of the playback streams on a PipeWire server and lets callers divert chosen
 * ones into private sinks. Registry and info callbacks run on the loop thread and fill the node,
 * client and metadata maps, which callers read under the loop lock. streams() and createSession()
 * open the connection on demand and replace it once it is marked broken, which also drops the
 * sessions made on it. A session's audio takes a separate path: its process callback passes
 * captured blocks straight to the slot it was created with. The usual order is createSession(),
 * setSessionStreams() as often as needed, then destroySession().
 */
#include "app/Equalizer/PipeWireAppAudio.h"

#include "app/Equalizer/EqLog.h"
#include "app/Equalizer/EqShared.h"
#include "app/Equalizer/PipeWireSupport.h"

#include <QCoreApplication>
#include <QFile>

#include <pipewire/extensions/metadata.h>

#include <cstring>
#include <map>

namespace nimbrel {

namespace {

constexpr qint64 kStatCap = 4096;
// Our session sinks' node names start with this.
constexpr const char* kSessionSinkPrefix = "nimbrel_mix_";

// A missing key and an empty value both come back as an empty string, so callers test isEmpty()
// only. The dictionary itself must not be null.
QString prop(const spa_dict* props, const char* key) {
    const char* v = spa_dict_lookup(props, key);
    return v ? QString::fromUtf8(v) : QString();
}

} // namespace

struct PipeWireAppAudio::Impl {
    // What a client says about its process; the stream nodes refer to it by "client.id".
    struct Client {
        qint64 pid = 0;        // the server's record of the peer's process
        qint64 claimedPid = 0; // what the client says about its process
        // A client that pipewire-pulse made for one of its own: its peer is that server, and
        // the server tells the application's process (from its socket) in claimedPid.
        bool pulseBridge = false;
        QString appId;
        QString name;
        pw_proxy* proxy = nullptr;
        spa_hook hook{};
    };
    // One playback stream. Its address is handed to PipeWire as callback data and it holds the
    // listener hook, so it lives behind a unique_ptr and must not go before the hook is removed.
    struct Node {
        Impl* owner = nullptr;
        AppStream stream;
        qint64 claimedPid = 0;
        // Key into clients, used by streams() to find the process behind the node. SPA_ID_INVALID
        // matches no entry.
        uint32_t client = SPA_ID_INVALID;
        pw_proxy* proxy = nullptr;
        spa_hook hook{};
    };
    // One private sink and what feeds from it. The slot and shared pointers are borrowed: the
    // real-time callback uses them, so the caller must keep both objects alive until the stream is
    // destroyed.
    struct Session {
        pw_stream* stream = nullptr;
        spa_hook hook{};
        EqAppSlot* slot = nullptr;
        EqShared* shared = nullptr;
        QByteArray sinkName;
        // Node ids last sent to this sink. setSessionStreams() compares against it, and
        // destroySession() uses it to know which routes to clear.
        QSet<quint32> routed;
    };

    qint64 ownPid;
    PipeWireConnection conn;
    pw_metadata* metadata = nullptr;
    // The hook is linked into PipeWire's listener list while metadata is bound, so it is removed
    // before the proxy is destroyed.
    spa_hook metadataHook{};
    // Streams the session manager is told to send somewhere, by their node id; loop lock.
    std::map<uint32_t, QByteArray> targets;
    std::map<uint32_t, std::unique_ptr<Node>> nodes;     // loop lock
    std::map<uint32_t, std::unique_ptr<Client>> clients; // loop lock
    // Touched by the calling side and not by the loop callbacks, which get their Session pointer
    // directly; hence no loop lock around lookups.
    std::map<quint64, std::unique_ptr<Session>> sessions;
    // Not reset on a reconnect, so a handle from a lost connection can't match a session made
    // later.
    quint64 nextHandle = 0;

    explicit Impl(qint64 pid) : ownPid(pid) {}
    // Must run before the members are destroyed: conn's own destructor would free the core without
    // first freeing the streams and proxies that were made on it.
    ~Impl() { disconnect(); }

    pw_thread_loop* loop() const { return conn.loop(); }

    bool connect() {
        // A broken connection still counts as connected, since its core pointer stays set until it
        // is closed, so both conditions are needed.
        if (conn.connected() && !conn.broken())
            return true;
        disconnect();
        PipeWireConnection::Handlers handlers;
        handlers.data = this;
        handlers.global = &Impl::onGlobal;
        handlers.globalRemove = &Impl::onGlobalRemove;
        const bool opened = conn.open("nimbrel-eq-apps", handlers, [this] {
            // The first answer lists the objects; the second follows the bound ones.
            sync(2);
            sync(2);
            clearStaleRoutes();
        });
        if (!opened) {
            disconnect();
            return false;
        }
        return true;
    }

    void disconnect() {
        // The callback runs after the loop thread has stopped and before the core is freed. No
        // callback can then run against the objects being freed, so no lock is taken, and the
        // proxies still have a core to belong to.
        conn.close([this] {
            for (auto& [handle, s] : sessions) {
                // Hook first, then stream: the hook lives inside the Session and must be unlinked
                // while both still exist.
                spa_hook_remove(&s->hook);
                pw_stream_destroy(s->stream);
            }
            sessions.clear();
            for (auto& [id, node] : nodes) {
                spa_hook_remove(&node->hook);
                pw_proxy_destroy(node->proxy);
            }
            nodes.clear();
            for (auto& [id, client] : clients) {
                // A client is kept even when binding it failed, so its proxy may be null; nodes
                // without a proxy are never stored.
                if (client->proxy) {
                    spa_hook_remove(&client->hook);
                    pw_proxy_destroy(client->proxy);
                }
            }
            clients.clear();
            if (metadata) {
                spa_hook_remove(&metadataHook);
                pw_proxy_destroy(reinterpret_cast<pw_proxy*>(metadata));
                metadata = nullptr;
            }
            targets.clear();
        });
    }

    // Loop lock held.
    void sync(int seconds) { conn.waitSynced(conn.beginSync(), seconds); }

    // Loop lock held. A connection starts with no sessions: streams still sent to one of
    // our session sinks (left by a run that crashed, or by a connection that was lost) go
    // back to the default output.
    void clearStaleRoutes() {
        // Only ids are collected here. Routes set by others, with targets that lack our prefix,
        // are left alone.
        std::vector<uint32_t> stale;
        for (const auto& [stream, target] : targets) {
            if (target.startsWith(kSessionSinkPrefix))
                stale.push_back(stream);
        }
        for (uint32_t stream : stale)
            route(stream, {});
        if (!stale.empty())
            sync(1);
    }

    static int onMetadataProperty(void* data, uint32_t subject, const char* key, const char*,
                                  const char* value) {
        // A null key means all properties of the subject were cleared, and a null value means that
        // one property was removed. Both end in an erase, so targets holds just the subjects with
        // a current target.object. Other keys are ignored.
        auto* self = static_cast<Impl*>(data);
        if (!key)
            self->targets.erase(subject);
        else if (std::strcmp(key, "target.object") == 0 && value)
            self->targets[subject] = QByteArray(value);
        else if (std::strcmp(key, "target.object") == 0)
            self->targets.erase(subject);
        return 0;
    }

    // Loop lock held.
    void route(uint32_t stream, const QByteArray& sinkName) {
        // Without the "default" metadata object there is nowhere to write a route, and the request
        // is dropped silently.
        if (!metadata)
            return;
        // An empty name clears the route. A null value deletes the property, and target.node is
        // deleted too so that a target stored under that key doesn't remain. The targets map isn't
        // edited here; it follows when the property event comes back.
        if (sinkName.isEmpty()) {
            pw_metadata_set_property(metadata, stream, "target.object", nullptr, nullptr);
            pw_metadata_set_property(metadata, stream, "target.node", nullptr, nullptr);
        } else {
            pw_metadata_set_property(metadata, stream, "target.object", nullptr,
                                     sinkName.constData());
        }
    }

    // What a stream or a client says about the application behind it. Only the objects'
    // full properties carry these; the registry's summary leaves them out.
    static void readAppProps(const spa_dict* props, QString* appId, QString* name,
                             qint64* claimedPid) {
        // The outputs are written only when a usable value is found, so a later update that lacks
        // a property keeps what was learned earlier. The portal's id wins over the application's
        // own id.
        if (!props)
            return;
        QString id = prop(props, "pipewire.access.portal.app_id");
        if (id.isEmpty())
            id = prop(props, PW_KEY_APP_ID);
        if (!id.isEmpty())
            *appId = id;
        if (const QString n = prop(props, PW_KEY_APP_NAME); !n.isEmpty())
            *name = n;
        // Text that isn't a number converts to 0 and is ignored like a missing pid.
        if (const qint64 pid = prop(props, PW_KEY_APP_PROCESS_ID).toLongLong(); pid > 0)
            *claimedPid = pid;
    }

    static void onNodeInfo(void* data, const pw_node_info* info) {
        auto* node = static_cast<Node*>(data);
        // The mask tells which fields this event carries; reading the others would overwrite good
        // values with unchanged or unset ones. Only RUNNING counts as playing, so an idle or
        // suspended stream does not.
        if (info->change_mask & PW_NODE_CHANGE_MASK_STATE)
            node->stream.playing = info->state == PW_NODE_STATE_RUNNING;
        if (info->change_mask & PW_NODE_CHANGE_MASK_PROPS)
            readAppProps(info->props, &node->stream.appId, &node->stream.name, &node->claimedPid);
    }

    static void onClientInfo(void* data, const pw_client_info* info) {
        auto* client = static_cast<Client*>(data);
        if (!(info->change_mask & PW_CLIENT_CHANGE_MASK_PROPS) || !info->props)
            return;
        readAppProps(info->props, &client->appId, &client->name, &client->claimedPid);
        // Unlike the names, this flag is set anew with each property update, so it turns false if
        // the property is no longer there.
        client->pulseBridge =
            prop(info->props, PW_KEY_CLIENT_API) == QLatin1String("pipewire-pulse");
    }

    static void onGlobal(void* data, uint32_t id, uint32_t, const char* type, uint32_t,
                         const spa_dict* props) {
        auto* self = static_cast<Impl*>(data);
        if (!props)
            return;
        // Only the metadata object named "default" is bound, and only the first one seen, because
        // there is a single hook for it.
        if (std::strcmp(type, PW_TYPE_INTERFACE_Metadata) == 0 && !self->metadata) {
            if (prop(props, PW_KEY_METADATA_NAME) == QLatin1String("default")) {
                self->metadata = static_cast<pw_metadata*>(
                    pw_registry_bind(self->conn.registry(), id, type, PW_VERSION_METADATA, 0));
                if (self->metadata)
                    pw_metadata_add_listener(self->metadata, &self->metadataHook, &metadataEvents,
                                             self);
            }
            return;
        }
        if (std::strcmp(type, PW_TYPE_INTERFACE_Client) == 0) {
            auto c = std::make_unique<Client>();
            // The server's own record of the peer's process (not what the client claims).
            c->pid = prop(props, PW_KEY_SEC_PID).toLongLong();
            readAppProps(props, &c->appId, &c->name, &c->claimedPid);
            c->pulseBridge = prop(props, PW_KEY_CLIENT_API) == QLatin1String("pipewire-pulse");
            // The registry gives only a summary of the client. Binding it makes the server send
            // the full properties, which arrive in onClientInfo().
            c->proxy = static_cast<pw_proxy*>(
                pw_registry_bind(self->conn.registry(), id, type, PW_VERSION_CLIENT, 0));
            if (c->proxy)
                pw_proxy_add_object_listener(c->proxy, &c->hook, &clientEvents, c.get());
            // An entry already stored under this id has to be unhooked before it is replaced,
            // because overwriting the unique_ptr would free a hook that is still linked. Moving c
            // doesn't move the Client, so the listener's data pointer stays valid.
            self->dropClient(id);
            self->clients[id] = std::move(c);
            return;
        }
        // Only playback streams pass. Devices, recording streams and our own session sinks, whose
        // class is "Audio/Sink", are left out.
        if (std::strcmp(type, PW_TYPE_INTERFACE_Node) != 0 ||
            prop(props, PW_KEY_MEDIA_CLASS) != QLatin1String("Stream/Output/Audio"))
            return;
        auto node = std::make_unique<Node>();
        node->owner = self;
        AppStream& s = node->stream;
        s.id = id;
        readAppProps(props, &s.appId, &s.name, &node->claimedPid);
        const QString client = prop(props, PW_KEY_CLIENT_ID);
        node->client = client.isEmpty() ? SPA_ID_INVALID : client.toUInt();
        node->proxy = static_cast<pw_proxy*>(
            pw_registry_bind(self->conn.registry(), id, type, PW_VERSION_NODE, 0));
        // A node that can't be bound would never report its state, so it isn't listed. This also
        // lets the clean-up code destroy node proxies without a null check.
        if (!node->proxy)
            return;
        pw_proxy_add_object_listener(node->proxy, &node->hook, &nodeEvents, node.get());
        self->nodes[id] = std::move(node);
    }

    // Loop lock held.
    void dropClient(uint32_t id) {
        const auto it = clients.find(id);
        if (it == clients.end())
            return;
        if (it->second->proxy) {
            spa_hook_remove(&it->second->hook);
            pw_proxy_destroy(it->second->proxy);
        }
        clients.erase(it);
    }

    static void onGlobalRemove(void* data, uint32_t id) {
        // The event gives an id but no type, so both maps are tried; an id found in neither is
        // ignored.
        auto* self = static_cast<Impl*>(data);
        self->dropClient(id);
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
        // No buffer ready means this cycle is skipped. A dequeued buffer must be queued again
        // below, or the stream would run out of buffers.
        pw_buffer* b = pw_stream_dequeue_buffer(s->stream);
        if (!b)
            return;
        // The block callback may run several times per buffer, since long buffers are cut into
        // pieces. A piece above the silence threshold reports sound, so one loud piece is enough.
        forEachCapturedBlock(b->buffer->datas[0], [s](const float* samples, std::size_t n) {
            if (s->slot->captureWithGain(samples, n) > EqShared::kSilencePeak)
                s->shared->noteSound();
        });
        pw_stream_queue_buffer(s->stream, b);
    }

    static const pw_node_events nodeEvents;
    static const pw_client_events clientEvents;
    static const pw_metadata_events metadataEvents;
    static const pw_stream_events sessionEvents;
};

// PipeWire keeps a pointer to an event table instead of copying it, so the tables are static and
// outlive every hook. Callbacks not set here stay null and are skipped.
const pw_node_events PipeWireAppAudio::Impl::nodeEvents = [] {
    pw_node_events e{};
    e.version = PW_VERSION_NODE_EVENTS;
    e.info = &Impl::onNodeInfo;
    return e;
}();

const pw_metadata_events PipeWireAppAudio::Impl::metadataEvents = [] {
    pw_metadata_events e{};
    e.version = PW_VERSION_METADATA_EVENTS;
    e.property = &Impl::onMetadataProperty;
    return e;
}();

const pw_client_events PipeWireAppAudio::Impl::clientEvents = [] {
    pw_client_events e{};
    e.version = PW_VERSION_CLIENT_EVENTS;
    e.info = &Impl::onClientInfo;
    return e;
}();

const pw_stream_events PipeWireAppAudio::Impl::sessionEvents =
    streamEvents(&Impl::onSessionProcess);

PipeWireAppAudio::PipeWireAppAudio(qint64 ownPid, QObject* parent)
    : QObject(parent),
      d(std::make_unique<Impl>(ownPid ? ownPid : QCoreApplication::applicationPid())) {}

PipeWireAppAudio::~PipeWireAppAudio() {
    // The handles are copied first because destroySession() erases from the map being walked.
    // Going through it also clears the routes, which Impl's own tear-down does not do.
    std::vector<quint64> handles;
    for (const auto& entry : d->sessions)
        handles.push_back(entry.first);
    for (quint64 handle : handles)
        destroySession(handle);
}

// Returns copies, so the result stays usable after the lock is released. An empty list can mean
// either that nothing plays or that no connection could be made.
QList<AppStream> PipeWireAppAudio::streams() {
    QList<AppStream> out;
    if (!d->connect())
        return out;
    PipeWireLoopLock lock(d->loop());
    for (const auto& [id, node] : d->nodes) {
        AppStream s = node->stream;
        const auto client = d->clients.find(node->client);
        // A node can be listed before its client is known, or name none; the stream is then
        // returned with only its own properties. What the stream says about itself takes
        // precedence over the client's id and name.
        if (client != d->clients.end()) {
            const Impl::Client& c = *client->second;
            // Every application that plays through pipewire-pulse has that server as its
            // peer: its own process is the one the server names.
            s.pid = c.pulseBridge && c.claimedPid > 0 ? c.claimedPid : c.pid;
            if (s.appId.isEmpty())
                s.appId = c.appId;
            if (s.name.isEmpty())
                s.name = c.name;
        }
        s.regular = !s.appId.isEmpty();
        out.append(s);
    }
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
    // One bounded read is enough, as the parent pid is the fourth field.
    const QByteArray stat = file.read(kStatCap);
    // "pid (comm) state ppid …": the command may itself hold spaces and parentheses.
    const int close = stat.lastIndexOf(')');
    if (close < 0)
        return 0;
    // Searching for the last parenthesis skips any inside the command. For "42 (a) b) S 7 1" the
    // text after it, past the space, is "S 7 1", so field 0 is the state and field 1 is the
    // parent, 7.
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
    // Incremented before use, so handles start at 1 and 0 stays free to mean failure. A failed
    // attempt still uses up its number.
    const quint64 handle = ++d->nextHandle;
    // The node name carries no outside text; the description does, for people reading pw-dump.
    session->sinkName = QByteArray(kSessionSinkPrefix) + QByteArray::number(handle);
    const QByteArray description = ("Nimbrel mix " + key).toUtf8();

    StereoF32Format format(sampleRate);
    bool ok = false;
    {
        PipeWireLoopLock lock(d->loop());
        session->stream = newStereoSinkStream(d->conn.core(), session->sinkName.constData(),
                                              description.constData(),
                                              // Below every device: never anyone's
                                              // default output, nor (as a monitor) the
                                              // default input that recorders would take.
                                              {{"priority.session", "-1000"}});
        ok = session->stream != nullptr;
        if (ok) {
            // The listener is added before connecting so that no event is missed. The Session is
            // on the heap, so its address holds when the unique_ptr moves into the map.
            pw_stream_add_listener(session->stream, &session->hook, &Impl::sessionEvents,
                                   session.get());
            // Input is the stream's point of view: a sink takes in what applications play.
            ok = connectStream(session->stream, PW_DIRECTION_INPUT, format);
            if (!ok) {
                // Session has no destructor that frees these, so a failed connect has to undo them
                // here, still under the loop lock.
                spa_hook_remove(&session->hook);
                pw_stream_destroy(session->stream);
            }
        }
    }
    if (!ok)
        return 0;
    // Stored only after success, so each entry in the map has a live stream and a linked hook.
    d->sessions[handle] = std::move(session);
    return handle;
}

void PipeWireAppAudio::setSessionStreams(quint64 handle, const QSet<quint32>& streams) {
    const auto it = d->sessions.find(handle);
    if (it == d->sessions.end() || !d->loop())
        return;
    Impl::Session& s = *it->second;
    {
        PipeWireLoopLock lock(d->loop());
        // Only differences are written. With {5, 7} routed and {7, 9} asked for, 5 is cleared, 9
        // is sent here and 7 is left untouched, so its playback isn't disturbed. The call doesn't
        // wait for the server.
        for (quint32 id : s.routed) {
            if (!streams.contains(id))
                d->route(id, {});
        }
        for (quint32 id : streams) {
            if (!s.routed.contains(id))
                d->route(id, s.sinkName);
        }
    }
    s.routed = streams;
}

bool PipeWireAppAudio::sessionAlive(quint64 handle) const {
    // A session on a broken connection still counts here until the next streams() or
    // createSession() reconnects and empties the map.
    return d->sessions.count(handle) > 0;
}

void PipeWireAppAudio::destroySession(quint64 handle) {
    const auto it = d->sessions.find(handle);
    if (it == d->sessions.end())
        return;
    // Ownership is taken out of the map but kept until the function returns. The lock is declared
    // later and so released first, which means the Session outlives both its hook and its stream.
    std::unique_ptr<Impl::Session> s = std::move(it->second);
    d->sessions.erase(it);
    if (!d->loop())
        return;
    PipeWireLoopLock lock(d->loop());
    // Back to the default output, with no routing left for the session manager to remember.
    for (quint32 id : s->routed)
        d->route(id, {});
    spa_hook_remove(&s->hook);
    pw_stream_destroy(s->stream);
    // Waits up to a second per wake-up for the server to take in the cleared routes. A broken
    // connection would not answer.
    if (!d->conn.broken())
        d->sync(1);
}

} // namespace nimbrel
