/*
 * Hands the model's inputs to PetMotion::place, which works out the placement.
 */
#include "app/Pets/Views/PetDecorModel.h"

namespace nimbrel {

PetDecorPlacement PetDecorModel::placement() const {
    // The values go by position, so their order must match what place() takes.
    return PetMotion::place({m_layerWidth, m_layerHeight, m_petHeight, m_walk, m_posX, m_playing,
                             m_bottomInset, m_liveHeight, m_fadeLo, m_fadeHi, m_phase, m_wallInset,
                             m_cornerRadius, m_clearLeft, m_clearRight});
}

} // namespace nimbrel
