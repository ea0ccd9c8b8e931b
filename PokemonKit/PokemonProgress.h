#pragma once

#include "PokemonKit/PokemonAdventure.h"
#include "PokemonKit/PokemonAlbumRules.h" // PokemonTrailProgress
#include "PokemonKit/PokemonBall.h"
#include "PokemonKit/PokemonDate.h"
#include "PokemonKit/PokemonErrors.h"
#include "PokemonKit/PokemonExpansion.h"
#include "PokemonKit/PokemonGifts.h"
#include "PokemonKit/PokemonGoals.h"
#include "PokemonKit/PokemonJson.h"
#include "PokemonKit/PokemonRandom.h"
#include "PokemonKit/PokemonSpecies.h"
#include "PokemonKit/PokemonTerrain.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include <functional>
#include <optional>
#include <set>

namespace nimbrel {

// The whole saved state of the collection game: one plain value. Every rule is a method that
// changes the record in place and answers true, or refuses (false, nothing, an empty list) and
// changes nothing. The store applies a rule to a copy and keeps the copy only when it applied.
//
// Rules read no clock, zone or random source of their own: `now`, the calendar for day keys,
// the catalogues, the generator and the identifier source come in as arguments.
class PokemonProgress {
public:
    static constexpr qint64 currentVersion = 10;

    qint64 version = currentVersion;
    PokemonGifting gifts;
    PokemonGoals goals;
    PokemonTerrain terrain = PokemonTerrain::all;
    QList<PokemonCatch> caught; // one per variant, in order of first arrival
    QList<PokemonIdentity> companions;
    qint64 attempts = 0;
    qint64 escaped = 0;
    std::set<QString> megaStones;
    QMap<QString, QString> activeMega;         // variant id -> stone id
    QMap<QString, qint64> exchangedDuplicates; // variant id -> copies given for balls
    QMap<QString, qint64> ballInventory;       // premium ball raw value -> held
    QMap<QString, qint64> ballsUsed;           // premium ball raw value -> thrown
    qint64 legacyMasterBalls = 0;              // Master Balls exchanged before version 6
    PokemonBall selectedBall = PokemonBall::poke;
    PokemonExpansion expansion;
    PokemonAdventure adventure;

    // A new record: version 10, a gift ledger with a fresh player code, and everything else
    // empty, zero or new.
    explicit PokemonProgress(UuidSource& uuids);

    // --- The save document -----------------------------------------------------------------

    // Reads a save of any version from 1 to 10 and migrates it to version 10 in memory.
    // Throws PokemonProgressError for an unknown version or old data that cannot be migrated,
    // and PokemonDecodingError for a document that is not JSON or misses a key, has a value of
    // the wrong type or an unknown raw value. A save older than 10 gets a fresh player code
    // from `uuids`. Decoding checks no consistency: the whole-record check does.
    static PokemonProgress decode(const QByteArray& json, UuidSource& uuids);
    static PokemonProgress fromJson(const pokemonjson::Value& value, UuidSource& uuids);
    // Version 10, compact. Throws PokemonEncodingError for a date that is not finite.
    QByteArray encode() const;
    pokemonjson::Value toJson() const;

    // --- Collection counts -----------------------------------------------------------------

    // Counts a resolved wild catch attempt. A success is first noted in the day's journal
    // (the day of `now` in `calendar`), then adds an attempt and a copy of the variant;
    // a failure adds an attempt and an escape.
    void record(const PokemonIdentity& pokemon, bool success, PokemonDate now,
                const PokemonCalendar& calendar);
    // The variant has a catch record, whatever copies have left since.
    bool owns(const PokemonIdentity& pokemon) const;
    // Copies still held: caught minus exchanged, evolved and gifted; never below 0.
    qint64 ownedCount(const PokemonIdentity& pokemon) const;
    // Distinct species of this generation of the catalogue that were ever caught.
    qint64 count(qint64 generation, const PokemonCatalog& catalog) const;
    qint64 uniqueSpeciesCount() const;
    qint64 totalCaught() const;
    // The highest open generation, 1 to 9: generation g + 1 opens once more than half of
    // generation g's species were caught; an empty generation closes everything above it.
    qint64 unlockedGeneration(const PokemonCatalog& catalog) const;
    // Species of this generation still to catch before the next one opens.
    qint64 remainingToUnlock(qint64 generation, const PokemonCatalog& catalog) const;
    // Removes a listed companion, or appends an owned one while fewer than 6 are listed.
    bool toggleCompanion(const PokemonIdentity& pokemon);
    void collectStone(const QString& stoneID);
    // With no stone clears the variant's mega form; otherwise shows the stone's form when the
    // stone is collected and belongs to the variant's species. The variant must be caught.
    bool setMega(const std::optional<PokemonMegaStone>& stone, const PokemonIdentity& pokemon);

