// The fish as pixel grids, facing right: one letter per pixel, "." transparent.
// K outline, A body, B second body colour, L belly, F fins, W eye white, P pupil.
#include "app/Aquarium/PixelFishGrids.h"

namespace nimbrel::PixelFishGrids {

namespace {
// clang-format off
const char* const k_guppy_0[] = {
    "..............",
    "...F....KKK...",
    "..FFK..KAALKK.",
    ".FFKKKKAABLLAK",
    "FFKAAAABBWPLLK",
    ".FFKKKKAABLLAK",
    "..FFK..KAALKK.",
    "...F....KKK...",
    "..............",
};
// Second swimming frame: only the tail columns differ from the first, while the head and eye keep
// their cells, so alternating the two reads as a tail beat. Both frames are 14 by 9; a different
// size would change the scale and centring.
const char* const k_guppy_1[] = {
    "...F..........",
    "..FF....KKK...",
    ".FFK...KAALKK.",
    "FFKKKKKAABLLAK",
    ".FKAAAABBWPLLK",
    "FFKKKKKAABLLAK",
    ".FFK...KAALKK.",
    "..FF....KKK...",
    "...F..........",
};
// The grid is 16 by 11, and the blank first and last rows leave room for the tail tips of the
// other frame.
const char* const k_goldfish_0[] = {
    "................",
    ".....F..KKKK....",
    "...FFFKKAAAAKK..",
    "..FFFKAAAABBLLK.",
    ".FFKKAAAAABBLLAK",
    "FFFKAAAAABBWPLAK",
    ".FFKKAAAAABBLLAK",
    "..FFFKAAAABBLLK.",
    "...FFFKKAAAAKK..",
    ".....F..KKKK....",
    "................",
};
// Besides the tail, the four-cell outline caps at the top and bottom of the body move one column
// right in this frame.
const char* const k_goldfish_1[] = {
    ".....F..........",
    "...FFF...KKKK...",
    "..FFFFKKAAAAKK..",
    ".FFFKKAAAABBLLK.",
    "FFKKKAAAAABBLLAK",
    ".FKKAAAAABBWPLAK",
    "FFKKKAAAAABBLLAK",
    ".FFFKKAAAABBLLK.",
    "..FFFFKKAAAAKK..",
    "...FFF...KKKK...",
    ".....F..........",
};
// Two eyes, in rows 4 and 6 counted from 0, show this fish from above. The grid is not a mirror
// image of itself: the lower side has an extra pair of outline cells in row 9, so both halves need
// editing by hand.
const char* const k_koi_0[] = {
    "....................",
    "..FF.....KKKKKK.....",
    ".FFFKKKKKAAAABBKK...",
    "FFKKAAAAAAABBLLLKK..",
    "FKAAAAAAAAABBLLWPKKF",
    "FKAAAAAAAAABBLLLLKKF",
    "FKAAAAAAAAABBLLWPKKF",
    "FFKKAAAAAAABBLLLKK..",
    ".FFFKKKKKAAAABBKK...",
    "..FF...KK..KKKK.....",
    "....................",
};
const char* const k_koi_1[] = {
    "..FF................",
    ".FFFK....KKKKKK.....",
    "FFKKKKKKKAAAABBKK...",
    "FKKAAAAAAAABBLLLKK..",
    "FKAAAAAAAAABBLLWPKKF",
    "FKAAAAAAAAABBLLLLKKF",
    "FKAAAAAAAAABBLLWPKKF",
    "FKKAAAAAAAABBLLLKK..",
    "FFKKKKKKKAAAABBKK...",
    ".FFFK..KK..KKKK.....",
    "..FF................",
};
// Nearly as tall as it is wide, 15 by 13, so in a wide area its height limits the cell size.
const char* const k_angel_0[] = {
    "....F..........",
    "....FF.........",
    "...FFFK.KKK....",
    "..FFFKKKAABKK..",
    ".FFFKAAAABBLLK.",
    "FFKKAAAAABBLLAK",
    "FFKAAAAAABBWPLK",
    "FFKKAAAAABBLLAK",
    ".FFFKAAAABBLLK.",
    "..FFFKKKAABKK..",
    "...FFFK.KKK....",
    "....FF.........",
    "....F..........",
};
// The middle of the tail starts at column 1 instead of 0, which makes it look folded, while the
// eye stays at column 11.
const char* const k_angel_1[] = {
    "...FF..........",
    "...FFF.........",
    "...FFFK.KKK....",
    "..FFFKKKAABKK..",
    "..FFKAAAABBLLK.",
    ".FFKKAAAABBLLAK",
    ".FFKAAAAABBWPLK",
    ".FFKKAAAABBLLAK",
    "..FFKAAAABBLLK.",
    "..FFFKKKAABKK..",
    "...FFFK.KKK....",
    "...FFF.........",
    "...FF..........",
};
// At 24 cells this is the widest grid, so width usually sets its scale: a 96 by 96 area gives
// 4-point cells and a fish 96 by 36, where the 14-cell guppy would get 6-point cells.
const char* const k_arowana_0[] = {
    "........................",
    ".FF...KKKKKKKKKKKK......",
    "FFKKKKAAAAAAAAAABBKK....",
    "FKAAAAAAAAAAAAAAABBLLKK.",
    "FKAAAAAAAAAAAAAAABBLWPKK",
    "FKAAAAAAAAAAAAAAABBLLKK.",
    "FFKKKKAAAAAAAAAABBKK....",
    ".FF...KKKKKKKKKKKK......",
    "........................",
};
const char* const k_arowana_1[] = {
    ".FF.....................",
    "FFKK..KKKKKKKKKKKK......",
    "FKKKKKAAAAAAAAAABBKK....",
    "FKAAAAAAAAAAAAAAABBLLKK.",
    "FKAAAAAAAAAAAAAAABBLWPKK",
    "FKAAAAAAAAAAAAAAABBLLKK.",
    "FKKKKKAAAAAAAAAABBKK....",
    "FFKK..KKKKKKKKKKKK......",
    ".FF.....................",
};
const char* const k_dragon_0[] = {
    "...F.......F..........",
    "..FFF..F..FFF.KKKK....",
    ".FFFFFFFFFFFKAAAABKK..",
    "FFKKKKKKKKKKAAAABBLLK.",
    "FKAAAAAAAAAAAAABBLLAK.",
    "FKAAAAAAAAAAAAABBWPLAK",
    "FKAAAAAAAAAAAAABBLLLAK",
    "FKAAAAAAAAAAAAABBWPLAK",
    "FKAAAAAAAAAAAAABBLLAK.",
    "FFKKKKKKKKKKAAAABBLLK.",
    ".FFFFFFFFFFFKAAAABKK..",
    "..FFF..F..FFF.KKKK....",
    "...F.......F..........",
};
// The fin rows move one column left against the first frame, taking the body cells of rows 2 and
// 10 with them. Rows 4 to 8, which hold both eyes, are identical in the two frames.
const char* const k_dragon_1[] = {
    "..F.......F...........",
    ".FFF.F...FFF..KKKK....",
    "FFFFFFFFFFFKAAAABKK...",
    "FKKKKKKKKKKKAAAABBLLK.",
    "FKAAAAAAAAAAAAABBLLAK.",
    "FKAAAAAAAAAAAAABBWPLAK",
    "FKAAAAAAAAAAAAABBLLLAK",
    "FKAAAAAAAAAAAAABBWPLAK",
    "FKAAAAAAAAAAAAABBLLAK.",
    "FKKKKKKKKKKKAAAABBLLK.",
    "FFFFFFFFFFFKAAAABKK...",
    ".FFF.F...FFF..KKKK....",
    "..F.......F...........",
};
// clang-format on

template <std::size_t N> Grid grid(const char* const (&rows)[N]) {
    // The row count is deduced from the array, so adding a row to a drawing changes its height
    // without a constant to update. The result points at the static arrays and owns nothing.
    return Grid{rows, int(N)};
}
} // namespace

// Only the parity of the frame matters, so a caller can pass a running counter: 7 picks the second
// drawing and 8 the first. Comparing with 0 rather than 1 also handles negative frames, because -1
// % 2 is -1 in C++. The inner calls use the template overload.
Grid grid(FishSpecies species, int frame) {
    const bool odd = frame % 2 != 0;
    switch (species) {
    case FishSpecies::guppy:
        return odd ? grid(k_guppy_1) : grid(k_guppy_0);
    case FishSpecies::goldfish:
        return odd ? grid(k_goldfish_1) : grid(k_goldfish_0);
    case FishSpecies::koi:
        return odd ? grid(k_koi_1) : grid(k_koi_0);
    case FishSpecies::angel:
        return odd ? grid(k_angel_1) : grid(k_angel_0);
    case FishSpecies::arowana:
        return odd ? grid(k_arowana_1) : grid(k_arowana_0);
    case FishSpecies::dragon:
        return odd ? grid(k_dragon_1) : grid(k_dragon_0);
    }
    // A value outside the enum gets the first guppy drawing whatever the frame, so callers still
    // receive a grid with rows.
    return grid(k_guppy_0);
}

} // namespace nimbrel::PixelFishGrids
