/*
 * Keeps the pressed flag, announces a change only when the flag really flips, and works out
 * opacity afresh at each read.
 */
#include "app/Pokemon/Controls/PokemonSmallButtonLook.h"

#include "app/Pokemon/Controls/PokemonViewLogic.h"

namespace nimbrel {

void PokemonSmallButtonLook::setPressed(bool pressed) {
    if (m_pressed == pressed)
        return;
    m_pressed = pressed;
    emit changed();
}

double PokemonSmallButtonLook::opacity() const {
    return smallButtonOpacity(true, m_pressed);
}

} // namespace nimbrel
