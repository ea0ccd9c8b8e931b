/*
 * Keeps the installed pet packs and the choice of pack and clip for two roles, the ordinary one
 * and music. reload reads the manifests at once, then load slices the chosen packs on a worker and
 * publish merges them on the application's thread; the other folders wait for loadPending. A
 * download fetches pet.json, then the sheet, and finishDownload slices and selects the pack.
 * m_installed holds the ids of packs on disk, m_refused the reasons against some, and m_packs only
 * those already sliced. Changes that views must see end in touch, which raises the revision and
 * emits changed.
 */
#include "app/Pets/PetStore.h"

#include "app/Localization/L10n.h"
#include "app/Pets/PetSpriteSlicer.h"
#include "app/Pets/PetsLog.h"
#include "app/Pets/TarnwickNet.h"
#include "platform/Http/HttpClient.h"
#include "platform/Process/WorkPool.h"
#include "platform/Storage/AtomicFile.h"
#include "platform/Storage/Paths.h"
#include "platform/Storage/ResourceLocator.h"
#include "platform/Storage/UserDefaults.h"
#include "platform/Time/Scheduler.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QQmlEngine>
#include <QThread>
#include <QThreadPool>

#include <algorithm>

namespace nimbrel {

namespace {

// These names are what the choices are stored under, so renaming one loses what users have chosen.
const QString kSelectedKey = QStringLiteral("petSelectedSlug");
const QString kMusicSelectedKey = QStringLiteral("petMusicSelectedSlug");
const QString kClipChoiceKey = QStringLiteral("petClipChoice");
const QString kMusicClipChoiceKey = QStringLiteral("petMusicClipChoice");

QString readText(const UserDefaults& d, const QString& key) {
    return d.textValue(key).value_or(QString());
}

// The whole map is dropped when any value is not an integer.
QMap<QString, int> readChoices(const UserDefaults& d, const QString& key) {
    const auto map = d.mapValue(key);
    if (!map)
        return {};
    QMap<QString, int> out;
    for (auto it = map->begin(); it != map->end(); ++it) {
        // storeClipChoice writes each index as qlonglong, and this accepts that type alone.
        if (it.value().typeId() != QMetaType::LongLong)
            return {};
        // The stored integer is wider than int: 5000000000 becomes INT_MAX instead of wrapping to
        // some other index.
        out.insert(it.key(), int(std::clamp<qlonglong>(it.value().toLongLong(), INT_MIN, INT_MAX)));
    }
    return out;
}

// For the log, in English whatever the interface language.
QString refusalLog(PetRefusal refusal) {
    // There is no default branch, so a compiler can warn when a new PetRefusal has no text. The
    // same holds for describe, which words these reasons for the interface.
    switch (refusal) {
    case PetRefusal::clipFrames:
        return QStringLiteral("a clip has more than %1 frames")
            .arg(PetSpriteSlicer::kMaxFramesPerClip);
    case PetRefusal::packFrames:
        return QStringLiteral("more than %1 frames").arg(PetSpriteSlicer::kMaxFramesPerPack);
    case PetRefusal::frameBytes:
        return QStringLiteral("frames over %1 MB")
            .arg(PetSpriteSlicer::kMaxFrameBytes / (1024 * 1024));
    case PetRefusal::manifestUnreadable:
        return QStringLiteral("pet.json cannot be read");
    case PetRefusal::manifestTooLarge:
        return QStringLiteral("pet.json is over %1 KB")
            .arg(PetSpriteSlicer::kMaxManifestBytes / 1024);
    case PetRefusal::manifestInvalid:
        return QStringLiteral("pet.json is not a pack manifest");
    case PetRefusal::manifestOtherId:
        return QStringLiteral("pet.json names another pack");
    case PetRefusal::sheetOutside:
        return QStringLiteral("the sheet lies outside the pack");
    case PetRefusal::sheetUnreadable:
        return QStringLiteral("the sheet cannot be read");
    case PetRefusal::sheetTooLarge:
        // The first arg fills both places marked %1, giving "4096 × 4096 pixels or 16 MB".
        return QStringLiteral("the sheet is over %1 × %1 pixels or %2 MB")
            .arg(PetSpriteSlicer::kMaxSheetSide)
            .arg(PetSpriteSlicer::kMaxSheetBytes / (1024 * 1024));
    case PetRefusal::sheetDamaged:
        return QStringLiteral("the sheet does not decode");
    case PetRefusal::sheetEmpty:
        return QStringLiteral("the sheet has no frame");
    case PetRefusal::none:
        break;
    }
    return {};
}

// The comparison goes by character code, so "Zed" comes before "ant". Packs with the same name
// keep the order they had.
void sortByName(QList<PetPack>& packs) {
    std::stable_sort(packs.begin(), packs.end(), [](const PetPack& a, const PetPack& b) {
        return a.displayName < b.displayName;
    });
}

// A stored index is not checked against the pack when it is set, so it is brought into range here:
// with three clips, 7 gives the last and -1 the first.
PetFrames clampedClip(const PetPack& pack, int index) {
    if (pack.clips.isEmpty())
        return {};
    return pack.clips[std::clamp<qsizetype>(index, 0, pack.clips.size() - 1)];
}

} // namespace

PetStore::PetStore(Deps deps, QObject* parent)
    : QObject(parent), m_defaults(deps.defaults), m_net(deps.net), m_dir(std::move(deps.dir)),
      m_catalog(std::move(deps.catalog)) {
    QDir().mkpath(m_dir);
    // The choices must be read before reload, which uses them to decide which packs to load first
    // and whether a fallback is needed.
    m_selected = readText(m_defaults, kSelectedKey);
    m_musicSelected = readText(m_defaults, kMusicSelectedKey);
    m_clipChoice = readChoices(m_defaults, kClipChoiceKey);
    m_musicClipChoice = readChoices(m_defaults, kMusicClipChoiceKey);
    reload();
}

PetStore::~PetStore() = default;

TarnwickNet* PetStore::sharedNet() {
    // Lives as long as the process, like the HTTP client its downloads use.
    static HttpClient* http = new HttpClient();
    // Built after the client, because it keeps to that one; neither is ever deleted.
    static TarnwickNet* net = new TarnwickNet(*http, Scheduler::main(), ResourceLocator::shared());
    return net;
}

PetStore& PetStore::shared() {
    static PetStore* store = [] {
        // An empty path from appSupportPath is replaced below by "/pets" under the support folder.
        const QString dir = Paths::current().appSupportPath(QStringLiteral("pets"));
        auto* s = new PetStore(
            Deps{UserDefaults::standard(),
                 dir.isEmpty() ? Paths::current().appSupportDir() + QStringLiteral("/pets") : dir,
                 PetCatalog::bundled(), sharedNet()});
        // The first call may come from another thread. Only the thread an object lives in may move
        // it away, so this happens in the initialiser, before anyone else can get the store.
        s->moveToThread(QCoreApplication::instance()->thread());
        return s;
    }();
    return *store;
}

PetStore* PetStore::create(QQmlEngine*, QJSEngine*) {
    Q_ASSERT(QThread::currentThread() == QCoreApplication::instance()->thread());
    PetStore* s = &shared();
    // Without this the QML engine would own the singleton and delete it at its own end, leaving
    // the static pointer in shared dangling.
    QJSEngine::setObjectOwnership(s, QJSEngine::CppOwnership);
    return s;
}

// Only manifests are read here, on the calling thread; the costlier sheets are left to load. The
// sets are added to and not cleared, and the constructor calls this while they are empty.
void PetStore::reload() {
    struct Found {
        QString id;
        QString folder;
    };
    std::vector<Found> found;
    const QDir root(m_dir);
    const auto entries =
        root.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    for (const QFileInfo& info : entries) {
        const PetSpriteSlicer::ManifestRead read =
            PetSpriteSlicer::readManifestChecked(info.absoluteFilePath());
        // A pack's id is its folder's name; one that says otherwise is not ours to use.
        const PetRefusal fault = !read.manifest ? read.fault
                                 : read.manifest->id != info.fileName()
                                     ? PetRefusal::manifestOtherId
                                     : PetRefusal::none;
        if (fault != PetRefusal::none) {
            // Listed with the reason, so a choice of it stays and the pane says why it shows
            // nothing until it is mended.
            qCInfo(lcPets, "PetStore.reload: %s refused: %s", qPrintable(info.fileName()),
                   qPrintable(refusalLog(fault)));
            m_installed.insert(info.fileName());
            m_refused.insert(info.fileName(), fault);
            continue;
        }
        found.push_back({read.manifest->id, info.absoluteFilePath()});
    }
    // Sorting by id makes the fallback below predictable: with "bat" and "ant" found, "ant" is
    // taken.
    std::sort(found.begin(), found.end(),
              [](const Found& a, const Found& b) { return a.id < b.id; });
    for (const Found& f : found)
        m_installed.insert(f.id);
    // A chosen pack that is there but cannot be used stays chosen; one whose folder is gone
    // gives way to the first usable pack.
    if (m_selected.isEmpty() || !m_installed.contains(m_selected)) {
        // The sheets have not been read yet, so this pack can still be refused when load slices
        // it. With nothing found the choice becomes empty.
        const QString fallback = found.empty() ? QString() : found.front().id;
        if (fallback != m_selected)
            setSelected(fallback);
    }
    // Packs in use are sliced at once so that they can show soon; the rest only keep their folder
    // until loadPending asks for them.
    QStringList now;
    for (const Found& f : found) {
        if (f.id == m_selected || f.id == m_musicSelected)
            now.append(f.folder);
        else
            m_pendingDirs.append(f.folder);
    }
    load(now);
}

void PetStore::load(const QStringList& dirs) {
    if (dirs.isEmpty())
        return;
    // The worker carries this pointer along but never looks through it. It is tested only in the
    // queued call, on the application's thread.
    QPointer<PetStore> self(this);
    workPool().start([self, dirs] {
        QList<PetPack> packs;
        QMap<QString, PetRefusal> refused;
        for (const QString& dir : dirs) {
            PetSpriteSlicer::PackLoad loaded = PetSpriteSlicer::loadPackChecked(dir);
            if (loaded.pack)
                packs.append(std::move(*loaded.pack));
            else if (loaded.refusal != PetRefusal::none)
                // A pack's id is its folder's name (reload).
                refused.insert(QFileInfo(dir).fileName(), loaded.refusal);
        }
        // The call is queued on the application object and not on the store, which may be gone by
        // the time the worker ends.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, packs, refused] {
                if (self)
                    self->publish(packs, refused);
            },
            Qt::QueuedConnection);
    });
}

