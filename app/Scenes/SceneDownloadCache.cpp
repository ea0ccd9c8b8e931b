/*
 * Brings scene files into one folder, from the scene host or from the program's own resources, and
 * remembers per slug whether the file is there, on its way or failed. download() picks the source:
 * the host answers through HttpClient callbacks, a bundled file is installed from a zero timer,
 * and both paths meet in finishDownload(). An entry in m_tasks marks a slug as running, so it goes
 * in before the callbacks that look for it. Questions about what is on disk are answered from
 * m_downloaded, which refresh(), finishDownload() and forget() keep, not from the folder.
 */
#include "app/Scenes/SceneDownloadCache.h"

#include "app/Scenes/SceneLog.h"
#include "platform/Storage/AtomicFile.h"
#include "platform/Storage/BoundedRead.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace nimbrel {

namespace {

// A QSet has no fixed order, so the list is sorted to come out the same for the same scenes.
QStringList sortedList(const QSet<QString>& set) {
    QStringList out(set.begin(), set.end());
    out.sort();
    return out;
}

} // namespace

// An unset variable gives an empty URL, which is not valid, so the configured host is returned. An
// https loopback address is passed over too, since the scheme must be http.
QUrl sceneHostOr(const QUrl& configured) {
    const QUrl override(qEnvironmentVariable("NIMBREL_SCENE_HOST"), QUrl::StrictMode);
    if (override.isValid() && override.scheme() == QLatin1String("http") &&
        (override.host() == QLatin1String("127.0.0.1") ||
         override.host() == QLatin1String("localhost")))
        return override;
    return configured;
}

SceneDownloadCache::SceneDownloadCache(HttpClient& http, Layout layout,
                                       std::function<bool(const QString&)> isKnown,
                                       QStringList catalogue, QObject* parent)
    : QObject(parent), m_http(http), m_layout(std::move(layout)), m_isKnown(std::move(isKnown)),
      m_catalogue(std::move(catalogue)) {
    // mkpath also succeeds when the folder already exists. A failure is only logged: the cache
    // still works as an object, with nothing on disk.
    if (!QDir().mkpath(m_layout.folder))
        qCWarning(lcScenes) << "⚠️ Scenes: cannot create the scene folder";
    refresh();
}

void SceneDownloadCache::removeStaleTemporaries() {
    // The nimbrel:: prefix picks the free function for one file; without it the name would mean
    // this method, which takes no argument.
    for (const QString& slug : std::as_const(m_catalogue))
        nimbrel::removeStaleTemporaries(fileOf(slug));
}

SceneDownloadCache::~SceneDownloadCache() {
    // The map is emptied first and the loop walks a copy, so a callback that touches m_tasks
    // during cancel() cannot disturb the iteration.
    const auto tasks = std::exchange(m_tasks, {});
    for (HttpRequestId id : tasks)
        m_http.cancel(id);
}

QStringList SceneDownloadCache::downloaded() const {
    return sortedList(m_downloaded);
}

// Bundled installs have no entry here, even while they run.
QVariantMap SceneDownloadCache::progress() const {
    QVariantMap out;
    for (auto it = m_progress.begin(); it != m_progress.end(); ++it)
        out.insert(it.key(), it.value());
    return out;
}

QStringList SceneDownloadCache::failed() const {
    QStringList out = m_failed.keys();
    out.sort();
    return out;
}

SceneFailure SceneDownloadCache::failureFrom(const HttpResponse& response, bool online) {
    if (response.ok())
        return SceneFailure::none;
    // The size cap is reported whether or not the machine is online. A Timeout gives offline with
    // `online` false and other with it true; an answer with a bad status and no transport error
    // falls to the default.
    switch (response.error) {
    case HttpError::TooLarge:
        return SceneFailure::tooLarge;
    case HttpError::NoSuchHost:
        return online ? SceneFailure::hostNotFound : SceneFailure::offline;
    case HttpError::Network:
    case HttpError::Timeout:
        return online ? SceneFailure::other : SceneFailure::offline;
    default:
        return SceneFailure::other;
    }
}