    // --- Gift ledger queries ---------------------------------------------------------------

    // Sent gifts of exactly this variant.
    qint64 giftedCount(const PokemonIdentity& pokemon) const;
    // ownedCount - 1, at least 0: one copy always stays.
    qint64 giftableCount(const PokemonIdentity& pokemon) const;

    // --- The daily journal -----------------------------------------------------------------

    // "YYYY-MM-DD" of the moment's day in the calendar (components it cannot give count 0).
    static QString summaryDay(PokemonDate date, const PokemonCalendar& calendar);
    // The stored summary of the day of `now`, or a fresh one for that day (not stored).
    PokemonDailySummary todaySummary(PokemonDate now, const PokemonCalendar& calendar) const;
    // Applies `change` to today's summary, stores it in place of that day's entries, keeps
    // the days in ascending order and only the last 7 of them.
    void updateToday(PokemonDate now, const PokemonCalendar& calendar,
                     const std::function<void(PokemonDailySummary&)>& change);
    // Notes one successful catch; called before the catch joins `caught`, so a species never
    // caught before counts as new.
    void recordDailyCatch(const PokemonIdentity& pokemon, PokemonDate now,
                          const PokemonCalendar& calendar);

    // --- Encounters ------------------------------------------------------------------------

    // The catalogue species of open generations that the terrain (the record's own when none
    // is given) matches, in catalogue order.
    QList<PokemonSpecies> encounterPool(const PokemonCatalog& catalog,
                                        std::optional<PokemonTerrain> terrain = {}) const;
    // Keeps the terrain only when its pool is not empty.
    bool selectTerrain(PokemonTerrain newTerrain, const PokemonCatalog& catalog);

    // --- Balls -----------------------------------------------------------------------------

    qint64 quantity(PokemonBall ball) const;
    bool canUse(PokemonBall ball) const;
    bool selectBall(PokemonBall ball);
    // Spends a premium ball (counting it thrown, and falling back to the Poké Ball when the
    // selected ball runs out); the Poké Ball is free.
    bool consumeBall(PokemonBall ball);
    // Proposes duplicates for `batches` exchanges: walks the donors in order (each variant
    // once, never a shiny one), leaving one copy of each; all or nothing.
    QList<PokemonExchangeItem> exchangePlan(PokemonBall ball, const QList<PokemonIdentity>& donors,
                                            qint64 batches) const;
    // Gives the listed copies away for `batches` × yield balls; every check must pass.
    bool exchange(const QList<PokemonExchangeItem>& items, PokemonBall ball, qint64 batches);
    // Every premium ball held or thrown was either granted or paid for with duplicates.
    bool validBallEconomy() const;

    // --- Adventure set-up, biome rotation and shared grants (PokemonAdventureRules.cpp) ------

