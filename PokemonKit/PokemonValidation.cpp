// The consistency checks of the save record: the adventure, the expansion, the goals and the
// whole record. They only read; the whole-record check turns the first failure into
// invalidBackup and names none of them, since the store shows one message for any of them.
#include "PokemonKit/PokemonValidation.h"

#include "PokemonKit/PokemonAlbumRules.h"
#include "PokemonKit/PokemonBuddyRules.h"
#include "PokemonKit/PokemonGoalRules.h"
#include "PokemonKit/PokemonProgress.h"

#include <QSet>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <limits>

namespace nimbrel {

using namespace validation;

namespace {

// A loaded save can hold any 64-bit value; sums of them are taken in 128 bits so that no
// stored value can overflow a check into passing.
using Wide = __int128;

// Both ends are included. When high is below low nothing passes, so a negative upper bound taken
// from the record fails as well.
bool within(qint64 value, qint64 low, qint64 high) {
    return value >= low && value <= high;
}

bool counter(qint64 value) {
    return within(value, 0, kMaxCounter);
}

// Ids of the caught variants ("25", "25-shiny"), whatever copies are left of them.
QSet<QString> caughtVariants(const PokemonProgress& p) {
    // Repeated entries collapse in the set. The whole-record check uses this: fewer ids than catch
    // entries means a variant is listed twice.
    QSet<QString> ids;
    for (const PokemonCatch& c : p.caught)
        ids.insert(c.id());
    return ids;
}

// The pointer refers into the record's own list; null means the variant was not caught.
const PokemonCatch* firstCatch(const PokemonProgress& p, const QString& variantID) {
    for (const PokemonCatch& c : p.caught) {
        if (c.id() == variantID)
            return &c;
    }
    return nullptr;
}

// Either variant will do: a shiny catch counts for the species just as a normal one does.
bool hasSpecies(const PokemonProgress& p, qint64 speciesID) {
    return std::any_of(p.caught.begin(), p.caught.end(),
                       [&](const PokemonCatch& c) { return c.pokemon.speciesID == speciesID; });
}

// Tests the keys alone and leaves the values to the caller. An empty map passes.
template <typename V> bool keysAmong(const QMap<QString, V>& map, const QSet<QString>& allowed) {
    for (auto it = map.begin(); it != map.end(); ++it) {
        if (!allowed.contains(it.key()))
            return false;
    }
    return true;
}

bool countersInRange(const QMap<QString, qint64>& map) {
    return std::all_of(map.begin(), map.end(), counter);
}

bool datesFinite(const QMap<QString, PokemonDate>& map) {
    return std::all_of(map.begin(), map.end(), [](PokemonDate d) { return d.isFinite(); });
}

// A key as a decimal integer: an optional sign, then at least one ASCII digit and nothing
// else, within 64 bits.
std::optional<qint64> decimalKey(const QString& key) {
    qsizetype i = 0;
    bool negative = false;
    if (!key.isEmpty() && (key[0] == u'+' || key[0] == u'-')) {
        negative = key[0] == u'-';
        i = 1;
    }
    // Refuses an empty key and a lone sign, both of which have no digit left to read.
    if (i == key.size())
        return std::nullopt;
    Wide value = 0;
    for (; i < key.size(); ++i) {
        const char16_t c = key[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c - u'0');
        // The bound is one above the largest 64-bit value, so the digits of the smallest negative
        // number still get through. Stopping here also keeps a very long key from overflowing the
        // 128-bit sum.
        if (value > Wide(std::numeric_limits<qint64>::max()) + 1)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    // The sign is known now, which settles the one extra value: 9223372036854775808 passes with a
    // minus and fails without.
    if (value < std::numeric_limits<qint64>::min() || value > std::numeric_limits<qint64>::max())
        return std::nullopt;
    return static_cast<qint64>(value);
}

// A journal day key: exactly ten user-perceived characters, each a number or "-". The rules
// only ever write "YYYY-MM-DD"; the check stays as loose as that description.
bool plausibleDayKey(const QString& day) {
    // Counts grapheme clusters, not UTF-16 units, so a digit followed by a combining mark is one
    // character of the ten.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, day);
    qsizetype count = 0;
    qsizetype start = 0;
    for (qsizetype end = finder.toNextBoundary(); end != -1; end = finder.toNextBoundary()) {
        const QStringView cluster = QStringView(day).mid(start, end - start);
        // The first code point decides whether the cluster is a number; value(0) yields 0 if there
        // were none, which is not a number.
        const char32_t first = cluster.toUcs4().value(0);
        if (cluster != u"-" && !QChar::isNumber(first))
            return false;
        ++count;
        start = end;
    }
    return count == 10;
}

// Used for the eggs held and for an egg promised by a trip. The count may equal the requirement,
// so a full egg that has not hatched yet passes.
bool validEgg(const PokemonEgg& egg, const std::set<qint64>& validSpecies) {
    return validSpecies.contains(egg.pokemon.speciesID) &&
           (egg.requiredCatches == 5 || egg.requiredCatches == 10) &&
           within(egg.caughtCount, 0, egg.requiredCatches);
}

double tripSeconds(PokemonBiome biome) {
    return static_cast<double>(hours(biome)) * 3600.0;
}

bool validExpedition(const PokemonProgress& p, const PokemonExpedition& trip,
                     const std::set<qint64>& validSpecies) {
    const QList<PokemonIdentity>& party = trip.party;
    if (party.isEmpty() || party.size() > 3)
        return false;
    // The set drops repeats, so a smaller size reveals a member listed twice. The shiny flag is
    // part of the identity: 25 and 25-shiny may travel together.
    if (QSet<PokemonIdentity>(party.begin(), party.end()).size() != party.size())
        return false;
    if (!std::all_of(party.begin(), party.end(),
                     [&](const PokemonIdentity& member) { return p.owns(member); }))
        return false;
    if (!trip.startedAt.isFinite() || !trip.readyAt.isFinite())
        return false;
    // The length of a trip follows from its biome, so the two stored dates must lie exactly that
    // far apart; a biome of 2 hours would need 7200 seconds.
    if (trip.readyAt.secondsSinceReference() - trip.startedAt.secondsSinceReference() !=
        tripSeconds(trip.biome))
        return false;
    if (!within(trip.matchingCount, 0, party.size()))
        return false;
    // The reward is stored with the running trip, before it is paid out, so its amounts are held
    // to their ranges here. Both ends of each range are allowed.
    const PokemonTripReward& r = trip.reward;
    if (!within(r.greatBalls, 1, 4) || !within(r.ultraBalls, 0, 1) || !within(r.berries, 2, 5) ||
        !within(r.candy, 6, 15) || !validSpecies.contains(r.candyFamily) || !within(r.stone, 0, 1))
        return false;
    if (r.egg) {
        if (!validEgg(*r.egg, validSpecies))
            return false;
        // The promised egg must not be held already. Adding it on return would otherwise leave two
        // eggs with one id, which validAdventure refuses.
        const auto& eggs = p.adventure.eggs;
        if (std::any_of(eggs.begin(), eggs.end(),
                        [&](const PokemonEgg& held) { return held.id == r.egg->id; }))
            return false;
    }
    return true;
}

// Five cards of five different kinds, with progress from 0 to the kind's target.
bool validResearch(const QList<PokemonResearchCard>& cards) {
    if (cards.size() != 5)
        return false;
    const QList<PokemonResearch> kinds = allCases<PokemonResearch>();
    std::set<PokemonResearch> seen;
    for (const PokemonResearchCard& card : cards) {
        // The insert reports false for a kind already seen, which catches repeats in the same step
        // that records the kind.
        if (!kinds.contains(card.kind) || !seen.insert(card.kind).second)
            return false;
        if (!within(card.progress, 0, target(card.kind)))
            return false;
        // A claimed card must stand at its full target; a full card that is not yet claimed is
        // fine.
        if (card.claimed && card.progress != target(card.kind))
            return false;
    }
    return true;
}

bool validTrail(const PokemonProgress& p, const QString& key, const PokemonLegendTrail& trail,
                const std::set<qint64>& validSpecies) {
    // The key is the legend's species number as text. It must parse, name a known legend and be in
    // the catalogue.
    const std::optional<qint64> legend = decimalKey(key);
    if (!legend || !fromRawValue<PokemonLegend>(*legend) || !validSpecies.contains(*legend))
        return false;
    if (!within(trail.stage, 0, 3) || !within(trail.encounters, 0, kMaxTrailEncounters))
        return false;
    // Encounters are counted at stage 3 alone. Stage 2 with one encounter, or a completed trail
    // below stage 3, is refused.
    if (trail.stage < 3)
        return trail.encounters == 0 && !trail.completed;
    // A completed trail needs the legend among the catches, in either variant.
    return !trail.completed || hasSpecies(p, *legend);
}

bool validGymResult(const PokemonProgress& p, const PokemonGymResult& result,
                    const std::set<qint64>& validSpecies) {
    if (result.party.size() != 3)
        return false;
    // Stricter than an expedition's party: members are compared by species, so 25 and 25-shiny
    // together give two species out of three and fail.
    std::set<qint64> species;
    for (const PokemonIdentity& member : result.party)
        species.insert(member.speciesID);
    if (species.size() != 3)
        return false;
    if (!std::all_of(result.party.begin(), result.party.end(),
                     [&](const PokemonIdentity& member) { return p.owns(member); }))
        return false;
    // A first badge implies a win, and a win implies that the gym's badge is in the expansion. A
    // lost result may still name a gym whose badge was won before.
    if (result.firstBadge && !result.won)
        return false;
    if (result.won && !p.expansion.badges.contains(result.gym))
        return false;
    if (result.turns.isEmpty() || result.turns.size() > kMaxGymTurns)
        return false;
    return std::all_of(result.turns.begin(), result.turns.end(), [&](const PokemonGymTurn& t) {
        return validSpecies.contains(t.attacker) && validSpecies.contains(t.defender) &&
               within(t.damage, kMinGymDamage, kMaxGymDamage) && within(t.hpLeft, 0, kMaxGymHP);
    });
}

bool validSummary(const PokemonProgress& p, const PokemonDailySummary& day,
                  const std::set<qint64>& validSpecies) {
    if (!plausibleDayKey(day.day))
        return false;
    // Shiny catches are part of the day's catches, so the upper limit on catches bounds them too.
    if (!counter(day.catches) || day.shiny < 0 || day.catches < day.shiny)
        return false;
    // New species are a subset of the species caught that day.
    for (qint64 id : day.newSpecies) {
        if (!day.species.contains(id))
            return false;
    }
    // Each catch is tallied under one species, so the tallies must add up: {25: 2, 133: 1} needs
    // catches to be 3. A day with no species needs 0.
    Wide sum = 0;
    for (auto it = day.species.begin(); it != day.species.end(); ++it) {
        if (!validSpecies.contains(it.key()) || !within(it.value(), 1, kMaxCounter))
            return false;
        sum += it.value();
    }
    if (sum != day.catches)
        return false;
    // An album credited to a day must also be in the expansion's set of albums.
    return std::all_of(day.albums.begin(), day.albums.end(),
                       [&](PokemonAlbum a) { return p.expansion.albums.contains(a); });
}

} // namespace

// The list is built on the first call and lives until the program ends, so the reference can be
// kept.
const QStringList& pokemonTypeNames() {
    static const QStringList names{
        QStringLiteral("normal"),   QStringLiteral("fire"),     QStringLiteral("water"),
        QStringLiteral("grass"),    QStringLiteral("electric"), QStringLiteral("ice"),
        QStringLiteral("fighting"), QStringLiteral("poison"),   QStringLiteral("ground"),
        QStringLiteral("flying"),   QStringLiteral("psychic"),  QStringLiteral("bug"),
        QStringLiteral("rock"),     QStringLiteral("ghost"),    QStringLiteral("dragon"),
        QStringLiteral("dark"),     QStringLiteral("steel"),    QStringLiteral("fairy"),
    };
    return names;
}

// The comparison is exact and case-sensitive: "fire" is a type name, "Fire" is not.
bool isPokemonTypeName(QStringView name) {
    return pokemonTypeNames().contains(name);
}

// Repeated ids collapse, so the size of the set is the number of distinct species, which the
// whole-record check uses to limit the catches.
std::set<qint64> validSpeciesIDs(const PokemonCatalog& catalog) {
    std::set<qint64> ids;
    for (const PokemonSpecies& s : catalog)
        ids.insert(s.id);
    return ids;
}

// Maps a stone's id to the species it belongs to. On a repeated id the first entry stays, in line
// with findSpecies; a bare insert would let the last one win.
QMap<QString, qint64> validMegaStoneIDs(const PokemonMegaCatalog& catalog) {
    QMap<QString, qint64> stones;
    for (const PokemonMegaStone& m : catalog) {
        if (!stones.contains(m.id))
            stones.insert(m.id, m.speciesID);
    }
    return stones;
}

// Checks the adventure against the catalogue and against other parts of the record: catches, gifts
// and exchanged duplicates. Empty maps and unset optional fields pass; a present value must meet
// its rule.
bool PokemonProgress::validAdventure(const std::set<qint64>& validSpecies) const {
    const PokemonAdventure& a = adventure;
    for (qint64 n : {a.tripsCompleted, a.hatched, a.berries, a.evolutionStones, a.bonusObtained,
                     a.focusSessions, a.stamps}) {
        if (!counter(n))
            return false;
    }
    if (!within(a.researchRound, 1, kMaxCounter) || !a.biomeChangesAt.isFinite())
        return false;

    if (a.eggs.size() > kMaxEggs)
        return false;
    // Gathers the ids for two rules: no id occurs twice, and the incubating egg is one of those
    // held.
    QSet<QUuid> eggIDs;
    for (const PokemonEgg& egg : a.eggs) {
        if (!validEgg(egg, validSpecies))
            return false;
    }
    for (const PokemonEgg& egg : a.eggs) {
        if (eggIDs.contains(egg.id))
            return false;
        eggIDs.insert(egg.id);
    }
    if (a.incubating && !eggIDs.contains(*a.incubating))
        return false;

    // Allowed candy keys are built from every catalogue species, not just from the smallest id of
    // each family.
    QSet<QString> familyKeys;
    for (qint64 id : validSpecies)
        familyKeys.insert(candyKey(id));
    if (!keysAmong(a.candy, familyKeys) || !countersInRange(a.candy))
        return false;

    // Maps by variant may have keys for whatever has been caught, even when no copy is left, so
    // hearts and nicknames outlast the copies.
    const QSet<QString> variants = caughtVariants(*this);
    if (!keysAmong(a.hearts, variants) || !countersInRange(a.hearts))
        return false;
    if (!keysAmong(a.evolvedCopies, variants) || !countersInRange(a.evolvedCopies))
        return false;
    const QSet<QString> premium{rawValue(PokemonBall::great), rawValue(PokemonBall::ultra),
                                rawValue(PokemonBall::master)};
    if (!keysAmong(a.rewardBalls, premium) || !countersInRange(a.rewardBalls))
        return false;

    // Copies that left by exchange, evolution or gift must stay below the count, so at least one
    // remains. With 4 caught, 1 exchanged, 1 evolved and 1 sent, 3 are gone and the entry passes;
    // a second gift makes it 4 and fails.
    for (auto it = a.evolvedCopies.begin(); it != a.evolvedCopies.end(); ++it) {
        const PokemonCatch* c = firstCatch(*this, it.key());
        const Wide sent = std::count_if(gifts.sent.begin(), gifts.sent.end(),
                                        [&](const auto& g) { return g.pokemon.id() == it.key(); });
        const Wide gone = Wide(exchangedDuplicates.value(it.key(), 0)) + it.value() + sent;
        if (!c || gone >= c->count)
            return false;
    }

    // Being caught once is not enough for the buddy: a copy must still be owned.
    if (a.buddy && ownedCount(*a.buddy) <= 0)
        return false;
    if (!keysAmong(a.nicknames, variants))
        return false;
    for (const QString& name : a.nicknames) {
        if (nicknameLength(name) > buddy::kMaxNicknameLength)
            return false;
    }
    if (!keysAmong(a.lastFed, variants) || !datesFinite(a.lastFed))
        return false;
    if (!keysAmong(a.lastPlayed, variants) || !datesFinite(a.lastPlayed))
        return false;
    if (a.buddyGiftAt && !a.buddyGiftAt->isFinite())
        return false;

    // Bounds the list of receipts and, through the size of the set, refuses one recorded twice.
    if (a.focusReceipts.size() > kMaxFocusReceipts ||
        QSet<QUuid>(a.focusReceipts.begin(), a.focusReceipts.end()).size() !=
            a.focusReceipts.size())
        return false;
    if (!validResearch(a.research))
        return false;
    if (!std::all_of(a.researchTypes.begin(), a.researchTypes.end(),
                     [](const QString& t) { return isPokemonTypeName(t); }))
        return false;
    if (a.specialEncounter && !validSpecies.contains(a.specialEncounter->speciesID))
        return false;
    return !a.expedition || validExpedition(*this, *a.expedition, validSpecies);
}

// Checks the expansion against the catalogue and the rest of the record. Albums, trails and the
// island's look are derived from catches and badges, so each is tested against what should have
// earned it.
bool PokemonProgress::validExpansion(const std::set<qint64>& validSpecies) const {
    const PokemonExpansion& x = expansion;
    if (x.target && !validSpecies.contains(*x.target))
        return false;
    // A boost that is present must have at least one encounter left; one that is used up has to be
    // stored as absent, not as 0.
    for (const auto& boost : {x.lure, x.outbreak}) {
        if (boost && !within(boost->remaining, 1, kMaxBoostEncounters))
            return false;
    }
    if (x.outbreakAvailableAt && !x.outbreakAvailableAt->isFinite())
        return false;
    // A completed album needs every species on its list among the catches, in either variant.
    for (PokemonAlbum album : x.albums) {
        const QList<qint64> list = species(album);
        if (!std::all_of(list.begin(), list.end(),
                         [&](qint64 id) { return hasSpecies(*this, id); }))
            return false;
    }
    if (x.trails.size() > kMaxTrails)
        return false;
    for (auto it = x.trails.begin(); it != x.trails.end(); ++it) {
        if (!validTrail(*this, it.key(), it.value(), validSpecies))
            return false;
    }
    // Applies the same unlock rules as decorate, so a stored look passes just when it could be
    // chosen now.
    if (!backgroundUnlocked(x.background) || !decorationUnlocked(x.decoration))
        return false;
    // The fork appears after a trip, so a pending event needs at least one completed trip.
    if (x.tripEvent &&
        (!validSpecies.contains(x.tripEvent->family) || adventure.tripsCompleted < 1))
        return false;
    return !x.gymResult || validGymResult(*this, *x.gymResult, validSpecies);
}

bool PokemonProgress::validGoals(const std::set<qint64>& validSpecies) const {
    const PokemonGoals& g = goals;
    if (g.rewardAlbum &&
        (!isTerrainAlbum(*g.rewardAlbum) || !expansion.albums.contains(*g.rewardAlbum)))
        return false;
    if (!within(g.lureRemaining, 0, kMaxBoostEncounters))
        return false;
    // Album and remaining count go together: both set, or no album and 0.
    if (g.lureAlbum.has_value() != (g.lureRemaining != 0))
        return false;

    if (g.tasks.size() > kMaxGoalTasks)
        return false;
    std::set<PokemonGoalKind> kinds;
    for (const PokemonGoalTask& task : g.tasks) {
        if (!kinds.insert(task.kind).second)
            return false;
        // The stored target must equal the one computed from the kind, so altering it cannot make
        // a task easier. A kind without a target is refused.
        const std::optional<qint64> target = goalTarget(task.kind);
        if (!target || task.target != *target || !within(task.progress, 0, task.target))
            return false;
        if (task.claimed && task.progress != task.target)
            return false;
    }

    const QSet<QString> berryKeys{rawValue(PokemonBerry::razz), rawValue(PokemonBerry::pinap)};
    if (!keysAmong(g.berries, berryKeys) || !countersInRange(g.berries))
        return false;

    if (!keysAmong(g.buddyRewards, caughtVariants(*this)))
        return false;
    for (auto it = g.buddyRewards.begin(); it != g.buddyRewards.end(); ++it) {
        // A reward may be recorded once the hearts have reached its milestone; a milestone of 5
        // asks for 5 hearts or more. A missing hearts entry counts as 0.
        const qint64 hearts = adventure.hearts.value(it.key(), 0);
        for (qint64 milestone : it.value()) {
            const auto rank = fromRawValue<PokemonBuddyRank>(milestone);
            if (!rank || !buddyMilestones().contains(*rank) || hearts < milestone)
                return false;
        }
    }

    if (g.summaries.size() > kMaxJournalDays)
        return false;
    // The day key identifies a summary, so two summaries of one day are refused before their
    // contents are looked at.
    QSet<QString> days;
    for (const PokemonDailySummary& day : g.summaries) {
        if (days.contains(day.day))
            return false;
        days.insert(day.day);
    }
    return std::all_of(g.summaries.begin(), g.summaries.end(),
                       [&](const auto& day) { return validSummary(*this, day, validSpecies); });
}

// Runs the partial checks, then the rules that tie the totals together, and returns a copy of the
// unchanged record.
PokemonProgress PokemonProgress::validated(const std::set<qint64>& validSpecies,
                                           const QMap<QString, qint64>& validMegaStones) const {
    // Throws, so the lines after a failed test do not run; the pointer use further down relies on
    // that.
    const auto fail = [] {
        throw PokemonProgressError(PokemonProgressError::invalidBackup);
    };
    if (version != currentVersion || !validGifts(validSpecies) || !validGoals(validSpecies) ||
        !validExpansion(validSpecies) || !validAdventure(validSpecies))
        fail();
    if (!counter(attempts) || !within(escaped, 0, attempts))
        fail();
    // A species has two variants, normal and shiny, so 3 known species allow at most 6 catch
    // entries.
    if (Wide(caught.size()) > 2 * Wide(validSpecies.size()))
        fail();
    if (caughtVariants(*this).size() != caught.size())
        fail();
    Wide sum = 0;
    for (const PokemonCatch& c : caught) {
        // No variant can have more copies than all attempts and bonus copies together. The date
        // test is a negated >=, so dates that cannot be ordered fail as well.
        if (!validSpecies.contains(c.pokemon.speciesID) || c.count < 1 ||
            Wide(c.count) > Wide(attempts) + adventure.bonusObtained ||
            !(c.latestCaught >= c.firstCaught))
            fail();
        sum += c.count;
    }
    // Ties the copies to the counters: each attempt that did not escape gave one copy, and bonus
    // copies come on top. With 10 attempts, 3 escapes and 2 bonus copies the counts must add up to
    // 9.
    if (sum != Wide(attempts) - escaped + adventure.bonusObtained)
        fail();
    if (!validBallEconomy())
        fail();

    // Companions are distinct identities that are still owned, and their number is limited.
    if (companions.size() > kMaxCompanions ||
        QSet<PokemonIdentity>(companions.begin(), companions.end()).size() != companions.size() ||
        !std::all_of(companions.begin(), companions.end(),
                     [&](const PokemonIdentity& c) { return owns(c); }))
        fail();
    for (const QString& stone : megaStones) {
        if (!validMegaStones.contains(stone))
            fail();
    }
    // Active forms are keyed by variant, so there cannot be more of them than caught variants.
    if (activeMega.size() > caught.size())
        fail();
    for (auto it = activeMega.begin(); it != activeMega.end(); ++it) {
        const PokemonCatch* c = firstCatch(*this, it.key());
        // The stone must be held, be in the catalogue and belong to the variant's species. One for
        // species 6 may be active on "6" or "6-shiny", not on "25". The null test comes first
        // because the last condition reads the catch.
        if (!c || !megaStones.contains(it.value()) || !validMegaStones.contains(it.value()) ||
            validMegaStones.value(it.value()) != c->pokemon.speciesID)
            fail();
    }
    return *this;
}

} // namespace nimbrel