void PetStore::publish(const QList<PetPack>& packs, const QMap<QString, PetRefusal>& refused) {
    for (auto it = refused.begin(); it != refused.end(); ++it) {
        qCInfo(lcPets, "PetStore.load: %s refused: %s", qPrintable(it.key()),
               qPrintable(refusalLog(it.value())));
        m_refused.insert(it.key(), it.value());
    }
    // A freshly loaded pack replaces the one with the same id. With a and b held and b and c
    // arriving, the result is the old a, the new b and c.
    QSet<QString> ids;
    for (const PetPack& p : packs)
        ids.insert(p.id);
    QList<PetPack> next;
    for (const PetPack& p : m_packs)
        if (!ids.contains(p.id))
            next.append(p);
    next.append(packs);
    // The order matters beyond display, since remove takes the first pack as its fallback.
    sortByName(next);
    m_packs = std::move(next);
    touch();
}

void PetStore::touch() {
    // The revision goes up before the signal, so a handler that reads it sees the new value.
    ++m_revision;
    emit changed();
}

// The value is set and stored before touch, so handlers of changed already read the new choice.
// Nothing here checks that the pack exists; callers do that.
void PetStore::setSelected(const QString& slug) {
    m_selected = slug;
    m_defaults.setValue(kSelectedKey, slug);
    touch();
}

