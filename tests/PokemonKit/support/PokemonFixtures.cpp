/*
 * Builds the shared test data: a species catalogue, mega stones and fully filled save records,
 * plus helpers to add catches and validate a record. Species start in makeSpecies, pass through
 * small wrappers that set a name or an evolution line, and end in a catalogue that is built once
 * and then shared read-only. The populated records are put together from the parts upwards, with
 * populatedProgress combining the others. They take their ids from the caller's UuidSource, so the
 * order of the calls decides which object gets which id.
 */
#include "tests/PokemonKit/support/PokemonFixtures.h"

#include "PokemonKit/PokemonValidation.h"

#include <gtest/gtest.h>

namespace nimbrel::test {

// Derives the name and sprite from the id, so species 7 is "Species 7" with sprite 7. The fields
// not set here, such as evolvesFrom, keep the defaults of PokemonSpecies.
PokemonSpecies makeSpecies(qint64 id, const QStringList& types, qint64 captureRate,
                           qint64 generation, bool legendary) {
    PokemonSpecies s;
    s.id = id;
    s.name = QStringLiteral("Species %1").arg(id);
    s.types = types;
    s.captureRate = captureRate;
    s.legendary = legendary;
    s.generation = generation;
    s.spriteID = id;
    // A line that holds only the species itself stands for one that does not evolve; inLine
    // replaces it for the others.
    s.evolutionIDs = {id};
    return s;
}

namespace {

// Takes the species by value and returns it, so that calls can be nested around makeSpecies
// without touching a shared entry.
PokemonSpecies named(PokemonSpecies s, const char* name) {
    s.name = QString::fromUtf8(name);
    return s;
}

// Each member of a line carries the whole line, itself included, and `from` names the stage just
// before it. Species 2 gets {1, 2, 3} and 1, while the first stage passes an empty `from`.
PokemonSpecies inLine(PokemonSpecies s, QList<qint64> line, std::optional<qint64> from,
                      const char* condition) {
    s.evolutionIDs = std::move(line);
    s.evolvesFrom = from;
    s.evolutionCondition = QString::fromUtf8(condition);
    return s;
}

// Entries are listed by rising id, with gaps: there is no species 5, for example. Tests depend on
// the exact contents. WildRulesTest catches 7 and 129 to complete the ocean album, so a further
// species in that album would give its lure a target and break the test.
PokemonCatalog buildCatalog() {
    const QStringList grassPoison{QStringLiteral("grass"), QStringLiteral("poison")};
    auto t = [](std::initializer_list<const char*> names) {
        QStringList out;
        for (const char* n : names)
            out.append(QString::fromLatin1(n));
        return out;
    };
    return {
        inLine(named(makeSpecies(1, grassPoison, 45), "Sproutle"), {1, 2, 3}, {}, ""),
        inLine(named(makeSpecies(2, grassPoison, 45), "Bramblet"), {1, 2, 3}, 1, "Level 16"),
        inLine(named(makeSpecies(3, grassPoison, 45), "Thornvine"), {1, 2, 3}, 2, "Level 32"),
        named(makeSpecies(4, t({"fire"}), 45), "Cinderpup"),
        named(makeSpecies(7, t({"water"}), 45), "Puddlet"),
        named(makeSpecies(10, t({"bug"}), 255), "Mothling"),
        named(makeSpecies(16, t({"normal", "flying"}), 255), "Skylark"),
        named(makeSpecies(25, t({"electric"}), 190), "Zappit"),
        named(makeSpecies(27, t({"ground"}), 255), "Dunemole"),
        named(makeSpecies(35, t({"fairy"}), 150), "Pixling"),
        inLine(named(makeSpecies(37, t({"fire"}), 190), "Emberfox"), {37, 38}, {}, ""),
        inLine(named(makeSpecies(38, t({"fire"}), 75), "Blazetail"), {37, 38}, 37,
               "Fire Stone / trade"),
        named(makeSpecies(41, t({"poison", "flying"}), 255), "Duskwing"),
        named(makeSpecies(63, t({"psychic"}), 100), "Mindling"),
        named(makeSpecies(66, t({"fighting"}), 180), "Brawlo"),
        named(makeSpecies(74, t({"rock", "ground"}), 255), "Pebblo"),
        named(makeSpecies(81, t({"electric", "steel"}), 190), "Magnetix"),
        named(makeSpecies(92, t({"ghost", "poison"}), 149), "Wispet"),
        named(makeSpecies(124, t({"ice", "psychic"}), 99), "Frostelle"),
        named(makeSpecies(129, t({"water"}), 255), "Flopfish"),
        named(makeSpecies(133, t({"normal"}), 45), "Evolet"),
        named(makeSpecies(144, t({"ice", "flying"}), 3, 1, true), "Glacialis"),
        named(makeSpecies(145, t({"electric", "flying"}), 3, 1, true), "Voltalis"),
        named(makeSpecies(146, t({"fire", "flying"}), 3, 1, true), "Pyralis"),
        named(makeSpecies(147, t({"dragon"}), 44), "Wyrmling"),
        named(makeSpecies(152, t({"grass"}), 45, 2), "Leaflet"),
        named(makeSpecies(155, t({"fire"}), 45, 2), "Sparkit"),
        named(makeSpecies(158, t({"water"}), 45, 2), "Gatorpup"),
        named(makeSpecies(196, t({"psychic"}), 45, 2), "Sunpaw"),
        named(makeSpecies(197, t({"dark"}), 45, 2), "Nightpaw"),
        named(makeSpecies(208, t({"steel", "ground"}), 25, 2), "Ironcoil"),
    };
}

// Only the id, names, species and types differ between stones; stats, ability, height and weight
// are the same for all, so a test cannot tell stones apart by them.
PokemonMegaStone mega(const char* id, const char* name, qint64 speciesID, const char* formName,
                      QStringList types) {
    PokemonMegaStone m;
    m.id = QString::fromLatin1(id);
    m.name = QString::fromLatin1(name);
    m.speciesID = speciesID;
    // Species 3 gets sprite 10003, well clear of the plain species sprites, which equal the ids
    // and end at 208.
    m.spriteID = 10000 + speciesID;
    m.formName = QString::fromLatin1(formName);
    m.types = std::move(types);
    m.stats = {80, 100, 120, 120, 100, 80};
    m.abilities = {QStringLiteral("Thick Bark")};
    m.height = 2.4;
    m.weight = 155.5;
    return m;
}

} // namespace

// The local static is built on the first call and lives until the program ends, so references to
// the catalogue or its entries stay valid across tests.
const PokemonCatalog& speciesFixture() {
    static const PokemonCatalog catalog = buildCatalog();
    return catalog;
}

// populatedProgress uses these two ids for its stones and passesValidation accepts only these, so
// rename them in both places.
const PokemonMegaCatalog& megaFixture() {
    static const PokemonMegaCatalog stones{
        mega("thornite", "Thornite", 3, "Mega Thornvine",
             {QStringLiteral("grass"), QStringLiteral("poison")}),
        mega("wyrmite", "Wyrmite", 147, "Mega Wyrmling",
             {QStringLiteral("dragon"), QStringLiteral("fairy")}),
    };
    return stones;
}

const PokemonSpecies& speciesById(qint64 id) {
    const PokemonSpecies* s = findSpecies(speciesFixture(), id);
    if (!s) {
        // ADD_FAILURE marks the test as failed but does not leave the function, so a reference
        // must still be returned. The first entry serves, which avoids dereferencing a null
        // pointer.
        ADD_FAILURE() << "no fixture species " << id;
        return speciesFixture().front();
    }
    return *s;
}

// Keeps one catch record per variant: adding 3 and then 2 of the same variant gives one record
// with a count of 5 and raises the attempts by 5. The normal and shiny forms of a species get
// separate records.
void addCatches(PokemonProgress& progress, const PokemonIdentity& pokemon, qint64 count,
                PokemonDate when) {
    for (PokemonCatch& c : progress.caught) {
        if (c.pokemon == pokemon) {
            // An existing record keeps its dates; `when` is used only for a new one.
            c.count += count;
            progress.attempts += count;
            return;
        }
    }
    // A new record gets `when` for both of its dates.
    progress.caught.append(PokemonCatch{pokemon, count, when, when});
    progress.attempts += count;
}

// Ids are taken in the order of the statements: the trip, its reward egg, the two eggs and the
// focus receipt. Moving one of these changes the ids of those after it.
PokemonAdventure populatedAdventure(UuidSource& uuids) {
    PokemonAdventure a;
    a.initialized = true;
    a.biome = PokemonBiome::cave;
    // Several dates here have fractions and one is negative, so a round trip that cuts to whole
    // seconds or rejects times before the reference date shows up.
    a.biomeChangesAt = PokemonDate(784111777.125);
    PokemonExpedition trip;
    trip.id = uuids.next();
    trip.biome = PokemonBiome::mountain;
    trip.party = {{4, false}, {7, true}};
    trip.startedAt = PokemonDate(1000.5);
    // Three hours after the start: 1000.5 + 10,800 = 11,800.5.
    trip.readyAt = PokemonDate(1000.5 + 3 * 3600);
    trip.reward = PokemonTripReward{3, 1, 4, 1, 12, 1, PokemonEgg({152, false}, 10, uuids)};
    trip.matchingCount = 1;
    // This copies the trip, so its fields must be filled in before this line.
    a.expedition = trip;
    a.tripsCompleted = 4;
    a.visited = {PokemonBiome::coast, PokemonBiome::forest};
    a.eggs = {PokemonEgg({1, false}, 5, uuids), PokemonEgg({133, true}, 10, uuids)};
    // Must follow the assignment of the eggs, because it takes the id that the second egg was
    // given.
    a.incubating = a.eggs[1].id;
    a.hatched = 2;
    a.candy = {{QStringLiteral("1"), 30}, {QStringLiteral("37"), 6}};
    a.berries = 9;
    a.evolutionStones = 2;
    a.buddy = PokemonIdentity{7, true};
    // The key matches the buddy, species 7 shiny, as do those of the hearts and the feeding and
    // playing times. The quotation marks inside the name test escaping when the record is written
    // as text.
    a.nicknames = {{QStringLiteral("7-shiny"), QStringLiteral("Bubbles \"B\"")}};
    a.hearts = {{QStringLiteral("7-shiny"), 31}};
    a.lastFed = {{QStringLiteral("7-shiny"), PokemonDate(5000.25)}};
    a.lastPlayed = {{QStringLiteral("7-shiny"), PokemonDate(-12.75)}};
    a.buddyGiftAt = PokemonDate(20000.0);
    a.bonusObtained = 3;
    a.evolvedCopies = {{QStringLiteral("1"), 1}};
    a.rewardBalls = {{QStringLiteral("great"), 4}, {QStringLiteral("ultra"), 1}};
    a.focusReceipts = {uuids.next()};
    a.focusSessions = 1;
    // Indexing does not add an entry, so this relies on a default adventure already having at
    // least one research item.
    a.research[0].progress = 5;
    a.research[0].claimed = true;
    a.researchTypes = {QStringLiteral("fire"), QStringLiteral("water")};
    a.stamps = 1;
    a.researchRound = 2;
    a.specialEncounter = PokemonIdentity{145, false};
    return a;
}

PokemonExpansion populatedExpansion(UuidSource& uuids) {
    PokemonExpansion x;
    x.target = 145;
    x.albums = {PokemonAlbum::starters, PokemonAlbum::meadow};
    // The keys come from trailKey rather than from written text, so they follow any change to its
    // format. The two trails differ in their last flag, which covers both values.
    x.trails = {{trailKey(PokemonLegend::zapdos), PokemonLegendTrail{3, 2, false}},
                {trailKey(PokemonLegend::articuno), PokemonLegendTrail{3, 1, true}}};
    x.lure = PokemonEncounterBoost{PokemonBiome::coast, 7};
    x.outbreak = PokemonEncounterBoost{PokemonBiome::cave, 1};
    x.outbreakAvailableAt = PokemonDate(777.5);
    x.tripEvent = PokemonTripEvent{uuids.next(), PokemonBiome::mountain, 37, true};
    x.background = PokemonBiome::coast;
    x.decoration = PokemonDecoration::stars;
    x.badges = {PokemonGym::water};
    PokemonGymResult result;
    result.id = uuids.next();
    result.gym = PokemonGym::water;
    result.party = {{25, false}, {81, false}, {152, true}};
    result.won = true;
    result.firstBadge = true;
    result.turns = {{25, 60, true, 40, 20}, {60, 25, false, 5, 0}};
    // Copies the finished result; a field set on `result` after this line would not reach the
    // record.
    x.gymResult = result;
    return x;
}

PokemonGoals populatedGoals() {
    PokemonGoals g;
    g.rewardAlbum = PokemonAlbum::ocean;
    g.trackedAlbum = PokemonAlbum::cave;
    g.lureAlbum = PokemonAlbum::cave;
    g.lureRemaining = 4;
    // The two tasks have different kinds and opposite flags, so swapped or dropped fields show in
    // a comparison.
    g.tasks = {{PokemonGoalKind::terrain, PokemonTerrain::water, 3, 1, false},
               {PokemonGoalKind::catches, PokemonTerrain::all, 3, 3, true}};
    // The zero for "pinap" is deliberate data: a round trip that drops empty counts would lose the
    // entry.
    g.berries = {{QStringLiteral("razz"), 2}, {QStringLiteral("pinap"), 0}};
    g.buddyRewards = {{QStringLiteral("7-shiny"), {5, 30}}};
    PokemonDailySummary day;
    day.day = QStringLiteral("2025-03-05");
    // Agrees with the species counts below: 3 of species 7 and 1 of species 25 make 4.
    day.catches = 4;
    day.shiny = 1;
    day.newSpecies = {7, 25};
    day.species = {{7, 3}, {25, 1}};
    day.albums = {PokemonAlbum::starters};
    g.summaries = {day};
    return g;
}

PokemonProgress populatedProgress(UuidSource& uuids) {
    PokemonProgress p(uuids);
    // The constructor has already set the player code. It comes first in the sent gift and second
    // in the received one, so each gift has the player on the proper side.
    p.gifts.sent.append(PokemonGift(p.gifts.playerCode, QStringLiteral("PK-FFFF-0000-FFFF-0000"),
                                    {7, false}, PokemonDate(3000.5), uuids));
    p.gifts.received.append(PokemonGift(QStringLiteral("PK-1111-2222-3333-4444"),
                                        p.gifts.playerCode, {145, false}, PokemonDate(-0.25),
                                        uuids));
    p.goals = populatedGoals();
    p.terrain = PokemonTerrain::cave;
    // The counts add up to 12 + 1 + 3 + 1 = 17 and are set independently of the attempts below;
    // addCatches is the helper that keeps the two in step. The date 1e9 + 0.1 has no exact binary
    // form, so it survives a text round trip only if enough digits are written.
    p.caught = {PokemonCatch{{7, false}, 12, PokemonDate(100.0), PokemonDate(2500.75)},
                PokemonCatch{{7, true}, 1, PokemonDate(200.5), PokemonDate(200.5)},
                PokemonCatch{{3, false}, 3, PokemonDate(-5e6), PokemonDate(1e9 + 0.1)},
                PokemonCatch{{145, false}, 1, PokemonDate(400.0), PokemonDate(400.0)}};
    p.companions = {{7, true}, {3, false}};
    p.attempts = 20;
    p.escaped = 6;
    p.megaStones = {QStringLiteral("thornite"), QStringLiteral("wyrmite")};
    // Keyed by the species id as text; "3" fits "thornite", which megaFixture assigns to species
    // 3.
    p.activeMega = {{QStringLiteral("3"), QStringLiteral("thornite")}};
    p.exchangedDuplicates = {{QStringLiteral("7"), 10}};
    p.ballInventory = {{QStringLiteral("great"), 6}, {QStringLiteral("master"), 2}};
    p.ballsUsed = {{QStringLiteral("great"), 2}, {QStringLiteral("master"), 1}};
    p.legacyMasterBalls = 1;
    p.selectedBall = PokemonBall::great;
    // The expansion comes before the adventure and both take ids from the same source, so swapping
    // the two lines would change the ids in each.
    p.expansion = populatedExpansion(uuids);
    p.adventure = populatedAdventure(uuids);
    // Must come after the adventure is assigned, since that replaces the whole part together with
    // its reward balls.
    p.adventure.rewardBalls.insert(QStringLiteral("master"), 1);
    return p;
}

// Runs validated() and treats only PokemonProgressError as a failed check; another exception
// passes through to the test. The catalogue can be chosen by the caller, but the accepted mega
// stones are always the fixture's.
testing::AssertionResult passesValidation(const PokemonProgress& progress,
                                          const PokemonCatalog& catalog) {
    const std::set<qint64> species = validSpeciesIDs(catalog);
    try {
        progress.validated(species, validMegaStoneIDs(megaFixture()));
        return testing::AssertionSuccess();
    } catch (const PokemonProgressError&) {
        auto failure = testing::AssertionFailure() << "the record fails validation";
        // The exception does not say which part was wrong, so each partial check is run again with
        // the same species set. Several parts can be named at once, and none is if the fault lies
        // outside these five checks.
        if (!progress.validGifts(species))
            failure << " (gifts)";
        if (!progress.validGoals(species))
            failure << " (goals)";
        if (!progress.validExpansion(species))
            failure << " (expansion)";
        if (!progress.validAdventure(species))
            failure << " (adventure)";
        if (!progress.validBallEconomy())
            failure << " (ball economy)";
        return failure;
    }
}

} // namespace nimbrel::test
