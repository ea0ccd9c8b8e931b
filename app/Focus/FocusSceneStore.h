#pragma once

#include "app/Focus/FocusScene.h"
#include "app/Scenes/SceneDownloadCache.h"

#include <QAbstractListModel>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <chrono>

namespace nimbrel {

class FocusSceneStore;
class UserDefaults;

// The focus room's scene library as cards, one row per catalogue scene in catalogue order:
// its slug, its name in the interface language, whether it is the chosen one, on disk,
// failed, the fraction of its running download, and the one status a card shows over its
// poster. Rows change as the store publishes.
class FocusSceneCards final : public QAbstractListModel {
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

    explicit FocusSceneCards(const FocusSceneStore& store, QObject* parent = nullptr);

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
    static QString displayName(const FocusScene& scene);

    // Announce rows: all of them, or those of the given slugs.
    void changedAll();
    void changedSlugs(const QSet<QString>& slugs);

private:
    const FocusSceneStore& m_store;
};

// The video scenes of the focus room: the download cache of its catalogue (the same cache
// as the island's, in its own folder "focus-scenes") and the chosen scene, kept in the user
// defaults under "focusSceneSlug" (empty for none). Choosing a scene on disk selects it at
// once; choosing one that is not downloads it, and the first download that lands while
// nothing is chosen becomes the choice. Only catalogue slugs are accepted. Main thread only.
class FocusSceneStore final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made at start-up")
    Q_PROPERTY(QStringList downloaded READ downloaded NOTIFY downloadedChanged)
    Q_PROPERTY(QVariantMap progress READ progress NOTIFY progressChanged)
    Q_PROPERTY(QStringList failed READ failed NOTIFY failedChanged)
    Q_PROPERTY(QString selected READ selected NOTIFY selectedChanged)
    Q_PROPERTY(QUrl selectedUrl READ selectedUrl NOTIFY selectionStateChanged)
    Q_PROPERTY(int sceneCount READ sceneCount CONSTANT)
    Q_PROPERTY(nimbrel::FocusSceneCards* cards READ cards CONSTANT)

public:
    static constexpr const char* kSelectionKey = "focusSceneSlug";

    struct Options {
        QString folder;
        // Scene s is fetched from base + "releases/download/focus-4k-v1/vid-" + s + ".mp4".
        QUrl base;
        qint64 maxBytes = 0;
        std::chrono::milliseconds timeout{0};
        // slug → the clip the program carries for it.
        QHash<QString, QString> bundled;
    };
    // The application's: <data>/Nimbrel/focus-scenes, the configured host (or a loopback one
    // named by NIMBREL_SCENE_HOST), the size cap and deadline of Config.
    static Options defaultOptions(const QString& appSupportDir);

    FocusSceneStore(HttpClient& http, UserDefaults& defaults, Options options,
                    QObject* parent = nullptr);
    ~FocusSceneStore() override;

    QStringList downloaded() const { return m_cache.downloaded(); }
    QVariantMap progress() const { return m_cache.progress(); }
    QStringList failed() const { return m_cache.failed(); }
    QString selected() const { return m_selected; }
    int sceneCount() const { return int(FocusScenes::catalog().size()); }
    FocusSceneCards* cards() { return &m_cards; }

    bool isDownloaded(const QString& slug) const { return m_cache.isDownloaded(slug); }
    bool isDownloading(const QString& slug) const { return m_cache.isDownloading(slug); }
    bool isFailed(const QString& slug) const { return m_cache.isFailed(slug); }
    SceneFailure failureOf(const QString& slug) const { return m_cache.failureOf(slug); }
    double progressOf(const QString& slug) const { return m_cache.progressOf(slug); }
    SceneSource sourceOf(const QString& slug) const { return m_cache.sourceOf(slug); }

    // A card was tapped: selected at once when on disk or when there is nothing to fetch,
    // else fetched (a scene that comes with the program is selected when installed).
    Q_INVOKABLE void select(const QString& slug);
    void download(const QString& slug) { m_cache.download(slug); }
    // The player could not play the file: it no longer counts as on disk, so the room shows
    // the poster and the card offers the download again.
    Q_INVOKABLE void playbackFailed(const QString& slug);

    QUrl readyUrl(const QString& slug) const { return m_cache.readyUrl(slug); }
    QUrl selectedUrl() const;
    QUrl addressOf(const QString& slug) const { return m_cache.addressOf(slug); }
    QString fileOf(const QString& slug) const { return m_cache.fileOf(slug); }
    void refresh() { m_cache.refresh(); }
    // Whether the machine has a network connection, asked when a download fails (tests).
    void setOnlineCheck(std::function<bool()> isOnline) { m_cache.isOnline = std::move(isOnline); }

signals:
    void downloadedChanged();
    void progressChanged();
    void failedChanged();
    void selectedChanged();
    // The selection or whether its file is on disk changed.
    void selectionStateChanged();

private:
    void setSelected(const QString& slug);
    void downloadFinished(const QString& slug, bool ok);

    UserDefaults& m_defaults;
    SceneDownloadCache m_cache;
    FocusSceneCards m_cards;
    QString m_selected;
    QSet<QString> m_progressShown;
    QString m_bundledChoice;
};

} // namespace nimbrel
