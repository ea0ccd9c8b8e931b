/*
 * Stands between the download cache, the user defaults and the card model, and decides which scene
 * is the chosen one. A tap enters through select(), which either records the choice at once or
 * starts a download whose end comes back through downloadFinished(). The cache's change signals
 * are passed on as row announcements first and as the store's own signals after. The cards keep no
 * copy of the state: data() reads it from the store at each call, so a change must be in place
 * before its rows are announced.
 */
#include "app/Focus/FocusSceneStore.h"

#include "app/Focus/FocusLog.h"
#include "app/Localization/CurrentLanguage.h"
#include "app/Localization/L10n.h"
#include "app/Scenes/OwnScenes.h"
#include "platform/Storage/Config.h"
#include "platform/Storage/UserDefaults.h"

#include <algorithm>
#include <cmath>

namespace nimbrel {

// ---- cards

FocusSceneCards::FocusSceneCards(const FocusSceneStore& store, QObject* parent)
    : QAbstractListModel(parent), m_store(store) {
    // The names and the failure hints are looked up in the current language at each read, so a new
    // language only needs the rows announced again.
    connect(LanguageNotifier::shared(), &LanguageNotifier::languageChanged, this,
            &FocusSceneCards::changedAll);
}

// A flat list: a valid parent is a row, and rows have no children.
int FocusSceneCards::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(FocusScenes::catalog().size());
}

// Answers each role from the store's present state. An index that is invalid, out of range or has
// a parent gives an empty value, which also keeps the catalogue access below within bounds.
QVariant FocusSceneCards::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const FocusScene& scene = FocusScenes::catalog().at(index.row());
    const double progress = m_store.progressOf(scene.slug);
    const SceneSource source = m_store.sourceOf(scene.slug);
    switch (role) {
    case SlugRole:
        return scene.slug;
    case Qt::DisplayRole:
    case NameRole:
        return displayName(scene);
    case SelectedRole:
        return m_store.selected() == scene.slug;
    case ReadyRole:
        return m_store.isDownloaded(scene.slug);
    case FailedRole:
        return m_store.isFailed(scene.slug);
    case ProgressRole:
        return progress;
    case StatusRole:
        return QVariant::fromValue(statusOf(m_store.isDownloaded(scene.slug), progress,
                                            m_store.isFailed(scene.slug), source));
    case PercentRole:
        // A scene without a running download has progress -1, which percentText() would clamp to
        // "0%", so the text is left empty here instead.
        return progress >= 0 ? percentText(progress) : QString();
    case ShowsDownloadingRole:
    case ShowsFailedRole:
    case ShowsNotReadyRole: {
        // The three flags come from one status, so no more than one of them is true for a card.
        // With none or posterOnly all three are false.
        const Status status = statusOf(m_store.isDownloaded(scene.slug), progress,
                                       m_store.isFailed(scene.slug), source);
        return status == (role == ShowsDownloadingRole ? Status::downloading
                          : role == ShowsFailedRole    ? Status::failed
                                                       : Status::notReady);
    }
    case FailureHintRole: {
        const QString key = failureHintKey(m_store.failureOf(scene.slug));
        return key.isEmpty() ? QString() : L(key);
    }
    default:
        return {};
    }
}

QHash<int, QByteArray> FocusSceneCards::roleNames() const {
    return {{SlugRole, "slug"},
            {NameRole, "name"},
            {SelectedRole, "selected"},
            {ReadyRole, "ready"},
            {FailedRole, "failed"},
            {ProgressRole, "progress"},
            {StatusRole, "cardStatus"},
            {PercentRole, "percentText"},
            {ShowsDownloadingRole, "showsDownloading"},
            {ShowsFailedRole, "showsFailed"},
            {ShowsNotReadyRole, "showsNotReady"},
            {FailureHintRole, "failureHint"}};
}

