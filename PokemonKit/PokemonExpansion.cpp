/*
 * Supplies the fixed species and type lists of the albums and gyms, and converts the expansion
 * part of the save record to JSON and back. Each record has a reading and a writing half that must
 * agree on key names, so a key renamed in one has to be renamed in the other. PokemonExpansion is
 * the outermost record and passes nested ones to their own halves, down to the single turns of a
 * gym result. Fields that may be empty are left out on writing and read as optional.
 */
#include "PokemonKit/PokemonExpansion.h"

#include "PokemonKit/PokemonCoding.h"

namespace nimbrel {

using namespace pokemonjson;

// Albums may share species: 7 is in both starters and ocean, 4 in starters and volcano, 133 in
// eevee and meadow. One species can therefore count towards two albums, and the lists must not be
// treated as disjoint.
QList<qint64> species(PokemonAlbum album) {
    switch (album) {
    case PokemonAlbum::starters:
        return {1, 4, 7};
    case PokemonAlbum::eevee:
        return {133, 134, 135, 136, 196, 197, 470, 471, 700};
    case PokemonAlbum::forest:
        return {10, 13, 43, 46, 69};
    case PokemonAlbum::ocean:
        return {7, 54, 60, 72, 98, 129};
    case PokemonAlbum::mountain:
        return {27, 74, 81, 95, 111, 124};
    case PokemonAlbum::volcano:
        return {4, 37, 58, 77, 126};
    case PokemonAlbum::cave:
        return {23, 41, 63, 88, 92, 96};
    case PokemonAlbum::meadow:
        return {16, 19, 21, 25, 56, 133};
    }
    // Reached only by a value outside the enumeration. The switch has no default, which lets a
    // compiler warn when a new album gets no list.
    return {};
}

// The order is part of the data and does not follow the ids: the electric gym puts 81 before 26.
// Sorting a list would change the battle.
QList<qint64> opponents(PokemonGym gym) {
    switch (gym) {
    case PokemonGym::rock:
        return {74, 95, 111};
    case PokemonGym::water:
        return {60, 120, 121};
    case PokemonGym::electric:
        return {25, 81, 26};
    }
    return {};
}

// The lists differ in length, from three types for rock to one for electric, so callers cannot
// count on a fixed size.
QStringList bonusTypes(PokemonGym gym) {
    switch (gym) {
    case PokemonGym::rock:
        return {QStringLiteral("water"), QStringLiteral("grass"), QStringLiteral("fighting")};
    case PokemonGym::water:
        return {QStringLiteral("grass"), QStringLiteral("electric")};
    case PokemonGym::electric:
        return {QStringLiteral("ground")};
    }
    return {};
}

PokemonLegendTrail PokemonLegendTrail::fromJson(const Value& value) {
    const ObjectReader r(value);
    PokemonLegendTrail t;
    // The numbers are taken as they stand; the 0 to 3 range of `stage` is not enforced at this
    // point.
    t.stage = r.integer(QStringLiteral("stage"));
    t.encounters = r.integer(QStringLiteral("encounters"));
    t.completed = r.boolean(QStringLiteral("completed"));
    return t;
}

Value PokemonLegendTrail::toJson() const {
    Value out = Value::object();
    out.insert(QStringLiteral("stage"), Value::integer(stage));
    out.insert(QStringLiteral("encounters"), Value::integer(encounters));
    out.insert(QStringLiteral("completed"), Value::boolean(completed));
    return out;
}

PokemonEncounterBoost PokemonEncounterBoost::fromJson(const Value& value) {
    const ObjectReader r(value);
    PokemonEncounterBoost b;
    // The default biome of a new boost is no fallback: readEnum throws on an unknown text, and the
    // whole boost fails to read.
    b.biome = r.read(QStringLiteral("biome"), readEnum<PokemonBiome>);
    b.remaining = r.integer(QStringLiteral("remaining"));
    return b;
}

Value PokemonEncounterBoost::toJson() const {
    Value out = Value::object();
    out.insert(QStringLiteral("biome"), enumValue(biome));
    out.insert(QStringLiteral("remaining"), Value::integer(remaining));
    return out;
}

PokemonTripEvent PokemonTripEvent::fromJson(const Value& value) {
    const ObjectReader r(value);
    PokemonTripEvent e;
    // The id is restored, not drawn anew, because it ties the event to the trip that was claimed.
    e.id = r.read(QStringLiteral("id"), readUuid);
    e.biome = r.read(QStringLiteral("biome"), readEnum<PokemonBiome>);
    e.family = r.integer(QStringLiteral("family"));
    e.canExplore = r.boolean(QStringLiteral("canExplore"));
    return e;
}

Value PokemonTripEvent::toJson() const {
    Value out = Value::object();
    out.insert(QStringLiteral("id"), uuidValue(id));
    out.insert(QStringLiteral("biome"), enumValue(biome));
    out.insert(QStringLiteral("family"), Value::integer(family));
    out.insert(QStringLiteral("canExplore"), Value::boolean(canExplore));
    return out;
}

PokemonGymTurn PokemonGymTurn::fromJson(const Value& value) {
    const ObjectReader r(value);
    PokemonGymTurn t;
    t.attacker = r.integer(QStringLiteral("attacker"));
    t.defender = r.integer(QStringLiteral("defender"));
    t.playerAttacks = r.boolean(QStringLiteral("playerAttacks"));
    // Damage and remaining hit points are both stored results. Nothing is recomputed on reading,
    // and the two are not checked against each other.
    t.damage = r.integer(QStringLiteral("damage"));
    t.hpLeft = r.integer(QStringLiteral("hpLeft"));
    return t;
}

Value PokemonGymTurn::toJson() const {
    Value out = Value::object();
    out.insert(QStringLiteral("attacker"), Value::integer(attacker));
    out.insert(QStringLiteral("defender"), Value::integer(defender));
    out.insert(QStringLiteral("playerAttacks"), Value::boolean(playerAttacks));
    out.insert(QStringLiteral("damage"), Value::integer(damage));
    out.insert(QStringLiteral("hpLeft"), Value::integer(hpLeft));
    return out;
}

PokemonGymResult PokemonGymResult::fromJson(const Value& value) {
    const ObjectReader r(value);
    PokemonGymResult g;
    g.id = r.read(QStringLiteral("id"), readUuid);
    g.gym = r.read(QStringLiteral("gym"), readEnum<PokemonGym>);
    g.party = r.read(QStringLiteral("party"), readIdentityList);
    g.won = r.boolean(QStringLiteral("won"));
    g.firstBadge = r.boolean(QStringLiteral("firstBadge"));
    // The items are copied in sequence into the QList that the field needs, so the turns keep the
    // order in which they were fought.
    g.turns = r.read(QStringLiteral("turns"), [](const Value& v) {
        const auto items = readArray<PokemonGymTurn>(v, PokemonGymTurn::fromJson);
        return QList<PokemonGymTurn>(items.begin(), items.end());
    });
    return g;
}

Value PokemonGymResult::toJson() const {
    Value out = Value::object();
    out.insert(QStringLiteral("id"), uuidValue(id));
    out.insert(QStringLiteral("gym"), enumValue(gym));
    out.insert(QStringLiteral("party"), identityListValue(party));
    out.insert(QStringLiteral("won"), Value::boolean(won));
    out.insert(QStringLiteral("firstBadge"), Value::boolean(firstBadge));
    // A result without turns still writes an empty array, because the reading half expects the key
    // to be there.
    Value list = Value::array();
    for (const PokemonGymTurn& t : turns)
        list.append(t.toJson());
    out.insert(QStringLiteral("turns"), list);
    return out;
}

// The record is built in a local and returned only at the end, so a decoding error thrown on the
// way leaves the caller without a half-filled expansion.
PokemonExpansion PokemonExpansion::fromJson(const Value& value) {
    const ObjectReader r(value);
    PokemonExpansion x;
    // An absent target stays distinct from a target of 0.
    x.target = r.readOptional(QStringLiteral("target"), expectInteger);
    x.albums = r.read(QStringLiteral("albums"), readEnumSet<PokemonAlbum>);
    // The map is keyed by text, the legend's species id in decimal as trailKey() gives it: "144"
    // for articuno.
    x.trails = r.read(QStringLiteral("trails"), [](const Value& v) {
        return readMap<PokemonLegendTrail>(v, PokemonLegendTrail::fromJson);
    });
    // Lure and outbreak share one type and differ only by key, so swapping the two keys would
    // still read without an error.
    x.lure = r.readOptional(QStringLiteral("lure"), PokemonEncounterBoost::fromJson);
    x.outbreak = r.readOptional(QStringLiteral("outbreak"), PokemonEncounterBoost::fromJson);
    x.outbreakAvailableAt = r.readOptional(QStringLiteral("outbreakAvailableAt"), readDate);
    x.tripEvent = r.readOptional(QStringLiteral("tripEvent"), PokemonTripEvent::fromJson);
    x.background = r.read(QStringLiteral("background"), readEnum<PokemonBiome>);
    x.decoration = r.read(QStringLiteral("decoration"), readEnum<PokemonDecoration>);
    x.badges = r.read(QStringLiteral("badges"), readEnumSet<PokemonGym>);
    x.gymResult = r.readOptional(QStringLiteral("gymResult"), PokemonGymResult::fromJson);
    return x;
}

// An empty optional leaves its key out and is not written as a null. A default-constructed
// expansion therefore writes just five keys: albums, trails, background, decoration and badges.
Value PokemonExpansion::toJson() const {
    Value out = Value::object();
    if (target)
        out.insert(QStringLiteral("target"), Value::integer(*target));
    out.insert(QStringLiteral("albums"), enumSetValue(albums));
    out.insert(QStringLiteral("trails"),
               mapValue(trails, [](const PokemonLegendTrail& t) { return t.toJson(); }));
    if (lure)
        out.insert(QStringLiteral("lure"), lure->toJson());
    if (outbreak)
        out.insert(QStringLiteral("outbreak"), outbreak->toJson());
    // Written on its own, whether or not an outbreak is running: the date and the outbreak are
    // separate optionals, and either can be present without the other.
    if (outbreakAvailableAt)
        out.insert(QStringLiteral("outbreakAvailableAt"), dateValue(*outbreakAvailableAt));
    if (tripEvent)
        out.insert(QStringLiteral("tripEvent"), tripEvent->toJson());
    out.insert(QStringLiteral("background"), enumValue(background));
    out.insert(QStringLiteral("decoration"), enumValue(decoration));
    out.insert(QStringLiteral("badges"), enumSetValue(badges));
    if (gymResult)
        out.insert(QStringLiteral("gymResult"), gymResult->toJson());
    return out;
}

} // namespace nimbrel