void PetStore::setMusicSelected(const QString& slug) {
    m_musicSelected = slug;
    m_defaults.setValue(kMusicSelectedKey, slug);
    touch();
}

void PetStore::storeClipChoice(bool forMusic) {
    const auto& map = forMusic ? m_musicClipChoice : m_clipChoice;
    QVariantMap stored;
    // The cast to qlonglong is what readChoices expects; with another type it would drop the whole
    // map on the next start.
    for (auto it = map.begin(); it != map.end(); ++it)
        stored.insert(it.key(), qlonglong(it.value()));
    m_defaults.setValue(forMusic ? kMusicClipChoiceKey : kClipChoiceKey, stored);
}

// The pointer leads into m_packs and is valid only until that list changes, which happens in
// publish, remove and finishDownload. A null result can also mean an installed pack that is
// refused or not loaded yet.
const PetPack* PetStore::pack(const QString& id) const {
    for (const PetPack& p : m_packs)
        if (p.id == id)
            return &p;
    return nullptr;
}

const PetPack* PetStore::selectedPack() const {
    return m_selected.isEmpty() ? nullptr : pack(m_selected);
}

// Music follows the ordinary pack when it has no choice of its own, and also while its chosen pack
// is not loaded. roleSelection still returns the stored slug then, so the two can name different
// packs.
const PetPack* PetStore::musicSelectedPack() const {
    if (!m_musicSelected.isEmpty())
        if (const PetPack* p = pack(m_musicSelected))
            return p;
    return selectedPack();
}

