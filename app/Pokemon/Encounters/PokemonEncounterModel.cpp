/*
 * Gives QML the panel details and the ball menu built from the current store, or default values
 * while there is none.
 */
#include "app/Pokemon/Encounters/PokemonEncounterModel.h"

namespace nimbrel {

PokemonEncounterModel::PokemonEncounterModel(QObject* parent)
    : PokemonStoreViewModel({&PokemonStore::progressChanged, &PokemonStore::encounterChanged},
                            parent) {}

PokemonEncounterDetails PokemonEncounterModel::details() const {
    return store() ? encounterDetails(*store()) : PokemonEncounterDetails();
}

PokemonBallMenu PokemonEncounterModel::ballMenu() const {
    // The qualification is needed: this member hides the free function of the same name.
    return store() ? nimbrel::ballMenu(*store()) : PokemonBallMenu();
}

} // namespace nimbrel
