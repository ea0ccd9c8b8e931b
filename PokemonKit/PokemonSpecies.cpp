/*
 * Decodes the species and mega stone catalogues from JSON arrays, writes them back, and derives
 * tier, catch chance, rarity and candy key from a species entry. Each record type has a fromJson
 * and toJson pair that must agree on key names; the array helpers apply the pair record by record.
 * Tier is the hub of the derived values: the catch chance and the rarity of a normal variant both
 * go through encounterTier. Species decoding has one more pass, which merges equal texts and lists
 * while the parsed document is still alive.
 */
#include "PokemonKit/PokemonSpecies.h"

#include "PokemonKit/PokemonCoding.h"

#include <QSet>

#include <algorithm>

namespace nimbrel {

using namespace pokemonjson;

bool sparkles(PokemonRarity rarity) {
    return rarity == PokemonRarity::legendary || rarity == PokemonRarity::shiny;
}

// The switch names every enumerator and has no default, so a compiler can warn when a new tier
// lacks a weight. A value outside the enumerators weighs 0.
int weight(PokemonEncounterTier tier) {
    switch (tier) {
    case PokemonEncounterTier::common:
        return 60;
    case PokemonEncounterTier::rare:
        return 32;
    case PokemonEncounterTier::epic:
        return 7;
    case PokemonEncounterTier::legendary:
        return 1;
    }
    return 0;
}

double catchProbability(PokemonEncounterTier tier) {
    switch (tier) {
    case PokemonEncounterTier::common:
        return 0.80;
    case PokemonEncounterTier::rare:
        return 0.55;
    case PokemonEncounterTier::epic:
        return 0.35;
    case PokemonEncounterTier::legendary:
        return 0.20;
    }
    return 0;
}

// --- PokemonSpecies ------------------------------------------------------------------------

PokemonEncounterTier PokemonSpecies::encounterTier() const {
    // The flag is tested before the capture rate, so the rate has no effect on a legendary entry.
    // The bounds below are exclusive: 44 is epic, 45 and 149 are rare, 150 is common.
    if (legendary)
        return PokemonEncounterTier::legendary;
    if (captureRate < 45)
        return PokemonEncounterTier::epic;
    if (captureRate < 150)
        return PokemonEncounterTier::rare;
    return PokemonEncounterTier::common;
}

double PokemonSpecies::catchProbability() const {
    // The namespace must be spelled out: inside the class the member of the same name hides the
    // free function that takes a tier.
    return nimbrel::catchProbability(encounterTier());
}

PokemonRarity PokemonSpecies::rarity(bool shiny) const {
    if (shiny)
        return PokemonRarity::shiny;
    switch (encounterTier()) {
    case PokemonEncounterTier::legendary:
        return PokemonRarity::legendary;
    case PokemonEncounterTier::epic:
        return PokemonRarity::epic;
    case PokemonEncounterTier::rare:
        return PokemonRarity::rare;
    case PokemonEncounterTier::common:
        break;
    }
    return PokemonRarity::common;
}

// The smallest id is taken, not the first in the list, so entries of one family agree on the key
// whatever order their lists have. For {172, 25, 26} the key is 25.
qint64 PokemonSpecies::candyFamily() const {
    if (evolutionIDs.isEmpty())
        return id;
    return *std::min_element(evolutionIDs.begin(), evolutionIDs.end());
}

PokemonSpecies PokemonSpecies::fromJson(const Value& value) {
    const ObjectReader r(value);
    PokemonSpecies s;
    // The id has to be read before spriteID and evolutionIDs, which fall back to it further down.
    s.id = r.integer(QStringLiteral("id"));
    s.name = r.string(QStringLiteral("name"));
    s.types = r.read(QStringLiteral("types"), readStringList);
    s.captureRate = r.integer(QStringLiteral("captureRate"));
    s.legendary = r.boolean(QStringLiteral("legendary"));
    s.generation = r.readOptional(QStringLiteral("generation"), expectInteger).value_or(1);
    s.spriteID = r.readOptional(QStringLiteral("spriteID"), expectInteger).value_or(s.id);
    s.height = r.readOptional(QStringLiteral("height"), expectReal).value_or(0.0);
    s.weight = r.readOptional(QStringLiteral("weight"), expectReal).value_or(0.0);
    s.habitat = r.readOptional(QStringLiteral("habitat"), expectString)
                    .value_or(QStringLiteral("grassland"));
    s.genus = r.readOptional(QStringLiteral("genus"), expectString).value_or(QString());
    s.stats = r.readOptional(QStringLiteral("stats"), readIntegerList).value_or(QList<qint64>());
    s.abilities =
        r.readOptional(QStringLiteral("abilities"), readStringList).value_or(QStringList());
    // The braces matter: QList<qint64>{7} holds the one element 7, while parentheses would build
    // seven zeros.
    s.evolutionIDs = r.readOptional(QStringLiteral("evolutionIDs"), readIntegerList)
                         .value_or(QList<qint64>{s.id});
    s.evolvesFrom = r.readOptional(QStringLiteral("evolvesFrom"), expectInteger);
    s.evolutionCondition =
        r.readOptional(QStringLiteral("evolutionCondition"), expectString).value_or(QString());
    return s;
}

// Keys that were optional on reading are written with their current values, so a decoded entry
// that relied on defaults comes out with them spelled out. The exception is evolvesFrom, which has
// no default and is left out when unset.
Value PokemonSpecies::toJson() const {
    Value out = Value::object();
    out.insert(QStringLiteral("id"), Value::integer(id));
    out.insert(QStringLiteral("name"), Value::string(name));
    out.insert(QStringLiteral("types"), stringListValue(types));
    out.insert(QStringLiteral("captureRate"), Value::integer(captureRate));
    out.insert(QStringLiteral("legendary"), Value::boolean(legendary));
    out.insert(QStringLiteral("generation"), Value::integer(generation));
    out.insert(QStringLiteral("spriteID"), Value::integer(spriteID));
    out.insert(QStringLiteral("height"), Value::real(height));
    out.insert(QStringLiteral("weight"), Value::real(weight));
    out.insert(QStringLiteral("habitat"), Value::string(habitat));
    out.insert(QStringLiteral("genus"), Value::string(genus));
    out.insert(QStringLiteral("stats"), integerListValue(stats));
    out.insert(QStringLiteral("abilities"), stringListValue(abilities));
    out.insert(QStringLiteral("evolutionIDs"), integerListValue(evolutionIDs));
    if (evolvesFrom)
        out.insert(QStringLiteral("evolvesFrom"), Value::integer(*evolvesFrom));
    out.insert(QStringLiteral("evolutionCondition"), Value::string(evolutionCondition));
    return out;
}

// A linear scan in catalogue order. The pointer refers into the caller's list and is valid just as
// long as that list lives and is not changed.
const PokemonSpecies* findSpecies(const PokemonCatalog& catalog, qint64 id) {
    for (const PokemonSpecies& s : catalog) {
        if (s.id == id)
            return &s;
    }
    return nullptr;
}

// --- PokemonMegaStone ----------------------------------------------------------------------

PokemonMegaStone PokemonMegaStone::fromJson(const Value& value) {
    const ObjectReader r(value);
    PokemonMegaStone m;
    m.id = r.string(QStringLiteral("id"));
    m.name = r.string(QStringLiteral("name"));
    m.speciesID = r.integer(QStringLiteral("speciesID"));
    m.spriteID = r.integer(QStringLiteral("spriteID"));
    m.formName = r.string(QStringLiteral("formName"));
    m.types = r.read(QStringLiteral("types"), readStringList);
    m.stats = r.read(QStringLiteral("stats"), readIntegerList);
    m.abilities = r.read(QStringLiteral("abilities"), readStringList);
    m.height = r.real(QStringLiteral("height"));
    m.weight = r.real(QStringLiteral("weight"));
    return m;
}

// The key names and the integer or real kind of each number match what fromJson asks for, so a
// written stone can be read back.
Value PokemonMegaStone::toJson() const {
    Value out = Value::object();
    out.insert(QStringLiteral("id"), Value::string(id));
    out.insert(QStringLiteral("name"), Value::string(name));
    out.insert(QStringLiteral("speciesID"), Value::integer(speciesID));
    out.insert(QStringLiteral("spriteID"), Value::integer(spriteID));
    out.insert(QStringLiteral("formName"), Value::string(formName));
    out.insert(QStringLiteral("types"), stringListValue(types));
    out.insert(QStringLiteral("stats"), integerListValue(stats));
    out.insert(QStringLiteral("abilities"), stringListValue(abilities));
    out.insert(QStringLiteral("height"), Value::real(height));
    out.insert(QStringLiteral("weight"), Value::real(weight));
    return out;
}

// --- Catalogue documents -------------------------------------------------------------------

namespace {
// Decodes a whole array through the record type's own fromJson. The parsed document is a temporary
// and is gone once the first statement ends, which is why the species catalogue does not use this
// helper.
template <typename T> QList<T> decodeArray(const QByteArray& json) {
    const auto items = readArray<T>(parse(json), T::fromJson);
    return QList<T>(items.begin(), items.end());
}
// Writes the records in list order, which matters because findSpecies answers the first of several
// entries with one id.
template <typename T> QByteArray encodeArray(const QList<T>& list) {
    Value out = Value::array();
    for (const T& item : list)
        out.append(item.toJson());
    return serialize(out);
}
} // namespace

namespace {
// Equal values held once: the catalogue repeats few types, habitats, abilities, genera and
// evolution lines across a thousand entries, and each decoded copy is a block of its own.
// Qt's containers share their data when copied, so every entry keeps its own fields.
//
// The values kept are fresh copies, made while the parsed document still stands: the texts
// that decoding takes from the document were made among its thousands of small blocks, and
// would be left scattered through the heap once it goes, each holding a page of it. Copied
// before, they lie together, and the document leaves free pages the heap can hand back.
QString freshCopy(const QString& text) {
    // Building from pointer and length copies the characters into a new block. Copying the QString
    // itself would just add a reference to the old one.
    return QString(text.constData(), text.size());
}
// Gives the list a new block of its own, but its elements are copied the ordinary way: strings in
// it go on sharing their text. The texts therefore have to be replaced before the list that holds
// them.
template <typename T> QList<T> freshCopy(const QList<T>& list) {
    return QList<T>(list.cbegin(), list.cend());
}

// Keeps one copy of each distinct value it has been shown and hands that copy to later equal
// values. The set is needed just for the pass; when it goes, the catalogue entries keep the shared
// blocks alive through their reference counts.
template <typename T> class SharedValues {
public:
    void share(T& value) {
        if (value.isEmpty()) {
            value = T(); // an empty container or text holds no block
            return;
        }
        // The lookup compares contents, not blocks. On a hit the assignment drops this entry's
        // reference to its own block and takes one to the kept block.
        const auto it = m_seen.constFind(value);
        if (it != m_seen.cend()) {
            value = *it;
            return;
        }
        // The fresh copy goes into both the entry and the set, so the first holder shares its
        // block with the later ones.
        value = freshCopy(value);
        m_seen.insert(value);
    }

private:
    QSet<T> m_seen;
};

// Replaces the texts and lists of every entry in place without changing their contents. It must
// run while the parsed document is still alive.
void holdCompactly(PokemonCatalog& catalog) {
    // One set serves all short texts, so a word used as a type in one entry and as a habitat in
    // another is still stored once. Types and abilities likewise share one set of lists.
    SharedValues<QString> texts;
    SharedValues<QStringList> textLists;
    SharedValues<QList<qint64>> numberLists;
    for (PokemonSpecies& s : catalog) {
        // Names are copied without a lookup, so equal names are not merged.
        s.name = freshCopy(s.name);
        texts.share(s.habitat);
        texts.share(s.genus);
        texts.share(s.evolutionCondition);
        // Elements first, then the list. Walking a QList through non-const references detaches it,
        // so sharing the list first would give every entry a separate block again as soon as its
        // texts were replaced.
        for (QStringList* list : {&s.types, &s.abilities}) {
            for (QString& text : *list)
                texts.share(text);
            textLists.share(*list);
        }
        numberLists.share(s.stats);
        numberLists.share(s.evolutionIDs);
    }
}
} // namespace

PokemonCatalog decodeSpeciesCatalog(const QByteArray& json) {
    // The document is a named local so that it outlives holdCompactly. A temporary inside the
    // readArray call would be freed before the fresh copies were made.
    const Value document = parse(json);
    const auto items = readArray<PokemonSpecies>(document, PokemonSpecies::fromJson);
    PokemonCatalog catalog(items.begin(), items.end());
    holdCompactly(catalog);
    return catalog;
}
// Equal values are not merged here, unlike in decodeSpeciesCatalog.
PokemonMegaCatalog decodeMegaCatalog(const QByteArray& json) {
    return decodeArray<PokemonMegaStone>(json);
}
QByteArray encodeSpeciesCatalog(const PokemonCatalog& catalog) {
    return encodeArray(catalog);
}
QByteArray encodeMegaCatalog(const PokemonMegaCatalog& catalog) {
    return encodeArray(catalog);
}

// --- PokemonIdentity and PokemonCatch ------------------------------------------------------

QString PokemonIdentity::id() const {
    // The two forms cannot collide, since a plain number has no suffix. This text is what the save
    // record's maps by variant use as key, so changing its form would orphan stored hearts,
    // nicknames and the like.
    return shiny ? QStringLiteral("%1-shiny").arg(speciesID) : QString::number(speciesID);
}

PokemonIdentity PokemonIdentity::fromJson(const Value& value) {
    const ObjectReader r(value);
    PokemonIdentity p;
    p.speciesID = r.integer(QStringLiteral("speciesID"));
    p.shiny = r.boolean(QStringLiteral("shiny"));
    return p;
}

Value PokemonIdentity::toJson() const {
    Value out = Value::object();
    out.insert(QStringLiteral("speciesID"), Value::integer(speciesID));
    out.insert(QStringLiteral("shiny"), Value::boolean(shiny));
    return out;
}

PokemonCatch PokemonCatch::fromJson(const Value& value) {
    const ObjectReader r(value);
    PokemonCatch c;
    c.pokemon = r.read(QStringLiteral("pokemon"), PokemonIdentity::fromJson);
    c.count = r.integer(QStringLiteral("count"));
    c.firstCaught = r.read(QStringLiteral("firstCaught"), readDate);
    // Read after firstCaught, because that date is the fallback. The validation wants latestCaught
    // to be no earlier than firstCaught, and the fallback meets this with equality.
    c.latestCaught =
        r.readOptional(QStringLiteral("latestCaught"), readDate).value_or(c.firstCaught);
    return c;
}

Value PokemonCatch::toJson() const {
    Value out = Value::object();
    out.insert(QStringLiteral("pokemon"), pokemon.toJson());
    out.insert(QStringLiteral("count"), Value::integer(count));
    out.insert(QStringLiteral("firstCaught"), dateValue(firstCaught));
    out.insert(QStringLiteral("latestCaught"), dateValue(latestCaught));
    return out;
}

namespace pokemonjson {
// Order and duplicates are kept as stored; whether members must be distinct is left to the checks
// of the record that holds the list.
QList<PokemonIdentity> readIdentityList(const Value& value) {
    const auto items = readArray<PokemonIdentity>(value, PokemonIdentity::fromJson);
    return QList<PokemonIdentity>(items.begin(), items.end());
}
Value identityListValue(const QList<PokemonIdentity>& list) {
    Value out = Value::array();
    for (const PokemonIdentity& p : list)
        out.append(p.toJson());
    return out;
}
} // namespace pokemonjson

} // namespace nimbrel
