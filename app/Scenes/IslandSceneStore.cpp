#include "app/Scenes/IslandSceneStore.h"

#include "app/Scenes/SceneLog.h"
#include "platform/Storage/AtomicFile.h"
#include "platform/Storage/Config.h"
#include "platform/Storage/UserDefaults.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace nimbrel {

namespace {

QStringList sortedList(const QSet<QString>& set) {
    QStringList out(set.begin(), set.end());
    out.sort();
    return out;
}

} // namespace

IslandSceneStore::Options IslandSceneStore::defaultOptions(const QString& appSupportDir) {
    Options options;
    options.folder = appSupportDir + QStringLiteral("/island-scenes");
    options.base = QUrl(QString::fromLatin1(Config::kIslandSceneBase));
    const QUrl override(qEnvironmentVariable("NIMBREL_SCENE_HOST"), QUrl::StrictMode);
    if (override.isValid() && override.scheme() == QLatin1String("http") &&
        (override.host() == QLatin1String("127.0.0.1") ||
         override.host() == QLatin1String("localhost"))) {
        options.base = override;
    }
    options.maxBytes = Config::kIslandSceneMaxBytes;
    options.timeout = Config::kIslandSceneTimeout;
    return options;
}

IslandSceneStore::IslandSceneStore(HttpClient& http, UserDefaults& defaults, Options options,
                                   QObject* parent)
    : QObject(parent), m_http(http), m_defaults(defaults), m_options(std::move(options)) {
    if (!QDir().mkpath(m_options.folder))
        qCWarning(lcScenes) << "⚠️ Scenes: cannot create the scene folder";
    // Temporaries of downloads cut short by a crash.
    for (const IslandScene& scene : IslandScenes::catalog())
        removeStaleTemporaries(fileOf(scene.slug));
    const QVariant stored = m_defaults.value(QString::fromLatin1(kSelectionKey));
    const QString slug = stored.typeId() == QMetaType::QString ? stored.toString() : QString();
    m_selected =
        IslandScenes::isKnown(slug) ? slug : QString::fromLatin1(IslandScenes::kDefaultSlug);
    refresh();
}

IslandSceneStore::~IslandSceneStore() {
    const auto tasks = std::exchange(m_tasks, {});
    for (HttpRequestId id : tasks)
        m_http.cancel(id);
}

QStringList IslandSceneStore::downloaded() const {
    return sortedList(m_downloaded);
}

QVariantMap IslandSceneStore::progress() const {
    QVariantMap out;
    for (auto it = m_progress.begin(); it != m_progress.end(); ++it)
        out.insert(it.key(), it.value());
    return out;
}

QStringList IslandSceneStore::failed() const {
    return sortedList(m_failed);
}

void IslandSceneStore::setSelected(const QString& slug) {
    if (!IslandScenes::isKnown(slug)) {
        qCWarning(lcScenes) << "⚠️ Scenes: refused a selection outside the catalogue";
        return;
    }
    const bool changed = slug != m_selected;
    m_selected = slug;
    m_defaults.setValue(QString::fromLatin1(kSelectionKey), slug);
    if (changed) {
        emit selectedChanged();
        emit selectionStateChanged();
    }
}

void IslandSceneStore::select(const QString& slug) {
    if (!IslandScenes::isKnown(slug))
        return;
    if (m_downloaded.contains(slug)) {
        setSelected(slug);
        return;
    }
    m_noAutoSelect.remove(slug);
    download(slug);
}

void IslandSceneStore::ensureReady(const QString& slug) {
    if (slug.isEmpty() || !IslandScenes::isKnown(slug) || m_downloaded.contains(slug) ||
        m_tasks.contains(slug))
        return;
    m_noAutoSelect.insert(slug);
    download(slug);
}

void IslandSceneStore::playbackFailed(const QString& slug) {
    if (!m_downloaded.remove(slug))
        return;
    qCWarning(lcScenes).noquote() << "⚠️ Scenes: the file of" << slug << "did not play";
    emit downloadedChanged();
    emit selectionStateChanged();
    if (slug == m_selected && !m_refetched.contains(slug)) {
        m_refetched.insert(slug);
        ensureReady(slug);
    }
}

