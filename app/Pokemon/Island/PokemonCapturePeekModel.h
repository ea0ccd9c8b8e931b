#pragma once

#include "app/Pokemon/Store/PokemonStore.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace nimbrel {

// The capture peek's name line for a variant: the catalogue name or "Pokémon", with
// " ✦ Shiny"; "Pokémon" alone without a store.
class PokemonCapturePeekModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(nimbrel::PokemonStore* store READ store WRITE setStore NOTIFY changed)
    Q_PROPERTY(int speciesID READ speciesID WRITE setSpeciesID NOTIFY changed)
    Q_PROPERTY(bool shiny READ shiny WRITE setShiny NOTIFY changed)
    Q_PROPERTY(QString name READ name NOTIFY changed)

public:
    explicit PokemonCapturePeekModel(QObject* parent = nullptr) : QObject(parent) {}

    PokemonStore* store() const { return m_store; }
    void setStore(PokemonStore* store);
    int speciesID() const { return m_speciesID; }
    void setSpeciesID(int speciesID);
    bool shiny() const { return m_shiny; }
    void setShiny(bool shiny);
    QString name() const;

signals:
    void changed();

private:
    QPointer<PokemonStore> m_store;
    int m_speciesID = -1;
    bool m_shiny = false;
};

} // namespace nimbrel
