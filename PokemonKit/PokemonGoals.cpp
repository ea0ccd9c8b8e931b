/*
 * Works out the catch chance with a berry and the order of buddy ranks, and converts the goals
 * part of the save to and from JSON. PokemonGoals is the outer object and hands its tasks and
 * daily summaries to their own conversions. Each reader uses the same keys as its writer, so the
 * two must change together. The readers look at structure and types, not at whether the values
 * agree with the goal rules.
 */
#include "PokemonKit/PokemonGoals.h"

#include "PokemonKit/PokemonCoding.h"

#include <cmath>

namespace nimbrel {

using namespace pokemonjson;

// The miss chance is raised to 1.25, so razz helps most in the middle range and leaves 0 and 1 as
// they are. With q at 0.5 the result is about 0.58.
double probability(PokemonBerry berry, PokemonBall ball, double base) {
    const double q = probability(ball, base, false);
    if (berry == PokemonBerry::razz)
        return 1.0 - std::pow(1.0 - q, 1.25);
    return q;
}

// Spelled out because the raw values are heart thresholds (0, 5, 30, 100), so adding one to a rank
// would not give the next.
std::optional<PokemonBuddyRank> next(PokemonBuddyRank rank) {
    switch (rank) {
    case PokemonBuddyRank::new_:
        return PokemonBuddyRank::good;
    case PokemonBuddyRank::good:
        return PokemonBuddyRank::great;
    case PokemonBuddyRank::great:
        return PokemonBuddyRank::best;
    case PokemonBuddyRank::best:
        break;
    }
    return std::nullopt;
}

// The target comes from the saved text, not from goalTarget, so a task whose target disagrees with
// its kind passes through here unchanged.
PokemonGoalTask PokemonGoalTask::fromJson(const Value& value) {
    const ObjectReader r(value);
    PokemonGoalTask t;
    t.kind = r.read(QStringLiteral("kind"), readEnum<PokemonGoalKind>);
    t.terrain = r.read(QStringLiteral("terrain"), readEnum<PokemonTerrain>);
    t.target = r.integer(QStringLiteral("target"));
    t.progress = r.integer(QStringLiteral("progress"));
    t.claimed = r.boolean(QStringLiteral("claimed"));
    return t;
}

Value PokemonGoalTask::toJson() const {
    Value out = Value::object();
    out.insert(QStringLiteral("kind"), enumValue(kind));
    out.insert(QStringLiteral("terrain"), enumValue(terrain));
    out.insert(QStringLiteral("target"), Value::integer(target));
    out.insert(QStringLiteral("progress"), Value::integer(progress));
    out.insert(QStringLiteral("claimed"), Value::boolean(claimed));
    return out;
}

// Counts and sets are read independently; nothing here compares the total of catches with the
// counts per species.
PokemonDailySummary PokemonDailySummary::fromJson(const Value& value) {
    const ObjectReader r(value);
    PokemonDailySummary s;
    s.day = r.string(QStringLiteral("day"));
    s.catches = r.integer(QStringLiteral("catches"));
    s.shiny = r.integer(QStringLiteral("shiny"));
    s.newSpecies = r.read(QStringLiteral("newSpecies"), readIntegerSet);
    // JSON keys are text, so the species ids are stored as decimal strings and turned back into
    // numbers here.
    s.species = r.read(QStringLiteral("species"), [](const Value& v) {
        QMap<qint64, qint64> out;
        for (const Member& m : expectObject(v).members()) {
            const auto id = parseDecimalKey(m.key);
            // One bad key fails the whole decoding instead of being dropped, which would silently
            // lose that species' catches.
            if (!id)
                throw PokemonDecodingError(QStringLiteral("not a species id: \"%1\"").arg(m.key));
            out.insert(*id, within(m.key, [&] { return expectInteger(m.value); }));
        }
        return out;
    });
    s.albums = r.read(QStringLiteral("albums"), readEnumSet<PokemonAlbum>);
    return s;
}

Value PokemonDailySummary::toJson() const {
    Value out = Value::object();
    out.insert(QStringLiteral("day"), Value::string(day));
    out.insert(QStringLiteral("catches"), Value::integer(catches));
    out.insert(QStringLiteral("shiny"), Value::integer(shiny));
    out.insert(QStringLiteral("newSpecies"), integerSetValue(newSpecies));
    Value perSpecies = Value::object();
    // The map is walked in ascending numeric order, so species 2 is inserted before species 10,
    // although as text "10" would sort first.
    for (auto it = species.begin(); it != species.end(); ++it)
        perSpecies.insert(QString::number(it.key()), Value::integer(it.value()));
    out.insert(QStringLiteral("species"), perSpecies);
    out.insert(QStringLiteral("albums"), enumSetValue(albums));
    return out;
}

// Only the three albums may be missing, which means that none is chosen. The other keys are
// required, even when their lists or maps are empty.
PokemonGoals PokemonGoals::fromJson(const Value& value) {
    const ObjectReader r(value);
    PokemonGoals g;
    g.rewardAlbum = r.readOptional(QStringLiteral("rewardAlbum"), readEnum<PokemonAlbum>);
    g.trackedAlbum = r.readOptional(QStringLiteral("trackedAlbum"), readEnum<PokemonAlbum>);
    g.lureAlbum = r.readOptional(QStringLiteral("lureAlbum"), readEnum<PokemonAlbum>);
    g.lureRemaining = r.integer(QStringLiteral("lureRemaining"));
    g.tasks = r.read(QStringLiteral("tasks"), [](const Value& v) {
        const auto items = readArray<PokemonGoalTask>(v, PokemonGoalTask::fromJson);
        return QList<PokemonGoalTask>(items.begin(), items.end());
    });
    // Keys stay plain text and are not matched against PokemonBerry here; berryCount finds an
    // entry by the berry's raw value.
    g.berries = r.read(QStringLiteral("berries"), readIntegerMap);
    // Each variant id leads to the set of heart thresholds already paid, for example 5 and 30
    // after the good and great milestones.
    g.buddyRewards = r.read(QStringLiteral("buddyRewards"), [](const Value& v) {
        return readMap<std::set<qint64>>(v, readIntegerSet);
    });
    g.summaries = r.read(QStringLiteral("summaries"), [](const Value& v) {
        const auto items = readArray<PokemonDailySummary>(v, PokemonDailySummary::fromJson);
        return QList<PokemonDailySummary>(items.begin(), items.end());
    });
    return g;
}

// An album that is not set is left out rather than written as null, and readOptional in fromJson
// turns the missing key back into an empty value.
Value PokemonGoals::toJson() const {
    Value out = Value::object();
    if (rewardAlbum)
        out.insert(QStringLiteral("rewardAlbum"), enumValue(*rewardAlbum));
    if (trackedAlbum)
        out.insert(QStringLiteral("trackedAlbum"), enumValue(*trackedAlbum));
    if (lureAlbum)
        out.insert(QStringLiteral("lureAlbum"), enumValue(*lureAlbum));
    out.insert(QStringLiteral("lureRemaining"), Value::integer(lureRemaining));
    Value taskList = Value::array();
    for (const PokemonGoalTask& t : tasks)
        taskList.append(t.toJson());
    out.insert(QStringLiteral("tasks"), taskList);
    out.insert(QStringLiteral("berries"), integerMapValue(berries));
    out.insert(QStringLiteral("buddyRewards"), mapValue(buddyRewards, integerSetValue));
    // The array keeps the order of the list, and the journal depends on that because its days are
    // held in ascending order.
    Value days = Value::array();
    for (const PokemonDailySummary& s : summaries)
        days.append(s.toJson());
    out.insert(QStringLiteral("summaries"), days);
    return out;
}

} // namespace nimbrel
