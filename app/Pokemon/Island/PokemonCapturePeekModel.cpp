/*
 * Keeps the variant set from outside and derives its name on each read; the setters emit changed
 * only for a new value, so name is read again just when it may differ.
 */
#include "app/Pokemon/Island/PokemonCapturePeekModel.h"

#include "app/Pokemon/Controls/PokemonViewLogic.h"

namespace nimbrel {

void PokemonCapturePeekModel::setSpeciesID(int speciesID) {
    if (m_speciesID == speciesID)
        return;
    m_speciesID = speciesID;
    emit changed();
}

void PokemonCapturePeekModel::setShiny(bool shiny) {
    if (m_shiny == shiny)
        return;
    m_shiny = shiny;
    emit changed();
}

QString PokemonCapturePeekModel::name() const {
    if (!store())
        return QStringLiteral("Pokémon");
    return capturePeekName(store()->species(m_speciesID), m_shiny);
}

} // namespace nimbrel
