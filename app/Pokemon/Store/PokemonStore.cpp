/*
 * Holds the game's record, reads and writes its file, and caches the pictures drawn for it. At
 * start the saved file is loaded, completed where parts are missing and saved again if that
 * changed anything. prepare shows the pattern for a change: work on a copy, save it, and publish
 * it only if the save succeeded. Publishing replaces the record, raises the revision and signals.
 * Once the file proves unreadable, storage counts as unhealthy and save refuses to write, which
 * keeps that file as it was.
 */
#include "app/Pokemon/Store/PokemonStore.h"

#include "PokemonKit/PokemonJson.h"
#include "app/Localization/CurrentLanguage.h"
#include "app/Localization/L10n.h"
#include "app/Pokemon/Art/PokemonArt.h"
#include "app/Pokemon/Store/PokemonLog.h"
#include "platform/Storage/AtomicFile.h"
#include "platform/Storage/BoundedRead.h"
#include "platform/Storage/Paths.h"
#include "platform/Time/Clock.h"
#include "platform/Time/RandomSource.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace nimbrel {

namespace {
const QString kFileName = QStringLiteral("collection.v1.json");

// Reads at most 16 MiB. A failed read gives empty bytes instead of an error, and the decoding that
// follows has to cope with them.
QByteArray readResource(const QString& path) {
    return readWholeFile(path, 16 * 1024 * 1024).value_or(QByteArray());
}
} // namespace

// The store's random source as the rules library's generator.
class PokemonStore::Generator final : public PokemonRandomGenerator {
public:
    explicit Generator(RandomSource& random) : m_random(random) {}
    std::uint64_t next() override { return m_random.next(); }

private:
    RandomSource& m_random;
};

// The UUID source draws on the generator and the fresh record draws on the UUID source, so these
// members have to be initialised in that order.
PokemonStore::PokemonStore(Deps deps)
    : m_clock(deps.clock), m_scheduler(deps.scheduler), m_random(deps.random),
      m_generator(std::make_unique<Generator>(deps.random)),
      m_uuids(std::make_unique<RandomUuidSource>(*m_generator)), m_calendar(deps.zone),
      m_file(deps.file), m_progress(*m_uuids) {
    qRegisterMetaType<PokemonIdentity>();
    // Must come before load, which checks the saved record against the species and stones of the
    // catalogues. prepare follows load because it completes whatever record is then in place.
    loadCatalogues(deps);
    m_animations.setMaxCost(kAnimationCostLimit);
    m_pictures = {
        [this](const QString& key) { return PokemonArt::still(key, m_catalog, m_megaCatalog); },
        [this](const QString& key) { return PokemonArt::frames(key, m_catalog, m_megaCatalog); },
    };
    load();
    prepare();
    connect(LanguageNotifier::shared(), &LanguageNotifier::languageChanged, this,
            &PokemonStore::announceLanguage);
}

// Throw steps still waiting are cancelled so that the scheduler does not run them after the store
// is gone.
PokemonStore::~PokemonStore() {
    for (TaskId id : m_throwTasks)
        m_scheduler.cancel(id);
}

PokemonStore& PokemonStore::shared() {
    // Created at the first call and never deleted, so it takes no part in the destruction of
    // statics at exit. The two raw catalogues stay empty because the decoded ones are passed
    // instead.
    static PokemonStore* store = new PokemonStore(Deps{
        Clock::system(),
        Scheduler::main(),
        RandomSource::system(),
        defaultFile(),
        {},
        {},
        QTimeZone::systemTimeZone(),
        bundledPokemonCatalogues::take(),
    });
    return *store;
}

QString PokemonStore::defaultFile() {
    const QString folder = Paths::current().appSupportPath(QStringLiteral("Pokemon"));
    // Without a support folder the path is empty, which load treats as a storage failure.
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + kFileName;
}

QByteArray PokemonStore::bundledCatalog() {
    return readResource(QStringLiteral(":/pokemon/pokemon-catalog.json"));
}

QByteArray PokemonStore::bundledMegaCatalog() {
    return readResource(QStringLiteral(":/pokemon/pokemon-mega.json"));
}

