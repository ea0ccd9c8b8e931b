#pragma once

#include "PokemonKit/PokemonProgress.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace nimbrel {

// Rules and texts of the game's small views, kept out of QML so tests reach them.

// A terrain's name and the terrain menu's help, in the interface language.
QString terrainTitle(PokemonTerrain terrain);
QString terrainSymbol(PokemonTerrain terrain);
QString terrainMenuHelp();

struct TerrainMenuItem {
    Q_GADGET
    QML_VALUE_TYPE(pokemonTerrainItem)
    Q_PROPERTY(int terrain READ terrainNumber)
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(QString symbol MEMBER symbol)
    Q_PROPERTY(bool enabled MEMBER enabled)
    Q_PROPERTY(bool current MEMBER current)

public:
    PokemonTerrain terrain = PokemonTerrain::all;
    QString text; // "✓ Forest · 17", "Cave · 0"
    QString symbol;
    bool enabled = true;
    bool current = false;

    int terrainNumber() const { return int(terrain); }

    friend bool operator==(const TerrainMenuItem&, const TerrainMenuItem&) = default;
};
QList<TerrainMenuItem> terrainMenu(const PokemonProgress& progress, const PokemonCatalog& catalog);

// An album's name, the text of its completion reward, and the terrain whose habitat picture
// previews that reward (never `all` or `forest`); the texts in the interface language.
QString albumTitle(PokemonAlbum album);
QString albumRewardTitle(PokemonAlbum album);
PokemonTerrain albumRewardPreviewTerrain(PokemonAlbum album);

// The capture peek's name line: the catalogue name or "Pokémon", with " ✦ Shiny".
QString capturePeekName(const PokemonSpecies* species, bool shiny);

// The island tile.
namespace PokemonTile {
// The buddy, else the most recent catch (the earlier record wins a tie), else none.
std::optional<PokemonIdentity> shownPokemon(const PokemonProgress& progress);
// Compact when asked, or below 180 × 110 points.
bool compactForm(bool compact, double width, double height);
// The tracked album's share of its species, else distinct species over the catalogue size.
double progressFraction(const PokemonProgress& progress, qsizetype catalogSize);
// Completed albums whose reward is still to claim.
int waitingRewards(const PokemonProgress& progress);
// "42/151"
QString countText(const PokemonProgress& progress, qsizetype catalogSize);
// "Pokédex 42/151 · Gen 3"
QString pokedexLine(const PokemonProgress& progress, const PokemonCatalog& catalog);
// "12/30", or "150" at the best rank.
QString heartsText(const PokemonProgress& progress, const PokemonIdentity& buddy);
// The backdrop of the reward album: habitat and primary type; none without an album.
std::optional<std::pair<QString, QString>> backdrop(std::optional<PokemonAlbum> rewardAlbum);
} // namespace PokemonTile

QColor rarityTint(PokemonRarity rarity);
// The mega stone's hue: the sum of the id's UTF-8 bytes modulo 360.
int megaStoneHue(const QString& seed);

// The small capsule button: 0.3 disabled, else 0.6 pressed, else 1.
double smallButtonOpacity(bool enabled, bool pressed);

} // namespace nimbrel