// The order of the tests is the priority. A failed scene being fetched again at progress 0.0 shows
// as downloading, since zero already counts as running, and a failure is shown even if a file is
// on disk. The source matters only when none of the three applies.
FocusSceneCards::Status FocusSceneCards::statusOf(bool ready, double progress, bool failed,
                                                  SceneSource source) {
    if (progress >= 0)
        return Status::downloading;
    if (failed)
        return Status::failed;
    if (ready)
        return Status::none;
    switch (source) {
    case SceneSource::host:
        return Status::notReady;
    case SceneSource::bundled:
        // Installed in a moment when chosen: nothing to announce.
        return Status::none;
    case SceneSource::none:
        return Status::posterOnly;
    }
    // The switch names its cases without a default, so the compiler can warn when a source is
    // added. This line serves only a value outside the named ones.
    return Status::notReady;
}

QString FocusSceneCards::failureHintKey(SceneFailure failure) {
    switch (failure) {
    case SceneFailure::none:
        break;
    case SceneFailure::offline:
        return QStringLiteral("focus.sceneOffline");
    case SceneFailure::hostNotFound:
        return QStringLiteral("focus.sceneHostNotFound");
    case SceneFailure::tooLarge:
        return QStringLiteral("focus.sceneTooLarge");
    case SceneFailure::other:
        return QStringLiteral("focus.sceneFailed");
    }
    return {};
}

// Rounds down, so "100%" appears only when the fraction reaches 1: 0.999 gives 99.9 and shows
// "99%".
QString FocusSceneCards::percentText(double progress) {
    // NaN would pass through the clamp unchanged, and converting it to int is undefined, so
    // anything not finite counts as 0. A finite 1.2 is clamped to 1 and shows "100%".
    const double clamped = std::isfinite(progress) ? std::clamp(progress, 0.0, 1.0) : 0.0;
    return QString::number(int(std::floor(clamped * 100.0))) + QLatin1Char('%');
}

// A lookup that gives back the key itself, or nothing, counts as a missing text. If
// "island.calm-blue-lake" comes back unchanged, the card shows "Hồ xanh tĩnh" from the table.
QString FocusSceneCards::displayName(const FocusScene& scene) {
    const QString key = QStringLiteral("island.") + scene.slug;
    const QString text = L(key);
    return text == key || text.isEmpty() ? scene.name : text;
}

void FocusSceneCards::changedAll() {
    // With no rows the last index would be row -1, which is not a valid range to announce.
    if (rowCount() > 0)
        emit dataChanged(index(0), index(rowCount() - 1));
}

// Announces each matching row by itself, because the slugs may lie far apart and one range would
// refresh the cards between them. Slugs outside the catalogue match no row.
void FocusSceneCards::changedSlugs(const QSet<QString>& slugs) {
    const auto& scenes = FocusScenes::catalog();
    for (qsizetype row = 0; row < scenes.size(); ++row)
        if (slugs.contains(scenes[row].slug))
            emit dataChanged(index(int(row)), index(int(row)));
}

// ---- store

FocusSceneStore::Options FocusSceneStore::defaultOptions(const QString& appSupportDir) {
    Options options;
    options.folder = appSupportDir + QStringLiteral("/focus-scenes");
    options.base = sceneHostOr(QUrl(QString::fromLatin1(Config::kFocusSceneBase)));
    options.maxBytes = Config::kFocusSceneMaxBytes;
    options.timeout = Config::kFocusSceneTimeout;
    options.bundled = OwnScenes::bundledClips();
    return options;
}

