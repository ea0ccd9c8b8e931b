/*
 * Turns the player's record and the catalogue into the goal bar's contents and sends the bar's
 * buttons back to the store. The free function state() settles the rules without touching a store,
 * and view() turns its result into localized text and flags. The actions read the store again when
 * pressed instead of relying on what view() last returned, then pass a rule through act() to the
 * store's play(). When the base class reports a change, bump() raises the revision, which tells
 * QML to call view() again.
 */
#include "app/Pokemon/Journey/PokemonGoalBarModel.h"

#include "app/Localization/CurrentLanguage.h"
#include "app/Localization/L10n.h"
#include "app/Pokemon/Controls/PokemonViewLogic.h"

#include <algorithm>

namespace nimbrel {

namespace {

// A missing species of an open generation that the chosen terrain matches.
bool missingMatchesTerrain(const PokemonProgress& progress, PokemonAlbum album,
                           const PokemonCatalog& catalog) {
    // Kept in a named list because begin() and end() must come from the same container.
    const QList<PokemonSpecies> missing = progress.missingSpecies(album, catalog, true);
    return std::any_of(missing.begin(), missing.end(), [&](const PokemonSpecies& species) {
        return matches(progress.terrain, species);
    });
}

} // namespace

namespace PokemonGoalBar {

// Without a tracked album the result carries the berries alone: the early return leaves status at
// none, the lure not running and its button disabled, even if lure catches remain in the record.
State state(const PokemonProgress& progress, const PokemonCatalog& catalog) {
    State s;
    s.berries = progress.adventure.berries;
    s.album = progress.goals.trackedAlbum;
    if (!s.album)
        return s;
    const PokemonAlbum album = *s.album;
    s.caught = progress.albumCount(album);
    s.total = species(album).size();
    s.suggested = progress.suggestedTerrain(album, catalog);
    const bool matchHere = missingMatchesTerrain(progress, album, catalog);
    // Completion is tested first, so a full album shows complete whatever terrain is suggested. A
    // full album missing from the expansion's set is claimable; once it is in that set, it stays
    // complete but can no longer be claimed.
    if (s.caught == s.total) {
        s.status = PokemonGoalStatus::complete;
        s.claimable = !progress.expansion.albums.contains(album);
    } else if (!s.suggested) {
        // No suggested terrain while species are still missing.
        s.status = PokemonGoalStatus::unlock;
    } else {
        // A suggestion alone does not send the player away: if the present terrain already matches
        // a missing species, the slot stays empty.
        s.status = matchHere ? PokemonGoalStatus::none : PokemonGoalStatus::goTo;
    }

    s.lure.running = progress.goals.lureRemaining > 0;
    if (s.lure.running) {
        // The lure keeps its remaining count while paused; paused means that it has no targets at
        // the moment, and it changes nothing but the text.
        const bool paused = progress.albumLureTargets(catalog).empty();
        s.lure.text = L(paused ? QStringLiteral("pokemonViews.goal.lurePaused")
                               : QStringLiteral("pokemonViews.goal.lure"),
                        {progress.goals.lureRemaining});
    }
    // Needs both conditions: 3 berries with a match here enable the button, while 2 berries, or 10
    // without a match, do not. A running lure does not disable it.
    s.lure.useEnabled = progress.adventure.berries >= 3 && matchHere;
    return s;
}

} // namespace PokemonGoalBar

PokemonGoalBarModel::PokemonGoalBarModel(QObject* parent)
    : PokemonStoreViewModel({&PokemonStore::progressChanged}, parent) {
    connect(this, &PokemonStoreViewModel::changed, this, &PokemonGoalBarModel::bump);
}

PokemonGoalBarInfo PokemonGoalBarModel::view() const {
    PokemonGoalBarInfo info;
    if (!store())
        return info;
    // One State feeds the whole card, so the texts and flags below cannot disagree with each
    // other.
    const PokemonGoalBar::State s = PokemonGoalBar::state(store()->progress(), store()->catalog());
    switch (s.status) {
    case PokemonGoalStatus::complete:
        info.statusText = L(QStringLiteral("pokemonViews.goal.complete"));
        break;
    case PokemonGoalStatus::unlock:
        info.statusText = L(QStringLiteral("pokemonViews.goal.unlock"));
        break;
    case PokemonGoalStatus::none:
    case PokemonGoalStatus::goTo:
        break;
    }
    info.tracked = s.album.has_value();
    info.title = s.album ? albumTitle(*s.album) : QString();
    // Reads "0/0" when no album is tracked; `tracked` tells that case apart.
    info.count = QString::number(s.caught) + QLatin1Char('/') + QString::number(s.total);
    info.prompt = L(QStringLiteral("pokemonViews.goal.prompt"));
    // Sent to QML as the enum's number (none 0, complete 1, unlock 2, goTo 3), so reordering the
    // enum changes what the view receives.
    info.status = int(s.status);
    info.complete = s.status == PokemonGoalStatus::complete;
    info.goToVisible = s.status == PokemonGoalStatus::goTo;
    info.claimVisible = s.claimable;
    info.claimTitle = L(QStringLiteral("pokemon.journey.claim"));
    info.goToTitle = s.suggested
                         ? L(QStringLiteral("pokemonViews.goTo"), {terrainTitle(*s.suggested)})
                         : QString();
    info.lureRunning = s.lure.running;
    info.lureText = s.lure.text;
    info.lureHelp = L(QStringLiteral("pokemonViews.goal.lureHelp"));
    info.stopTitle = L(QStringLiteral("pokemonViews.goal.stop"));
    info.stopHelp = L(QStringLiteral("pokemonViews.goal.stopHelp"));
    info.useTitle = L(QStringLiteral("pokemonViews.goal.use"));
    info.useHelp = L(QStringLiteral("pokemonViews.goal.useHelp"));
    info.useEnabled = s.lure.useEnabled;
    info.berries = QString::number(s.berries) + QStringLiteral(" ●");
    info.berriesLabel = L(QStringLiteral("pokemonViews.goal.berries"), {s.berries});
    return info;
}

void PokemonGoalBarModel::claim() {
    if (!store() || !store()->progress().goals.trackedAlbum)
        return;
    // Album, time and calendar are taken before the rule runs, so the rule works on fixed values
    // and not on the record it is changing.
    const PokemonAlbum album = *store()->progress().goals.trackedAlbum;
    const PokemonDate now = store()->now();
    const PokemonCalendar calendar = store()->calendar();
    act([&](PokemonProgress& p) { return p.claimAlbum(album, now, calendar); });
}

void PokemonGoalBarModel::goToSuggested() {
    if (!store() || !store()->progress().goals.trackedAlbum)
        return;
    const PokemonCatalog& catalog = store()->catalog();
    // Worked out afresh from the current record, so the terrain selected is the one that fits now,
    // even if the card was drawn earlier. It may be empty, in which case nothing is selected.
    const auto suggested =
        store()->progress().suggestedTerrain(*store()->progress().goals.trackedAlbum, catalog);
    if (!suggested)
        return;
    act([&](PokemonProgress& p) { return p.selectTerrain(*suggested, catalog); });
}

void PokemonGoalBarModel::useLure() {
    if (!store())
        return;
    const PokemonCatalog& catalog = store()->catalog();
    act([&](PokemonProgress& p) { return p.activateAlbumLure(catalog); });
}

void PokemonGoalBarModel::stopLure() {
    act([](PokemonProgress& p) { return p.cancelAlbumLure(); });
}

// Shared path for the four actions. The store is checked here too, which is why stopLure() needs
// no check of its own.
void PokemonGoalBarModel::act(const std::function<bool(PokemonProgress&)>& rule) {
    if (store())
        store()->play(rule);
}

// The number itself means nothing; its change makes QML bindings that read it evaluate again.
void PokemonGoalBarModel::bump() {
    ++m_revision;
    emit revisionChanged();
}

} // namespace nimbrel
