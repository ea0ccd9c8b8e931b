#pragma once

#include "PokemonKit/PokemonBall.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>

class QPainter;

namespace nimbrel {

// The game's drawn art as painter functions, shared by the live items and the PNG tests.

// A ball kept round and centred in `frame` (the smaller side is its diameter).
void paintPokeball(QPainter& painter, const QRectF& frame, PokemonBall ball);

// The pixel backdrop hinting at where a species lives (cells of 5 × 5 points).
void paintHabitat(QPainter& painter, const QRectF& frame, const QString& habitat,
                  const QString& primaryType);

// A four-pointed sparkle star filling `frame` (centred, kept square).
void paintSparkle(QPainter& painter, const QRectF& frame, const QColor& color);

// A mega stone: a round gem in the seed's hue with a sparkle, an inner ring and an ink rim.
// The same seed always gives the same colours.
void paintMegaStone(QPainter& painter, const QRectF& frame, const QString& seed);

// The soft glow behind a wild Pokémon: the tint at `opacity` from radius `inner` fading to
// nothing at the circle's edge.
void paintGlow(QPainter& painter, const QRectF& frame, const QColor& tint, double inner,
               double opacity);

// A creature's picture centred in the square `square`, scaled to fit without smoothing (pixel
// art stays sharp). With a `shadow` (creatureShadow of the same picture), the faint shadow
// is drawn 1.5 points below it first.
void paintCreature(QPainter& painter, const QRectF& square, const QImage& picture,
                   const QImage* shadow = nullptr);
// The creature's drop shadow: its shape in black at 30 % opacity.
QImage creatureShadow(const QImage& picture);
// The question mark drawn where a creature has no picture.
void paintMissingCreature(QPainter& painter, const QRectF& square);

// A species type's badge: `text` in white on the type's colour, in a rounded rectangle of
// radius 6 filling `frame`.
void paintTypeBadge(QPainter& painter, const QRectF& frame, const QString& text,
                    const QColor& color, const QFont& font);
// The badge's font (10 points, semibold) and its size for a text: 9 points of padding left
// and right, 5 above and below.
QFont typeBadgeFont();
QSizeF typeBadgeSize(const QString& text);

} // namespace nimbrel
