#pragma once

#include "PokemonKit/PokemonEncounter.h"
#include "PokemonKit/PokemonProgress.h"
#include "PokemonKit/PokemonSpecies.h"
#include "app/Pokemon/Art/PokemonAnimation.h"
#include "app/Pokemon/Detail/PokemonShareCard.h"
#include "app/Pokemon/Store/PokemonCatalogues.h"
#include "app/Pokemon/Store/PokemonWords.h"
#include "platform/Time/Scheduler.h"

#include <QCache>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QTimeZone>
#include <QUrl>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

namespace nimbrel {

class Clock;
class RandomSource;
class Scheduler;

// The one live owner of the collection game: the save record, the two catalogues, the live
// wild encounter, the game's notices and the picture caches. Every change of the record
// copies the published record, applies one rule to the copy, saves the copy and publishes it
// only when the save succeeded. Main thread only; file reads and writes happen inline (the
// save file is small).
class PokemonStore final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The game store is made by the application")
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY enabledChanged)
    Q_PROPERTY(QString errorMessage READ errorMessageText NOTIFY errorMessageChanged)
    Q_PROPERTY(QString adventureNotice READ adventureNoticeText NOTIFY adventureNoticeChanged)
    // Bumped on every publication of the record, so bindings that read the store through
    // invokable queries re-evaluate.
    Q_PROPERTY(int revision READ revision NOTIFY progressChanged)
    Q_PROPERTY(int catalogCount READ catalogCount CONSTANT)
    // The gift exchange (PokemonStoreGifts.cpp): the sheet is shown while showingGifts; the
    // variant chosen for giving before it opens ({speciesID, shiny} or nothing); the latest
    // notice; the previewed gift waiting to be accepted.
    Q_PROPERTY(bool showingGifts READ showingGifts WRITE setShowingGifts NOTIFY showingGiftsChanged)
    Q_PROPERTY(QVariant giftingPokemon READ giftingPokemon WRITE setGiftingPokemon NOTIFY
                   giftingPokemonChanged)
    Q_PROPERTY(
        QString giftNotice READ giftNoticeText WRITE setGiftNoticeText NOTIFY giftNoticeChanged)
    Q_PROPERTY(QString pendingGiftID READ pendingGiftID NOTIFY pendingGiftChanged)
    Q_PROPERTY(bool celebrating READ celebrating NOTIFY celebrationChanged)

