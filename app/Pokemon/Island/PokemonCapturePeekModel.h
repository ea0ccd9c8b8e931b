#pragma once

#include "app/Pokemon/Store/PokemonStore.h"
#include "app/Pokemon/Store/PokemonStoreViewModel.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace nimbrel {

// The capture peek's name line for a variant: the catalogue name or "Pokémon", with
// " ✦ Shiny"; "Pokémon" alone without a store.
class PokemonCapturePeekModel : public nimbrel::PokemonStoreViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int speciesID READ speciesID WRITE setSpeciesID NOTIFY changed)
    Q_PROPERTY(bool shiny READ shiny WRITE setShiny NOTIFY changed)
    Q_PROPERTY(QString name READ name NOTIFY changed)

public:
    explicit PokemonCapturePeekModel(QObject* parent = nullptr)
        : PokemonStoreViewModel({}, parent) {}

    int speciesID() const { return m_speciesID; }
    void setSpeciesID(int speciesID);
    bool shiny() const { return m_shiny; }
    void setShiny(bool shiny);
    QString name() const;

private:
    int m_speciesID = -1;
    bool m_shiny = false;
};

} // namespace nimbrel