// An empty base is not valid, and a file address has a scheme but no host, so both count as no
// host.
bool SceneDownloadCache::hasHost() const {
    return m_layout.base.isValid() && !m_layout.base.isRelative() &&
           !m_layout.base.host().isEmpty();
}

bool SceneDownloadCache::isFetchable(const QString& slug) const {
    return m_isKnown(slug) && (isBundled(slug) || hasHost());
}

// The bundled file wins even when a host is set, in the same order as download().
SceneSource SceneDownloadCache::sourceOf(const QString& slug) const {
    if (isBundled(slug))
        return SceneSource::bundled;
    return hasHost() ? SceneSource::host : SceneSource::none;
}

QUrl SceneDownloadCache::addressOf(const QString& slug) const {
    if (!hasHost())
        return {};
    // With base path "/media", remoteFolder "scenes/", suffix ".mp4" and slug "lake" the path
    // becomes "/media/scenes/vid-lake.mp4". A slash is added after the base only, so remoteFolder
    // has to bring its own at the end.
    QUrl url = m_layout.base;
    QString path = url.path();
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    url.setPath(path + m_layout.remoteFolder + QStringLiteral("vid-") + slug + m_layout.suffix);
    return url;
}

QString SceneDownloadCache::fileOf(const QString& slug) const {
    return m_layout.folder + QStringLiteral("/vid-") + slug + m_layout.suffix;
}

// Goes by m_downloaded, so after forget() it is empty although the file is still in the folder.
QUrl SceneDownloadCache::readyUrl(const QString& slug) const {
    if (!m_downloaded.contains(slug))
        return {};
    return QUrl::fromLocalFile(fileOf(slug));
}

// A slug that failed before passes this check, which is how a retry starts.
bool SceneDownloadCache::download(const QString& slug) {
    if (!m_isKnown(slug) || m_tasks.contains(slug) || m_downloaded.contains(slug))
        return false;
    if (isBundled(slug)) {
        // A local copy of a moment: no progress to show. It ends from the event loop, as a
        // download does.
        if (m_failed.remove(slug))
            emit failedChanged();
        // There is no HTTP request here, so 0 fills the place of its id; the entry alone blocks a
        // second start.
        m_tasks.insert(slug, 0);
        // With this object as its context, the timer is dropped if the cache is destroyed first.
        QTimer::singleShot(0, this, [this, slug] {
            if (m_tasks.contains(slug))
                installBundled(slug);
        });
        return true;
    }
    // Without a host this returns before any state changes, so the scene shows neither progress
    // nor a failure.
    const QUrl url = addressOf(slug);
    if (!url.isValid())
        return false;
    m_failed.remove(slug);
    // The entry is there from the start, because a card counts as downloading once its progress is
    // 0 or more.
    m_progress.insert(slug, 0.0);
    emit failedChanged();
    emit progressChanged();
    qCInfo(lcScenes).noquote() << "Scenes: downloading" << slug;

    HttpRequest request;
    request.url = url;
    request.maxResponseBytes = m_layout.maxBytes;
    request.timeout = m_layout.timeout;
    HttpDownload target;
    target.destination = fileOf(slug);
    target.accept = &SceneDownloadCache::looksLikeVideo;
    // Set before the answer can arrive: callbacks always come from the event loop.
    m_tasks.insert(slug, 0);
    const HttpRequestId id = m_http.download(
        request, target,
        [this, slug](qint64 received, qint64 total) {
            // A total of 0 or less means no usable length, and the fraction stays where it was.
            // Otherwise 3 of 12 bytes give 0.25, and more bytes than announced stay at 1.0.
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
            // With no isOnline function set the machine counts as online; calling an empty
            // std::function would throw.
            finishDownload(slug, response.ok() ? SceneFailure::none
                                               : failureFrom(response, !isOnline || isOnline()));
        });
    // The real id replaces the 0 only while the slug is still running. A plain assignment would
    // put back an entry that finishDownload() had removed, and the scene would look as if it were
    // downloading for good.
    if (m_tasks.contains(slug))
        m_tasks[slug] = id;
    return true;
}

