// The player's choices as the game's QML views make them: numbers from the views turned into
// the rules library's values, each then one of the store's actions.
#include "app/Pokemon/Store/PokemonStore.h"

namespace nimbrel {

void PokemonStore::selectTerrain(PokemonTerrain terrain) {
    if (!m_enabled || !m_storageHealthy)
        return;
    commit([&](PokemonProgress& p) { return p.selectTerrain(terrain, m_catalog); });
}

void PokemonStore::chooseTerrain(int terrain) {
    for (PokemonTerrain t : allCases<PokemonTerrain>()) {
        if (int(t) == terrain) {
            selectTerrain(t);
            return;
        }
    }
}

void PokemonStore::throwDefault() {
    throwBall(std::nullopt);
}

void PokemonStore::throwWith(int ball) {
    for (PokemonBall b : allCases<PokemonBall>()) {
        if (int(b) == ball) {
            throwBall(b);
            return;
        }
    }
}

void PokemonStore::chooseBerry(int berry) {
    if (berry < 0) {
        selectBerry(std::nullopt);
        return;
    }
    for (PokemonBerry b : allCases<PokemonBerry>()) {
        if (int(b) == berry) {
            selectBerry(b);
            return;
        }
    }
}

} // namespace nimbrel
