/*
 * Finds one picture per slug, the first frame of its sheet, and remembers the outcome. A request
 * is answered from the store's sliced pack when that has a frame; otherwise the sheet is fetched,
 * then decoded and sliced on a pool thread, and the frame is handed back to the application
 * object's thread, where the sets and the version change. A slug is in at most one of the cached,
 * loading and failed collections, and being in one of them is what stops a repeated request.
 */
#include "app/Pets/PetThumbnailCache.h"

#include "app/Pets/PetSpriteSlicer.h"
#include "app/Pets/PetStore.h"
#include "app/Pets/TarnwickNet.h"
#include "platform/Process/WorkPool.h"

#include <QCoreApplication>
#include <QPointer>
#include <QQmlEngine>
#include <QThread>
#include <QThreadPool>
#include <QUrl>

namespace nimbrel {

PetThumbnailCache::PetThumbnailCache(PetStore& store, TarnwickNet* net, QObject* parent)
    : QObject(parent), m_store(store), m_net(net) {}

PetThumbnailCache& PetThumbnailCache::shared() {
    static PetThumbnailCache* cache =
        new PetThumbnailCache(PetStore::shared(), PetStore::sharedNet());
    return *cache;
}

PetThumbnailCache* PetThumbnailCache::create(QQmlEngine*, QJSEngine*) {
    Q_ASSERT(QThread::currentThread() == QCoreApplication::instance()->thread());
    PetThumbnailCache* c = &shared();
    // The engine must not delete the object, since shared() keeps handing out the same pointer.
    QJSEngine::setObjectOwnership(c, QJSEngine::CppOwnership);
    return c;
}

void PetThumbnailCache::load(const QString& slug, const QString& sheetUrl) {
    if (m_cache.contains(slug) || m_loading.contains(slug) || m_failed.contains(slug))
        return;
    // This path needs no fetch: the picture is there when load() returns, and no versionChanged()
    // follows.
    if (const PetPack* pack = m_store.pack(slug);
        pack && !pack->clips.isEmpty() && !pack->clips.front().isEmpty()) {
        m_cache.insert(slug, pack->clips.front().front());
        return;
    }
    // The slug is recorded nowhere in this case, so a later call with a usable address starts
    // afresh.
    if (!m_net || !(TarnwickNet::isBundleUrl(sheetUrl) || QUrl(sheetUrl).isValid()))
        return;
    m_loading.insert(slug);
    std::weak_ptr<bool> alive = m_alive;
    m_net->once(
        sheetUrl, PetSpriteSlicer::kMaxSheetBytes, [this, alive, slug](const TarnwickResult& r) {
            if (alive.expired())
                return;
            QPointer<PetThumbnailCache> self(this);
            // A failed fetch goes on with empty bytes instead of returning, so that the slug still
            // leaves m_loading in the final step.
            const QByteArray bytes = r.ok ? r.body : QByteArray();
            // Decoding and slicing a whole sheet stay off the main thread.
            workPool().start([self, slug, bytes] {
                QImage first;
                const auto clips = PetSpriteSlicer::slice(PetSpriteSlicer::decodeSheet(bytes));
                if (!clips.isEmpty() && !clips.front().isEmpty())
                    first = clips.front().front();
                // Posted to the application object because the cache may be gone by then; self is
                // tested only there, never on the pool thread.
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(),
                    [self, slug, first] {
                        if (!self)
                            return;
                        self->m_loading.remove(slug);
                        if (first.isNull())
                            self->m_failed.insert(slug);
                        else
                            self->m_cache.insert(slug, first);
                        // Raised for a failure too, so that views reading isFailed() look again.
                        ++self->m_version;
                        emit self->versionChanged();
                    },
                    Qt::QueuedConnection);
            });
        });
}

PetClip PetThumbnailCache::thumb(const QString& slug) const {
    const auto it = m_cache.find(slug);
    return it == m_cache.end() ? PetClip{} : PetClip{{*it}};
}

} // namespace nimbrel
