/*
 * Reads the terrain texts and menu items from the store at each call and keeps no copy of its own,
 * so an announcement only has to make the view read again; without a store each getter returns an
 * empty value.
 */
#include "app/Pokemon/Controls/PokemonTerrainModel.h"

namespace nimbrel {

PokemonTerrainModel::PokemonTerrainModel(QObject* parent)
    : PokemonStoreViewModel({&PokemonStore::progressChanged}, parent) {}

QString PokemonTerrainModel::title() const {
    return store() ? terrainTitle(store()->progress().terrain) : QString();
}

QString PokemonTerrainModel::symbol() const {
    return store() ? terrainSymbol(store()->progress().terrain) : QString();
}

QString PokemonTerrainModel::help() const {
    return store() ? terrainMenuHelp() : QString();
}

QList<TerrainMenuItem> PokemonTerrainModel::items() const {
    return store() ? terrainMenu(store()->progress(), store()->catalog())
                   : QList<TerrainMenuItem>();
}

} // namespace nimbrel
