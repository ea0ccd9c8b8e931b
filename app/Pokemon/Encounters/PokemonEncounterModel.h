#pragma once

#include "app/Pokemon/Encounters/PokemonEncounterDetails.h"
#include "app/Pokemon/Store/PokemonStoreViewModel.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace nimbrel {

// What the views beside a wild Pokémon read: the information panel and the right-click ball
// menu, derived afresh from the store's encounter and record at every read, and announced
// again when either changes or the interface language does.
class PokemonEncounterModel : public nimbrel::PokemonStoreViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(nimbrel::PokemonEncounterDetails details READ details NOTIFY changed)
    Q_PROPERTY(nimbrel::PokemonBallMenu ballMenu READ ballMenu NOTIFY changed)

public:
    explicit PokemonEncounterModel(QObject* parent = nullptr);

    // Without a store: nothing shown and an empty menu.
    PokemonEncounterDetails details() const;
    PokemonBallMenu ballMenu() const;
};

} // namespace nimbrel
