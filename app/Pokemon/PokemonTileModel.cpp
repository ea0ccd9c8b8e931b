/*
 * Gathers what a tile shows of the game into one plain value. tileInfo reads the store's progress
 * and catalogue and fills the struct, and the model builds it afresh at each info() read, so no
 * result is cached between reads. Store publications and language changes both end in the changed
 * signal, which tells readers to ask again.
 */
#include "app/Pokemon/PokemonTileModel.h"

#include "app/Localization/CurrentLanguage.h"
#include "app/Pokemon/PokemonBuddyRank.h"
#include "app/Pokemon/PokemonViewLogic.h"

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
        // True only while the shown Pokémon has an active Mega Stone that the catalogue still
        // lists, since megaForm answers nothing for a stone id it cannot find.
        out.useMega = store.megaForm(*shown).has_value();
    }
    const std::optional<PokemonAlbum> tracked = p.goals.trackedAlbum;
    if (tracked)
        out.title = albumTitle(*tracked);
    out.count = PokemonTile::countText(p, catalog.size());
    out.pokedexLine = PokemonTile::pokedexLine(p, catalog);
    out.fraction = PokemonTile::progressFraction(p, catalog.size());
    // The record's count for the album, a slash and the album's number of species, such as 3/12.
    // Without a tracked album the text keeps its empty default.
    if (tracked)
        out.albumCount = QString::number(p.albumCount(*tracked)) + QLatin1Char('/') +
                         QString::number(nimbrel::species(*tracked).size());
    if (const std::optional<PokemonIdentity> buddy = p.adventure.buddy) {
        out.hasBuddy = true;
        out.heartsIcon = PokemonBuddyRanks::icon(p.buddyRank(*buddy));
        out.hearts = PokemonTile::heartsText(p, *buddy);
    }
    out.waiting = PokemonTile::waitingRewards(p);
    if (const auto backdrop = PokemonTile::backdrop(p.goals.rewardAlbum)) {
        out.hasBackdrop = true;
        out.habitat = backdrop->first;
        out.primaryType = backdrop->second;
    }
    return out;
}

PokemonTileModel::PokemonTileModel(QObject* parent) : QObject(parent) {
    connect(LanguageNotifier::shared(), &LanguageNotifier::languageChanged, this,
            &PokemonTileModel::changed);
}

void PokemonTileModel::setStore(PokemonStore* store) {
    if (m_store == store)
        return;
    if (m_store)
        disconnect(m_store, nullptr, this, nullptr);
    m_store = store;
    if (m_store)
        connect(m_store, &PokemonStore::progressChanged, this, &PokemonTileModel::changed);
    // Both signals go out at once, because the new store may not publish for a while and readers
    // would keep the old store's values until it did.
    emit storeChanged();
    emit changed();
}

PokemonTileInfo PokemonTileModel::info() const {
    return m_store ? tileInfo(*m_store) : PokemonTileInfo();
}

bool PokemonTileModel::compactForm(bool compact, double width, double height) const {
    return PokemonTile::compactForm(compact, width, height);
}

} // namespace nimbrel