public:
    static constexpr qint64 kMaxFileBytes = 4'000'000;
    static constexpr double kEncounterLifetime = 45;
    static constexpr int kThrowResultMs = 3200;
    static constexpr int kThrowClearMs = 2800;
    static constexpr qint64 kAnimationCostLimit = 33'554'432;

    struct Deps {
        Clock& clock;
        Scheduler& scheduler;
        RandomSource& random;
        QString file;          // the save file
        QByteArray catalog;    // the "pokemon-catalog" resource's bytes
        QByteArray megaStones; // the "pokemon-mega" resource's bytes
        QTimeZone zone = QTimeZone::systemTimeZone();
        // Catalogues decoded already; when given, the two byte arrays above are not read.
        std::optional<PokemonCatalogues> decoded = {};
    };

    // Loads the save file at once; never fails (a failed load ends in the failure state).
    explicit PokemonStore(Deps deps);
    ~PokemonStore() override;

    // The process's store: the real clock, the main scheduler, the system random source,
    // the bundled catalogues and the save file in the application-support folder. Made on
    // first use, on the main thread.
    static PokemonStore& shared();
    // Where the save file lives by default.
    static QString defaultFile();
    static QByteArray bundledCatalog();
    static QByteArray bundledMegaCatalog();

    // --- State ---------------------------------------------------------------------------
    const PokemonCatalog& catalog() const { return m_catalog; }
    const PokemonMegaCatalog& megaCatalog() const { return m_megaCatalog; }
    const PokemonProgress& progress() const { return m_progress; }
    void publishProgress(PokemonProgress progress);
    const std::optional<PokemonEncounter>& encounter() const { return m_encounter; }
    void publishEncounter(std::optional<PokemonEncounter> encounter);
    // The notices and the error are kept as words, not texts: each read gives the text in
    // the interface language, and a change of language announces those shown again.
    std::optional<QString> errorMessage() const { return textOf(m_errorMessage); }
    void setErrorMessage(std::optional<PokemonWords> words);
    void setErrorMessage(const QString& text) { setErrorMessage(PokemonWords::fixed(text)); }
    QString errorMessageText() const { return errorMessage().value_or(QString()); }
    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    std::optional<QString> adventureNotice() const { return textOf(m_adventureNotice); }
    QString adventureNoticeText() const { return adventureNotice().value_or(QString()); }
    void setAdventureNotice(std::optional<PokemonWords> words);
    void setAdventureNotice(const QString& text) { setAdventureNotice(PokemonWords::fixed(text)); }
    const std::optional<PokemonIdentity>& celebration() const { return m_celebration; }
    bool celebrationFromEgg() const { return m_celebrationFromEgg; }
    void setCelebration(std::optional<PokemonIdentity> pokemon, bool fromEgg);
    bool celebrating() const { return m_celebration.has_value(); }
    bool storageHealthy() const { return m_storageHealthy; }
    std::optional<qint64> migrationVersion() const { return m_migrationVersion; }
    const QString& file() const { return m_file; }
    int revision() const { return m_revision; }
    int catalogCount() const { return int(m_catalog.size()); }

    // The file name of the one-time backup written before a file of this version is
    // upgraded ("collection.v1.json.before-goals-v7.bak" for version 7).
    static QString backupSuffix(qint64 version);

    // --- Queries -------------------------------------------------------------------------
    const PokemonSpecies* species(qint64 id) const;
    std::optional<PokemonMegaStone> megaForm(const PokemonIdentity& pokemon) const;
    // "25", "25-shiny", or the active mega form's sprite number when asked for.
    QString spriteKey(const PokemonIdentity& pokemon, bool useMega) const;
    // The still picture (null when there is none); cached for the process.
    QImage image(const PokemonIdentity& pokemon, bool useMega);
    // The looping clip, or null; decoded once, kept in a cost-limited cache.
    const PokemonAnimationClip* animation(const PokemonIdentity& pokemon, bool useMega);
    // Where pictures come from: a sprite key → the still picture and the GIF bytes. The
    // default draws them with the game's own generator.
    struct PictureSource {
        std::function<QImage(const QString& key)> still;
        std::function<QList<PokemonAnimationClip::SourceFrame>(const QString& key)> frames;
    };
    void setPictureSource(PictureSource source);

    // Validates and writes a whole record (see the .cpp); false with an error text published.
    bool save(const PokemonProgress& progress);

    // --- Player actions (PokemonStoreActions.cpp) ----------------------------------------
    void summon(bool allowStone);
    Q_INVOKABLE void dismissEncounter();
    void selectBall(PokemonBall ball);
    void selectBerry(std::optional<PokemonBerry> berry);
    double catchChance(PokemonBall ball, const PokemonSpecies& species) const;
    void throwBall(std::optional<PokemonBall> ball);
    bool exchangeDuplicates(const QList<PokemonExchangeItem>& items, PokemonBall ball,
                            qint64 batches);
    void setMega(const PokemonIdentity& pokemon, const std::optional<PokemonMegaStone>& stone);
    void evolvePokemon(const PokemonIdentity& pokemon, const PokemonSpecies& target);
    void refreshAdventure(PokemonDate now);
    void beginLegendEncounter(PokemonLegend legend);
    void startTrip(const QList<PokemonIdentity>& party, PokemonBiome biome);
    void claimTrip();
    void hatchEgg(const QUuid& egg);
    void beginResearchEncounter();
    void finishResearchRound();
    // The terrain of the next wild encounters; saved at once.
    void selectTerrain(PokemonTerrain terrain);
    // Changes the record by one rule (commit): false when the rule refused or the save failed.
    bool commit(const std::function<bool(PokemonProgress&)>& rule);
    // Whether the player may act: the game is on and its file can be written.
    bool playable() const { return m_enabled && m_storageHealthy; }
    // A player's action by one rule: nothing while not playable, else commit(rule).
    bool play(const std::function<bool(PokemonProgress&)>& rule) {
        return playable() && commit(rule);
    }

    PokemonDate now() const;
    // The calendar of the player's days (the journal's day keys, claims noted on a day).
    const PokemonCalendar& calendar() const { return m_calendar; }
    // The store's timers: the views that animate from its timestamps tick on the same one.
    Scheduler& scheduler() const { return m_scheduler; }

    // --- Gifts between players (PokemonStoreGifts.cpp) ----------------------------------
    bool showingGifts() const { return m_showingGifts; }
    void setShowingGifts(bool showing);
    QVariant giftingPokemon() const;
    void setGiftingPokemon(const QVariant& pokemon);
    const std::optional<PokemonIdentity>& giftingIdentity() const { return m_giftingPokemon; }
    void setGiftingIdentity(std::optional<PokemonIdentity> pokemon);
    std::optional<QString> giftNotice() const { return textOf(m_giftNotice); }
    QString giftNoticeText() const { return giftNotice().value_or(QString()); }
    void setGiftNotice(std::optional<PokemonWords> words);
    void setGiftNoticeText(const QString& text);
    const std::optional<PokemonGift>& pendingGift() const { return m_pendingGift; }
    QString pendingGiftID() const;
    // Opens a gift file for preview (strictly: a regular file of at most 16 KiB, every field
    // checked); the outcome lands in pendingGift or errorMessage, and the sheet shows.
    void previewGiftFile(const QString& path);
    // The open dialog's choice; anything but a local file is refused like a bad file.
    Q_INVOKABLE void previewGiftUrl(const QUrl& url);
    // Gives a spare copy to the typed code; the gift, or nothing with the reason published.
    std::optional<PokemonGift> createPokemonGift(const PokemonIdentity& pokemon,
                                                 const QString& recipient);
    bool acceptPokemonGift(const PokemonGift& gift);
    // Writes a sent gift's file into the outbox beside the save file and answers its path.
    // Throws PokemonGiftError (invalidFile) for a gift not sent, std::runtime_error when
    // the file cannot be written.
    QString giftFileURL(const PokemonGift& gift);
    // The outbox file copied to a place the user chose.
    void saveGiftFile(const PokemonGift& gift, const QString& destination);
    // The outbox file shown in the file manager, to be sent any way the user likes.
    void showGiftInFolder(const PokemonGift& gift);
    // Why this gift cannot be accepted now; nothing when it can.
    std::optional<QString> receiveIssue(const PokemonGift& gift) const;
    // How the store reaches the desktop: the clipboard and the file manager. The defaults use
    // the application's clipboard and open the folder; the shell passes its own.
    struct DesktopHooks {
        std::function<bool(const QString& text)> copyText;
        std::function<bool(const QImage& image)> copyImage;
        std::function<void(const QString& file)> revealFile;
    };
    void setDesktopHooks(DesktopHooks hooks);
    const DesktopHooks& desktopHooks() const { return m_desktop; }

    // The share card of an owned variant (PokemonShareCard.cpp); nothing when it cannot be
    // made (not owned, unknown species, no picture, no image).
    std::optional<PokemonShareAsset> makeShareAsset(const PokemonIdentity& pokemon);

    // The gift sheet's actions (what it shows: PokemonGiftSheetModel).
    // True when a gift was made (the sheet then shows the outbox).
    Q_INVOKABLE bool createGiftFor(int speciesID, bool shiny, const QString& recipient);
    Q_INVOKABLE void acceptPendingGift();
    Q_INVOKABLE void copyPlayerCode();
    Q_INVOKABLE void saveGiftFileTo(const QString& giftID, const QUrl& destination);
    Q_INVOKABLE void showGiftFileInFolder(const QString& giftID);
    Q_INVOKABLE void closeGifts();

    // --- The player's choices in the game's views (PokemonStoreViews.cpp) ----------------
    // What the views show comes from their models (PokemonTileModel, PokemonTerrainModel,
    // PokemonEncounterModel, PokemonGiftSheetModel, PokemonCapturePeekModel).
    // A terrain by its number (PokemonTerrain).
    Q_INVOKABLE void chooseTerrain(int terrain);
    // A click on the wild Pokémon: a regular Poké Ball (a Mega Stone is collected).
    Q_INVOKABLE void throwDefault();
    // A chosen ball (0 Poké … 3 Master); a berry (0 Razz, 1 Pinap, -1 none).
    Q_INVOKABLE void throwWith(int ball);
    Q_INVOKABLE void chooseBerry(int berry);

