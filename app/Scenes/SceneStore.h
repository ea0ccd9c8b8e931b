#pragma once

#include "app/Scenes/SceneDownloadCache.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QLoggingCategory>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <chrono>

namespace nimbrel {

class SceneStore;
class UserDefaults;

// What tells one library of video scenes from another: the island's background and the
// focus room each have one, over the same download cache.
struct SceneLibrary {
    struct Entry {
        QString slug;
        // Shown when the interface language has no text "island.<slug>".
        QString name;
        // Where the picture's vertical centre of interest lies (0 top, 1 bottom).
        qreal anchorY = 0.5;
    };
    // In the order the library lists it; only these slugs are accepted.
    QList<Entry> catalogue;
    // Scene s is fetched from base + remoteFolder + "vid-" + s + suffix and kept as
    // folder/"vid-" + s + suffix.
    QString remoteFolder;
    QString suffix;
    // The user defaults key of the chosen slug.
    QString selectionKey;
    // Chosen while none is stored: this one when it can be fetched, else the first of the
    // catalogue that comes with the program, else this one. Empty: nothing is chosen.
    QString usualSlug;
    // A download the user asked for becomes the choice when it lands (else only when
    // nothing is chosen yet, or when it is the install of the scene just chosen).
    bool landedBecomesChoice = true;
    // The chosen scene's file that does not play is fetched again, once per run.
    bool refetchUnplayable = true;
    // The folder's leftover temporaries are removed as soon as the store is made (else
    // when its owner asks).
    bool tidiesWhenMade = false;
    // The warning for a file that does not play: its category and the words before the slug.
    const QLoggingCategory& (*log)() = nullptr;
    const char* unplayableWarning = "";
    // The application's options: the folder below the data folder, the build's host, the
    // size cap and the deadline of one download.
    QString folderName;
    QUrl configuredBase;
    qint64 maxBytes = 0;
    std::chrono::milliseconds timeout{0};
};

// A scene library as cards, one row per catalogue scene in catalogue order: its slug, its
// name in the interface language, whether it is the chosen one, on disk, failed, the
// fraction of its running download, and the one status a card shows over its poster (the
// focus room's library shows them, with its texts for a failed download). Rows change as
// the store publishes.
class SceneCards final : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the scene store")

public:
    // What a card shows over its poster, first match wins: a running download, then a
    // failure, then a scene not on disk that the host offers; none for a scene ready to play
    // or one that comes with the program, and posterOnly (nothing over it either) for one
    // without a file to be had.
    enum class Status { none, downloading, failed, notReady, posterOnly };
    Q_ENUM(Status)

    enum Role {
        SlugRole = Qt::UserRole + 1,
        NameRole,
        SelectedRole,
        ReadyRole,
        FailedRole,
        ProgressRole, // fraction done, or -1 without a running download
        StatusRole,
        PercentRole, // "42%" while downloading
        // The status as one flag each, for the view.
        ShowsDownloadingRole,
        ShowsFailedRole,
        ShowsNotReadyRole,
        // Why its download failed, in the interface language; empty unless it failed.
        FailureHintRole,
    };

    explicit SceneCards(const SceneStore& store, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    static Status statusOf(bool ready, double progress, bool failed,
                           SceneSource source = SceneSource::host);
    // The text key of the card's hint for a failed download; empty for none.
    static QString failureHintKey(SceneFailure failure);
    // The whole percent of a fraction: 0.427 → "42%".
    static QString percentText(double progress);
    // The scene's text "island.<slug>" in the interface language, else its catalogue name.
    static QString displayName(const SceneLibrary::Entry& scene);

    // Announce rows: all of them, or those of the given slugs.
    void changedAll();
    void changedSlugs(const QSet<QString>& slugs);

private:
    const SceneStore& m_store;
};

// The video scenes of one library: the download cache of its catalogue (SceneDownloadCache:
// which scenes are on disk, the running downloads, which failed) and the chosen scene, kept
// in the user defaults under the library's key. Choosing a scene on disk, or one without a
// file to be had (its poster shows), selects it at once; choosing another fetches it, and
// when it lands it becomes the choice as the library says. Only catalogue slugs are
// accepted; a stored slug outside the catalogue counts as none (and stays stored until the
// user chooses a scene). Main thread only.
class SceneStore final : public QObject {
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
    // What a video background shows: the selected scene's file when it is on disk, else
    // its poster.
    Q_PROPERTY(bool showsVideo READ showsVideo NOTIFY selectionStateChanged)
    Q_PROPERTY(bool showsPoster READ showsPoster NOTIFY selectionStateChanged)
    Q_PROPERTY(int sceneCount READ sceneCount CONSTANT)
    Q_PROPERTY(nimbrel::SceneCards* cards READ cards CONSTANT)

public:
    struct Options {
        // The folder of the scene files.
        QString folder;
        // The scene host; empty for none.
        QUrl base;
        qint64 maxBytes = 0;
        std::chrono::milliseconds timeout{0};
        // slug → the clip the program carries for it.
        QHash<QString, QString> bundled;
    };
    // The application's: <data>/Nimbrel/<the library's folder>, its configured host (or a
    // loopback one named by NIMBREL_SCENE_HOST), its size cap and deadline, and our own
    // scenes' clips.
    static Options defaultOptions(const SceneLibrary& library, const QString& appSupportDir);

