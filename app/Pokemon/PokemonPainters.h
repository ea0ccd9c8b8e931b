#pragma once

#include "PokemonKit/PokemonBall.h"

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

} // namespace nimbrel