void PokemonStore::loadCatalogues(const Deps& deps) {
    // Decoded catalogues take precedence. When they are given, the raw bytes are not looked at.
    PokemonCatalogues catalogues =
        deps.decoded ? *deps.decoded : decodePokemonCatalogues(deps.catalog, deps.megaStones);
    m_catalog = std::move(catalogues.species);
    m_megaCatalog = std::move(catalogues.mega);
}

std::set<qint64> PokemonStore::validSpecies() const {
    std::set<qint64> out;
    for (const PokemonSpecies& s : m_catalog)
        out.insert(s.id);
    return out;
}

QMap<QString, qint64> PokemonStore::validMegaStones() const {
    QMap<QString, qint64> out;
    for (const PokemonMegaStone& stone : m_megaCatalog)
        out.insert(stone.id, stone.speciesID);
    return out;
}

// Answers a checked record or throws, for bytes over the size limit as well as for content that
// fails to decode or validate. load turns the exception into the failure state.
PokemonProgress PokemonStore::decodeBackup(const QByteArray& bytes) {
    if (bytes.size() > kMaxFileBytes)
        throw PokemonProgressError(PokemonProgressError::invalidBackup);
    PokemonProgress decoded = PokemonProgress::decode(bytes, *m_uuids);
    PokemonProgress valid = decoded.validated(validSpecies(), validMegaStones());
    // Companions are chosen anew each session.
    while (!valid.companions.isEmpty())
        valid.toggleCompanion(valid.companions.first());
    return valid;
}

void PokemonStore::enterFailureState() {
    // While this is false, prepare returns early and save refuses, so the unreadable file is not
    // overwritten with a fresh record.
    m_storageHealthy = false;
    qCWarning(lcPokemon,
              "⚠️ Pokemon: the saved collection could not be read; it stays as it is");
    setErrorMessage(PokemonWords::of(QStringLiteral("pokemon.loadError")));
}

void PokemonStore::load() {
    if (m_file.isEmpty()) {
        enterFailureState();
        return;
    }
    // A missing file is no failure. Storage stays healthy, and prepare can go on to complete the
    // fresh record and save it.
    if (!QFileInfo::exists(m_file))
        return; // first run: the fresh record
    bool tooLarge = false;
    const std::optional<QByteArray> bytes = readWholeFile(m_file, kMaxFileBytes, &tooLarge);
    if (!bytes) {
        enterFailureState();
        return;
    }
    try {
        publishProgress(decodeBackup(*bytes));
    } catch (const std::exception&) {
        enterFailureState();
        return;
    }
    // The bytes are parsed a second time just to learn which version the file itself carries,
    // since that decides whether a backup is due.
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(*bytes, &error);
    if (error.error != QJsonParseError::NoError) {
        enterFailureState();
        return;
    }
    // A version that is missing, not a number or not whole counts as 1. So 3 stays 3, while 2.5
    // gives 1.
    qint64 version = 1;
    const QJsonValue value =
        doc.isObject() ? doc.object().value(QStringLiteral("version")) : QJsonValue();
    if (value.isDouble() && std::floor(value.toDouble()) == value.toDouble())
        version = qint64(value.toDouble());
    // Remembering the old version makes prepare save even a complete record, and makes that save
    // back up the old file first.
    if (version < PokemonProgress::currentVersion)
        m_migrationVersion = version;
    qCInfo(lcPokemon, "Pokemon: loaded the collection (file version %lld)",
           static_cast<long long>(version));
}

void PokemonStore::prepare() {
    if (!m_storageHealthy)
        return;
    PokemonProgress copy = m_progress;
    // The save is skipped only when the adventure is set up, no migration is pending and there are
    // goal tasks.
    if (copy.adventure.initialized && !m_migrationVersion && !copy.goals.tasks.isEmpty())
        return;
    copy.prepareAdventure(m_catalog, now(), *m_generator, *m_uuids);
    if (copy.goals.tasks.isEmpty())
        copy.prepareGoals(m_catalog);
    // If the save fails, the completed copy is dropped and the loaded record stays in place, with
    // the error message set by save.
    if (save(copy))
        publishProgress(std::move(copy));
}

