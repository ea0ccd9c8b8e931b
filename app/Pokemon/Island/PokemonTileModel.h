#pragma once

#include "app/Pokemon/Store/PokemonStoreViewModel.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace nimbrel {

// The island tile's numbers and texts, derived from the record.
struct PokemonTileInfo {
    Q_GADGET
    QML_VALUE_TYPE(pokemonTileInfo)
    Q_PROPERTY(bool hasPokemon MEMBER hasPokemon)
    Q_PROPERTY(int speciesID MEMBER speciesID)
    Q_PROPERTY(bool shiny MEMBER shiny)
    Q_PROPERTY(bool useMega MEMBER useMega)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString count MEMBER count)
    Q_PROPERTY(QString pokedexLine MEMBER pokedexLine)
    Q_PROPERTY(double fraction MEMBER fraction)
    Q_PROPERTY(QString albumCount MEMBER albumCount)
    Q_PROPERTY(bool hasBuddy MEMBER hasBuddy)
    Q_PROPERTY(QString heartsIcon MEMBER heartsIcon)
    Q_PROPERTY(QString hearts MEMBER hearts)
    Q_PROPERTY(int waiting MEMBER waiting)
    Q_PROPERTY(bool hasBackdrop MEMBER hasBackdrop)
    Q_PROPERTY(QString habitat MEMBER habitat)
    Q_PROPERTY(QString primaryType MEMBER primaryType)

public:
    // The buddy, else the latest catch; none before the first catch.
    bool hasPokemon = false;
    int speciesID = 0;
    bool shiny = false;
    bool useMega = false;
    QString title = QStringLiteral("Pokémon"); // the tracked album's name
    QString count;                             // "42/151"
    QString pokedexLine;                       // "Pokédex 42/151 · Gen 3"
    double fraction = 0;
    QString albumCount; // "3/6" for a tracked album, else empty
    bool hasBuddy = false;
    QString heartsIcon = QStringLiteral("heart.fill");
    QString hearts;
    int waiting = 0; // album rewards to claim
    bool hasBackdrop = false;
    QString habitat;
    QString primaryType;

    friend bool operator==(const PokemonTileInfo&, const PokemonTileInfo&) = default;
};

PokemonTileInfo tileInfo(const PokemonStore& store);

// What the island tile reads: its info, announced again at every publication of the record
// and every change of the interface language, and the rule of its compact form.
class PokemonTileModel : public nimbrel::PokemonStoreViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(nimbrel::PokemonTileInfo info READ info NOTIFY changed)

public:
    explicit PokemonTileModel(QObject* parent = nullptr);

    PokemonTileInfo info() const;
    // Compact when asked, or below 180 × 110 points.
    Q_INVOKABLE bool compactForm(bool compact, double width, double height) const;
};

} // namespace nimbrel
