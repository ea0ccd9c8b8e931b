#pragma once

#include "app/Scenes/IslandScene.h"
#include "app/Scenes/SceneDownloadCache.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace nimbrel {

class UserDefaults;

// The island's video scenes: the download cache of its catalogue (SceneDownloadCache: which
// scenes are on disk, the running downloads, which failed) and the island's selected scene
// (kept in the user defaults under "islandSceneSlug"; without a stored one, the usual first
// scene, or without a scene host the first of our own). Only catalogue slugs are accepted.
// Main thread only.
class IslandSceneStore final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made at start-up")
    Q_PROPERTY(QStringList downloaded READ downloaded NOTIFY downloadedChanged)
    // slug → fraction done (0…1), only while its download runs.
    Q_PROPERTY(QVariantMap progress READ progress NOTIFY progressChanged)
    Q_PROPERTY(QStringList failed READ failed NOTIFY failedChanged)
    Q_PROPERTY(QString selected READ selected WRITE setSelected NOTIFY selectedChanged)
    Q_PROPERTY(QUrl selectedUrl READ selectedUrl NOTIFY selectionStateChanged)
    Q_PROPERTY(qreal selectedAnchorY READ selectedAnchorY NOTIFY selectedChanged)
    // What the video background shows: the selected scene's file when it is on disk, else
    // its poster.
    Q_PROPERTY(bool showsVideo READ showsVideo NOTIFY selectionStateChanged)
    Q_PROPERTY(bool showsPoster READ showsPoster NOTIFY selectionStateChanged)

public:
    static constexpr const char* kSelectionKey = "islandSceneSlug";

    struct Options {
        // The folder of the scene files.
        QString folder;
        // Scene n is fetched from base + "island-v1/vid-" + n + ".mov".
        QUrl base;
        qint64 maxBytes = 0;
        std::chrono::milliseconds timeout{0};
        // slug → the clip the program carries for it.
        QHash<QString, QString> bundled;
    };
    // The application's: <data>/Nimbrel/island-scenes, the configured host (or a loopback
    // one named by NIMBREL_SCENE_HOST), the size cap and deadline of Config, and our own
    // scenes' clips.
    static Options defaultOptions(const QString& appSupportDir);

    IslandSceneStore(HttpClient& http, UserDefaults& defaults, Options options,
                     QObject* parent = nullptr);
    ~IslandSceneStore() override;

    QStringList downloaded() const { return m_cache.downloaded(); }
    QVariantMap progress() const { return m_cache.progress(); }
    QStringList failed() const { return m_cache.failed(); }
    QString selected() const { return m_selected; }
    // Persists every assignment; a slug outside the catalogue is refused.
    void setSelected(const QString& slug);

    bool isDownloaded(const QString& slug) const { return m_cache.isDownloaded(slug); }
    bool isDownloading(const QString& slug) const { return m_cache.isDownloading(slug); }
    bool isFailed(const QString& slug) const { return m_cache.isFailed(slug); }
    bool isFetchable(const QString& slug) const { return m_cache.isFetchable(slug); }
    SceneSource sourceOf(const QString& slug) const { return m_cache.sourceOf(slug); }

    // The user chose a scene: selected at once when on disk or when there is nothing to
    // fetch (its poster shows), else fetched and selected when the file lands.
    Q_INVOKABLE void select(const QString& slug);
    // Fetches a scene without selecting it (a prefetch); nothing when it cannot be fetched.
    Q_INVOKABLE void ensureReady(const QString& slug);
    // A scene that comes with the program is about to show: its file is installed if it is
    // not on disk yet. Any other scene waits for the user's choice.
    Q_INVOKABLE void prepareBundled(const QString& slug);
    // The player could not play the file: it no longer counts as downloaded, and the
    // selected scene is fetched again, once per run.
    Q_INVOKABLE void playbackFailed(const QString& slug);

    void download(const QString& slug) { m_cache.download(slug); }
    QUrl readyUrl(const QString& slug) const { return m_cache.readyUrl(slug); }
    QUrl selectedUrl() const;
    qreal selectedAnchorY() const;
    bool showsVideo() const { return !selectedUrl().isEmpty(); }
    bool showsPoster() const { return !showsVideo() && !m_selected.isEmpty(); }
    QUrl addressOf(const QString& slug) const { return m_cache.addressOf(slug); }
    QString fileOf(const QString& slug) const { return m_cache.fileOf(slug); }
    // Rebuilds the set of downloaded scenes from the folder.
    void refresh() { m_cache.refresh(); }

    // Whether a file's start is an ISO media container's (the "ftyp" box of .mov and .mp4).
    static bool looksLikeVideo(QIODevice& file) { return SceneDownloadCache::looksLikeVideo(file); }
    // Removes the temporaries of downloads a crash cut short (SceneDownloadCache).
    void removeStaleTemporaries() { m_cache.removeStaleTemporaries(); }

signals:
    void downloadedChanged();
    void progressChanged();
    void failedChanged();
    void selectedChanged();
    // The selection or whether it is on disk changed.
    void selectionStateChanged();

private:
    void downloadFinished(const QString& slug, bool ok);
    // The usual first scene when it can be fetched, else the first that comes with us.
    QString defaultSlug() const;

    UserDefaults& m_defaults;
    SceneDownloadCache m_cache;
    QString m_selected;
    QSet<QString> m_noAutoSelect;
    QSet<QString> m_refetched;
};

} // namespace nimbrel
