/*
 * Ties the island's stored choice of scene to a download cache. select() either switches at once
 * or starts a download, and downloadFinished() then makes the landed scene the choice, unless
 * ensureReady() marked that download as a prefetch. Only catalogue slugs get into the selection,
 * so it is never empty once the store is constructed.
 */
#include "app/Scenes/IslandSceneStore.h"

#include "app/Scenes/OwnScenes.h"
#include "app/Scenes/SceneLog.h"
#include "platform/Storage/Config.h"
#include "platform/Storage/UserDefaults.h"

namespace nimbrel {

namespace {

QStringList catalogueSlugs() {
    QStringList slugs;
    for (const IslandScene& scene : IslandScenes::catalog())
        slugs.append(scene.slug);
    return slugs;
}

// The values are matched to Layout's fields by position, so this order must follow its
// declaration.
SceneDownloadCache::Layout layoutOf(const IslandSceneStore::Options& options) {
    return {options.folder,         options.base,     QStringLiteral("island-v1/"),
            QStringLiteral(".mov"), options.maxBytes, options.timeout,
            options.bundled};
}

} // namespace

IslandSceneStore::Options IslandSceneStore::defaultOptions(const QString& appSupportDir) {
    Options options;
    options.folder = appSupportDir + QStringLiteral("/island-scenes");
    options.base = sceneHostOr(QUrl(QString::fromLatin1(Config::kIslandSceneBase)));
    options.maxBytes = Config::kIslandSceneMaxBytes;
    options.timeout = Config::kIslandSceneTimeout;
    options.bundled = OwnScenes::bundledClips();
    return options;
}

IslandSceneStore::IslandSceneStore(HttpClient& http, UserDefaults& defaults, Options options,
                                   QObject* parent)
    : QObject(parent), m_defaults(defaults),
      m_cache(http, layoutOf(options), &IslandScenes::isKnown, catalogueSlugs()) {
    const QVariant stored = m_defaults.value(QString::fromLatin1(kSelectionKey));
    // A value of another type counts as no choice: a stored number 5 gives an empty slug here, not
    // "5", and the default takes over. That default is not written back.
    const QString slug = stored.typeId() == QMetaType::QString ? stored.toString() : QString();
    m_selected = IslandScenes::isKnown(slug) ? slug : defaultSlug();
    // Whether the selected scene shows video or poster depends on what is on disk, so both signals
    // are needed.
    connect(&m_cache, &SceneDownloadCache::downloadedChanged, this, [this] {
        emit downloadedChanged();
        emit selectionStateChanged();
    });
    connect(&m_cache, &SceneDownloadCache::progressChanged, this,
            &IslandSceneStore::progressChanged);
    connect(&m_cache, &SceneDownloadCache::failedChanged, this, &IslandSceneStore::failedChanged);
    connect(&m_cache, &SceneDownloadCache::finished, this, &IslandSceneStore::downloadFinished);
}

IslandSceneStore::~IslandSceneStore() = default;

void IslandSceneStore::setSelected(const QString& slug) {
    if (!IslandScenes::isKnown(slug)) {
        qCWarning(lcScenes) << "⚠️ Scenes: refused a selection outside the catalogue";
        return;
    }
    const bool changed = slug != m_selected;
    m_selected = slug;
    // Written even when nothing changed, so picking the scene that was only the default turns it
    // into a stored choice.
    m_defaults.setValue(QString::fromLatin1(kSelectionKey), slug);
    if (changed) {
        emit selectedChanged();
        emit selectionStateChanged();
    }
}

QString IslandSceneStore::defaultSlug() const {
    const QString usual = QString::fromLatin1(IslandScenes::kDefaultSlug);
    if (m_cache.isFetchable(usual))
        return usual;
    // Without a scene host, the first of the scenes that come with the program.
    for (const IslandScene& scene : IslandScenes::catalog())
        if (m_cache.isBundled(scene.slug))
            return scene.slug;
    // Nothing can be fetched or installed, but the result is still a catalogue slug.
    return usual;
}

void IslandSceneStore::select(const QString& slug) {
    if (!IslandScenes::isKnown(slug))
        return;
    if (m_cache.isDownloaded(slug) || !m_cache.isFetchable(slug)) {
        // On disk, or nothing to fetch: its poster shows.
        setSelected(slug);
        return;
    }
    // If this scene is already being prefetched, dropping the mark lets it become the choice when
    // it lands.
    m_noAutoSelect.remove(slug);
    m_cache.download(slug);
}

void IslandSceneStore::ensureReady(const QString& slug) {
    // Stopping at a running download also keeps one the user asked for from being marked as a
    // prefetch.
    if (slug.isEmpty() || !IslandScenes::isKnown(slug) || m_cache.isDownloaded(slug) ||
        m_cache.isDownloading(slug) || !m_cache.isFetchable(slug))
        return;
    m_noAutoSelect.insert(slug);
    m_cache.download(slug);
}

void IslandSceneStore::prepareBundled(const QString& slug) {
    if (m_cache.isBundled(slug))
        ensureReady(slug);
}

void IslandSceneStore::playbackFailed(const QString& slug) {
    // This has to come before ensureReady(), which does nothing for a scene that still counts as
    // downloaded.
    if (!m_cache.forget(slug))
        return;
    qCWarning(lcScenes).noquote() << "⚠️ Scenes: the file of" << slug << "did not play";
    if (slug == m_selected && !m_refetched.contains(slug)) {
        m_refetched.insert(slug);
        ensureReady(slug);
    }
}

void IslandSceneStore::downloadFinished(const QString& slug, bool ok) {
    // The mark is cleared on failure too, so it cannot affect a later download of the same scene.
    const bool prefetch = m_noAutoSelect.remove(slug);
    if (ok && !prefetch)
        setSelected(slug);
}

QUrl IslandSceneStore::selectedUrl() const {
    return m_selected.isEmpty() ? QUrl() : m_cache.readyUrl(m_selected);
}

qreal IslandSceneStore::selectedAnchorY() const {
    const auto scene = IslandScenes::find(m_selected);
    return scene ? scene->anchorY : 0.5;
}

} // namespace nimbrel