std::optional<PetCatalogEntry> PetStore::entry(const QString& slug) const {
    for (const PetCatalogEntry& e : m_catalog)
        if (e.slug == slug)
            return e;
    return std::nullopt;
}

QList<PetCatalogEntry> PetStore::curated() const {
    QList<PetCatalogEntry> out;
    // Curated entries are told apart by the path of their sheet alone, so a change to that path
    // changes this list.
    for (const PetCatalogEntry& e : m_catalog)
        if (e.sheet.contains(QLatin1String("/curated/")))
            out.append(e);
    return out;
}

// A pack without a stored choice shows its first clip.
int PetStore::clipIndex(const QString& slug, bool forMusic) const {
    return (forMusic ? m_musicClipChoice : m_clipChoice).value(slug, 0);
}

void PetStore::setClip(int index, const QString& slug, bool forMusic) {
    (forMusic ? m_musicClipChoice : m_clipChoice).insert(slug, index);
    // Each role has its own map and key, so choosing a clip for music leaves the ordinary choice
    // alone. The index is stored as given and clamped when frames are asked for.
    storeClipChoice(forMusic);
    touch();
}

PetFrames PetStore::frames(const PetPack& pack, bool forMusic) const {
    return clampedClip(pack, clipIndex(pack.id, forMusic));
}

void PetStore::select(const QString& slug, bool forMusic) {
    // The download selects the pack for the same role once it has arrived, so the choice stays as
    // it was until then.
    if (!m_installed.contains(slug))
        return download(slug, forMusic);
    // Nothing of it would show.
    if (m_refused.contains(slug))
        return;
    if (forMusic)
        setMusicSelected(slug);
    else
        setSelected(slug);
}

void PetStore::remove(const QString& slug) {
    // Only a folder this store listed or installed, and never the pets folder itself.
    if (!m_installed.contains(slug) || !Paths::isSafeComponent(slug))
        return;
    QDir(QDir(m_dir).filePath(slug)).removeRecursively();
    // The pack leaves the list before a fallback is taken from it, or the removed pack could be
    // chosen again. The new choice is the first by display name, whereas reload takes the lowest
    // id.
    m_packs.removeIf([&](const PetPack& p) { return p.id == slug; });
    m_installed.remove(slug);
    m_refused.remove(slug);
    if (m_selected == slug)
        setSelected(m_packs.isEmpty() ? QString() : m_packs.front().id);
    // An empty music choice makes music follow the ordinary pack.
    if (m_musicSelected == slug)
        setMusicSelected(QString());
    // The setters above signal only when a choice changed. This covers a pack in neither role;
    // removing one that had both signals three times.
    touch();
}

void PetStore::loadPending() {
    if (m_pendingDirs.isEmpty())
        return;
    // The list is emptied as it is taken, so a second call before the worker ends does not load
    // the same folders twice.
    const QStringList dirs = std::exchange(m_pendingDirs, {});
    load(dirs);
}

void PetStore::download(const QString& slug, bool forMusic) {
    // A pack on its way or on disk is left alone, which keeps two downloads from writing to the
    // same folder.
    if (m_downloading.contains(slug) || m_installed.contains(slug))
        return;
    const auto e = entry(slug);
    if (!e || !Paths::isSafeComponent(slug))
        return;
    // Both addresses are checked before any state changes, so a bad entry does not leave the slug
    // marked as downloading. A bundle address is accepted for the manifest only.
    const bool parses = [](const QString& u) {
        return TarnwickNet::isBundleUrl(u) || QUrl(u, QUrl::StrictMode).isValid();
    }(e->json) && QUrl(e->sheet).isValid();
    if (!parses)
        return;
    // A new attempt clears the outcome of the last one, and touch shows the download as running
    // before the request starts.
    m_failed.remove(slug);
    m_refused.remove(slug);
    m_downloading.insert(slug);
    touch();
    const QString dest = QDir(m_dir).filePath(slug);
    // The callback tests this before it uses the store, so a result that comes after the store is
    // gone is dropped.
    std::weak_ptr<bool> alive = m_alive;
    fetchPack(*e, dest, [this, alive, slug, forMusic](bool ok) {
        if (!alive.expired())
            finishDownload(slug, forMusic, ok);
    });
}

