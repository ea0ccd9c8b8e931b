/*
 * Ranks the albums, describes the opened card and passes the player's actions to the store. The
 * rules in PokemonAlbums work on the record alone, while the model adds the view state: the
 * expanded album, the species whose hint is open and the today section. Actions take raw integers
 * from QML, turn them back into enum values and change the record inside a commit, guarded by
 * canAct. Changes of the view state and of the store both end in bump, whose revision tells
 * readers to fetch albums and cards again.
 */
#include "app/Pokemon/Journey/PokemonAlbumModel.h"

#include "PokemonKit/PokemonAlbumRules.h"
#include "PokemonKit/PokemonEvolutionRules.h"
#include "app/Localization/CurrentLanguage.h"
#include "app/Localization/L10n.h"
#include "app/Pokemon/Controls/PokemonViewLogic.h"

#include <algorithm>
#include <tuple>

namespace nimbrel {

namespace {

QString text(const char* key) {
    return L(QStringLiteral("pokemonViews.album.") + QLatin1String(key));
}

// Compares with the known cases instead of casting, so a number that matches no album gives
// nothing and the callers leave the record alone.
std::optional<PokemonAlbum> albumFrom(int raw) {
    for (const PokemonAlbum album : allCases<PokemonAlbum>())
        if (int(album) == raw)
            return album;
    return std::nullopt;
}

std::optional<PokemonTerrain> terrainFrom(int raw) {
    for (const PokemonTerrain terrain : allCases<PokemonTerrain>())
        if (int(terrain) == raw)
            return terrain;
    return std::nullopt;
}

} // namespace

namespace PokemonAlbums {

// Only the species number counts, so a shiny copy fills the same place as a plain one.
bool ownsSpecies(const PokemonProgress& progress, qint64 speciesID) {
    return std::any_of(progress.caught.cbegin(), progress.caught.cend(),
                       [&](const PokemonCatch& c) { return c.pokemon.speciesID == speciesID; });
}

// A lower score puts an album higher: 0 tracked, 1 complete and ready to claim, 2 still open, 3
// held up by a locked generation, 4 claimed. The order of the tests matters: a tracked album stays
// at 0 even when it is claimed.
int score(const PokemonProgress& progress, PokemonAlbum album, const PokemonCatalog& catalog) {
    if (progress.goals.trackedAlbum == album)
        return 0;
    const bool claimed = progress.expansion.albums.contains(album);
    if (!claimed && progress.albumCount(album) == species(album).size())
        return 1;
    if (claimed)
        return 4;
    const qint64 open = progress.unlockedGeneration(catalog);
    const QList<PokemonSpecies> missing = progress.missingSpecies(album, catalog, false);
    // One species out of reach is enough: with generation 2 unlocked and missing species of
    // generations 1 and 3, the score is 3.
    if (std::any_of(missing.cbegin(), missing.cend(),
                    [&](const PokemonSpecies& s) { return s.generation > open; }))
        return 3;
    return 2;
}

QList<PokemonAlbum> ordered(const PokemonProgress& progress, const PokemonCatalog& catalog) {
    QList<PokemonAlbum> albums = allCases<PokemonAlbum>();
    QList<std::pair<int, PokemonAlbum>> scored;
    for (const PokemonAlbum album : albums)
        scored.append({score(progress, album, catalog), album});
    // Albums with equal scores keep the order of allCases, so the list does not shuffle between
    // reads.
    std::stable_sort(scored.begin(), scored.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    albums.clear();
    for (const auto& [s, album] : scored)
        albums.append(album);
    return albums;
}

bool usingReward(const PokemonProgress& progress, PokemonAlbum album) {
    if (isTerrainAlbum(album))
        return progress.goals.rewardAlbum == album;
    // A chosen reward album takes precedence over the older background and decoration values, so
    // none of the albums below counts as in use then.
    if (progress.goals.rewardAlbum)
        return false;
    // These rewards are recognised by the background or decoration they set, not by an album
    // stored in the record.
    switch (album) {
    case PokemonAlbum::starters:
        return progress.expansion.background == PokemonBiome::coast;
    case PokemonAlbum::forest:
        return progress.expansion.background == PokemonBiome::cave;
    case PokemonAlbum::eevee:
        return progress.expansion.decoration == PokemonDecoration::stars;
    default:
        return false;
    }
}

QString statusMark(const PokemonProgress& progress, const PokemonCatalog& catalog,
                   qint64 speciesID) {
    // Ownership is tested before the lock, so an owned species shows its tick even when its
    // generation is still locked.
    if (ownsSpecies(progress, speciesID))
        return QStringLiteral("✓");
    const PokemonSpecies* s = findSpecies(catalog, speciesID);
    // A species missing from the catalogue is treated as generation 1. With generation 1 unlocked,
    // a species of generation 2 gets the lock and one of generation 1 the question mark.
    const qint64 generation = s ? s->generation : 1;
    return progress.unlockedGeneration(catalog) < generation ? QStringLiteral("🔒")
                                                             : QStringLiteral("?");
}

QString symbol(PokemonAlbum album, bool claimed) {
    // The seal replaces the album's own symbol once its reward is claimed.
    if (claimed)
        return QStringLiteral("checkmark.seal.fill");
    switch (album) {
    case PokemonAlbum::starters:
    case PokemonAlbum::eevee:
        return QStringLiteral("globe.asia.australia.fill");
    case PokemonAlbum::forest:
        return QStringLiteral("tree.fill");
    case PokemonAlbum::ocean:
        return QStringLiteral("water.waves");
    case PokemonAlbum::mountain:
        return QStringLiteral("mountain.2.fill");
    case PokemonAlbum::volcano:
        return QStringLiteral("flame.fill");
    case PokemonAlbum::cave:
        return QStringLiteral("moon.stars.fill");
    case PokemonAlbum::meadow:
        return QStringLiteral("leaf.fill");
    }
    return {};
}

std::pair<QString, QString> habitatFor(PokemonTerrain terrain) {
    switch (terrain) {
    case PokemonTerrain::water:
        return {QStringLiteral("sea"), QStringLiteral("water")};
    case PokemonTerrain::forest:
        return {QStringLiteral("forest"), QStringLiteral("grass")};
    case PokemonTerrain::mountain:
        return {QStringLiteral("mountain"), QStringLiteral("rock")};
    case PokemonTerrain::cave:
        return {QStringLiteral("cave"), QStringLiteral("ghost")};
    case PokemonTerrain::volcano:
        // Volcano shares the mountain habitat and differs only by its type.
        return {QStringLiteral("mountain"), QStringLiteral("fire")};
    case PokemonTerrain::meadow:
    case PokemonTerrain::all:
        return {QStringLiteral("grassland"), QStringLiteral("normal")};
    }
    return {QStringLiteral("grassland"), QStringLiteral("normal")};
}

} // namespace PokemonAlbums

PokemonAlbumModel::PokemonAlbumModel(QObject* parent)
    : PokemonStoreViewModel({&PokemonStore::progressChanged, &PokemonStore::enabledChanged,
                             &PokemonStore::errorMessageChanged},
                            parent) {
    // Whatever makes the base class emit changed also raises the revision, so readers need to
    // watch just that one value.
    connect(this, &PokemonStoreViewModel::changed, this, &PokemonAlbumModel::bump);
}

// Chooses the expanded card for the new store. With a null store appear returns at once, and
// neither the card nor the revision changes.
void PokemonAlbumModel::storeSet() {
    appear();
}

void PokemonAlbumModel::setTodayOpen(bool open) {
    if (m_todayOpen == open)
        return;
    m_todayOpen = open;
    bump();
}

void PokemonAlbumModel::bump() {
    ++m_revision;
    emit revisionChanged();
}

// The common guard of the actions that commit; it also covers the null store, so they may use
// store() freely after it.
bool PokemonAlbumModel::canAct() const {
    return store() && store()->playable();
}

void PokemonAlbumModel::appear() {
    if (!store())
        return;
    const PokemonProgress& p = store()->progress();
    // The tracked album scores 0 and would come first in ordered anyway; taking it directly saves
    // the ranking. The list holds every case of the enum, so first() has an element.
    m_expanded = p.goals.trackedAlbum
                     ? p.goals.trackedAlbum
                     : std::optional(PokemonAlbums::ordered(p, store()->catalog()).first());
    bump();
}

QList<PokemonAlbumHeader> PokemonAlbumModel::albums() const {
    QList<PokemonAlbumHeader> out;
    if (!store())
        return out;
    const PokemonProgress& p = store()->progress();
    for (const PokemonAlbum album : PokemonAlbums::ordered(p, store()->catalog())) {
        const qint64 owned = p.albumCount(album);
        const qsizetype total = species(album).size();
        // With 3 of 6 species owned the header shows "3/6" and a fraction of 0.5; the test on
        // total avoids dividing by zero for an empty album.
        out.append({int(album), albumTitle(album),
                    PokemonAlbums::symbol(album, p.expansion.albums.contains(album)),
                    p.goals.trackedAlbum == album, QStringLiteral("%1/%2").arg(owned).arg(total),
                    total > 0 ? double(owned) / double(total) : 0.0, m_expanded == album});
    }
    return out;
}

// Uses the store without a check, so callers must make sure that there is one, as card does.
PokemonAlbumHint PokemonAlbumModel::hint(const PokemonSpecies& s) const {
    const PokemonProgress& p = store()->progress();
    const PokemonCatalog& catalog = store()->catalog();
    PokemonAlbumHint out;
    out.shown = true;
    // A species of a locked generation gets the lock text and no terrains, as hunting for it would
    // not help yet.
    if (p.unlockedGeneration(catalog) < s.generation) {
        out.locked = true;
        out.text = L(QStringLiteral("pokemonViews.album.locked"), {s.generation});
    } else {
        out.locked = false;
        out.text = text("canAppearIn");
        // The case all matches no particular place, so it is not offered as a terrain to choose.
        for (const PokemonTerrain terrain : allCases<PokemonTerrain>())
            if (terrain != PokemonTerrain::all && matches(terrain, s))
                out.terrains.append({int(terrain), terrainTitle(terrain)});
    }
    // Evolution is described for locked species too. It stays empty when the species has no
    // earlier form or that form is not in the catalogue.
    if (s.evolvesFrom) {
        if (const PokemonSpecies* from = store()->species(*s.evolvesFrom)) {
            const qint64 cost = evolutionCandyCost(s, catalog);
            const bool stone = needsEvolutionStone(s);
            out.evolution = L(stone ? QStringLiteral("pokemonViews.album.evolveStone")
                                    : QStringLiteral("pokemonViews.album.evolve"),
                              {from->name, cost});
        }
    }
    return out;
}

PokemonAlbumCard PokemonAlbumModel::card(int raw) const {
    PokemonAlbumCard out;
    const auto album = albumFrom(raw);
    if (!store() || !album)
        return out;
    const PokemonProgress& p = store()->progress();
    const PokemonCatalog& catalog = store()->catalog();
    const QList<qint64> ids = species(*album);

    for (const qint64 id : ids) {
        const PokemonSpecies* s = store()->species(id);
        // A species the catalogue does not know still gets its cell, named by number, such as
        // "#133", so the cells always match the album's list.
        out.cells.append({int(id), s ? s->name : QStringLiteral("#%1").arg(id),
                          PokemonAlbums::statusMark(p, catalog, id),
                          PokemonAlbums::ownsSpecies(p, id), m_hintID == id});
    }
    out.help = text("help");

    // track and hunt can expand another card without clearing the hint, so the hint is shown only
    // where the album contains its species.
    if (m_hintID && ids.contains(*m_hintID))
        if (const PokemonSpecies* s = store()->species(*m_hintID))
            out.hint = hint(*s);

    const PokemonTerrain preview = albumRewardPreviewTerrain(*album);
    std::tie(out.reward.habitat, out.reward.primaryType) = PokemonAlbums::habitatFor(preview);
    out.reward.symbol =
        *album == PokemonAlbum::eevee ? QStringLiteral("star.fill") : QStringLiteral("gift.fill");
    out.reward.title = albumRewardTitle(*album);

    const qint64 owned = p.albumCount(*album);
    // Decides between working on the album and claiming it: 3 of 6 offers tracking and leaves the
    // claim disabled, 6 of 6 does the reverse.
    const bool incomplete = owned < ids.size();
    const bool tracked = p.goals.trackedAlbum == *album;
    const bool claimed = p.expansion.albums.contains(*album);
    const bool using_ = PokemonAlbums::usingReward(p, *album);
    // There may be no suggestion, and then the hunt button stays hidden and its text empty.
    const std::optional<PokemonTerrain> suggested = p.suggestedTerrain(*album, catalog);
    PokemonAlbumActions& actions = out.actions;
    actions.showTrack = incomplete;
    actions.trackText = tracked ? text("untrack") : text("track");
    actions.trackProminent = !tracked;
    actions.showHunt = incomplete && suggested.has_value();
    actions.huntText = suggested
                           ? L(QStringLiteral("pokemonViews.huntIn"), {terrainTitle(*suggested)})
                           : QString();
    actions.claimed = claimed;
    actions.useText = using_ ? text("inUse") : text("use");
    actions.useEnabled = !using_;
    actions.claimText = L(QStringLiteral("pokemon.journey.claim"));
    actions.claimEnabled = !incomplete;
    return out;
}

QString PokemonAlbumModel::todayTitle() const {
    return text("today");
}

void PokemonAlbumModel::toggleCard(int raw) {
    const auto album = albumFrom(raw);
    if (!album)
        return;
    // At most one card is expanded: a second tap closes it, and a tap on another card moves the
    // expansion there. The hint closes in both cases.
    m_expanded = m_expanded == album ? std::nullopt : album;
    m_hintID.reset();
    bump();
}

void PokemonAlbumModel::toggleHint(int speciesID) {
    // The same species again closes its hint, while another one replaces it. The number is not
    // checked, since one that is in no album simply matches no cell.
    if (m_hintID == speciesID)
        m_hintID.reset();
    else
        m_hintID = speciesID;
    bump();
}

void PokemonAlbumModel::track(int raw) {
    const auto album = albumFrom(raw);
    if (!album)
        return;
    if (canAct()) {
        // Read before the commit, so the change is a plain switch: a tracked album is released,
        // any other takes its place.
        const bool tracked = store()->progress().goals.trackedAlbum == *album;
        store()->commit([&](PokemonProgress& p) {
            p.trackAlbum(tracked ? std::nullopt : album);
            return true;
        });
    }
    // Outside the canAct block, so the card opens even when the game cannot be played at the
    // moment.
    m_expanded = album;
    bump();
}

void PokemonAlbumModel::hunt(int raw) {
    const auto album = albumFrom(raw);
    if (!album)
        return;
    if (canAct()) {
        // Without a suggested terrain nothing is committed, so the album is not tracked either.
        if (const auto terrain = store()->progress().suggestedTerrain(*album, store()->catalog())) {
            const PokemonCatalog& catalog = store()->catalog();
            // A terrain the rules refuse drops the tracking too: one change or none.
            store()->commit([&](PokemonProgress& p) {
                p.trackAlbum(album);
                return p.selectTerrain(*terrain, catalog);
            });
        }
    }
    m_expanded = album;
    bump();
}

void PokemonAlbumModel::useReward(int raw) {
    const auto album = albumFrom(raw);
    // The result of useAlbumReward is handed to commit, so a refused reward leaves the record as
    // it was.
    if (album && canAct())
        store()->commit([&](PokemonProgress& p) { return p.useAlbumReward(*album); });
}

void PokemonAlbumModel::claim(int raw) {
    const auto album = albumFrom(raw);
    if (!album || !canAct())
        return;
    // Time and calendar come from the store instead of the system clock, so a claim is dated by
    // the same clock as the rest of the game.
    const PokemonDate now = store()->now();
    const PokemonCalendar& calendar = store()->calendar();
    store()->commit([&](PokemonProgress& p) { return p.claimAlbum(*album, now, calendar); });
}

void PokemonAlbumModel::selectHintTerrain(int raw) {
    const auto terrain = terrainFrom(raw);
    if (!terrain || !canAct())
        return;
    const PokemonCatalog& catalog = store()->catalog();
    // Changes the terrain alone; unlike hunt it leaves the tracked album and the expanded card as
    // they are.
    store()->commit([&](PokemonProgress& p) { return p.selectTerrain(*terrain, catalog); });
}

} // namespace nimbrel
