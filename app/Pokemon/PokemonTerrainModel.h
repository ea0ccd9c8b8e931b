#pragma once

#include "app/Pokemon/PokemonStore.h"
#include "app/Pokemon/PokemonViewLogic.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace nimbrel {

// What the terrain menu reads: the current terrain's name and symbol on its button, its help
// and one item per terrain, announced again at every publication of the record and every
// change of the interface language. The choice itself goes to the store.
class PokemonTerrainModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(nimbrel::PokemonStore* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString symbol READ symbol NOTIFY changed)
    Q_PROPERTY(QString help READ help NOTIFY changed)
    Q_PROPERTY(QList<nimbrel::TerrainMenuItem> items READ items NOTIFY changed)

public:
    explicit PokemonTerrainModel(QObject* parent = nullptr);

    PokemonStore* store() const { return m_store; }
    void setStore(PokemonStore* store);
    // Empty without a store.
    QString title() const;
    QString symbol() const;
    QString help() const;
    QList<TerrainMenuItem> items() const;

signals:
    void storeChanged();
    void changed();

private:
    QPointer<PokemonStore> m_store;
};

} // namespace nimbrel