    // Once per save, and only with species in the catalogue: 5 berries, 1 stone, 3 candy per
    // copy already caught, a first egg in the incubator and a first favoured biome. Draws the
    // egg (when there is a candidate), then the biome. A `now` that is not finite does nothing.
    void prepareAdventure(const PokemonCatalog& catalog, PokemonDate now,
                          PokemonRandomGenerator& random, UuidSource& uuids);
    // From `biomeChangesAt` on: one of the three other biomes, uniformly, for 12 hours from
    // `now`. Earlier (or with a `now` that is not finite) nothing changes and nothing is drawn.
    void refreshBiome(PokemonDate now, PokemonRandomGenerator& random);
    // The candy of the species' family (candyFamily(species, catalog)), 0 when none is held.
    qint64 familyCandy(const PokemonSpecies& species, const PokemonCatalog& catalog) const;
    // The one way rewards give balls: adds to the inventory and to the adventure's running
    // total of granted balls. The Poké Ball and counts of 0 or less give nothing.
    void grantBalls(PokemonBall ball, qint64 count);
    // Adds candy to the family (a species id, as candyFamily() gives it); counts of 0 or
    // less give nothing.
    void grantCandy(qint64 family, qint64 count);
    // A random egg of a first-stage, non-legendary species of an open generation, shiny at
    // 1 in 128; nothing (and no draw) when there is no such species. Changes nothing.
    std::optional<PokemonEgg> makeEgg(const PokemonCatalog& catalog, PokemonRandomGenerator& random,
                                      UuidSource& uuids) const;
    // One step on the first card of the kind, never past its target.
    void advanceResearch(PokemonResearch kind);
    // A copy that came other than by a wild catch (hatched, evolved): counted as a bonus and
    // added to the variant's catch record. The journal and the attempt counters stay as they
    // are. The caller makes sure `now` is finite.
    void obtain(const PokemonIdentity& pokemon, PokemonDate now);

    // --- Goal tasks, berries and buddy milestones (PokemonGoalRules.cpp) --------------------

    // Once every task is claimed (or there are none) and the encounter pool of the record's
    // own terrain is not empty: a terrain task, a catches task and, from the adventure, a
    // hatch, buddy or trip task. Nothing is drawn.
    bool prepareGoals(const PokemonCatalog& catalog);
    // Takes the reward of the complete, unclaimed task of the kind: 2 great balls, 1 adventure
    // berry, 1 razz and 1 pinap. Never for focus.
    bool claimGoal(PokemonGoalKind kind);
    // One step on every unclaimed task of the kind; a terrain task only for a species (not
    // null) that its terrain matches.
    void advanceGoal(PokemonGoalKind kind, const PokemonSpecies* species = nullptr);
    qint64 berryCount(PokemonBerry berry) const;
    bool consumeBerry(PokemonBerry berry);
    PokemonBuddyRank buddyRank(const PokemonIdentity& pokemon) const;
    // The lowest milestone (good, great, best) the variant's hearts reach and that was not
    // yet rewarded for it.
    std::optional<PokemonBuddyRank> nextBuddyReward(const PokemonIdentity& pokemon) const;
    // Rewards the buddy's next milestone: 3 ultra balls at best, else 2 great balls; 2 pinap.
    bool claimBuddyMilestone();

    // --- Album tracking and the album lure (PokemonAlbumRules.cpp) ---------------------------

    // Follows the album (nothing stops following); never refuses.
    bool trackAlbum(std::optional<PokemonAlbum> album);
    // The album's species, in catalogue order, of which no variant was ever caught; with
    // `unlockedOnly` only those of open generations.
    QList<PokemonSpecies> missingSpecies(PokemonAlbum album, const PokemonCatalog& catalog,
                                         bool unlockedOnly) const;
    // Where to look for the album's missing species of open generations; nothing when there
    // are none.
    std::optional<PokemonTerrain> suggestedTerrain(PokemonAlbum album,
                                                   const PokemonCatalog& catalog) const;
    // The species the running album lure favours: the lured album's missing species of open
    // generations that the selected terrain matches; empty when no lure runs.
    std::set<qint64> albumLureTargets(const PokemonCatalog& catalog) const;
    // For 3 adventure berries the next 10 wild encounters favour the followed album's
    // missing species; refused while a lure runs or when it would favour nothing.
    bool activateAlbumLure(const PokemonCatalog& catalog);
    // Ends a running album lure; the berries are not returned.
    bool cancelAlbumLure();
    // Puts a claimed album's reward in use: a terrain album's island scene, the starters'
    // coast or the forest's cave background, or eevee's stars decoration.
    bool useAlbumReward(PokemonAlbum album);

