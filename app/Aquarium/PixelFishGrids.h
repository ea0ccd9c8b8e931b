#pragma once

#include "app/Aquarium/AquariumModel.h"

namespace nimbrel::PixelFishGrids {

// One frame of a fish: `rows` strings of equal length.
struct Grid {
    const char* const* rows = nullptr;
    int height = 0;
    int width() const;
};

// Frame 0 for even frames, frame 1 for odd ones (negative ones too).
Grid grid(FishSpecies species, int frame);

} // namespace nimbrel::PixelFishGrids
