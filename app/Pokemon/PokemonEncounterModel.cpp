/*
 * Gives the wild encounter's views their details, ball menu and info, built from the store on each
 * call with nothing cached. One changed signal tells them to ask again after a new store,
 * progress, encounter or language. With no store each getter returns a default value.
 */
#include "app/Pokemon/PokemonEncounterModel.h"

#include "app/Localization/CurrentLanguage.h"

namespace nimbrel {

PokemonEncounterModel::PokemonEncounterModel(QObject* parent) : QObject(parent) {
    connect(LanguageNotifier::shared(), &LanguageNotifier::languageChanged, this,
            &PokemonEncounterModel::changed);
}

void PokemonEncounterModel::setStore(PokemonStore* store) {
    if (m_store == store)
        return;
    if (m_store)
        disconnect(m_store, nullptr, this, nullptr);
    m_store = store;
    if (m_store) {
        connect(m_store, &PokemonStore::progressChanged, this, &PokemonEncounterModel::changed);
        connect(m_store, &PokemonStore::encounterChanged, this, &PokemonEncounterModel::changed);
    }
    emit storeChanged();
    emit changed();
}

PokemonEncounterDetails PokemonEncounterModel::details() const {
    return m_store ? encounterDetails(*m_store) : PokemonEncounterDetails();
}

PokemonBallMenu PokemonEncounterModel::ballMenu() const {
    // The namespace is needed because this method's own name hides the free function.
    return m_store ? nimbrel::ballMenu(*m_store) : PokemonBallMenu();
}

PokemonEncounterInfo PokemonEncounterModel::info() const {
    return m_store ? encounterInfo(*m_store) : PokemonEncounterInfo();
}

} // namespace nimbrel
