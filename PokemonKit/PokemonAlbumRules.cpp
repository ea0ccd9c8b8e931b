// Albums: following one, its lure and its reward; claiming them; the pinned target; and the
// three legend trails.
#include "PokemonKit/PokemonAlbumRules.h"

#include "PokemonKit/PokemonProgress.h"

#include <algorithm>

namespace nimbrel {

PokemonTerrain terrain(PokemonAlbum album) {
    switch (album) {
    case PokemonAlbum::starters:
    case PokemonAlbum::eevee:
        return PokemonTerrain::all;
    case PokemonAlbum::forest:
        return PokemonTerrain::forest;
    case PokemonAlbum::ocean:
        return PokemonTerrain::water;
    case PokemonAlbum::mountain:
        return PokemonTerrain::mountain;
    case PokemonAlbum::volcano:
        return PokemonTerrain::volcano;
    case PokemonAlbum::cave:
        return PokemonTerrain::cave;
    case PokemonAlbum::meadow:
        return PokemonTerrain::meadow;
    }
    // Reached only by a value outside the enum. Without a default case above, the compiler can
    // warn when a new album has no terrain.
    return PokemonTerrain::all;
}

bool isTerrainAlbum(PokemonAlbum album) {
    // The test excludes by name, so an album added to the enum counts as a terrain album, with
    // that claim reward, unless it is listed here.
    return album != PokemonAlbum::starters && album != PokemonAlbum::eevee &&
           album != PokemonAlbum::forest;
}

namespace {

bool caughtAnyVariant(const QList<PokemonCatch>& caught, qint64 speciesID) {
    // Only the species id is compared, so a shiny copy counts as much as a plain one.
    return std::any_of(caught.begin(), caught.end(),
                       [&](const PokemonCatch& c) { return c.pokemon.speciesID == speciesID; });
}

// The legend's species when the catalogue holds it in an open generation.
bool legendOpen(const PokemonProgress& p, PokemonLegend legend, const PokemonCatalog& catalog) {
    const PokemonSpecies* s = findSpecies(catalog, rawValue(legend));
    return s && s->generation <= p.unlockedGeneration(catalog);
}

} // namespace

// --- Following an album, its lure and its reward --------------------------------------------

bool PokemonProgress::trackAlbum(std::optional<PokemonAlbum> album) {
    // An empty value stops following. A lure already running is not affected, because it keeps its
    // own album in lureAlbum.
    goals.trackedAlbum = album;
    return true;
}

QList<PokemonSpecies> PokemonProgress::missingSpecies(PokemonAlbum album,
                                                      const PokemonCatalog& catalog,
                                                      bool unlockedOnly) const {
    const QList<qint64> wanted = species(album);
    // The 0 is never compared: the generation test below looks at unlockedOnly first.
    const qint64 open = unlockedOnly ? unlockedGeneration(catalog) : 0;
    QList<PokemonSpecies> missing;
    for (const PokemonSpecies& s : catalog) {
        // The walk goes over the catalogue, so album species it lacks are not reported. An empty
        // result therefore does not prove the album complete; claimAlbum counts against the full
        // species list instead.
        if (!wanted.contains(s.id) || caughtAnyVariant(caught, s.id))
            continue;
        if (unlockedOnly && s.generation > open)
            continue;
        missing.append(s);
    }
    return missing;
}

std::optional<PokemonTerrain>
PokemonProgress::suggestedTerrain(PokemonAlbum album, const PokemonCatalog& catalog) const {
    const QList<PokemonSpecies> missing = missingSpecies(album, catalog, true);
    if (missing.isEmpty())
        return std::nullopt;
    if (album != PokemonAlbum::starters && album != PokemonAlbum::eevee)
        return nimbrel::terrain(album); // the member `terrain` hides the album's property

    // Ties go to the earlier terrain, so water wins when nothing matches anywhere.
    static constexpr PokemonTerrain order[] = {PokemonTerrain::water,    PokemonTerrain::forest,
                                               PokemonTerrain::mountain, PokemonTerrain::cave,
                                               PokemonTerrain::meadow,   PokemonTerrain::volcano};
    PokemonTerrain best = order[0];
    // Starting at -1 lets water be taken even with a count of 0. With water 2, forest 5 and
    // mountain 5, forest replaces water and mountain, being no greater, does not replace forest.
    qsizetype bestCount = -1;
    for (PokemonTerrain t : order) {
        const qsizetype n = std::count_if(missing.begin(), missing.end(),
                                          [&](const PokemonSpecies& s) { return matches(t, s); });
        if (n > bestCount) {
            best = t;
            bestCount = n;
        }
    }
    return best;
}

namespace {
// The missing species of open generations of `album` that the selected terrain matches.
std::set<qint64> lureTargetsOf(const PokemonProgress& p, PokemonAlbum album,
                               const PokemonCatalog& catalog) {
    std::set<qint64> ids;
    for (const PokemonSpecies& s : p.missingSpecies(album, catalog, true)) {
        // The player's selected terrain is used, not the album's own, so switching terrain changes
        // what the lure can target.
        if (matches(p.terrain, s))
            ids.insert(s.id);
    }
    return ids;
}
} // namespace

std::set<qint64> PokemonProgress::albumLureTargets(const PokemonCatalog& catalog) const {
    // Targets are worked out anew on each call, so a species drops out as soon as it is caught.
    // Without a running lure the set is empty.
    if (goals.lureRemaining <= 0 || !goals.lureAlbum)
        return {};
    return lureTargetsOf(*this, *goals.lureAlbum, catalog);
}

bool PokemonProgress::activateAlbumLure(const PokemonCatalog& catalog) {
    // A running lure can be neither extended nor replaced; it has to run out or be cancelled
    // first.
    if (goals.lureRemaining != 0 || !goals.trackedAlbum ||
        adventure.berries < albumRules::kLureBerryCost)
        return false;
    // Checked before payment, so no berries go on a lure that has nothing to attract on the
    // selected terrain.
    if (lureTargetsOf(*this, *goals.trackedAlbum, catalog).empty())
        return false;
    adventure.berries -= albumRules::kLureBerryCost;
    // The album is copied, so following another one later does not redirect this lure.
    goals.lureAlbum = goals.trackedAlbum;
    goals.lureRemaining = albumRules::kLureEncounters;
    return true;
}

bool PokemonProgress::cancelAlbumLure() {
    if (goals.lureRemaining <= 0)
        return false;
    // The count and the album are cleared together, and the berries paid are not returned.
    goals.lureRemaining = 0;
    goals.lureAlbum.reset();
    return true;
}

bool PokemonProgress::useAlbumReward(PokemonAlbum album) {
    if (!expansion.albums.contains(album))
        return false;
    // Starters, eevee and forest carry no reward album, so using one of them clears the album set
    // earlier.
    const std::optional<PokemonAlbum> reward =
        isTerrainAlbum(album) ? std::optional(album) : std::nullopt;

    // The look changes first, on the checks that may still refuse; the reward album only once
    // the whole change stands, so that a refusal leaves everything as it was.
    switch (album) {
    case PokemonAlbum::starters:
    case PokemonAlbum::forest: {
        // This branch changes only the background, yet it refuses while the decoration in use is
        // not unlocked.
        if (!decorationUnlocked(expansion.decoration))
            return false;
        expansion.background =
            album == PokemonAlbum::starters ? PokemonBiome::coast : PokemonBiome::cave;
        break;
    }
    case PokemonAlbum::eevee:
        // The current background is passed back in, so only the decoration is asked to change.
        if (!decorate(expansion.background, PokemonDecoration::stars))
            return false;
        break;
    default:
        break;
    }
    goals.rewardAlbum = reward;
    return true;
}

// --- Claiming albums and the pinned target ---------------------------------------------------

qint64 PokemonProgress::albumCount(PokemonAlbum album) const {
    // The set counts distinct species, so an id is counted once however many copies or variants of
    // it were caught.
    std::set<qint64> found;
    for (qint64 id : species(album)) {
        if (caughtAnyVariant(caught, id))
            found.insert(id);
    }
    return static_cast<qint64>(found.size());
}

bool PokemonProgress::claimAlbum(PokemonAlbum album, PokemonDate now,
                                 const PokemonCalendar& calendar) {
    // The journal cannot place a moment that is not finite on any day.
    if (!now.isFinite() || expansion.albums.contains(album))
        return false;
    // The whole album is required, including species of generations not yet open: 7 of 8 is
    // refused.
    if (albumCount(album) != species(album).size())
        return false;
    // The insertion makes the check above refuse any second claim, so the reward is paid once. All
    // refusals come before this first change.
    expansion.albums.insert(album);
    if (isTerrainAlbum(album)) {
        grantBalls(PokemonBall::ultra, albumRules::kRewardUltraBalls);
        adventure.berries += albumRules::kRewardAdventureBerries;
        goals.berries[rawValue(PokemonBerry::razz)] += albumRules::kRewardEachBerry;
        goals.berries[rawValue(PokemonBerry::pinap)] += albumRules::kRewardEachBerry;
    }
    // Every claimed album enters the day's summary, also those that give no balls or berries.
    updateToday(now, calendar, [&](PokemonDailySummary& day) { day.albums.insert(album); });
    return true;
}

bool PokemonProgress::pinTarget(std::optional<qint64> speciesID, const PokemonCatalog& catalog) {
    // Clearing the target needs no catalogue and always succeeds.
    if (!speciesID) {
        expansion.target.reset();
        return true;
    }
    const PokemonSpecies* s = findSpecies(catalog, *speciesID);
    // The null test must come first, since the generation is read through the pointer. A species
    // already caught may still be pinned.
    if (!s || s->generation > unlockedGeneration(catalog))
        return false;
    expansion.target = *speciesID;
    return true;
}

// --- Legend trails ---------------------------------------------------------------------------

PokemonLegendTrail PokemonProgress::trail(PokemonLegend legend) const {
    // A legend without an entry reads as a default trail, and nothing is stored. The result is a
    // copy, so changes to it have to be inserted back.
    return expansion.trails.value(trailKey(legend), PokemonLegendTrail());
}

PokemonTrailProgress PokemonProgress::trailProgress(PokemonLegend legend,
                                                    const PokemonCatalog& catalog) const {
    switch (trail(legend).stage) {
    case 0: {
        std::set<QString> types;
        std::set<qint64> seen;
        for (const PokemonCatch& c : caught) {
            // Further variants of a species add no new types, so the catalogue lookup is skipped
            // for them.
            if (!seen.insert(c.pokemon.speciesID).second)
                continue;
            if (const PokemonSpecies* s = findSpecies(catalog, c.pokemon.speciesID))
                types.insert(s->types.begin(), s->types.end());
        }
        // The value is capped at the goal: catches covering grass, poison, fire and water show 3
        // of 3, not 4 of 3.
        return {std::min<qint64>(static_cast<qint64>(types.size()), 3), 3};
    }
    case 1:
        // Trips here and stamps below are totals of the whole adventure and are only read, not
        // spent, so the same two trips can serve every trail.
        return {std::min<qint64>(adventure.tripsCompleted, 2), 2};
    case 2:
        return {std::min<qint64>(adventure.stamps, 3), 3};
    default:
        // From stage 3 on, progress reads as done, so advanceTrail needs its own stage test to
        // stop there.
        return {1, 1};
    }
}

bool PokemonProgress::advanceTrail(PokemonLegend legend, const PokemonCatalog& catalog) {
    if (!legendOpen(*this, legend, catalog))
        return false;
    PokemonLegendTrail t = trail(legend);
    const PokemonTrailProgress progress = trailProgress(legend, catalog);
    if (t.stage >= albumRules::kLegendStage || progress.value < progress.goal)
        return false;
    // One call moves one stage, even when the next goal is already met; going from 0 to 3 takes
    // three calls.
    t.stage += 1;
    expansion.trails.insert(trailKey(legend), t);
    return true;
}

std::optional<PokemonIdentity> PokemonProgress::takeLegendEncounter(PokemonLegend legend,
                                                                    const PokemonCatalog& catalog) {
    const auto stored = expansion.trails.constFind(trailKey(legend));
    if (stored == expansion.trails.constEnd())
        return std::nullopt;
    PokemonLegendTrail t = *stored;
    // Encounters exist only at stage 3 and end once the trail is completed or its count reaches
    // the limit.
    if (t.stage != albumRules::kLegendStage || t.completed ||
        t.encounters >= albumRules::kMaxLegendEncounters)
        return std::nullopt;
    if (!legendOpen(*this, legend, catalog))
        return std::nullopt;
    // The first encounter is free. With one already counted, 4 berries are refused and 5 are
    // spent. This is the last check, so a refusal costs nothing.
    if (t.encounters > 0) {
        if (adventure.berries < albumRules::kLegendRetryBerries)
            return std::nullopt;
        adventure.berries -= albumRules::kLegendRetryBerries;
    }
    t.encounters += 1;
    // The trail was changed as a copy; without this insertion the count would stay at 0 and later
    // encounters would be free too.
    expansion.trails.insert(trailKey(legend), t);
    // A legend met on a trail is never shiny.
    return PokemonIdentity{rawValue(legend), false};
}

void PokemonProgress::finishLegendCatch(qint64 speciesID) {
    const std::optional<PokemonLegend> legend = fromRawValue<PokemonLegend>(speciesID);
    if (!legend)
        return;
    // The iterator is writable, so the flag set below changes the stored trail directly. The catch
    // has to be recorded before this method is called, or the collection test fails.
    const auto stored = expansion.trails.find(trailKey(*legend));
    // Only a catch that made it into the collection completes a trail: a completed trail
    // without a catch record of its legend is a save that the save check refuses.
    if (stored == expansion.trails.end() || stored->stage != albumRules::kLegendStage ||
        !caughtAnyVariant(caught, speciesID))
        return;
    stored->completed = true;
}

} // namespace nimbrel