signals:
    void progressChanged();
    void encounterChanged();
    void errorMessageChanged();
    void enabledChanged();
    void adventureNoticeChanged();
    void celebrationChanged();
    void showingGiftsChanged();
    void giftingPokemonChanged();
    void giftNoticeChanged();
    void pendingGiftChanged();
    // Every first catch of a variant (a new species, or its first shiny) from the wild.
    void newCapture(nimbrel::PokemonIdentity pokemon);

private:
    void loadCatalogues(const Deps& deps);
    void load();
    void prepare();
    PokemonProgress decodeBackup(const QByteArray& bytes);
    void enterFailureState();
    std::set<qint64> validSpecies() const;
    QMap<QString, qint64> validMegaStones() const;
    PokemonEncounter makeEncounter(const PokemonIdentity& pokemon,
                                   const std::optional<QString>& stoneID);
    void resolveThrow(QUuid encounterID, bool success);
    static std::optional<QString> textOf(const std::optional<PokemonWords>& words) {
        return words ? std::optional<QString>(words->text()) : std::nullopt;
    }
    void announceLanguage();

    class Generator;
    Clock& m_clock;
    Scheduler& m_scheduler;
    RandomSource& m_random;
    std::unique_ptr<PokemonRandomGenerator> m_generator;
    std::unique_ptr<UuidSource> m_uuids;
    PokemonCalendar m_calendar;
    QString m_file;
    PokemonCatalog m_catalog;
    PokemonMegaCatalog m_megaCatalog;
    PokemonProgress m_progress;
    std::optional<PokemonEncounter> m_encounter;
    std::optional<PokemonWords> m_errorMessage;
    bool m_enabled = true;
    bool m_storageHealthy = true;
    std::optional<qint64> m_migrationVersion;
    std::optional<PokemonWords> m_adventureNotice;
    std::optional<PokemonIdentity> m_celebration;
    bool m_celebrationFromEgg = true;
    int m_revision = 0;
    mutable std::optional<QHash<qint64, qsizetype>> m_speciesByID;
    PictureSource m_pictures;
    QHash<QString, QImage> m_images;
    QCache<QString, PokemonAnimationClip> m_animations;
    QSet<QString> m_missingAnimations;
    std::vector<TaskId> m_throwTasks;
    bool m_showingGifts = false;
    std::optional<PokemonIdentity> m_giftingPokemon;
    std::optional<PokemonWords> m_giftNotice;
    std::optional<PokemonGift> m_pendingGift;
    DesktopHooks m_desktop;
    const PokemonGift* sentGift(const QString& giftID) const;
};

} // namespace nimbrel

Q_DECLARE_METATYPE(nimbrel::PokemonIdentity)
