/*
 * Keeps one library's chosen scene and offers its catalogue as a list model whose cards read their
 * values from the store. select() sets the choice at once when the file is on disk or cannot be
 * had; otherwise it starts a download, and downloadFinished() decides whether the scene becomes
 * the choice. m_noAutoSelect and m_bundledChoice carry the reason for a download from its start to
 * that decision. The cache's change signals refresh the cards first and are then passed on.
 */
#include "app/Scenes/SceneStore.h"

#include "app/Localization/CurrentLanguage.h"
#include "app/Localization/L10n.h"
#include "app/Scenes/OwnScenes.h"
#include "app/Scenes/SceneLog.h"
#include "platform/Storage/UserDefaults.h"

#include <algorithm>
#include <cmath>

namespace nimbrel {

// ---- cards

SceneCards::SceneCards(const SceneStore& store, QObject* parent)
    : QAbstractListModel(parent), m_store(store) {
    // Names and failure hints are translated when a card is read, so the cards have to be read
    // again in the new language.
    connect(LanguageNotifier::shared(), &LanguageNotifier::languageChanged, this,
            &SceneCards::changedAll);
}

// The list is flat: a valid parent is a row, and rows have no children.
int SceneCards::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_store.library().catalogue.size());
}

QVariant SceneCards::data(const QModelIndex& index, int role) const {
    // Turns away an index of another model or a row out of range, before at() uses it.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const SceneLibrary::Entry& scene = m_store.library().catalogue.at(index.row());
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
        // progressOf() is negative when no download runs, which leaves the text empty.
        return progress >= 0 ? percentText(progress) : QString();
    case ShowsDownloadingRole:
    case ShowsFailedRole:
    case ShowsNotReadyRole: {
        // The three roles compare one status, so at most one of them is true for a card.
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

// QML delegates bind to these names, and some differ from their role, such as "cardStatus" for
// StatusRole.
QHash<int, QByteArray> SceneCards::roleNames() const {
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

// The order decides: a running download hides an earlier failure, and a failure hides a file on
// disk. Progress 0.4 with `failed` set gives downloading, and 0.0 already counts as running. The
// source matters only when none of these applies.
SceneCards::Status SceneCards::statusOf(bool ready, double progress, bool failed,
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
    return Status::notReady;
}

QString SceneCards::failureHintKey(SceneFailure failure) {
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

QString SceneCards::percentText(double progress) {
    // NaN would pass through std::clamp and has no defined int value, so anything not finite
    // becomes 0. Rounding down turns 0.999 into 99%, so 100% appears only at the end.
    const double clamped = std::isfinite(progress) ? std::clamp(progress, 0.0, 1.0) : 0.0;
    return QString::number(int(std::floor(clamped * 100.0))) + QLatin1Char('%');
}

QString SceneCards::displayName(const SceneLibrary::Entry& scene) {
    // The slug "lake" is looked up as "island.lake". A text equal to its key counts as no
    // translation, and the catalogue's own name is used.
    const QString key = QStringLiteral("island.") + scene.slug;
    const QString text = L(key);
    return text == key || text.isEmpty() ? scene.name : text;
}

void SceneCards::changedAll() {
    // In an empty list index(-1) would be invalid. No roles are named in the signal, so views read
    // all of them again.
    if (rowCount() > 0)
        emit dataChanged(index(0), index(rowCount() - 1));
}

void SceneCards::changedSlugs(const QSet<QString>& slugs) {
    const auto& scenes = m_store.library().catalogue;
    for (qsizetype row = 0; row < scenes.size(); ++row)
        if (slugs.contains(scenes[row].slug))
            emit dataChanged(index(int(row)), index(int(row)));
}

// ---- store

namespace {

SceneDownloadCache::Layout layoutOf(const SceneLibrary& library,
                                    const SceneStore::Options& options) {
    // The values follow the member order of Layout. Several are plain strings, so two in the wrong
    // places would still compile.
    return {options.folder,   options.base,    library.remoteFolder, library.suffix,
            options.maxBytes, options.timeout, options.bundled};
}

QStringList slugsOf(const SceneLibrary& library) {
    QStringList slugs;
    for (const SceneLibrary::Entry& scene : library.catalogue)
        slugs.append(scene.slug);
    return slugs;
}

std::function<bool(const QString&)> knownOf(const QStringList& slugs) {
    // The set is moved into the function, which therefore outlives the temporary list it was made
    // from.
    return [known = QSet<QString>(slugs.cbegin(), slugs.cend())](const QString& slug) {
        return known.contains(slug);
    };
}

} // namespace

SceneStore::Options SceneStore::defaultOptions(const SceneLibrary& library,
                                               const QString& appSupportDir) {
    Options options;
    options.folder = appSupportDir + QLatin1Char('/') + library.folderName;
    options.base = sceneHostOr(library.configuredBase);
    options.maxBytes = library.maxBytes;
    options.timeout = library.timeout;
    options.bundled = OwnScenes::bundledClips();
    return options;
}

// The parameter has been moved from by the time the cache is made, so the cache reads m_library,
// which must be initialised before it. The cache looks through its folder in its own constructor,
// before the connections below exist, so that first signal is not heard here.
SceneStore::SceneStore(SceneLibrary library, HttpClient& http, UserDefaults& defaults,
                       Options options, QObject* parent)
    : QObject(parent), m_library(std::move(library)), m_defaults(defaults),
      m_cache(http, layoutOf(m_library, options), knownOf(slugsOf(m_library)), slugsOf(m_library)),
      m_cards(*this) {
    if (m_library.tidiesWhenMade)
        m_cache.removeStaleTemporaries();
    const QVariant stored = m_defaults.value(m_library.selectionKey);
    // A stored value of another type counts as no choice. The default used instead is not written
    // back, so the settings hold only what setSelected() put there.
    const QString slug = stored.typeId() == QMetaType::QString ? stored.toString() : QString();
    m_selected = isKnown(slug) ? slug : defaultSlug();
    // The file of the chosen scene may have come or gone while its slug stayed the same, so the
    // selection's state is announced too.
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
        // If "lake" was shown and now only "rain" is running, both cards change. Without the
        // remembered set the card of "lake" would keep its last percentage.
        m_cards.changedSlugs(now | m_progressShown);
        m_progressShown = now;
        emit progressChanged();
    });
    connect(&m_cache, &SceneDownloadCache::finished, this, &SceneStore::downloadFinished);
}

SceneStore::~SceneStore() {
    // The cache ends its running downloads as it goes: nothing of this store hears of it.
    disconnect(&m_cache, nullptr, this, nullptr);
}

void SceneStore::setSelected(const QString& slug) {
    if (!isKnown(slug)) {
        qCWarning(lcScenes) << "⚠️ Scenes: refused a selection outside the catalogue";
        return;
    }
    const bool changed = slug != m_selected;
    // Set before the signals, since the cards compare themselves with the current choice when they
    // are read.
    m_selected = slug;
    // Written even when nothing changed, so choosing the scene that was only the default makes it
    // a stored choice.
    m_defaults.setValue(m_library.selectionKey, slug);
    if (changed) {
        m_cards.changedAll();
        emit selectedChanged();
        emit selectionStateChanged();
    }
}

// The usual scene is kept when it can be fetched, or when the library names none. If nothing is
// bundled either it is still the answer, and its poster shows.
QString SceneStore::defaultSlug() const {
    const QString& usual = m_library.usualSlug;
    if (usual.isEmpty() || m_cache.isFetchable(usual))
        return usual;
    // Without a scene host, the first of the scenes that come with the program.
    for (const SceneLibrary::Entry& scene : m_library.catalogue)
        if (m_cache.isBundled(scene.slug))
            return scene.slug;
    return usual;
}

void SceneStore::select(const QString& slug) {
    if (!isKnown(slug))
        return;
    // The latest tap is the choice.
    m_bundledChoice.clear();
    if (m_cache.isDownloaded(slug) || !m_cache.isFetchable(slug)) {
        // On disk, or nothing to fetch: its poster shows.
        setSelected(slug);
        return;
    }
    // If this scene is already being fetched ahead, dropping the mark turns that download into the
    // user's choice. The download() below then starts nothing, and the running one selects the
    // scene when it lands.
    m_noAutoSelect.remove(slug);
    // A scene that comes with the program is installed in a moment, so the choice waits
    // for it even where a landed download does not replace a scene already chosen.
    if (m_cache.isBundled(slug))
        m_bundledChoice = slug;
    m_cache.download(slug);
}

// Fetches a scene without choosing it. One already downloading is left alone: marking it here
// would keep a scene the user is waiting for from being selected.
void SceneStore::ensureReady(const QString& slug) {
    if (slug.isEmpty() || !isKnown(slug) || m_cache.isDownloaded(slug) ||
        m_cache.isDownloading(slug) || !m_cache.isFetchable(slug))
        return;
    m_noAutoSelect.insert(slug);
    m_cache.download(slug);
}

// The check on the source keeps this from ever starting a download from the host.
void SceneStore::prepareBundled(const QString& slug) {
    if (m_cache.isBundled(slug))
        ensureReady(slug);
}

void SceneStore::playbackFailed(const QString& slug) {
    // False when the scene does not count as on disk, so a second report about the same file ends
    // here.
    if (!m_cache.forget(slug))
        return;
    if (m_library.log)
        qCWarning(m_library.log).noquote() << m_library.unplayableWarning << slug << "did not play";
    // Each scene is fetched again at most once in the life of this store. Without that mark, a
    // file that arrives whole but does not play would be fetched over and over.
    if (m_library.refetchUnplayable && slug == m_selected && !m_refetched.contains(slug)) {
        m_refetched.insert(slug);
        ensureReady(slug);
    }
}

void SceneStore::downloadFinished(const QString& slug, bool ok) {
    // Both marks are cleared on failure too, so a later download of the same scene does not
    // inherit them.
    const bool prefetch = m_noAutoSelect.remove(slug);
    const bool chosen = slug == m_bundledChoice;
    if (chosen)
        m_bundledChoice.clear();
    // A failed download leaves the earlier choice in place.
    if (!ok || prefetch)
        return;
    // Where the library says so, a finished download never replaces a scene the user
    // already chose, unless it is the install of the one they just chose.
    if (m_library.landedBecomesChoice || m_selected.isEmpty() || chosen)
        setSelected(slug);
}

// Empty until the chosen scene's file is on disk, even though a scene is chosen.
QUrl SceneStore::selectedUrl() const {
    return m_selected.isEmpty() ? QUrl() : m_cache.readyUrl(m_selected);
}

qreal SceneStore::selectedAnchorY() const {
    for (const SceneLibrary::Entry& scene : m_library.catalogue)
        if (scene.slug == m_selected)
            return scene.anchorY;
    // The middle, when the chosen slug is not in the catalogue, as with an empty one.
    return 0.5;
}

} // namespace nimbrel