// Each older version has a suffix of its own, so backups from successive upgrades stand side by
// side. Version 3 gives collection.v1.json.before-catch-eggs-v3.bak. Numbers outside 1 to 8 share
// the default.
QString PokemonStore::backupSuffix(qint64 version) {
    switch (version) {
    case 1:
        return QStringLiteral("before-balls.bak");
    case 2:
        return QStringLiteral("before-adventure-v2.bak");
    case 3:
        return QStringLiteral("before-catch-eggs-v3.bak");
    case 4:
        return QStringLiteral("before-expansion-v4.bak");
    case 5:
        return QStringLiteral("before-balance-v5.bak");
    case 6:
        return QStringLiteral("before-terrain-v6.bak");
    case 7:
        return QStringLiteral("before-goals-v7.bak");
    case 8:
        return QStringLiteral("before-standalone-v8.bak");
    default:
        return QStringLiteral("before-gifts-v9.bak");
    }
}

// Writes the given record and answers whether it reached the file. Each failing step sets the
// error message and stops. The record in memory is not touched, so publishing is left to the
// caller.
bool PokemonStore::save(const PokemonProgress& progress) {
    if (!m_storageHealthy) {
        setErrorMessage(PokemonWords::of(QStringLiteral("pokemon.loadError")));
        return false;
    }
    auto fail = [this](const char* step) {
        qCWarning(lcPokemon, "⚠️ Pokemon: save failed (%s)", step);
        setErrorMessage(PokemonWords::of(QStringLiteral("pokemon.saveError")));
        return false;
    };
    if (!QDir().mkpath(QFileInfo(m_file).absolutePath()))
        return fail("folder");
    // Validation is run only for the exception it may throw. Its result is discarded, and the
    // record is encoded as given.
    try {
        (void)progress.validated(validSpecies(), validMegaStones());
    } catch (const std::exception&) {
        return fail("invalid record");
    }
    if (m_migrationVersion) {
        const QString backup = m_file + QLatin1Char('.') + backupSuffix(*m_migrationVersion);
        // The old bytes must be safely copied before the file is overwritten, so a failed backup
        // stops the save. An existing backup is left alone, which keeps the first copy when a save
        // is tried again.
        if (!QFileInfo::exists(backup)) {
            bool tooLarge = false;
            const auto old = readWholeFile(m_file, kMaxFileBytes, &tooLarge);
            if (!old || !writeFileAtomically(backup, *old))
                return fail("backup");
        }
    }
    QByteArray bytes;
    try {
        bytes = progress.encode();
    } catch (const std::exception&) {
        return fail("encode");
    }
    const auto written = writeFileAtomically(m_file, bytes);
    if (!written) {
        qCWarning(lcPokemon, "⚠️ Pokemon: %s", qPrintable(describe(written)));
        return fail("write");
    }
    // Forgotten only after the write succeeded, so that after a failure the next save still sees
    // to the backup.
    m_migrationVersion.reset();
    return true;
}

// --- Published state -------------------------------------------------------------------

void PokemonStore::publishProgress(PokemonProgress progress) {
    m_progress = std::move(progress);
    // Raised before the signal, so listeners that compare revisions already see the new one
    // together with the new record.
    ++m_revision;
    emit progressChanged();
}

void PokemonStore::publishEncounter(std::optional<PokemonEncounter> encounter) {
    m_encounter = std::move(encounter);
    emit encounterChanged();
}

void PokemonStore::setErrorMessage(std::optional<PokemonWords> words) {
    m_errorMessage = std::move(words);
    emit errorMessageChanged();
}

void PokemonStore::announceLanguage() {
    // Messages are kept as PokemonWords, so after a language change it is enough to have readers
    // fetch them again. Those not set are not announced.
    if (m_errorMessage)
        emit errorMessageChanged();
    if (m_adventureNotice)
        emit adventureNoticeChanged();
    if (m_giftNotice)
        emit giftNoticeChanged();
}

void PokemonStore::setEnabled(bool enabled) {
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    emit enabledChanged();
    // Turning the game off also ends a running encounter. Listeners hear enabledChanged first and
    // encounterChanged after it.
    if (!enabled && m_encounter)
        publishEncounter(std::nullopt);
}

void PokemonStore::setAdventureNotice(std::optional<PokemonWords> words) {
    m_adventureNotice = std::move(words);
    emit adventureNoticeChanged();
}

