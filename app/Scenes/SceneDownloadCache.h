#pragma once

#include "platform/Http/HttpClient.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <chrono>
#include <functional>

class QIODevice;

namespace nimbrel {

// Why a scene's last download failed, as its card tells the user.
enum class SceneFailure {
    none,
    offline,      // this machine has no network connection
    hostNotFound, // the scene host's name does not resolve
    tooLarge,     // the file is larger than the cap
    other,        // refused, cut short, not a video, or not written
};

// Where the file of a scene comes from: the program itself, the scene host, or nowhere (no
// host is set): then the scene shows its poster.
enum class SceneSource { bundled, host, none };

// The download cache of looping video scenes, shared by the island's background and the
// focus room: which scenes of one catalogue are on disk, the progress of the running
// downloads and which failed. A scene is fetched on demand, at most one download per scene
// at a time, streamed to a temporary file beside its place and moved there only when it
// arrived whole, within the size cap, and starts like a video; a failed download leaves the
// old file, if any, as it was. Files are never deleted, only replaced.
//
// A scene that comes with the program is installed the same way from the program's own
// file, with or without a scene host. Without a host (an empty base address) nothing else
// is fetched: those scenes are neither downloading nor failed, only not on disk.
//
// Only catalogue slugs are accepted: a slug is a file name and part of an address.
// Main thread only.
class SceneDownloadCache final : public QObject {
    Q_OBJECT
public:
    struct Layout {
        // The folder of the scene files.
        QString folder;
        // Scene s is fetched from base + remoteFolder + "vid-" + s + suffix and kept as
        // folder/"vid-" + s + suffix.
        QUrl base;
        QString remoteFolder;
        QString suffix;
        qint64 maxBytes = 0;
        std::chrono::milliseconds timeout{0};
        // slug → the file the program carries for it (a resource path): installed from
        // there instead of downloaded.
        QHash<QString, QString> bundled;
    };

    SceneDownloadCache(HttpClient& http, Layout layout, std::function<bool(const QString&)> isKnown,
                       QStringList catalogue, QObject* parent = nullptr);
    ~SceneDownloadCache() override;

    QStringList downloaded() const;
    // slug → fraction done (0…1), only while its download runs.
    QVariantMap progress() const;
    QStringList failed() const;
    bool isKnown(const QString& slug) const { return m_isKnown(slug); }
    bool isDownloaded(const QString& slug) const { return m_downloaded.contains(slug); }
    bool isDownloading(const QString& slug) const { return m_tasks.contains(slug); }
    bool isFailed(const QString& slug) const { return m_failed.contains(slug); }
    // Why the last download of a failed scene failed; none for the others.
    SceneFailure failureOf(const QString& slug) const {
        return m_failed.value(slug, SceneFailure::none);
    }
    // What a finished download's answer says about why it failed; `online` tells an offline
    // machine from an unknown host or a host that does not answer.
    static SceneFailure failureFrom(const HttpResponse& response, bool online);

    // Whether the machine has a network connection; asked when a download fails.
    std::function<bool()> isOnline = &hasNetworkConnection;
    // The fraction done of a running download, else a negative number.
    double progressOf(const QString& slug) const { return m_progress.value(slug, -1.0); }

    // Whether a scene host is set.
    bool hasHost() const;
    // The scene comes with the program.
    bool isBundled(const QString& slug) const { return m_layout.bundled.contains(slug); }
    // Its file can be had: it comes with the program, or a host is set.
    bool isFetchable(const QString& slug) const;
    SceneSource sourceOf(const QString& slug) const;

    // Starts a download (or the install of a bundled scene) unless the slug is unknown, on
    // disk, already downloading or cannot be fetched; answers whether one started.
    bool download(const QString& slug);
    // The file did not play: it no longer counts as on disk (a new download may replace it).
    bool forget(const QString& slug);
    // Rebuilds the set of downloaded scenes from the folder.
    void refresh();
    // Removes the temporaries of downloads a crash cut short (one still being written stays).
    // Its owner asks, once: the island's scenes after start-up has drawn, since that looks
    // through the folder once for every scene of the catalogue.
    void removeStaleTemporaries();

    // The scene's address on the host; empty without a host.
    QUrl addressOf(const QString& slug) const;
    QString fileOf(const QString& slug) const;
    QUrl readyUrl(const QString& slug) const;

    // Whether a file's start is an ISO media container's (the "ftyp" box of .mov and .mp4).
    static bool looksLikeVideo(QIODevice& file);

signals:
    void downloadedChanged();
    void progressChanged();
    void failedChanged();
    // A download ended: the file is in place (ok) or nothing changed on disk.
    void finished(const QString& slug, bool ok);

private:
    void finishDownload(const QString& slug, SceneFailure failure);
    void installBundled(const QString& slug);

    HttpClient& m_http;
    Layout m_layout;
    std::function<bool(const QString&)> m_isKnown;
    QStringList m_catalogue;
    QSet<QString> m_downloaded;
    QHash<QString, double> m_progress;
    QHash<QString, SceneFailure> m_failed;
    QHash<QString, HttpRequestId> m_tasks;
};

// The scene host of the build, or a loopback one named by NIMBREL_SCENE_HOST (tests); any
// other value of the variable is ignored.
QUrl sceneHostOr(const QUrl& configured);

} // namespace nimbrel
