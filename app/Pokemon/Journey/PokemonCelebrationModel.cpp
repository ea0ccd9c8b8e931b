/*
 * Supplies the celebration card's content and times its single reveal. The reveal needs both
 * appear() and, unless motion is reduced, a store whose scheduler runs the delay; whichever comes
 * second starts the wait. Once set, the appeared and revealed flags are never reset, so one model
 * object reveals once. Changes to the store, the motion setting or the reveal raise the revision.
 */
#include "app/Pokemon/Journey/PokemonCelebrationModel.h"

#include "app/Localization/CurrentLanguage.h"
#include "app/Localization/L10n.h"
#include "platform/UserPresence/ReduceMotion.h"

#include <chrono>

namespace nimbrel {

PokemonCelebrationModel::PokemonCelebrationModel(QObject* parent)
    : PokemonStoreViewModel({&PokemonStore::celebrationChanged, &PokemonStore::progressChanged},
                            parent),
      m_reduceMotion(systemReducesMotion()) {
    connect(this, &PokemonStoreViewModel::changed, this, &PokemonCelebrationModel::bump);
}

// The pending reveal was scheduled on the leaving store's scheduler, so it is dropped here;
// storeSet() starts a full new wait if the reveal is still due.
void PokemonCelebrationModel::storeLeaving() {
    m_revealTask.cancel();
}

void PokemonCelebrationModel::storeSet() {
    if (m_appeared && !m_revealed)
        scheduleReveal();
}

void PokemonCelebrationModel::setReduceMotion(bool on) {
    if (m_reduceMotion == on)
        return;
    m_reduceMotion = on;
    bump();
}

PokemonCelebrationInfo PokemonCelebrationModel::view() const {
    PokemonCelebrationInfo info;
    if (!store() || !store()->celebration())
        return info;
    const PokemonIdentity pokemon = *store()->celebration();
    const PokemonSpecies* species = store()->species(pokemon.speciesID);
    // A species the store doesn't find still gets a card, with common rarity and a general name; a
    // shiny one then reads "✦ Shiny Pokémon".
    const PokemonRarity rarity = species ? species->rarity(pokemon.shiny) : PokemonRarity::common;
    QString name = species ? species->name : QStringLiteral("Pokémon");
    if (pokemon.shiny)
        name.prepend(QStringLiteral("✦ Shiny "));
    info.present = true;
    info.speciesID = int(pokemon.speciesID);
    info.shiny = pokemon.shiny;
    info.title = L(QStringLiteral("pokemon.journey.welcome"));
    info.name = name;
    info.rarity = int(rarity);
    info.seed = int(pokemon.speciesID);
    info.fromEgg = store()->celebrationFromEgg();
    info.continueTitle = L(QStringLiteral("pokemon.journey.continue"));
    return info;
}

void PokemonCelebrationModel::appear() {
    if (m_appeared)
        return;
    m_appeared = true;
    scheduleReveal();
}

void PokemonCelebrationModel::scheduleReveal() {
    if (m_reduceMotion) {
        reveal();
        return;
    }
    // Without a store there is no clock yet: the store's arrival starts the wait.
    if (!store())
        return;
    Scheduler& scheduler = store()->scheduler();
    // The member holds the task so that storeLeaving() can cancel it, which matters because the
    // callback captures this.
    m_revealTask = ScopedTask(scheduler, scheduler.after(std::chrono::milliseconds(kRevealDelayMs),
                                                         [this] { reveal(); }));
}

void PokemonCelebrationModel::reveal() {
    // Keeps a repeated call from raising the revision again.
    if (m_revealed)
        return;
    m_revealed = true;
    bump();
}

void PokemonCelebrationModel::finish() {
    if (store())
        store()->setCelebration(std::nullopt, store()->celebrationFromEgg());
}

void PokemonCelebrationModel::bump() {
    ++m_revision;
    emit revisionChanged();
}

} // namespace nimbrel
