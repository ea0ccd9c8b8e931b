/*
 * Builds the buddy page from the journey's store and carries out its actions. view() reads the
 * record and the journey's page state in one pass, using the free functions in PokemonJourneyBuddy
 * for the rules that need no store. Actions first go through playableStore(), except
 * changeBuddy(), which only switches the page to the picker. They then commit a rule to the record
 * at the store's own time, and update notices, nickname or reaction only after the commit
 * succeeds.
 */
#include "app/Pokemon/Journey/PokemonJourneyBuddyModel.h"

#include "app/Localization/L10n.h"
#include "app/Pokemon/Controls/PokemonViewLogic.h"
#include "app/Pokemon/Journey/PokemonBuddyRank.h"

#include "PokemonKit/PokemonBuddyRules.h"
#include "PokemonKit/PokemonExpansion.h"

#include <algorithm>
#include <cmath>

namespace nimbrel {

namespace PokemonJourneyBuddy {

// The album reward wins whenever it yields a backdrop; the chosen background counts only without
// one.
std::pair<QString, QString> backdrop(const PokemonProgress& progress) {
    if (auto byAlbum = PokemonTile::backdrop(progress.goals.rewardAlbum))
        return *byAlbum;
    switch (progress.expansion.background) {
    case PokemonBiome::forest:
        return {QStringLiteral("forest"), QStringLiteral("grass")};
    case PokemonBiome::coast:
        return {QStringLiteral("sea"), QStringLiteral("water")};
    case PokemonBiome::mountain:
        return {QStringLiteral("mountain"), QStringLiteral("rock")};
    case PokemonBiome::cave:
        return {QStringLiteral("cave"), QStringLiteral("ghost")};
    }
    // Reached only for a value outside the enum, such as a bad cast; it gives the same scene as
    // forest.
    return {QStringLiteral("forest"), QStringLiteral("grass")};
}

QString decorationSymbol(PokemonDecoration decoration) {
    switch (decoration) {
    case PokemonDecoration::leaves:
        return QStringLiteral("leaf.fill");
    case PokemonDecoration::flowers:
        return QStringLiteral("camera.macro");
    case PokemonDecoration::stars:
        return QStringLiteral("star.fill");
    }
    return QStringLiteral("leaf.fill");
}

// Rounds up first, then splits: 3550.2 becomes 3551, which is 0 h, 59 min and 11 s, so "59:11".
// Minutes get two digits only behind an hour: 3605 gives "1:00:05", while 45 gives "0:45".
QString countdown(double seconds) {
    // The finite check comes before the cast because converting NaN or infinity to an integer is
    // undefined in C++. Those inputs and negative ones count as 0.
    const qint64 total = std::isfinite(seconds) ? qint64(std::ceil(std::max(0.0, seconds))) : 0;
    const qint64 h = total / 3600;
    const qint64 m = total / 60 % 60;
    const qint64 s = total % 60;
    const QString mmss = QStringLiteral("%1:%2")
                             .arg(m, h > 0 ? 2 : 1, 10, QLatin1Char('0'))
                             .arg(s, 2, 10, QLatin1Char('0'));
    return h > 0 ? QString::number(h) + QLatin1Char(':') + mmss : mmss;
}

QString displayName(const PokemonProgress& progress, const PokemonIdentity& buddy,
                    const PokemonSpecies* species) {
    // A missing key yields an empty string, so no nickname and an empty one are treated alike.
    const QString nickname = progress.adventure.nicknames.value(buddy.id());
    if (!nickname.isEmpty())
        return nickname;
    return species ? species->name : QStringLiteral("Pokémon");
}

bool giftClaimable(const PokemonProgress& progress, PokemonDate now) {
    const std::optional<PokemonIdentity>& buddy = progress.adventure.buddy;
    const std::optional<PokemonDate>& at = progress.adventure.buddyGiftAt;
    // The hearts are read only once a buddy is known to exist. `!(now < *at)` makes the exact gift
    // moment already claimable.
    return buddy && progress.buddyHearts(*buddy) >= buddy::kGiftMinHearts && at && !(now < *at);
}

} // namespace PokemonJourneyBuddy

PokemonJourneyBuddyModel::PokemonJourneyBuddyModel(QObject* parent) : QObject(parent) {}

// The running reaction timers are dropped only when the journey really changes; setting the same
// one again leaves them in place.
void PokemonJourneyBuddyModel::setJourney(PokemonJourneyModel* journey) {
    if (m_journey != journey)
        m_reactionEnds.clear();
    followJourney(this, m_journey, journey);
}

PokemonJourneyBuddyInfo PokemonJourneyBuddyModel::view() const {
    PokemonJourneyBuddyInfo out;
    if (!m_journey || !m_journey->store())
        return out;
    const PokemonStore& store = *m_journey->store();
    const PokemonProgress& progress = store.progress();
    const PokemonAdventure& adventure = progress.adventure;
    // Also covers the missing buddy, so the early return below is what allows adventure.buddy to
    // be dereferenced afterwards.
    out.choosing = !adventure.buddy || m_journey->pickingBuddy();
    out.chooseTitle = L(QStringLiteral("pokemon.journey.chooseBuddy"));
    if (out.choosing)
        return out;

    const PokemonIdentity buddy = *adventure.buddy;
    const PokemonSpecies* species = store.species(buddy.speciesID);
    const PokemonBuddyRank rank = progress.buddyRank(buddy);
    // The journey's clock, read once, so the pet, feed and gift states all refer to the same
    // moment.
    const PokemonDate now = m_journey->now();
    const auto [habitat, primaryType] = PokemonJourneyBuddy::backdrop(progress);
    const bool reaction = m_journey->showingReaction();
    out.speciesID = int(buddy.speciesID);
    out.shiny = buddy.shiny;
    out.buddy = PokemonJourneyIdentity::of(buddy);
    out.name = PokemonJourneyBuddy::displayName(progress, buddy, species);
    out.hearts = L(QStringLiteral("pokemon.journey.friendship"), {progress.buddyHearts(buddy)});
    out.rankTitle = PokemonBuddyRanks::title(rank);
    out.rankIcon = PokemonBuddyRanks::icon(rank);
    // A species the store does not find is shown as common.
    out.rarity = int(species ? species->rarity(buddy.shiny) : PokemonRarity::common);
    // The seed is the species number, so two buddies of one species get the same seed.
    out.seed = int(buddy.speciesID);
    out.habitat = habitat;
    out.primaryType = primaryType;
    out.decoration = PokemonJourneyBuddy::decorationSymbol(progress.expansion.decoration);
    out.reaction = reaction;
    // With reduced motion the reaction symbol still shows, but the sprite does not grow.
    out.bump = reaction && !m_journey->reduceMotion();
    out.changeTitle = L(QStringLiteral("pokemon.journey.changeBuddy"));
    out.petTitle = L(QStringLiteral("pokemon.journey.pet"));
    out.petEnabled = progress.canInteractWithBuddy(false, now);
    out.feedTitle = L(QStringLiteral("pokemon.journey.feed"), {adventure.berries});
    out.feedEnabled = progress.canInteractWithBuddy(true, now);
    out.nicknamePlaceholder = L(QStringLiteral("pokemon.journey.nickname"));
    out.saveTitle = L(QStringLiteral("pokemon.journey.saveName"));
    out.giftTitle = L(QStringLiteral("pokemon.journey.buddyGift"));
    const std::optional<PokemonDate>& giftAt = adventure.buddyGiftAt;
    // Disappears at the same instant the time condition of giftClaimable() is met. The claim
    // button may still stay disabled then, for lack of hearts.
    out.giftCountdown = giftAt && now < *giftAt
                            ? PokemonJourneyBuddy::countdown(giftAt->secondsSinceReference() -
                                                             now.secondsSinceReference())
                            : QString();
    out.claimTitle = L(QStringLiteral("pokemon.journey.claim"));
    out.claimEnabled = PokemonJourneyBuddy::giftClaimable(progress, now);
    out.hint = L(QStringLiteral("pokemon.journey.buddyHint"));
    return out;
}

// A non-null result also proves that m_journey is set, which the actions rely on when they use it
// without a check.
PokemonStore* PokemonJourneyBuddyModel::playableStore() const {
    PokemonStore* store = m_journey ? m_journey->store() : nullptr;
    return store && store->playable() ? store : nullptr;
}

void PokemonJourneyBuddyModel::choose(const QVariant& pokemon) {
    PokemonStore* store = playableStore();
    const std::optional<PokemonIdentity> chosen = PokemonJourneyModel::identityFrom(pokemon);
    if (!store || !chosen)
        return;
    const PokemonDate at = store->now();
    // If the commit fails the picker stays open and the nickname field keeps its text.
    if (!store->commit([&](PokemonProgress& p) { return p.chooseBuddy(*chosen, at); }))
        return;
    m_journey->setPickingBuddy(false);
    // Loaded after the commit, so the name field shows the new buddy's stored nickname, or is
    // emptied if it has none.
    m_journey->setNickname(store->progress().adventure.nicknames.value(chosen->id()));
}

// Changes page state only; the record keeps its present buddy until choose() commits another. The
// search is cleared so that the picker starts unfiltered.
void PokemonJourneyBuddyModel::changeBuddy() {
    if (!m_journey)
        return;
    m_journey->setPickingBuddy(true);
    m_journey->setSearch(QString());
}

void PokemonJourneyBuddyModel::saveName() {
    PokemonStore* store = playableStore();
    if (!store)
        return;
    const QString name = m_journey->nickname();
    store->commit([&](PokemonProgress& p) { return p.renameBuddy(name); });
}

void PokemonJourneyBuddyModel::claimGift() {
    PokemonStore* store = playableStore();
    if (!store)
        return;
    const PokemonDate at = store->now();
    if (!store->commit([&](PokemonProgress& p) { return p.claimBuddyGift(at); }))
        return;
    store->setAdventureNotice(PokemonWords::of(QStringLiteral("pokemon.journey.giftReceived")));
}

// Shared by pet() and feed(); `feed` selects both the rule's behaviour and the notice. A refused
// commit shows neither notice nor reaction.
void PokemonJourneyBuddyModel::interact(bool feed) {
    PokemonStore* store = playableStore();
    if (!store)
        return;
    // The record's own time, not the page's clock, which may be up to a second behind.
    const PokemonDate at = store->now();
    if (!store->commit([&](PokemonProgress& p) { return p.interactWithBuddy(feed, at); }))
        return;
    store->setAdventureNotice(PokemonWords::of(feed ? QStringLiteral("pokemon.journey.fed")
                                                    : QStringLiteral("pokemon.journey.played")));
    m_journey->setShowingReaction(true);
    // Finished timers are removed before a new one is added, otherwise the list would grow with
    // each interaction.
    std::erase_if(m_reactionEnds, [](const ScopedTask& task) { return !task.isPending(); });
    Scheduler& scheduler = store->scheduler();
    // The timer holds a guarded pointer of its own, because the journey may be destroyed before
    // the 1.4 s are over.
    const QPointer<PokemonJourneyModel> journey = m_journey;
    // Timers do not extend each other: with interactions at 0 s and 1 s, the first timer hides the
    // reaction at 1.4 s and the second finds it already hidden at 2.4 s.
    m_reactionEnds.emplace_back(scheduler, scheduler.after(kReactionTime, [journey] {
        if (journey)
            journey->setShowingReaction(false);
    }));
}

} // namespace nimbrel
