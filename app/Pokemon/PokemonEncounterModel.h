#pragma once

#include "app/Pokemon/PokemonEncounterDetails.h"
#include "app/Pokemon/PokemonStore.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace nimbrel {

// What the views beside a wild Pokémon read: the information panel, the right-click ball
// menu and the panel's own facts, derived afresh from the store's encounter and record at
// every read, and announced again when either changes or the interface language does.
class PokemonEncounterModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(nimbrel::PokemonStore* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(nimbrel::PokemonEncounterDetails details READ details NOTIFY changed)
    Q_PROPERTY(nimbrel::PokemonBallMenu ballMenu READ ballMenu NOTIFY changed)
    Q_PROPERTY(nimbrel::PokemonEncounterInfo info READ info NOTIFY changed)

public:
    explicit PokemonEncounterModel(QObject* parent = nullptr);

    PokemonStore* store() const { return m_store; }
    void setStore(PokemonStore* store);

    // Without a store: nothing shown, an empty menu, no encounter.
    PokemonEncounterDetails details() const;
    PokemonBallMenu ballMenu() const;
    PokemonEncounterInfo info() const;

signals:
    void storeChanged();
    void changed();

private:
    QPointer<PokemonStore> m_store;
};

} // namespace nimbrel
