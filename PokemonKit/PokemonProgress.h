#pragma once

#include "PokemonKit/PokemonAdventure.h"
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

    bool operator==(const PokemonProgress&) const = default;

private:
    PokemonCatch* findCatch(const PokemonIdentity& pokemon);
    const PokemonCatch* findCatch(const PokemonIdentity& pokemon) const;
};

} // namespace nimbrel
