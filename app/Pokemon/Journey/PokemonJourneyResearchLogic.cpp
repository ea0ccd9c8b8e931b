/*
 * Turns saved progress into display rows for research cards, goal tasks and legend trails. The
 * builders compare progress with a target and derive the texts, the bar fraction and the button
 * flags from that, without changing the record. Results are snapshots, so they have to be built
 * again after the progress or the interface language changes. The flags only describe the buttons;
 * carrying out a press is left to the callers.
 */
#include "app/Pokemon/Journey/PokemonJourneyResearchLogic.h"

#include "PokemonKit/PokemonAlbumRules.h"
#include "app/Localization/L10n.h"
#include "app/Pokemon/Art/PokemonArt.h"
#include "app/Pokemon/Controls/PokemonViewLogic.h"

#include <algorithm>

namespace nimbrel {

namespace {

// The key must be plain Latin-1 text without the prefix, which is added here.
QString text(const char* key) {
    return L(QStringLiteral("pokemonViews.") + QLatin1String(key));
}

// Neither number is capped, so progress past the goal shows as it is, for example "7/5".
QString countText(qint64 value, qint64 goal) {
    return QString::number(value) + QLatin1Char('/') + QString::number(goal);
}

// A target of 0 never comes from the rules; it reads as no progress rather than a division.
double fraction(qint64 value, qint64 goal) {
    // Both sides become doubles first, since integer division would turn 3 of 4 into 0 instead of
    // 0.75. There is no upper limit: 6 of 4 gives 1.5.
    return goal == 0 ? 0.0 : double(value) / double(goal);
}

} // namespace

namespace PokemonResearchPane {

QString legendGroupTitle() {
    return text("research.legendGroup");
}

QString researchGroupTitle() {
    return text("research.researchGroup");
}

CardRow cardRow(const PokemonResearchCard& card) {
    // The goal follows from the kind of card; the card itself supplies only its progress and
    // claimed flag.
    const qint64 goal = target(card.kind);
    CardRow row;
    row.kind = card.kind;
    row.title = L(QStringLiteral("pokemon.journey.task.") + rawValue(card.kind));
    row.symbol = card.claimed ? QStringLiteral("checkmark.seal.fill")
                              : QStringLiteral("doc.text.magnifyingglass");
    row.symbolColor = card.claimed ? PokemonIslandStyle::accent() : PokemonIslandStyle::secondary();
    row.fraction = fraction(card.progress, goal);
    row.count = countText(card.progress, goal);
    row.button = L(card.claimed ? QStringLiteral("pokemon.journey.claimed")
                                : QStringLiteral("pokemon.journey.claim"));
    // At 4 of 5 the button is disabled, at 5 of 5 it is enabled, and once claimed it stays
    // disabled whatever the progress.
    row.claimEnabled = !card.claimed && card.progress >= goal;
    return row;
}

Journal journal(const PokemonAdventure& adventure, bool encounterShown) {
    Journal j;
    j.title = L(QStringLiteral("pokemon.journey.round"), {adventure.researchRound});
    j.stamps = Lplural(QStringLiteral("pokemon.journey.stamps"), double(adventure.stamps));
    j.hint = L(QStringLiteral("pokemon.journey.researchHint"));
    j.showSpecial = adventure.specialEncounter.has_value();
    j.specialTitle = L(QStringLiteral("pokemon.journey.specialEncounter"));
    // A waiting encounter stays visible while another one is on the desktop, but cannot be started
    // until that one is gone.
    j.specialEnabled = j.showSpecial && !encounterShown;
    for (const PokemonResearchCard& card : adventure.research)
        j.cards.append(cardRow(card));
    j.finishTitle = L(QStringLiteral("pokemon.journey.finishResearch"));
    // An empty card list counts as all claimed, because std::all_of is true for an empty range.
    const bool allClaimed = std::all_of(adventure.research.begin(), adventure.research.end(),
                                        [](const PokemonResearchCard& c) { return c.claimed; });
    // A special encounter still waiting blocks the end of the round, even with every card claimed.
    j.finishEnabled = allClaimed && !adventure.specialEncounter;
    return j;
}

} // namespace PokemonResearchPane

namespace PokemonGoalPane {

QString heading() {
    return text("tasks.heading");
}

QString rewardNote() {
    return text("tasks.rewardNote");
}

QString newTasksTitle() {
    return text("tasks.new");
}

QString taskTitle(const PokemonGoalTask& task) {
    switch (task.kind) {
    case PokemonGoalKind::catches:
        return text("tasks.catch");
    case PokemonGoalKind::terrain:
        // The unrestricted terrain has its own wording, as there is no terrain name to insert into
        // the sentence.
        if (task.terrain == PokemonTerrain::all)
            return text("tasks.catchAny");
        return L(QStringLiteral("pokemonViews.catchMatching"), {terrainTitle(task.terrain)});
    // This kind has no title, so its row shows an empty one.
    case PokemonGoalKind::focus:
        return {};
    case PokemonGoalKind::hatch:
        return text("tasks.hatch");
    case PokemonGoalKind::trip:
        return text("tasks.trip");
    case PokemonGoalKind::buddy:
        return text("tasks.buddy");
    }
    return {};
}

TaskRow taskRow(const PokemonGoalTask& task) {
    // Title and claim button switch over together: at 2 of 3 the title is enabled and claiming is
    // not, at 3 of 3 it is the reverse. After claiming, both are disabled as long as the progress
    // stays at its target.
    const bool reached = task.progress >= task.target;
    TaskRow row;
    row.kind = task.kind;
    row.title = taskTitle(task);
    row.titleEnabled = !reached;
    row.fraction = fraction(task.progress, task.target);
    row.count = countText(task.progress, task.target);
    row.button = L(task.claimed ? QStringLiteral("pokemon.journey.claimed")
                                : QStringLiteral("pokemon.journey.claim"));
    row.claimProminent = !task.claimed && reached;
    row.claimEnabled = !task.claimed && reached;
    return row;
}

bool offersNewTasks(const QList<PokemonGoalTask>& tasks) {
    return std::all_of(tasks.begin(), tasks.end(),
                       [](const PokemonGoalTask& t) { return t.claimed; });
}

// At most one of the two fields is set, so a caller may test them in either order.
TitleAction titleAction(const PokemonGoalTask& task) {
    switch (task.kind) {
    case PokemonGoalKind::terrain:
        return {task.terrain, std::nullopt};
    case PokemonGoalKind::hatch:
        return {std::nullopt, PokemonJourneyPage::eggs};
    case PokemonGoalKind::trip:
        return {std::nullopt, PokemonJourneyPage::trips};
    case PokemonGoalKind::buddy:
        return {std::nullopt, PokemonJourneyPage::buddy};
    case PokemonGoalKind::catches:
    case PokemonGoalKind::focus:
        break;
    }
    return {};
}

LegendRow legendRow(const PokemonProgress& progress, const PokemonCatalog& catalog,
                    PokemonLegend legend, const PokemonSpecies* species, bool encounterShown) {
    const PokemonLegendTrail trail = progress.trail(legend);
    const PokemonTrailProgress reached = progress.trailProgress(legend, catalog);
    LegendRow row;
    row.legend = legend;
    // The enumerator's value doubles as the species number, so a new legend must be declared with
    // its own number.
    row.speciesID = qint64(legend);
    row.name = species ? species->name : QStringLiteral("Pokémon");
    // Completion is tested before the stage, otherwise a finished trail would still show the text
    // of its last stage.
    if (trail.completed)
        row.status = text("legend.completed");
    else if (trail.stage == 0)
        row.status = text("legend.types");
    else if (trail.stage == 1)
        row.status = text("legend.trips");
    else if (trail.stage == 2)
        row.status = text("legend.stamps");
    else
        row.status = text("legend.ready");

    // Stages 0 to 2 collect towards a goal, and anything above is the encounter. The model's
    // pressLegend() tests the same limit, and the two must agree for the button to do what it
    // says.
    row.encounterStage = trail.stage > 2;
    if (!row.encounterStage) {
        // With 3 of 10 reached the button reads "3/10 →" and is disabled; it becomes enabled at
        // 10.
        row.button = countText(reached.value, reached.goal) + QStringLiteral(" →");
        row.buttonEnabled = reached.value >= reached.goal;
        return row;
    }
    row.button = trail.encounters == 0 ? text("legend.encounter") : text("legend.retry");
    // The first encounter needs no berries. From the second on, the balance must be at least the
    // retry price, and holding exactly that amount is enough.
    const bool cannotPay =
        trail.encounters >= 1 && progress.adventure.berries < albumRules::kLegendRetryBerries;
    row.buttonEnabled = !trail.completed && !encounterShown && !cannotPay;
    return row;
}

} // namespace PokemonGoalPane

} // namespace nimbrel