    // --- Albums and legend trails (PokemonAlbumRules.cpp) ------------------------------------

    // The album's species of which any variant was ever caught.
    qint64 albumCount(PokemonAlbum album) const;
    // Claims a complete album once; a terrain album also gives its reward. The claim is noted
    // in the journal on the day of `now` in `calendar`; a `now` that is not finite refuses.
    bool claimAlbum(PokemonAlbum album, PokemonDate now, const PokemonCalendar& calendar);
    // Pins a species of an open generation as the current aim, or clears the aim (nothing).
    bool pinTarget(std::optional<qint64> speciesID, const PokemonCatalog& catalog);
    // The stored trail, or a new one.
    PokemonLegendTrail trail(PokemonLegend legend) const;
    PokemonTrailProgress trailProgress(PokemonLegend legend, const PokemonCatalog& catalog) const;
    // Raises the trail one stage once its current stage's goal is reached.
    bool advanceTrail(PokemonLegend legend, const PokemonCatalog& catalog);
    // At stage 3 of an unfinished trail: the legend to meet, counted; the first encounter is
    // free, every later one costs 5 adventure berries.
    std::optional<PokemonIdentity> takeLegendEncounter(PokemonLegend legend,
                                                       const PokemonCatalog& catalog);
    // A wild catch of a legend whose trail stands at stage 3 completes the trail.
    void finishLegendCatch(qint64 speciesID);

    // --- Trip events, backgrounds and decorations (PokemonTripEventRules.cpp) ---------------

    // Resolves the pending fork of the trip `id`: the safe route for 2 berries, or exploring
    // (when a party member matched the biome) for 2 great balls and 3 candy of its family.
    bool resolveTripEvent(const QUuid& id, bool explore);
    bool backgroundUnlocked(PokemonBiome biome) const;
    bool decorationUnlocked(PokemonDecoration decoration) const;
    // Sets the island's look when both choices are open.
    bool decorate(PokemonBiome background, PokemonDecoration decoration);

    // --- Lures, outbreaks and the next wild encounter (PokemonWildRules.cpp) -----------------

    // For 3 adventure berries the next 10 wild encounters favour the biome's species.
    bool activateLure(PokemonBiome biome);
    // Free: the next 10 wild encounters favour the biome's species; the next outbreak can
    // start 12 hours after this one, once this one has ended.
    bool activateOutbreak(PokemonBiome biome, PokemonDate now);
    // The species' within-tier weight for this record's biome, collection and boosts.
    qint64 encounterWeight(const PokemonSpecies& species) const;
    // Draws the next wild encounter from the record's own terrain and boosts, then counts
    // the lure, the outbreak and the album lure down. Nothing changes when nothing is drawn.
    std::optional<PokemonIdentity> nextWildEncounter(const PokemonCatalog& catalog,
                                                     PokemonRandomGenerator& random);

    // --- Gym challenges (PokemonGymRules.cpp) ------------------------------------------------

    // Three owned variants of three species of open generations, against a gym whose three
    // opponents are all in open generations of the catalogue.
    bool canChallenge(PokemonGym gym, const QList<PokemonIdentity>& party,
                      const PokemonCatalog& catalog) const;
    // Runs the battle to its end (one roll per attack) and stores it in `gymResult`, won or
    // lost; a first win adds the badge and 5 adventure berries. Refused exactly when
    // canChallenge refuses. The result's identifier comes from `uuids`, not from `random`.
    bool challengeGym(PokemonGym gym, const QList<PokemonIdentity>& party,
                      const PokemonCatalog& catalog, PokemonRandomGenerator& random,
                      UuidSource& uuids);

    // --- Consistency checks (PokemonValidation.cpp) ----------------------------------------
    // Each answers whether its part of the record is one the rules could have produced; they
    // only read. `validSpecies` is the set of the catalogue's species ids.

    bool validAdventure(const std::set<qint64>& validSpecies) const;
    bool validExpansion(const std::set<qint64>& validSpecies) const;
    bool validGoals(const std::set<qint64>& validSpecies) const;
    // The whole record, checked before it is used or written: the record itself when every
    // part agrees with the others and with the catalogues (`validMegaStones`: stone id ->
    // species id); otherwise throws PokemonProgressError (invalidBackup). Repairs nothing.
    PokemonProgress validated(const std::set<qint64>& validSpecies,
                              const QMap<QString, qint64>& validMegaStones) const;