void PokemonStore::setCelebration(std::optional<PokemonIdentity> pokemon, bool fromEgg) {
    // Both fields are set before the signal, so no listener sees the new Pokémon with the previous
    // one's origin.
    m_celebrationFromEgg = fromEgg;
    m_celebration = pokemon;
    emit celebrationChanged();
}

PokemonDate PokemonStore::now() const {
    return PokemonDate::fromDateTime(m_clock.now());
}

// --- Queries ---------------------------------------------------------------------------

const PokemonSpecies* PokemonStore::species(qint64 id) const {
    // The index is built at the first lookup and kept. If an id occurs twice, the first entry
    // wins, so with the same id at positions 0 and 4 the answer is position 0. It stores positions
    // in m_catalog, so it holds only as long as the catalogue does not change.
    if (!m_speciesByID) {
        QHash<qint64, qsizetype> index;
        for (qsizetype i = 0; i < m_catalog.size(); ++i) {
            if (!index.contains(m_catalog[i].id))
                index.insert(m_catalog[i].id, i);
        }
        m_speciesByID = std::move(index);
    }
    const auto it = m_speciesByID->constFind(id);
    return it == m_speciesByID->constEnd() ? nullptr : &m_catalog[*it];
}

std::optional<PokemonMegaStone> PokemonStore::megaForm(const PokemonIdentity& pokemon) const {
    const auto it = m_progress.activeMega.constFind(pokemon.id());
    if (it == m_progress.activeMega.constEnd())
        return std::nullopt;
    for (const PokemonMegaStone& stone : m_megaCatalog) {
        if (stone.id == *it)
            return stone;
    }
    // An active stone that the catalogue does not list is treated as no Mega Evolution at all.
    return std::nullopt;
}

QString PokemonStore::spriteKey(const PokemonIdentity& pokemon, bool useMega) const {
    // The species number is the last resort. The mega sprite comes first if asked for and active,
    // then the species' own sprite. A shiny 25 that is not in the catalogue gives 25-shiny.
    qint64 number = pokemon.speciesID;
    const std::optional<PokemonMegaStone> mega = useMega ? megaForm(pokemon) : std::nullopt;
    if (mega)
        number = mega->spriteID;
    else if (const PokemonSpecies* s = species(pokemon.speciesID))
        number = s->spriteID;
    QString key = QString::number(number);
    if (pokemon.shiny)
        key += QStringLiteral("-shiny");
    return key;
}

void PokemonStore::setPictureSource(PictureSource source) {
    m_pictures = std::move(source);
    // All three caches hold answers of the previous source, remembered misses included, and would
    // hide the new one if kept.
    m_images.clear();
    m_animations.clear();
    m_missingAnimations.clear();
}

QImage PokemonStore::image(const PokemonIdentity& pokemon, bool useMega) {
    const QString key = spriteKey(pokemon, useMega);
    const auto it = m_images.constFind(key);
    if (it != m_images.constEnd())
        return *it;
    QImage picture = m_pictures.still ? m_pictures.still(key) : QImage();
    // An empty picture is not cached, so a missing still is asked for again at the next call,
    // whereas animation remembers its misses.
    if (!picture.isNull())
        m_images.insert(key, picture);
    return picture;
}

const PokemonAnimationClip* PokemonStore::animation(const PokemonIdentity& pokemon, bool useMega) {
    const QString key = spriteKey(pokemon, useMega);
    if (const PokemonAnimationClip* clip = m_animations.object(key))
        return clip;
    if (m_missingAnimations.contains(key))
        return nullptr;
    std::optional<PokemonAnimationClip> clip;
    if (m_pictures.frames)
        clip = PokemonAnimationClip::make(m_pictures.frames(key));
    if (!clip) {
        // Remembered so that later calls for this key answer null at once instead of asking for
        // the frames again.
        m_missingAnimations.insert(key);
        return nullptr;
    }
    auto* owned = new PokemonAnimationClip(std::move(*clip));
    // The cache takes ownership and deletes a clip whose cost exceeds the whole limit, so the
    // pointer must not be used after a failed insert. After a successful one it stays valid only
    // until a later insert evicts the clip, so callers should not hold on to it.
    if (!m_animations.insert(key, owned, owned->cost()))
        return nullptr;
    return m_animations.object(key);
}

} // namespace nimbrel