// Reads the whole file into memory under the same size cap as a download, checks its start, then
// writes it atomically. Each way out ends in finishDownload(), which also clears the task.
void SceneDownloadCache::installBundled(const QString& slug) {
    bool tooLarge = false;
    const std::optional<QByteArray> bytes =
        readWholeFile(m_layout.bundled.value(slug), m_layout.maxBytes, &tooLarge);
    bool ok = false;
    if (!bytes) {
        qCWarning(lcScenes).noquote() << "⚠️ Scenes: the file that comes with" << slug
                                      << (tooLarge ? "is too large" : "cannot be read");
    } else {
        // The buffer lets looksLikeVideo() read the bytes as it reads a downloaded file.
        QBuffer head;
        head.setData(*bytes);
        head.open(QIODevice::ReadOnly);
        if (!looksLikeVideo(head)) {
            qCWarning(lcScenes).noquote()
                << "⚠️ Scenes: the file that comes with" << slug << "is no video";
        } else if (const atomic::WriteResult written = writeFileAtomically(fileOf(slug), *bytes);
                   !written) {
            qCWarning(lcScenes).noquote()
                << "⚠️ Scenes: cannot install" << slug << "-" << describe(written);
        } else {
            ok = true;
            qCInfo(lcScenes).noquote() << "Scenes: installed" << slug;
        }
    }
    finishDownload(slug, ok         ? SceneFailure::none
                         : tooLarge ? SceneFailure::tooLarge
                                    : SceneFailure::other);
}

// The task and its progress go before the first signal, so a listener no longer finds the scene
// running. A success need not clear m_failed, since download() did so at the start.
void SceneDownloadCache::finishDownload(const QString& slug, SceneFailure failure) {
    const bool ok = failure == SceneFailure::none;
    m_tasks.remove(slug);
    m_progress.remove(slug);
    emit progressChanged();
    if (ok) {
        m_downloaded.insert(slug);
        qCInfo(lcScenes).noquote() << "Scenes: downloaded" << slug;
        emit downloadedChanged();
    } else {
        m_failed.insert(slug, failure);
        emit failedChanged();
    }
    // Comes last, so a listener that selects the scene now already gets its file from readyUrl().
    emit finished(slug, ok);
}

// The file itself stays in the folder, so a later refresh() would count it again.
bool SceneDownloadCache::forget(const QString& slug) {
    if (!m_downloaded.remove(slug))
        return false;
    emit downloadedChanged();
    return true;
}

// Looks only at whether a file exists, not at its content. The set is replaced as a whole, which
// drops scenes whose files are gone.
void SceneDownloadCache::refresh() {
    QSet<QString> present;
    for (const QString& slug : std::as_const(m_catalogue))
        if (QFileInfo(fileOf(slug)).isFile())
            present.insert(slug);
    m_downloaded = present;
    emit downloadedChanged();
}

// Reads from the device's current position and moves it on by up to 12 bytes. A box starts with a
// four-byte size and then a four-byte type, so "ftyp" is expected at offset 4.
bool SceneDownloadCache::looksLikeVideo(QIODevice& file) {
    const QByteArray head = file.read(12);
    if (head.size() < 12 || head.mid(4, 4) != "ftyp")
        return false;
    // The size is big-endian: bytes 0, 0, 0, 32 give 32. The cast to quint8 comes first because
    // char may be signed, and a byte of 128 or more would then spill ones into the higher bits.
    // Sizes under the 12 bytes just read are refused.
    const quint32 boxSize = (quint32(quint8(head[0])) << 24) | (quint32(quint8(head[1])) << 16) |
                            (quint32(quint8(head[2])) << 8) | quint32(quint8(head[3]));
    return boxSize >= 12;
}

} // namespace nimbrel