void PetStore::fetchPack(const PetCatalogEntry& e, const QString& destDir,
                         std::function<void(bool)> done) {
    // Each way out reports through done, since finishDownload is what takes the slug out of
    // m_downloading. It also removes this folder when the download fails.
    if (!m_net || !QDir().mkpath(destDir))
        return done(false);
    const QString slug = e.slug;
    const QString sheetUrl = e.sheet;
    m_net->data(
        e.json, kMaxPackJsonBytes,
        [this, slug, sheetUrl, destDir, done = std::move(done)](const TarnwickResult& json) {
            if (!json.ok)
                return done(false);
            // The pack must name itself as the catalogue does and keep its sheet beside pet.json.
            const auto manifest = PetSpriteSlicer::parseManifest(json.body);
            // A pack with another id would be refused as manifestOtherId by the next reload, since
            // its folder is named after the slug.
            if (!manifest || manifest->id != slug ||
                !Paths::isSafeComponent(manifest->spritesheetPath) ||
                !PetSpriteSlicer::isInsidePack(manifest->spritesheetPath))
                return done(false);
            const QDir dir(destDir);
            if (!writeFileAtomically(dir.filePath(QStringLiteral("pet.json")), json.body).ok)
                return done(false);
            // The sheet is requested second because its local name comes from the manifest. Its
            // address comes from the catalogue.
            const QString sheetPath = dir.filePath(manifest->spritesheetPath);
            m_net->data(sheetUrl, PetSpriteSlicer::kMaxSheetBytes,
                        [sheetPath, done](const TarnwickResult& sheet) {
                            done(sheet.ok && writeFileAtomically(sheetPath, sheet.body).ok);
                        });
        });
}

void PetStore::finishDownload(const QString& slug, bool forMusic, bool ok) {
    m_downloading.remove(slug);
    const QString dest = QDir(m_dir).filePath(slug);
    // A failed fetch gives an empty PackLoad with refusal none, which is how the branch below
    // tells a failed transfer from a pack that arrived but cannot be used. The slicing runs right
    // here and not on the worker pool.
    PetSpriteSlicer::PackLoad loaded =
        ok ? PetSpriteSlicer::loadPackChecked(dest) : PetSpriteSlicer::PackLoad{};
    std::optional<PetPack>& pack = loaded.pack;
    if (!pack) {
        m_failed.insert(slug);
        // Whatever was written is removed, or the next reload would list a partial pack as
        // installed.
        QDir(dest).removeRecursively();
        if (loaded.refusal != PetRefusal::none) {
            // The slug is not in m_installed, so refusalText gives this reason while refusalNotes
            // leaves it out.
            m_refused.insert(slug, loaded.refusal);
            qCInfo(lcPets, "PetStore.download: %s refused: %s", qPrintable(slug),
                   qPrintable(refusalLog(loaded.refusal)));
        } else {
            qCInfo(lcPets, "PetStore.download: %s failed", qPrintable(slug));
        }
        touch();
        return;
    }
    // An older pack with the same id is replaced, as in publish.
    QList<PetPack> next{*pack};
    for (const PetPack& p : m_packs)
        if (p.id != pack->id)
            next.append(p);
    sortByName(next);
    m_packs = std::move(next);
    // The pack must be listed and marked installed before it is selected, because the setter emits
    // changed and views look it up then. The setter's touch serves for the whole install.
    m_installed.insert(slug);
    if (forMusic)
        setMusicSelected(slug);
    else
        setSelected(slug);
    qCInfo(lcPets, "PetStore.download: %s installed", qPrintable(slug));
}

PetClip PetStore::roleClip(bool forMusic) const {
    const PetPack* p = forMusic ? musicSelectedPack() : selectedPack();
    // The clip choice is looked up by the pack that is shown. When music falls back to the
    // ordinary pack, the music clip choice for that pack applies.
    return p ? PetClip{frames(*p, forMusic)} : PetClip{};
}

PetClip PetStore::chosenClip(const QString& id, bool forMusic) const {
    const PetPack* p = pack(id);
    return p ? PetClip{frames(*p, forMusic)} : PetClip{};
}