    SceneStore(SceneLibrary library, HttpClient& http, UserDefaults& defaults, Options options,
               QObject* parent = nullptr);
    ~SceneStore() override;

    const SceneLibrary& library() const { return m_library; }

    QStringList downloaded() const { return m_cache.downloaded(); }
    QVariantMap progress() const { return m_cache.progress(); }
    QStringList failed() const { return m_cache.failed(); }
    QString selected() const { return m_selected; }
    // Persists every assignment; a slug outside the catalogue is refused.
    void setSelected(const QString& slug);
    int sceneCount() const { return int(m_library.catalogue.size()); }
    SceneCards* cards() { return &m_cards; }

    bool isKnown(const QString& slug) const { return m_cache.isKnown(slug); }
    bool isDownloaded(const QString& slug) const { return m_cache.isDownloaded(slug); }
    bool isDownloading(const QString& slug) const { return m_cache.isDownloading(slug); }
    bool isFailed(const QString& slug) const { return m_cache.isFailed(slug); }
    bool isFetchable(const QString& slug) const { return m_cache.isFetchable(slug); }
    SceneFailure failureOf(const QString& slug) const { return m_cache.failureOf(slug); }
    double progressOf(const QString& slug) const { return m_cache.progressOf(slug); }
    SceneSource sourceOf(const QString& slug) const { return m_cache.sourceOf(slug); }

    // The user chose a scene: selected at once when on disk or when there is nothing to
    // fetch (its poster shows), else fetched (a scene that comes with the program is
    // selected when installed).
    Q_INVOKABLE void select(const QString& slug);
    // Fetches a scene without selecting it (a prefetch); nothing when it cannot be fetched.
    Q_INVOKABLE void ensureReady(const QString& slug);
    // A scene that comes with the program is about to show: its file is installed if it is
    // not on disk yet. Any other scene waits for the user's choice.
    Q_INVOKABLE void prepareBundled(const QString& slug);
    // The player could not play the file: it no longer counts as downloaded, so the poster
    // shows and the download is offered again (or, where the library says so, the
    // selected scene is fetched again, once per run).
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
    // Whether the machine has a network connection, asked when a download fails (tests).
    void setOnlineCheck(std::function<bool()> isOnline) { m_cache.isOnline = std::move(isOnline); }

    // Whether a file's start is an ISO media container's (the "ftyp" box of .mov and .mp4).
    static bool looksLikeVideo(QIODevice& file) { return SceneDownloadCache::looksLikeVideo(file); }
    // Removes the temporaries of downloads a crash cut short (SceneDownloadCache).
    void removeStaleTemporaries() { m_cache.removeStaleTemporaries(); }

signals:
    void downloadedChanged();
    void progressChanged();
    void failedChanged();
    void selectedChanged();
    // The selection or whether its file is on disk changed.
    void selectionStateChanged();

private:
    void downloadFinished(const QString& slug, bool ok);
    // The library's usual scene when it can be fetched, else the first that comes with us.
    QString defaultSlug() const;

    SceneLibrary m_library;
    UserDefaults& m_defaults;
    SceneDownloadCache m_cache;
    SceneCards m_cards;
    QString m_selected;
    QSet<QString> m_progressShown;
    // Fetched without being chosen: they do not become the choice when they land.
    QSet<QString> m_noAutoSelect;
    QSet<QString> m_refetched;
    // The scene that comes with the program the user just chose, while it installs.
    QString m_bundledChoice;
};

} // namespace nimbrel
