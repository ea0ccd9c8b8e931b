/*
 * Holds the adventure's fixed tables, such as the types of a biome and the goal of a research
 * kind, and converts the adventure's state to and from JSON. PokemonAdventure::fromJson reads the
 * top-level object and hands nested objects to the fromJson of eggs, expeditions and research
 * cards; toJson walks the same tree the other way. The two directions are tied by their key
 * strings, so a key must be spelled the same in both, and data already stored keeps the old
 * spelling after a rename.
 */
#include "PokemonKit/PokemonAdventure.h"

#include "PokemonKit/PokemonCoding.h"
#include "PokemonKit/PokemonErrors.h"

namespace nimbrel {

using namespace pokemonjson;

// matches() compares these strings with a species' own type names, so spelling and case must agree
// with the species data. No type stands under two biomes, so a species with one type matches at
// most one of them.
QStringList types(PokemonBiome biome) {
    switch (biome) {
    case PokemonBiome::forest:
        return {QStringLiteral("grass"), QStringLiteral("bug"), QStringLiteral("fairy")};
    case PokemonBiome::coast:
        return {QStringLiteral("water"), QStringLiteral("electric"), QStringLiteral("flying")};
    case PokemonBiome::mountain:
        return {QStringLiteral("fire"), QStringLiteral("rock"), QStringLiteral("ice"),
                QStringLiteral("steel")};
    case PokemonBiome::cave:
        return {QStringLiteral("ghost"), QStringLiteral("dark"), QStringLiteral("psychic"),
                QStringLiteral("ground"), QStringLiteral("poison")};
    }
    return {};
}

// Whole hours, from 1 for the forest to 3 for the mountain. A value that none of the cases covers
// gets 0.
qint64 hours(PokemonBiome biome) {
    switch (biome) {
    case PokemonBiome::forest:
        return 1;
    case PokemonBiome::coast:
        return 2;
    case PokemonBiome::mountain:
        return 3;
    case PokemonBiome::cave:
        return 2;
    }
    return 0;
}

// One shared type is enough: a species of water and ground matches both the coast and the cave. A
// species without types matches nothing.
bool matches(PokemonBiome biome, const PokemonSpecies& species) {
    const QStringList own = types(biome);
    for (const QString& t : species.types) {
        if (own.contains(t))
            return true;
    }
    return false;
}

// --- Eggs ----------------------------------------------------------------------------------

PokemonEgg::PokemonEgg(const PokemonIdentity& pokemon, qint64 requiredCatches, UuidSource& uuids)
    : id(uuids.next()), pokemon(pokemon), requiredCatches(requiredCatches) {}

// Accepts two forms of egg. One counts catches and is what toJson writes; the other holds focus
// seconds and is converted on reading, so an egg loaded from it is saved in the first form the
// next time.
PokemonEgg PokemonEgg::fromJson(const Value& value) {
    const ObjectReader r(value);
    PokemonEgg egg;
    egg.id = r.read(QStringLiteral("id"), readUuid);
    egg.pokemon = r.read(QStringLiteral("pokemon"), PokemonIdentity::fromJson);
    // Either key is enough to choose the catch form, and both are then read, so a record with just
    // one of them is not taken for the focus form.
    if (r.has(QStringLiteral("requiredCatches")) || r.has(QStringLiteral("caughtCount"))) {
        egg.requiredCatches = r.integer(QStringLiteral("requiredCatches"));
        egg.caughtCount = r.integer(QStringLiteral("caughtCount"));
        return egg;
    }
    // Eggs once hatched after focus time; their progress carries over in proportion.
    const qint64 requiredSeconds = r.integer(QStringLiteral("requiredSeconds"));
    const qint64 focusSeconds = r.integer(QStringLiteral("focusSeconds"));
    // Accepts the two lengths of the focus form, and progress from 0 up to the full length. This
    // also bounds the arithmetic below: the divisor is not zero and the product is at most 6000 *
    // 10.
    if ((requiredSeconds != 3000 && requiredSeconds != 6000) || focusSeconds < 0 ||
        focusSeconds > requiredSeconds)
        throw PokemonProgressError(PokemonProgressError::invalidBackup);
    // Both lengths come to 600 seconds a catch: 3000 / 5 and 6000 / 10.
    egg.requiredCatches = requiredSeconds == 3000 ? 5 : 10;
    // Adding requiredSeconds - 1 rounds up, so a started catch counts as a full one. With 3000
    // required, 601 seconds give (3005 + 2999) / 3000 = 2, 0 seconds give 0 and 3000 give 5, so
    // the count stays within requiredCatches.
    egg.caughtCount = (focusSeconds * egg.requiredCatches + requiredSeconds - 1) / requiredSeconds;
    return egg;
}

Value PokemonEgg::toJson() const {
    Value out = Value::object();
    out.insert(QStringLiteral("id"), uuidValue(id));
    out.insert(QStringLiteral("pokemon"), pokemon.toJson());
    out.insert(QStringLiteral("requiredCatches"), Value::integer(requiredCatches));
    out.insert(QStringLiteral("caughtCount"), Value::integer(caughtCount));
    return out;
}

// --- Trips ---------------------------------------------------------------------------------

PokemonTripReward PokemonTripReward::fromJson(const Value& value) {
    const ObjectReader r(value);
    PokemonTripReward t;
    t.greatBalls = r.integer(QStringLiteral("greatBalls"));
    t.ultraBalls = r.integer(QStringLiteral("ultraBalls"));
    t.berries = r.integer(QStringLiteral("berries"));
    t.candyFamily = r.integer(QStringLiteral("candyFamily"));
    t.candy = r.integer(QStringLiteral("candy"));
    t.stone = r.integer(QStringLiteral("stone"));
    t.egg = r.readOptional(QStringLiteral("egg"), PokemonEgg::fromJson);
    return t;
}

Value PokemonTripReward::toJson() const {
    Value out = Value::object();
    out.insert(QStringLiteral("greatBalls"), Value::integer(greatBalls));
    out.insert(QStringLiteral("ultraBalls"), Value::integer(ultraBalls));
    out.insert(QStringLiteral("berries"), Value::integer(berries));
    out.insert(QStringLiteral("candyFamily"), Value::integer(candyFamily));
    out.insert(QStringLiteral("candy"), Value::integer(candy));
    out.insert(QStringLiteral("stone"), Value::integer(stone));
    // A reward without an egg leaves the key out instead of writing a null, and fromJson reads it
    // with readOptional.
    if (egg)
        out.insert(QStringLiteral("egg"), egg->toJson());
    return out;
}

PokemonExpedition PokemonExpedition::fromJson(const Value& value) {
    const ObjectReader r(value);
    PokemonExpedition e;
    e.id = r.read(QStringLiteral("id"), readUuid);
    e.biome = r.read(QStringLiteral("biome"), readEnum<PokemonBiome>);
    e.party = r.read(QStringLiteral("party"), readIdentityList);
    e.startedAt = r.read(QStringLiteral("startedAt"), readDate);
    // Both times are read as stored and not worked out from hours(), so a change to that table
    // leaves a saved trip as it was.
    e.readyAt = r.read(QStringLiteral("readyAt"), readDate);
    // The reward is part of the saved trip, so loading restores it without computing it again. The
    // same holds for matchingCount, which is not recounted from the party.
    e.reward = r.read(QStringLiteral("reward"), PokemonTripReward::fromJson);
    e.matchingCount = r.integer(QStringLiteral("matchingCount"));
    return e;
}

Value PokemonExpedition::toJson() const {
    Value out = Value::object();
    out.insert(QStringLiteral("id"), uuidValue(id));
    out.insert(QStringLiteral("biome"), enumValue(biome));
    out.insert(QStringLiteral("party"), identityListValue(party));
    out.insert(QStringLiteral("startedAt"), dateValue(startedAt));
    out.insert(QStringLiteral("readyAt"), dateValue(readyAt));
    out.insert(QStringLiteral("reward"), reward.toJson());
    out.insert(QStringLiteral("matchingCount"), Value::integer(matchingCount));
    return out;
}

// --- Research ------------------------------------------------------------------------------

template <> QList<PokemonResearch> allCases<PokemonResearch>() {
    // focus is not in this list, so freshSet() makes no card of that kind, although target() still
    // gives it a goal. The order here is the order of the new cards.
    return {PokemonResearch::catches, PokemonResearch::types, PokemonResearch::expedition,
            PokemonResearch::friendship, PokemonResearch::evolution};
}

// The goal is not saved with a card, which holds its kind, progress and claimed flag, so a number
// changed here also applies to cards saved earlier.
qint64 target(PokemonResearch kind) {
    switch (kind) {
    case PokemonResearch::catches:
        return 5;
    case PokemonResearch::types:
        return 3;
    case PokemonResearch::focus:
        return 2;
    case PokemonResearch::expedition:
        return 1;
    case PokemonResearch::friendship:
        return 3;
    case PokemonResearch::evolution:
        return 1;
    }
    return 0;
}

QList<PokemonResearchCard> PokemonResearchCard::freshSet() {
    QList<PokemonResearchCard> cards;
    for (PokemonResearch kind : allCases<PokemonResearch>())
        cards.append(PokemonResearchCard{kind, 0, false});
    return cards;
}

PokemonResearchCard PokemonResearchCard::fromJson(const Value& value) {
    const ObjectReader r(value);
    PokemonResearchCard c;
    c.kind = r.read(QStringLiteral("kind"), readEnum<PokemonResearch>);
    c.progress = r.integer(QStringLiteral("progress"));
    c.claimed = r.boolean(QStringLiteral("claimed"));
    return c;
}

Value PokemonResearchCard::toJson() const {
    Value out = Value::object();
    out.insert(QStringLiteral("kind"), enumValue(kind));
    out.insert(QStringLiteral("progress"), Value::integer(progress));
    out.insert(QStringLiteral("claimed"), Value::boolean(claimed));
    return out;
}

// --- The adventure -------------------------------------------------------------------------

namespace {
// Copies the elements of readArray's result into a QList through its iterators. The reader is a
// plain function pointer, which a static fromJson fits.
template <typename T> QList<T> readList(const Value& value, T (*read)(const Value&)) {
    const auto items = readArray<T>(value, read);
    return QList<T>(items.begin(), items.end());
}
// Works for any element type with a const toJson(); the array keeps the order of the list.
template <typename T> Value listValue(const QList<T>& list) {
    Value out = Value::array();
    for (const T& item : list)
        out.append(item.toJson());
    return out;
}
} // namespace

// The fields read with readOptional are the ones that toJson leaves out when empty: expedition,
// incubating, buddy, buddyGiftAt and specialEncounter. A field added to the state needs a line in
// both functions, or it does not survive saving and loading.
PokemonAdventure PokemonAdventure::fromJson(const Value& value) {
    const ObjectReader r(value);
    PokemonAdventure a;
    a.initialized = r.boolean(QStringLiteral("initialized"));
    a.biome = r.read(QStringLiteral("biome"), readEnum<PokemonBiome>);
    a.biomeChangesAt = r.read(QStringLiteral("biomeChangesAt"), readDate);
    a.expedition = r.readOptional(QStringLiteral("expedition"), PokemonExpedition::fromJson);
    a.tripsCompleted = r.integer(QStringLiteral("tripsCompleted"));
    a.visited = r.read(QStringLiteral("visited"), readEnumSet<PokemonBiome>);
    // The lambda supplies the element reader, since read() is given a function that takes the
    // value alone.
    a.eggs = r.read(QStringLiteral("eggs"),
                    [](const Value& v) { return readList<PokemonEgg>(v, PokemonEgg::fromJson); });
    a.incubating = r.readOptional(QStringLiteral("incubating"), readUuid);
    a.hatched = r.integer(QStringLiteral("hatched"));
    a.candy = r.read(QStringLiteral("candy"), readIntegerMap);
    a.berries = r.integer(QStringLiteral("berries"));
    a.evolutionStones = r.integer(QStringLiteral("evolutionStones"));
    a.buddy = r.readOptional(QStringLiteral("buddy"), PokemonIdentity::fromJson);
    a.nicknames = r.read(QStringLiteral("nicknames"), readStringMap);
    a.hearts = r.read(QStringLiteral("hearts"), readIntegerMap);
    a.lastFed = r.read(QStringLiteral("lastFed"), readDateMap);
    a.lastPlayed = r.read(QStringLiteral("lastPlayed"), readDateMap);
    a.buddyGiftAt = r.readOptional(QStringLiteral("buddyGiftAt"), readDate);
    a.bonusObtained = r.integer(QStringLiteral("bonusObtained"));
    a.evolvedCopies = r.read(QStringLiteral("evolvedCopies"), readIntegerMap);
    a.rewardBalls = r.read(QStringLiteral("rewardBalls"), readIntegerMap);
    // The elements are bare UUIDs and not objects with a fromJson, so readUuid reads them.
    a.focusReceipts = r.read(QStringLiteral("focusReceipts"), [](const Value& v) {
        const auto items = readArray<QUuid>(v, readUuid);
        return QList<QUuid>(items.begin(), items.end());
    });
    a.focusSessions = r.integer(QStringLiteral("focusSessions"));
    a.research = r.read(QStringLiteral("research"), [](const Value& v) {
        return readList<PokemonResearchCard>(v, PokemonResearchCard::fromJson);
    });
    a.researchTypes = r.read(QStringLiteral("researchTypes"), readStringSet);
    a.stamps = r.integer(QStringLiteral("stamps"));
    a.researchRound = r.integer(QStringLiteral("researchRound"));
    a.specialEncounter =
        r.readOptional(QStringLiteral("specialEncounter"), PokemonIdentity::fromJson);
    return a;
}

Value PokemonAdventure::toJson() const {
    Value out = Value::object();
    out.insert(QStringLiteral("initialized"), Value::boolean(initialized));
    out.insert(QStringLiteral("biome"), enumValue(biome));
    out.insert(QStringLiteral("biomeChangesAt"), dateValue(biomeChangesAt));
    if (expedition)
        out.insert(QStringLiteral("expedition"), expedition->toJson());
    out.insert(QStringLiteral("tripsCompleted"), Value::integer(tripsCompleted));
    out.insert(QStringLiteral("visited"), enumSetValue(visited));
    out.insert(QStringLiteral("eggs"), listValue(eggs));
    if (incubating)
        out.insert(QStringLiteral("incubating"), uuidValue(*incubating));
    out.insert(QStringLiteral("hatched"), Value::integer(hatched));
    out.insert(QStringLiteral("candy"), integerMapValue(candy));
    out.insert(QStringLiteral("berries"), Value::integer(berries));
    out.insert(QStringLiteral("evolutionStones"), Value::integer(evolutionStones));
    if (buddy)
        out.insert(QStringLiteral("buddy"), buddy->toJson());
    out.insert(QStringLiteral("nicknames"), stringMapValue(nicknames));
    out.insert(QStringLiteral("hearts"), integerMapValue(hearts));
    out.insert(QStringLiteral("lastFed"), dateMapValue(lastFed));
    out.insert(QStringLiteral("lastPlayed"), dateMapValue(lastPlayed));
    if (buddyGiftAt)
        out.insert(QStringLiteral("buddyGiftAt"), dateValue(*buddyGiftAt));
    out.insert(QStringLiteral("bonusObtained"), Value::integer(bonusObtained));
    out.insert(QStringLiteral("evolvedCopies"), integerMapValue(evolvedCopies));
    out.insert(QStringLiteral("rewardBalls"), integerMapValue(rewardBalls));
    // listValue() calls toJson() on its elements, which a QUuid lacks, so this array is built by
    // hand.
    Value receipts = Value::array();
    for (const QUuid& id : focusReceipts)
        receipts.append(uuidValue(id));
    out.insert(QStringLiteral("focusReceipts"), receipts);
    out.insert(QStringLiteral("focusSessions"), Value::integer(focusSessions));
    out.insert(QStringLiteral("research"), listValue(research));
    out.insert(QStringLiteral("researchTypes"), stringSetValue(researchTypes));
    out.insert(QStringLiteral("stamps"), Value::integer(stamps));
    out.insert(QStringLiteral("researchRound"), Value::integer(researchRound));
    // As with the other optionals, the test must come first, because dereferencing an empty one is
    // undefined.
    if (specialEncounter)
        out.insert(QStringLiteral("specialEncounter"), specialEncounter->toJson());
    return out;
}

} // namespace nimbrel