    // --- Gifts between players (PokemonGiftRules.cpp) --------------------------------------
    // These report a refusal by throwing PokemonGiftError; a rule that throws changes nothing.

    // Gives a spare copy to the player with the typed code; answers the gift to send.
    PokemonGift createGift(const PokemonIdentity& pokemon, const QString& recipient,
                           const PokemonCatalog& catalog, PokemonDate now, UuidSource& uuids);
    // Throws the first reason why the arriving gift cannot be accepted now.
    void checkGift(const PokemonGift& gift, const PokemonCatalog& catalog) const;
    // Accepts the gift into the ledger and the collection.
    void receiveGift(const PokemonGift& gift, const PokemonCatalog& catalog, PokemonDate now);
    bool validGifts(const std::set<qint64>& validSpecies) const;

    // --- Buddy (PokemonBuddyRules.cpp) -----------------------------------------------------

    // None clears the buddy; a variant must be owned. The first buddy starts the gift clock.
    bool chooseBuddy(const std::optional<PokemonIdentity>& pokemon, PokemonDate now);
    // Stores the trimmed name, cut to 24 user-perceived characters, as the buddy's nickname.
    bool renameBuddy(const QString& name);
    qint64 buddyHearts(const PokemonIdentity& pokemon) const;
    // Feeding (needs a berry, every hour) or play (every half hour), each on its own cooldown.
    bool canInteractWithBuddy(bool feed, PokemonDate now) const;
    bool interactWithBuddy(bool feed, PokemonDate now);
    // The gift every 4 hours once the buddy has 5 hearts; its size goes by the hearts.
    bool claimBuddyGift(PokemonDate now);

    // --- Evolution and research (PokemonEvolutionRules.cpp) --------------------------------

    bool canEvolve(const PokemonIdentity& pokemon, const PokemonSpecies& target,
                   const PokemonCatalog& catalog) const;
    // Spends a copy, the family's candy and any stone; answers the new variant.
    std::optional<PokemonIdentity> evolve(const PokemonIdentity& pokemon,
                                          const PokemonSpecies& target,
                                          const PokemonCatalog& catalog, PokemonDate now);
    bool claimResearch(PokemonResearch kind);
    // Closes a round whose five cards are claimed: rewards, a special Pokémon, fresh cards.
    bool claimResearchRound(const PokemonCatalog& catalog, PokemonRandomGenerator& random);
    // Hands out the waiting special Pokémon and forgets it.
    std::optional<PokemonIdentity> takeResearchEncounter();

    // --- Expeditions (PokemonExpeditionRules.cpp) ------------------------------------------

    // Sends one to three owned variants to the biome; the reward is fixed now.
    bool startExpedition(const QList<PokemonIdentity>& party, PokemonBiome biome,
                         const PokemonCatalog& catalog, PokemonDate now,
                         PokemonRandomGenerator& random, UuidSource& uuids);
    // Pays the stored trip's reward from its `readyAt` on and leaves the fork after it.
    bool claimExpedition(const QUuid& id, PokemonDate now);

    // --- Eggs and wild-catch rewards (PokemonEggRules.cpp) ---------------------------------

    bool incubate(const QUuid& eggID);
    // Hatches a ready egg, in the incubator or not; answers its variant.
    std::optional<PokemonIdentity> hatch(const QUuid& eggID, PokemonDate now);
    // The side rewards of a successful wild catch, after `record` has counted it.
    void rewardWildCatch(const PokemonIdentity& pokemon, const PokemonCatalog& catalog,
                         std::optional<PokemonBerry> berry);

    bool operator==(const PokemonProgress&) const = default;

private:
    PokemonCatch* findCatch(const PokemonIdentity& pokemon);
    const PokemonCatch* findCatch(const PokemonIdentity& pokemon) const;
};

} // namespace nimbrel
