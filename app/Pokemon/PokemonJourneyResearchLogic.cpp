/*
 * Turns the adventure's research cards, the goal tasks and the legend trails into rows ready for
 * display: texts, fractions, and whether each button can be pressed. The functions only read what
 * they are given and keep nothing, so the rows are a snapshot that has to be built again after the
 * record changes. The language comes in two ways: the vi flag picks between literals written here,
 * while the other texts go through the localization lookup.
 */
#include "app/Pokemon/PokemonJourneyResearchLogic.h"

#include "PokemonKit/PokemonAlbumRules.h"
#include "app/Localization/L10n.h"
#include "app/Pokemon/PokemonArt.h"
#include "app/Pokemon/PokemonViewLogic.h"

#include <algorithm>

namespace nimbrel {

namespace {

QString pick(bool vi, const char* vietnamese, const char* english) {
    // Both literals are decoded as UTF-8 because of their accented letters.
    return QString::fromUtf8(vi ? vietnamese : english);
}

QString countText(qint64 value, qint64 goal) {
    return QString::number(value) + QLatin1Char('/') + QString::number(goal);
}

// A target of 0 never comes from the rules; it reads as no progress rather than a division.
double fraction(qint64 value, qint64 goal) {
    // Converted to double before dividing, since 2 / 3 in whole numbers would be 0. The result is
    // not capped: 4 of 3 gives about 1.33.
    return goal == 0 ? 0.0 : double(value) / double(goal);
}

} // namespace

namespace PokemonResearchPane {

QString legendGroupTitle(bool vi) {
    return pick(vi, "Hành trình huyền thoại", "Legendary journeys");
}

QString researchGroupTitle(bool vi) {
    return pick(vi, "Nghiên cứu dài hạn", "Long-term research");
}

CardRow cardRow(const PokemonResearchCard& card) {
    // A research card does not carry its goal; it follows from the kind. Goal tasks differ here
    // and bring their own target.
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
    // Reaching the goal exactly is enough: 5 of 5 can be claimed, 4 of 5 cannot, and a claimed
    // card stays disabled at any count.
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
    // The special encounter stays listed while another encounter is shown, but cannot be started
    // until that one is gone.
    j.specialEnabled = j.showSpecial && !encounterShown;
    for (const PokemonResearchCard& card : adventure.research)
        j.cards.append(cardRow(card));
    j.finishTitle = L(QStringLiteral("pokemon.journey.finishResearch"));
    // An empty card list counts as all claimed, as all_of is true for it.
    const bool allClaimed = std::all_of(adventure.research.begin(), adventure.research.end(),
                                        [](const PokemonResearchCard& c) { return c.claimed; });
    // A special encounter still waiting blocks the end of the round, even with every card claimed.
    j.finishEnabled = allClaimed && !adventure.specialEncounter;
    return j;
}

} // namespace PokemonResearchPane

namespace PokemonGoalPane {

QString heading(bool vi) {
    return pick(vi, "Việc nên làm", "Your next steps");
}

QString rewardNote(bool vi) {
    return pick(vi, "Mỗi nhiệm vụ: 2 Great + 1 quả mọng + 1 Razz + 1 Pinap. Không hết hạn.",
                "Each task: 2 Great + 1 Berry + 1 Razz + 1 Pinap. No expiry.");
}

QString newTasksTitle(bool vi) {
    return pick(vi, "Nhận nhiệm vụ mới", "Get new tasks");
}

// The numbers in the literal titles are written out and not read from task.target, so a changed
// target needs changed texts as well.
QString taskTitle(const PokemonGoalTask& task, bool vi) {
    switch (task.kind) {
    case PokemonGoalKind::catches:
        return pick(vi, "Bắt 3 Pokémon", "Catch 3 Pokémon");
    case PokemonGoalKind::terrain:
        // The value all is no single terrain, so it gets its own sentence instead of a terrain
        // name put into the general one.
        if (task.terrain == PokemonTerrain::all)
            return pick(vi, "Bắt 3 Pokémon bất kỳ", "Catch any 3 Pokémon");
        return L(QStringLiteral("pokemonViews.catchMatching"), {terrainTitle(task.terrain)});
    // A focus task has no title, and titleAction gives it no destination either.
    case PokemonGoalKind::focus:
        return {};
    case PokemonGoalKind::hatch:
        return pick(vi, "Ấp nở 1 trứng", "Hatch one Egg");
    case PokemonGoalKind::trip:
        return pick(vi, "Nhận quà 1 chuyến đi", "Claim one expedition reward");
    case PokemonGoalKind::buddy:
        return pick(vi, "Chơi hoặc cho Buddy ăn", "Play with or feed your Buddy");
    }
    return {};
}

TaskRow taskRow(const PokemonGoalTask& task, bool vi) {
    const bool reached = task.progress >= task.target;
    TaskRow row;
    row.kind = task.kind;
    row.title = taskTitle(task, vi);
    // The title is active only while the task still has work to do; titleAction says where it
    // leads.
    row.titleEnabled = !reached;
    row.fraction = fraction(task.progress, task.target);
    row.count = countText(task.progress, task.target);
    row.button = L(task.claimed ? QStringLiteral("pokemon.journey.claimed")
                                : QStringLiteral("pokemon.journey.claim"));
    // Both flags hold only between reaching the target and claiming: with target 3, progress 2
    // leaves them off, 3 turns them on, and claiming turns them off again.
    row.claimProminent = !task.claimed && reached;
    row.claimEnabled = !task.claimed && reached;
    return row;
}

// True for an empty list too, so a player without tasks is offered some. A single unclaimed task,
// finished or not, holds new ones back.
bool offersNewTasks(const QList<PokemonGoalTask>& tasks) {
    return std::all_of(tasks.begin(), tasks.end(),
                       [](const PokemonGoalTask& t) { return t.claimed; });
}

// At most one of the two parts is set: a terrain or a journey page. Catches and focus tasks set
// neither, so pressing their title has no destination.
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
                    PokemonLegend legend, const PokemonSpecies* species, bool encounterShown,
                    bool vi) {
    // The trail holds the stage and the number of encounters; the progress value and goal for the
    // current stage are worked out separately with the catalogue.
    const PokemonLegendTrail trail = progress.trail(legend);
    const PokemonTrailProgress reached = progress.trailProgress(legend, catalog);
    LegendRow row;
    row.legend = legend;
    // The enum's values are the species numbers themselves, so a new legend has to be given its
    // species' number.
    row.speciesID = qint64(legend);
    row.name = species ? species->name : QStringLiteral("Pokémon");
    // Completion is tested before the stage, so its text wins whatever stage the trail holds.
    // Stages 0 to 2 name the work still to do, and any higher stage means the legend can be met.
    if (trail.completed)
        row.status = pick(vi, "Đã hoàn thành", "Completed");
    else if (trail.stage == 0)
        row.status = pick(vi, "Sưu tầm 3 hệ", "Collect 3 types");
    else if (trail.stage == 1)
        row.status = pick(vi, "Hoàn thành 2 chuyến đi", "Finish 2 expeditions");
    else if (trail.stage == 2)
        row.status = pick(vi, "Nhận 3 dấu nghiên cứu", "Earn 3 research stamps");
    else
        row.status =
            pick(vi, "Sẵn sàng gặp · lần đầu miễn phí", "Ready to encounter · first visit free");

    row.encounterStage = trail.stage > 2;
    if (!row.encounterStage) {
        // Before the encounter stage the button shows the stage's count and opens once it is full:
        // "2/3 →" is disabled, "3/3 →" enabled.
        row.button = countText(reached.value, reached.goal) + QStringLiteral(" →");
        row.buttonEnabled = reached.value >= reached.goal;
        return row;
    }
    // The 5 in the retry text is written out, so it has to agree with kLegendRetryBerries, which
    // decides whether the player can pay.
    row.button = trail.encounters == 0 ? pick(vi, "Gặp ngay", "Encounter")
                                       : pick(vi, "Thử lại · 5 quả", "Retry · 5 Berries");
    // Only a retry costs berries: with no encounters so far a player with 0 berries can still go,
    // but after one the price has to be covered.
    const bool cannotPay =
        trail.encounters >= 1 && progress.adventure.berries < albumRules::kLegendRetryBerries;
    row.buttonEnabled = !trail.completed && !encounterShown && !cannotPay;
    return row;
}

} // namespace PokemonGoalPane

} // namespace nimbrel