QUrl IslandSceneStore::addressOf(const QString& slug) const {
    QUrl url = m_options.base;
    QString path = url.path();
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    url.setPath(path + QStringLiteral("island-v1/vid-") + slug + QStringLiteral(".mov"));
    return url;
}

QString IslandSceneStore::fileOf(const QString& slug) const {
    return m_options.folder + QStringLiteral("/vid-") + slug + QStringLiteral(".mov");
}

void IslandSceneStore::download(const QString& slug) {
    if (!IslandScenes::isKnown(slug) || m_tasks.contains(slug) || m_downloaded.contains(slug))
        return;
    const QUrl url = addressOf(slug);
    if (!url.isValid())
        return;
    m_failed.remove(slug);
    m_progress.insert(slug, 0.0);
    emit failedChanged();
    emit progressChanged();
    qCInfo(lcScenes).noquote() << "Scenes: downloading" << slug;

    HttpRequest request;
    request.url = url;
    request.maxResponseBytes = m_options.maxBytes;
    request.timeout = m_options.timeout;
    HttpDownload target;
    target.destination = fileOf(slug);
    target.accept = &IslandSceneStore::looksLikeVideo;
    // Set before the answer can arrive: callbacks always come from the event loop.
    m_tasks.insert(slug, 0);
    const HttpRequestId id = m_http.download(
        request, target,
        [this, slug](qint64 received, qint64 total) {
            if (!m_tasks.contains(slug) || total <= 0)
                return;
            m_progress.insert(slug, std::clamp(double(received) / double(total), 0.0, 1.0));
            emit progressChanged();
        },
        [this, slug](const HttpResponse& response) {
            if (!response.ok())
                qCWarning(lcScenes).noquote()
                    << "⚠️ Scenes: download of" << slug << "failed:"
                    << (response.error == HttpError::None ? QString::number(response.status)
                                                          : toString(response.error));
            finishDownload(slug, response.ok());
        });
    if (m_tasks.contains(slug))
        m_tasks[slug] = id;
}

void IslandSceneStore::finishDownload(const QString& slug, bool ok) {
    m_tasks.remove(slug);
    m_progress.remove(slug);
    emit progressChanged();
    const bool prefetch = m_noAutoSelect.remove(slug);
    if (ok) {
        m_downloaded.insert(slug);
        qCInfo(lcScenes).noquote() << "Scenes: downloaded" << slug;
        emit downloadedChanged();
        if (!prefetch)
            setSelected(slug);
        emit selectionStateChanged();
    } else {
        m_failed.insert(slug);
        emit failedChanged();
    }
}

QUrl IslandSceneStore::readyUrl(const QString& slug) const {
    if (!m_downloaded.contains(slug))
        return {};
    return QUrl::fromLocalFile(fileOf(slug));
}

QUrl IslandSceneStore::selectedUrl() const {
    return m_selected.isEmpty() ? QUrl() : readyUrl(m_selected);
}

qreal IslandSceneStore::selectedAnchorY() const {
    const auto scene = IslandScenes::find(m_selected);
    return scene ? scene->anchorY : 0.5;
}

void IslandSceneStore::refresh() {
    QSet<QString> present;
    for (const IslandScene& scene : IslandScenes::catalog()) {
        const QFileInfo info(fileOf(scene.slug));
        if (info.isFile())
            present.insert(scene.slug);
    }
    m_downloaded = present;
    emit downloadedChanged();
    emit selectionStateChanged();
}

bool IslandSceneStore::looksLikeVideo(QIODevice& file) {
    const QByteArray head = file.read(12);
    if (head.size() < 12 || head.mid(4, 4) != "ftyp")
        return false;
    const quint32 boxSize = (quint32(quint8(head[0])) << 24) | (quint32(quint8(head[1])) << 16) |
                            (quint32(quint8(head[2])) << 8) | quint32(quint8(head[3]));
    return boxSize >= 12;
}

} // namespace nimbrel
