#pragma once

#include "PokemonKit/PokemonSpecies.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

class QPainter;

namespace nimbrel {

// A rendered share card: the 600 × 750 point card at twice that size, its PNG bytes, the
// proposed file name and the name printed on it.
struct PokemonShareAsset {
    QImage image; // 1200 × 1500 pixels, device pixel ratio 2
    QByteArray png;
    QString filename;
    QString title;
};

namespace sharecard {
inline constexpr int kWidth = 600;
inline constexpr int kHeight = 750;
inline constexpr int kScale = 2;

// "pokemon-25.png", "pokemon-25-shiny.png", "pokemon-6-charizard-x.png" with a mega form.
QString fileName(const PokemonIdentity& pokemon, const std::optional<PokemonMegaStone>& mega);
// The card's colour: the rarity of the variant (shiny first), not changed by a mega form.
PokemonRarity rarity(const PokemonSpecies& species, bool shiny);
// The tags over the art box, in order: "✦ SHINY", "MEGA", the legendary title upper-cased.
QStringList tags(const PokemonSpecies& species, const PokemonIdentity& pokemon,
                 const std::optional<PokemonMegaStone>& mega);
// Draws the card into a 600 × 750 point area at the painter's origin.
void paint(QPainter& painter, const PokemonSpecies& species, const PokemonIdentity& pokemon,
           const std::optional<PokemonMegaStone>& mega, const QImage& sprite);
// The card at twice its size with its PNG; nothing when either cannot be made.
std::optional<PokemonShareAsset> render(const PokemonSpecies& species,
                                        const PokemonIdentity& pokemon,
                                        const std::optional<PokemonMegaStone>& mega,
                                        const QImage& sprite);
} // namespace sharecard

} // namespace nimbrel
