#pragma once

#include "app/Settings/Values/WeatherValues.h"
#include "app/Weather/Sky/RainSurface.h"

#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>

#include <optional>

namespace nimbrel {

// The characters that stand in the open island: one with an umbrella or a raincoat in the
// rain, a child in winter clothes in winter. Each stands on the island's bottom edge, a
// third of the island high, centred at a third of its width, and offers its outline as a
// shield that rain and snow land on.
namespace Characters {

// ---- rain characters ----
QString picture(RainCharacter character);
double aspect(RainCharacter character); // width ÷ height of its picture
QString labelKey(RainCharacter character);
QString label(RainCharacter character);
// 0 … 9 and back; any other number is none.
int rawValue(RainCharacter character);
std::optional<RainCharacter> rainCharacterFromRaw(int raw);
QList<RainCharacter> allRainCharacters();

// The umbrella's parabola of the umbrella carriers: centre, half width (fractions of the
// picture's width), apex and rim (fractions of its height).
struct Parabola {
    double centre;
    double halfWidth;
    double apex;
    double edge;
};
std::optional<Parabola> parabola(RainCharacter character);
// The top of the raincoat and cloak figures in 29 evenly spaced columns (fractions of the
// picture's height) and the fraction of the picture's width they cover.
struct Silhouette {
    QList<double> samples;
    double extent;
};
std::optional<Silhouette> silhouette(RainCharacter character);

std::optional<UmbrellaShield> umbrellaShield(RainCharacter character, double islandW,
                                             double islandH);

// ---- winter characters ----
QString picture(WinterCharacter character);
double aspect(WinterCharacter character);
QString labelKey(WinterCharacter character);
QString label(WinterCharacter character);
// 1 … 10 (kid2 is 1) and back.
int rawValue(WinterCharacter character);
std::optional<WinterCharacter> winterCharacterFromRaw(int raw);
QList<WinterCharacter> allWinterCharacters();

// The shield of a winter character whose picture's top profile is `measured`; none
// without a profile of at least two values.
std::optional<UmbrellaShield> shieldFromProfile(const std::optional<QList<double>>& measured,
                                                double aspect, double islandW, double islandH);
// The same with the character's own picture.
std::optional<UmbrellaShield> shield(WinterCharacter character, double islandW, double islandH);

// ---- both ----
// Where the picture stands in an island of that size.
QRectF frame(double aspect, double islandW, double islandH);

// The top of a picture in 29 columns: in each, the first row from the top whose alpha is
// above 39 (of 255), as a fraction of the height; an empty column borrows the nearest
// column that has one (the left one on a tie). None for an unreadable or fully
// transparent picture, or one smaller than 2 × 2.
std::optional<QList<double>> topProfile(const QImage& image);

} // namespace Characters
} // namespace nimbrel
