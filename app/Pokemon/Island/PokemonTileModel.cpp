/*
 * Turns the store's record into the values of the island tile. tileInfo builds a fresh
 * PokemonTileInfo on each read and fills in the optional parts only when their source exists,
 * leaving the struct's defaults otherwise. The model adds the null check for the store and repeats
 * the read after each change of the record.
 */
#include "app/Pokemon/Island/PokemonTileModel.h"

#include "app/Pokemon/Controls/PokemonViewLogic.h"
#include "app/Pokemon/Journey/PokemonBuddyRank.h"

#include "PokemonKit/PokemonExpansion.h"

namespace nimbrel {

PokemonTileInfo tileInfo(const PokemonStore& store) {
    const PokemonProgress& p = store.progress();
    const PokemonCatalog& catalog = store.catalog();
    PokemonTileInfo out;
    if (const std::optional<PokemonIdentity> shown = PokemonTile::shownPokemon(p)) {
        out.hasPokemon = true;
        out.speciesID = int(shown->speciesID);
        out.shiny = shown->shiny;
        out.useMega = store.megaForm(*shown).has_value();
    }
    // Without a tracked album the title keeps its default and albumCount stays empty.
    const std::optional<PokemonAlbum> tracked = p.goals.trackedAlbum;
    if (tracked)
        out.title = albumTitle(*tracked);
    out.count = PokemonTile::countText(p, catalog.size());
    out.pokedexLine = PokemonTile::pokedexLine(p, catalog);
    out.fraction = PokemonTile::progressFraction(p, catalog.size());
    if (tracked)
        out.albumCount = QString::number(p.albumCount(*tracked)) + QLatin1Char('/') +
                         QString::number(nimbrel::species(*tracked).size());
    // The hearts follow the buddy alone, while the Pokémon shown above can be the latest catch
    // when there is no buddy.
    if (const std::optional<PokemonIdentity> buddy = p.adventure.buddy) {
        out.hasBuddy = true;
        out.heartsIcon = PokemonBuddyRanks::icon(p.buddyRank(*buddy));
        out.hearts = PokemonTile::heartsText(p, *buddy);
    }
    out.waiting = PokemonTile::waitingRewards(p);
    // The pair holds the habitat first and the primary type second.
    if (const auto backdrop = PokemonTile::backdrop(p.goals.rewardAlbum)) {
        out.hasBackdrop = true;
        out.habitat = backdrop->first;
        out.primaryType = backdrop->second;
    }
    return out;
}

PokemonTileModel::PokemonTileModel(QObject* parent)
    : PokemonStoreViewModel({&PokemonStore::progressChanged}, parent) {}

PokemonTileInfo PokemonTileModel::info() const {
    return store() ? tileInfo(*store()) : PokemonTileInfo();
}

bool PokemonTileModel::compactForm(bool compact, double width, double height) const {
    return PokemonTile::compactForm(compact, width, height);
}

} // namespace nimbrel
