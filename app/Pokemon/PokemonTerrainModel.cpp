/*
 * Derives the terrain menu's texts and items from the store's current progress at every read and
 * keeps no copy of them. Store publications and language changes are both forwarded to the one
 * changed signal, which tells readers to call the getters again.
 */
#include "app/Pokemon/PokemonTerrainModel.h"

#include "app/Localization/CurrentLanguage.h"

namespace nimbrel {

PokemonTerrainModel::PokemonTerrainModel(QObject* parent) : QObject(parent) {
    connect(LanguageNotifier::shared(), &LanguageNotifier::languageChanged, this,
            &PokemonTerrainModel::changed);
}

void PokemonTerrainModel::setStore(PokemonStore* store) {
    if (m_store == store)
        return;
    // The old store is let go first, so its later publications no longer refresh this model. A
    // store destroyed in the meantime already reads as null through the QPointer.
    if (m_store)
        disconnect(m_store, nullptr, this, nullptr);
    m_store = store;
    if (m_store)
        connect(m_store, &PokemonStore::progressChanged, this, &PokemonTerrainModel::changed);
    emit storeChanged();
    emit changed();
}

QString PokemonTerrainModel::title() const {
    return m_store ? terrainTitle(m_store->progress().terrain) : QString();
}

QString PokemonTerrainModel::symbol() const {
    return m_store ? terrainSymbol(m_store->progress().terrain) : QString();
}

QString PokemonTerrainModel::help() const {
    return m_store ? terrainMenuHelp() : QString();
}

QList<TerrainMenuItem> PokemonTerrainModel::items() const {
    return m_store ? terrainMenu(m_store->progress(), m_store->catalog())
                   : QList<TerrainMenuItem>();
}

} // namespace nimbrel
