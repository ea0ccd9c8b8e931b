#pragma once

#include "PokemonKit/PokemonSpecies.h"
#include "app/Pokemon/Art/PokemonAnimation.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QString>

namespace nimbrel {

// The game's colours for species types.
namespace PokemonPalette {
// Exact, case-sensitive type name → colour; unknown names get the neutral grey.
QColor type(const QString& name);
QColor ink();
} // namespace PokemonPalette

// The shared colours of the game's views.
namespace PokemonIslandStyle {
QColor accent();
QColor secondary();
QColor surface();
QColor border();
} // namespace PokemonIslandStyle

// The look of one creature, from the species facts.
struct PokemonLook {
    QString color = QStringLiteral("gray"); // one of the ten colour names of the facts
    QString shape = QStringLiteral("upright");
    QString primaryType = QStringLiteral("normal");
    bool shiny = false;
    bool mega = false;
};

// Our own pictures of the game's creatures: an original, left-right symmetric pixel creature
// for every sprite number, drawn from a seed (the number), the species' colour and body
// shape, and its first type; a shiny one has a shifted palette and a mega form a crest. The
// same number always gives the same picture.
namespace PokemonArt {
constexpr int kSide = 32;
// 0: still; 1: bob (one pixel lower); 2: still; 3: blink.
constexpr int kFrameCount = 4;

QImage draw(qint64 spriteNumber, const PokemonLook& look, int frame = 0);
// The frames of the looping animation, with their delays.
QList<PokemonAnimationClip::SourceFrame> animate(qint64 spriteNumber, const PokemonLook& look);

// The look of a sprite key ("25", "25-shiny", "10034") from the game's two catalogues and the
// bundled colour and shape table.
PokemonLook lookFor(const QString& spriteKey, const PokemonCatalog& species,
                    const PokemonMegaCatalog& mega);
QImage still(const QString& spriteKey, const PokemonCatalog& species,
             const PokemonMegaCatalog& mega);
QList<PokemonAnimationClip::SourceFrame>
frames(const QString& spriteKey, const PokemonCatalog& species, const PokemonMegaCatalog& mega);
// The bundled sprite number → [colour, shape] table.
const QHash<qint64, std::pair<QString, QString>>& looks();
} // namespace PokemonArt

} // namespace nimbrel
