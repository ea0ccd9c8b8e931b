/*
 * Turns the whole game record into its JSON save and back, bringing older saves up to the current
 * layout as they are read. Reading starts from a freshly built record and overwrites the parts the
 * file's version is known to hold, then drops retired entries and works out a Master Ball count
 * that old files lack. Those last two steps use fields filled earlier, so the reading order
 * matters. Writing knows the newest layout alone. Two lookups find a variant's catch record for
 * the class's other methods.
 */
#include "PokemonKit/PokemonProgress.h"

#include "PokemonKit/PokemonCoding.h"

namespace nimbrel {

using namespace pokemonjson;

namespace {

// Largest value accepted for each of the three counts below. Two counts at this cap add up to
// 4,000,000,000, far inside qint64, so their sum cannot overflow.
constexpr qint64 kMaxBallCount = 2'000'000'000;

// A failing item gets its index from readArray and then the key from the caller's `read`, so the
// error's place starts like "caught[2]".
QList<PokemonCatch> readCatches(const Value& value) {
    const auto items = readArray<PokemonCatch>(value, PokemonCatch::fromJson);
    return QList<PokemonCatch>(items.begin(), items.end());
}

// Saves before version 6 did not tell Master Balls bought with duplicates from granted ones;
// whatever was held or thrown beyond the granted ones was bought, at the old price.
qint64 derivedLegacyMasterBalls(const PokemonProgress& p) {
    const QString master = rawValue(PokemonBall::master);
    const qint64 held = p.ballInventory.value(master, 0);
    const qint64 thrown = p.ballsUsed.value(master, 0);
    const qint64 granted = p.adventure.rewardBalls.value(master, 0);
    auto inRange = [](qint64 n) {
        return n >= 0 && n <= kMaxBallCount;
    };
    // The range tests come first, so the sum is formed only from bounded counts. With 3 held, 2
    // thrown and 4 granted the result is 1; with 1 held, 2 thrown and 4 granted the save is
    // refused, since the result would be negative.
    if (!inRange(held) || !inRange(thrown) || !inRange(granted) || held + thrown < granted)
        throw PokemonProgressError(PokemonProgressError::invalidBackup);
    return held + thrown - granted;
}

} // namespace

// Members not set here keep their in-class initial values, which `fromJson` relies on as defaults
// for keys an older save lacks.
PokemonProgress::PokemonProgress(UuidSource& uuids) : gifts(PokemonGifting::newLedger(uuids)) {}

PokemonProgress PokemonProgress::decode(const QByteArray& json, UuidSource& uuids) {
    // The parsed temporary lives until `fromJson` returns, which the ObjectReader needs because it
    // keeps just a reference.
    return fromJson(parse(json), uuids);
}

PokemonProgress PokemonProgress::fromJson(const Value& value, UuidSource& uuids) {
    // Whatever a file of an older version does not hold keeps the value of a new record.
    PokemonProgress p(uuids);
    const ObjectReader r(value);
    const qint64 fileVersion = r.integer(QStringLiteral("version"));
    // Checked before other keys are read, so a version 11 file is refused as an invalid backup and
    // not for some missing key.
    if (fileVersion < 1 || fileVersion > currentVersion)
        throw PokemonProgressError(PokemonProgressError::invalidBackup);
    p.version = currentVersion;

    // Each gate gives the first version that must hold the key. A version 7 save reads `terrain`
    // but keeps the new record's goals and gift ledger, even if it contains those keys.
    if (fileVersion >= 10)
        p.gifts = r.read(QStringLiteral("gifts"), PokemonGifting::fromJson);
    if (fileVersion >= 8)
        p.goals = r.read(QStringLiteral("goals"), PokemonGoals::fromJson);
    if (fileVersion >= 7)
        p.terrain = r.read(QStringLiteral("terrain"), readEnum<PokemonTerrain>);

    p.caught = r.read(QStringLiteral("caught"), readCatches);
    p.companions = r.read(QStringLiteral("companions"), readIdentityList);
    p.attempts = r.integer(QStringLiteral("attempts"));
    p.escaped = r.integer(QStringLiteral("escaped"));
    // Absent or null gives an empty set in every version, unlike the required keys above.
    p.megaStones =
        r.readOptional(QStringLiteral("megaStones"), readStringSet).value_or(std::set<QString>());
    p.activeMega = r.readOptional(QStringLiteral("activeMega"), readStringMap)
                       .value_or(QMap<QString, QString>());

    if (fileVersion >= 2) {
        p.exchangedDuplicates = r.read(QStringLiteral("exchangedDuplicates"), readIntegerMap);
        p.ballInventory = r.read(QStringLiteral("ballInventory"), readIntegerMap);
        p.ballsUsed = r.read(QStringLiteral("ballsUsed"), readIntegerMap);
        p.selectedBall = r.read(QStringLiteral("selectedBall"), readEnum<PokemonBall>);
    }
    if (fileVersion >= 5)
        p.expansion = r.read(QStringLiteral("expansion"), PokemonExpansion::fromJson);
    if (fileVersion >= 3)
        p.adventure = r.read(QStringLiteral("adventure"), PokemonAdventure::fromJson);

    // Runs after goals and adventure are read; earlier, the file's values would overwrite the
    // filtered lists.
    if (fileVersion <= 8) {
        // Focus research and focus goals were retired with version 9.
        p.adventure.research.removeIf(
            [](const PokemonResearchCard& c) { return c.kind == PokemonResearch::focus; });
        p.goals.tasks.removeIf(
            [](const PokemonGoalTask& t) { return t.kind == PokemonGoalKind::focus; });
    }

    // The derived count needs `ballInventory`, `ballsUsed` and `adventure`, so this must stay
    // below their reads.
    if (fileVersion >= 6)
        p.legacyMasterBalls = r.integer(QStringLiteral("legacyMasterBalls"));
    else
        p.legacyMasterBalls = derivedLegacyMasterBalls(p);
    return p;
}

QByteArray PokemonProgress::encode() const {
    return serialize(toJson());
}

Value PokemonProgress::toJson() const {
    // The insertion order here is the key order in the file, because `encode` does not sort.
    Value out = Value::object();
    out.insert(QStringLiteral("gifts"), gifts.toJson());
    out.insert(QStringLiteral("goals"), goals.toJson());
    out.insert(QStringLiteral("terrain"), enumValue(terrain));
    out.insert(QStringLiteral("legacyMasterBalls"), Value::integer(legacyMasterBalls));
    out.insert(QStringLiteral("expansion"), expansion.toJson());
    out.insert(QStringLiteral("adventure"), adventure.toJson());
    // Writes the constant, not the `version` field, since the layout written is the newest one
    // whatever the field holds.
    out.insert(QStringLiteral("version"), Value::integer(currentVersion));
    Value catches = Value::array();
    for (const PokemonCatch& c : caught)
        catches.append(c.toJson());
    out.insert(QStringLiteral("caught"), catches);
    out.insert(QStringLiteral("companions"), identityListValue(companions));
    out.insert(QStringLiteral("attempts"), Value::integer(attempts));
    out.insert(QStringLiteral("escaped"), Value::integer(escaped));
    out.insert(QStringLiteral("megaStones"), stringSetValue(megaStones));
    out.insert(QStringLiteral("activeMega"), stringMapValue(activeMega));
    out.insert(QStringLiteral("exchangedDuplicates"), integerMapValue(exchangedDuplicates));
    out.insert(QStringLiteral("ballInventory"), integerMapValue(ballInventory));
    out.insert(QStringLiteral("ballsUsed"), integerMapValue(ballsUsed));
    out.insert(QStringLiteral("selectedBall"), enumValue(selectedBall));
    return out;
}

// Iterating the non-const QList detaches it from shared copies, so writes through the result stay
// in this record. The pointer is good until `caught` is next changed in size or reassigned.
PokemonCatch* PokemonProgress::findCatch(const PokemonIdentity& pokemon) {
    for (PokemonCatch& c : caught) {
        if (c.pokemon == pokemon)
            return &c;
    }
    return nullptr;
}

const PokemonCatch* PokemonProgress::findCatch(const PokemonIdentity& pokemon) const {
    for (const PokemonCatch& c : caught) {
        if (c.pokemon == pokemon)
            return &c;
    }
    return nullptr;
}

} // namespace nimbrel