FocusSceneStore::FocusSceneStore(HttpClient& http, UserDefaults& defaults, Options options,
                                 QObject* parent)
    : QObject(parent), m_defaults(defaults),
      m_cache(http,
              {options.folder, options.base, QStringLiteral("releases/download/focus-4k-v1/"),
               QStringLiteral(".mp4"), options.maxBytes, options.timeout, options.bundled},
              &FocusScenes::isKnown, FocusScenes::slugs()),
      m_cards(*this) {
    // Made when the focus room first opens: its folder is looked through then.
    m_cache.removeStaleTemporaries();
    // A stored slug outside the catalogue would name a file elsewhere: it counts as none
    // (and stays stored until the user chooses a scene).
    const QVariant stored = m_defaults.value(QString::fromLatin1(kSelectionKey));
    // Only a real string is accepted; toString() would also turn a stored number into text.
    const QString slug = stored.typeId() == QMetaType::QString ? stored.toString() : QString();
    if (FocusScenes::isKnown(slug))
        m_selected = slug;
    // The chosen scene's address depends on its file being on disk, so a change of the files is
    // also announced as a change of the selection state.
    connect(&m_cache, &SceneDownloadCache::downloadedChanged, this, [this] {
        m_cards.changedAll();
        emit downloadedChanged();
        emit selectionStateChanged();
    });
    connect(&m_cache, &SceneDownloadCache::failedChanged, this, [this] {
        m_cards.changedAll();
        emit failedChanged();
    });
    connect(&m_cache, &SceneDownloadCache::progressChanged, this, [this] {
        // Only the cards whose download started, moved or ended.
        QSet<QString> now;
        const QVariantMap progress = m_cache.progress();
        for (auto it = progress.begin(); it != progress.end(); ++it)
            now.insert(it.key());
        // The union includes downloads that have just ended. If a was shown before and only b is
        // running now, both rows are announced, and a drops its percentage; with b alone, a would
        // keep its last one.
        m_cards.changedSlugs(now | m_progressShown);
        m_progressShown = now;
        emit progressChanged();
    });
    connect(&m_cache, &SceneDownloadCache::finished, this, &FocusSceneStore::downloadFinished);
}

FocusSceneStore::~FocusSceneStore() = default;

// Updates the member and the stored value before any signal, so that whoever reacts reads the new
// choice. All cards are announced because the old choice loses its mark as the new one gains it.
// Setting the same slug again still writes it but announces nothing.
void FocusSceneStore::setSelected(const QString& slug) {
    const bool changed = slug != m_selected;
    m_selected = slug;
    m_defaults.setValue(QString::fromLatin1(kSelectionKey), slug);
    if (changed) {
        m_cards.changedAll();
        emit selectedChanged();
        emit selectionStateChanged();
    }
}

void FocusSceneStore::select(const QString& slug) {
    if (!FocusScenes::isKnown(slug))
        return;
    // The latest tap is the choice.
    m_bundledChoice.clear();
    if (m_cache.isDownloaded(slug) || !m_cache.isFetchable(slug)) {
        // On disk, or nothing to fetch: the room shows its poster.
        setSelected(slug);
        return;
    }
    // A scene that comes with the program is installed in a moment, so the choice waits
    // for it; a download from the host never replaces a scene already chosen.
    if (m_cache.isBundled(slug))
        m_bundledChoice = slug;
    // Comes after the bundled choice is noted, so downloadFinished() finds it however soon the
    // download ends.
    m_cache.download(slug);
}

// The warning is logged only when the cache reports that it forgot the file.
void FocusSceneStore::playbackFailed(const QString& slug) {
    if (m_cache.forget(slug))
        qCWarning(lcFocus).noquote() << "⚠️ Focus: the scene file of" << slug << "did not play";
}

// With nothing chosen, tapping host scenes a and b makes the first to land the choice, and the
// second leaves it alone. A bundled scene c tapped while a is chosen replaces a once installed,
// unless another known scene was tapped meanwhile, which withdraws that claim.
void FocusSceneStore::downloadFinished(const QString& slug, bool ok) {
    // A finished download never replaces a scene the user already chose, unless it is the
    // install of the one they just chose.
    const bool chosen = slug == m_bundledChoice;
    // Cleared after a failure too, so a later download of the same scene does not replace a choice
    // on the strength of the old tap.
    if (chosen)
        m_bundledChoice.clear();
    if (ok && (m_selected.isEmpty() || chosen))
        setSelected(slug);
}

QUrl FocusSceneStore::selectedUrl() const {
    return m_selected.isEmpty() ? QUrl() : m_cache.readyUrl(m_selected);
}

} // namespace nimbrel