PetClip PetStore::clip(const QString& id, int index) const {
    const PetPack* p = pack(id);
    // An index out of range gives an empty clip here and is not clamped, unlike in the role and
    // choice lookups.
    if (!p || index < 0 || index >= p->clips.size())
        return {};
    return PetClip{p->clips[index]};
}

int PetStore::clipCount(const QString& id) const {
    const PetPack* p = pack(id);
    // Zero also stands for a pack that is installed but not loaded.
    return p ? int(p->clips.size()) : 0;
}

QString PetStore::displayName(const QString& id) const {
    const PetPack* p = pack(id);
    return p ? p->displayName : QString();
}

QString PetStore::title(const QString& id) const {
    // The catalogue's name comes first, so a pack has the same title before and after its
    // download. A pack outside the catalogue uses its own name, and one that never loaded shows
    // its id.
    if (const auto e = entry(id))
        return e->name;
    if (const PetPack* p = pack(id))
        return p->displayName;
    return id;
}

bool PetStore::hasRolePack(bool forMusic) const {
    return (forMusic ? musicSelectedPack() : selectedPack()) != nullptr;
}

QString PetStore::roleSelection(bool forMusic) const {
    // This is the stored slug, even when its pack is refused or not loaded; hasRolePack tells
    // whether something can be shown.
    return forMusic ? m_musicSelected : m_selected;
}

QString PetStore::describe(PetRefusal refusal) {
    // The limits named are the slicer's defaults, which are the ones this store loads packs with.
    switch (refusal) {
    case PetRefusal::clipFrames:
        return L(QStringLiteral("widgets.pet.refusedClipFrames"),
                 {PetSpriteSlicer::kMaxFramesPerClip});
    case PetRefusal::packFrames:
        return L(QStringLiteral("widgets.pet.refusedPackFrames"),
                 {PetSpriteSlicer::kMaxFramesPerPack});
    case PetRefusal::frameBytes:
        return L(QStringLiteral("widgets.pet.refusedFrameBytes"),
                 {PetSpriteSlicer::kMaxFrameBytes / (1024 * 1024)});
    case PetRefusal::manifestUnreadable:
        return L(QStringLiteral("widgets.pet.refusedManifestUnreadable"));
    case PetRefusal::manifestTooLarge:
        return L(QStringLiteral("widgets.pet.refusedManifestTooLarge"),
                 {PetSpriteSlicer::kMaxManifestBytes / 1024});
    case PetRefusal::manifestInvalid:
        return L(QStringLiteral("widgets.pet.refusedManifestInvalid"));
    case PetRefusal::manifestOtherId:
        return L(QStringLiteral("widgets.pet.refusedManifestOtherId"));
    case PetRefusal::sheetOutside:
        return L(QStringLiteral("widgets.pet.refusedSheetOutside"));
    case PetRefusal::sheetUnreadable:
        return L(QStringLiteral("widgets.pet.refusedSheetUnreadable"));
    case PetRefusal::sheetTooLarge:
        return L(QStringLiteral("widgets.pet.refusedSheetTooLarge"),
                 {PetSpriteSlicer::kMaxSheetSide, PetSpriteSlicer::kMaxSheetBytes / (1024 * 1024)});
    case PetRefusal::sheetDamaged:
        return L(QStringLiteral("widgets.pet.refusedSheetDamaged"));
    case PetRefusal::sheetEmpty:
        return L(QStringLiteral("widgets.pet.refusedSheetEmpty"));
    case PetRefusal::none:
        break;
    }
    return {};
}

QString PetStore::refusalText(const QString& slug) const {
    // This answers for a failed download as well as for an installed pack, and is empty when
    // nothing is held against the slug.
    const auto it = m_refused.find(slug);
    return it == m_refused.end() ? QString() : describe(*it);
}

QStringList PetStore::refusalNotes() const {
    QStringList notes;
    for (auto it = m_refused.begin(); it != m_refused.end(); ++it)
        if (m_installed.contains(it.key()))
            notes.append(L(QStringLiteral("widgets.pet.refusedNamed"),
                           {title(it.key()), describe(it.value())}));
    return notes;
}

QStringList PetStore::packIds() const {
    // The ids come in display-name order and cover loaded packs only.
    QStringList ids;
    for (const PetPack& p : m_packs)
        ids.append(p.id);
    return ids;
}

} // namespace nimbrel
