/*
 * Ties a view model to one store at a time: setStore() cuts the old store's signals, lets the
 * model react while the old store is still set, then connects the new one.
 */
#include "app/Pokemon/Store/PokemonStoreViewModel.h"

#include "app/Localization/CurrentLanguage.h"

namespace nimbrel {

PokemonStoreViewModel::PokemonStoreViewModel(QList<StoreSignal> storeSignals, QObject* parent)
    : QObject(parent), m_storeSignals(std::move(storeSignals)) {
    connect(LanguageNotifier::shared(), &LanguageNotifier::languageChanged, this,
            &PokemonStoreViewModel::changed);
}

void PokemonStoreViewModel::setStore(PokemonStore* store) {
    if (m_store == store)
        return;
    // A destroyed store reads as null here, and Qt has already dropped its connections.
    if (m_store)
        disconnect(m_store, nullptr, this, nullptr);
    storeLeaving();
    m_store = store;
    if (m_store) {
        for (StoreSignal signal : m_storeSignals)
            connect(m_store, signal, this, [this] { storeSignalled(); });
        storeSet();
    }
    emit storeChanged();
    emit changed();
}

} // namespace nimbrel
