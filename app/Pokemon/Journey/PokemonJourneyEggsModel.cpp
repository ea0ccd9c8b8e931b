/*
 * Shows the eggs in the bag as cards and handles the button on each. cards() derives text,
 * progress and button state from the record alone, and the model supplies that record from the
 * journey's store. A card's id comes back through press(), which looks the egg up again and
 * decides by its current state whether to hatch or incubate it. Without a journey or store the
 * page is an empty bag and the actions do nothing.
 */
#include "app/Pokemon/Journey/PokemonJourneyEggsModel.h"

#include "app/Localization/L10n.h"

#include <algorithm>

namespace nimbrel {

namespace PokemonJourneyEggs {

QList<EggCard> cards(const PokemonProgress& progress) {
    const PokemonAdventure& adventure = progress.adventure;
    QList<EggCard> out;
    for (const PokemonEgg& egg : adventure.eggs) {
        EggCard card;
        card.id = egg.id;
        // The requirement alone tells the two kinds apart.
        card.title = L(egg.requiredCatches == 5 ? QStringLiteral("pokemon.journey.eggCommon")
                                                : QStringLiteral("pokemon.journey.eggRare"));
        // Guards against dividing by a requirement of 0, which shows as no progress. Otherwise 3
        // of 5 catches give 0.6, and 6 of 5 would give 1.2.
        card.fraction =
            egg.requiredCatches != 0 ? double(egg.caughtCount) / double(egg.requiredCatches) : 0;
        card.caption = L(QStringLiteral("pokemon.journey.catchProgress"),
                         {egg.caughtCount, egg.requiredCatches});
        card.ready = egg.ready();
        // Readiness is tested before the incubator, so an egg that becomes ready while incubating
        // offers hatching instead of a disabled button. With nothing incubating, the comparison is
        // false for any egg.
        if (card.ready)
            card.button = EggButton::hatch;
        else if (adventure.incubating == egg.id)
            card.button = EggButton::incubating;
        else
            card.button = EggButton::incubate;
        switch (card.button) {
        case EggButton::hatch:
            card.buttonTitle = L(QStringLiteral("pokemon.journey.hatch"));
            break;
        case EggButton::incubating:
            card.buttonTitle = L(QStringLiteral("pokemon.journey.incubating"));
            break;
        case EggButton::incubate:
            card.buttonTitle = L(QStringLiteral("pokemon.journey.incubate"));
            break;
        }
        card.prominent = card.button == EggButton::hatch;
        card.enabled = card.button != EggButton::incubating;
        out.append(card);
    }
    return out;
}

} // namespace PokemonJourneyEggs

PokemonJourneyEggsModel::PokemonJourneyEggsModel(QObject* parent) : QObject(parent) {}

void PokemonJourneyEggsModel::setJourney(PokemonJourneyModel* journey) {
    followJourney(this, m_journey, journey);
}

PokemonStore* PokemonJourneyEggsModel::store() const {
    return m_journey ? m_journey->store() : nullptr;
}

PokemonJourneyEggsHeader PokemonJourneyEggsModel::header() const {
    const PokemonStore* s = store();
    // Stays null without a store; the header then still has its texts, with a hatched count of 0
    // and the bag reported empty.
    const PokemonAdventure* adventure = s ? &s->progress().adventure : nullptr;
    PokemonJourneyEggsHeader header;
    header.title = L(QStringLiteral("pokemon.journey.incubator"));
    header.hatched = Lplural(QStringLiteral("pokemon.journey.eggsHatched"),
                             adventure ? double(adventure->hatched) : 0);
    header.hint = L(QStringLiteral("pokemon.journey.eggHint"));
    header.empty = !adventure || adventure->eggs.isEmpty();
    header.emptyText = L(QStringLiteral("pokemon.journey.noEggs"));
    return header;
}

QList<PokemonJourneyEggs::EggCard> PokemonJourneyEggsModel::eggs() const {
    const PokemonStore* s = store();
    return s ? PokemonJourneyEggs::cards(s->progress()) : QList<PokemonJourneyEggs::EggCard>{};
}

void PokemonJourneyEggsModel::press(const QString& eggID) {
    const PokemonStore* s = store();
    // Text that is not a valid UUID gives a null id, which is rejected below.
    const QUuid id = QUuid::fromString(eggID);
    if (!s || id.isNull())
        return;
    const QList<PokemonEgg>& bag = s->progress().adventure.eggs;
    const auto egg =
        std::find_if(bag.begin(), bag.end(), [&](const PokemonEgg& e) { return e.id == id; });
    // The egg may have left the bag since the card was drawn.
    if (egg == bag.end())
        return;
    // Decided from the record and not from the card, so an egg that became ready in the meantime
    // hatches. The local `id` is passed on, not the iterator, which points into a bag the action
    // may change.
    if (egg->ready())
        hatch(id);
    else
        incubate(id);
}

void PokemonJourneyEggsModel::incubate(const QUuid& egg) {
    if (PokemonStore* s = store())
        s->play([&](PokemonProgress& p) { return p.incubate(egg); });
}

// Goes through the store's own hatchEgg() and not play(), unlike incubate().
void PokemonJourneyEggsModel::hatch(const QUuid& egg) {
    if (PokemonStore* s = store())
        s->hatchEgg(egg);
}

} // namespace nimbrel
