#pragma once

#include "app/Settings/Values/WeatherValues.h"

#include <QImage>
#include <QList>

#include <optional>

namespace nimbrel {

// The characters' pictures, drawn once per process on first use and kept (the drawing is
// ours: CharacterArt), with the top profile of each winter picture measured from it.
// Safe to call from any thread.
namespace CharacterAssets {

// Height in pixels the pictures are drawn at: sharp for a character of up to 180 points
// on a display of twice the scale.
inline constexpr int kPictureHeight = 360;

const QImage& rain(RainCharacter character);

struct Winter {
    QImage image;
    std::optional<QList<double>> profile;
};
const Winter& winter(WinterCharacter character);

} // namespace CharacterAssets

namespace CharacterArt {
// The pictures at `height` pixels, transparent around the figure.
QImage drawRain(RainCharacter character, int height);
QImage drawWinter(WinterCharacter character, int height);
} // namespace CharacterArt

} // namespace nimbrel
