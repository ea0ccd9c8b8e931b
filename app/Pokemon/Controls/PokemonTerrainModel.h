#pragma once

#include "app/Pokemon/Controls/PokemonViewLogic.h"
#include "app/Pokemon/Store/PokemonStoreViewModel.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace nimbrel {

// What the terrain menu reads: the current terrain's name and symbol on its button, its help
// and one item per terrain, announced again at every publication of the record and every
// change of the interface language. The choice itself goes to the store.
class PokemonTerrainModel : public nimbrel::PokemonStoreViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString symbol READ symbol NOTIFY changed)
    Q_PROPERTY(QString help READ help NOTIFY changed)
    Q_PROPERTY(QList<nimbrel::TerrainMenuItem> items READ items NOTIFY changed)

public:
    explicit PokemonTerrainModel(QObject* parent = nullptr);

    // Empty without a store.
    QString title() const;
    QString symbol() const;
    QString help() const;
    QList<TerrainMenuItem> items() const;
};

} // namespace nimbrel
