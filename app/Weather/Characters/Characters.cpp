/*
 * Holds the geometry and labels of the rain and winter characters and turns the geometry into
 * shields in island coordinates. Rain characters carry fixed numbers, a parabola or 29 top
 * samples, which the drawing code also reads, while a winter shield is measured from the finished
 * picture by topProfile. Every step from an aspect to a place in the island goes through stand, so
 * frame and the shields agree on where the figure is. Nothing here keeps changing state, but the
 * winter shield relies on the pictures kept by CharacterAssets.
 */
#include "app/Weather/Characters/Characters.h"

#include "app/Localization/L10n.h"
#include "app/Weather/Characters/CharacterAssets.h"
#include "platform/Storage/RawValue.h"

#include <algorithm>

namespace nimbrel::Characters {
namespace {

struct RainRow {
    RainCharacter character;
    const char* picture;
    const char* labelKey;
    double aspect;
};

// The two round creatures have labels of our own.
const RainRow kRainRows[] = {
    {RainCharacter::boy, "umbrella_boy", "characters.rain.boy", 1.01},
    {RainCharacter::totoro, "umbrella_totoro", "characters.rain.bearCub", 512.0 / 600},
    {RainCharacter::totoro2, "umbrella_totoro2", "characters.rain.bunny", 553.0 / 600},
    {RainCharacter::raincoatKid, "raincoat_kid", "characters.rain.raincoatKid", 328.0 / 600},
    {RainCharacter::cloakKid, "cloak_kid", "characters.rain.cloakKid", 251.0 / 600},
    {RainCharacter::umbrellaKid, "umbrella_kid", "characters.rain.umbrellaKid", 443.0 / 600},
    {RainCharacter::frogKid, "umbrella_frog", "characters.rain.frogKid", 436.0 / 600},
    {RainCharacter::girlKid, "umbrella_girl", "characters.rain.girlKid", 0.965},
    {RainCharacter::girlHood, "raincoat_girl", "characters.rain.girlHood", 286.0 / 600},
    {RainCharacter::girlHood2, "raincoat_girl2", "characters.rain.girlHood2", 390.0 / 600},
};

// Searches by character, so the table's order does not matter. A value without a row gets the
// first one, boy, so callers always have a valid row.
const RainRow& row(RainCharacter character) {
    for (const RainRow& r : kRainRows)
        if (r.character == character)
            return r;
    return kRainRows[0];
}

// Indexed by the enum's position: kid2 comes first, kid11 last.
constexpr double kWinterAspects[] = {266.0 / 600, 324.0 / 600, 368.0 / 600, 509.0 / 600,
                                     374.0 / 600, 288.0 / 600, 282.0 / 600, 483.0 / 600,
                                     299.0 / 600, 552.0 / 600};

// kid2 is the first case.
int kidNumber(WinterCharacter character) {
    // The enum counts from 0, so kid2 gives 2, the number in its picture name and label key;
    // rawValue is a different count that starts at 1.
    return int(character) + 2;
}

// The shared geometry: the picture is islandH/3 high, its top at islandH − that, centred
// at islandW/3.
struct Stand {
    double height;
    double top;
    double centreX;
    double width;
};

// Example: an island of 600 by 180 with aspect 1.01 gives height 60, top 120, centreX 200 and
// width 60.6.
Stand stand(double aspect, double islandW, double islandH) {
    const double c = islandH / 3;
    return Stand{c, islandH - c, islandW / 3, aspect * c};
}

// The fractions must not be empty, since their minimum and maximum are dereferenced. The stored
// silhouettes have 29 values and shieldFromProfile asks for at least two.
UmbrellaShield profileShield(const QList<double>& fractions, double extent, const Stand& s) {
    UmbrellaShield shield;
    QList<double> profile;
    profile.reserve(fractions.size());
    for (const double f : fractions)
        profile.append(s.top + f * s.height);
    shield.profileLeft = s.centreX - s.width / 2;
    shield.profileWidth = extent * s.width;
    shield.cx = shield.profileLeft + shield.profileWidth / 2;
    shield.halfW = shield.profileWidth / 2;
    // y grows downwards, so the highest point of the figure is the smallest value.
    shield.apexY = *std::min_element(profile.begin(), profile.end());
    shield.edgeY = *std::max_element(profile.begin(), profile.end());
    shield.profile = profile;
    return shield;
}

} // namespace

QString picture(RainCharacter character) {
    return QString::fromLatin1(row(character).picture);
}

double aspect(RainCharacter character) {
    return row(character).aspect;
}

QString labelKey(RainCharacter character) {
    return QString::fromLatin1(row(character).labelKey);
}

QString label(RainCharacter character) {
    return L(labelKey(character));
}

int rawValue(RainCharacter character) {
    return intRawValue(character);
}

std::optional<RainCharacter> rainCharacterFromRaw(int raw) {
    return fromIntRawValue<RainCharacter>(raw);
}

QList<RainCharacter> allRainCharacters() {
    return allCases<RainCharacter>();
}

// Only the six umbrella carriers have one; an empty result makes umbrellaShield look for a
// silhouette. The art takes its canopy from the same numbers, so editing them moves picture and
// shield together.
std::optional<Parabola> parabola(RainCharacter character) {
    switch (character) {
    case RainCharacter::boy:
        return Parabola{0.5, 0.48, 0.05, 0.38};
    case RainCharacter::totoro:
        return Parabola{0.53, 0.34, 0.05, 0.31};
    case RainCharacter::totoro2:
        return Parabola{0.5, 0.42, 0.04, 0.33};
    case RainCharacter::umbrellaKid:
        return Parabola{0.38, 0.37, 0.03, 0.4};
    case RainCharacter::frogKid:
        return Parabola{0.62, 0.35, 0.05, 0.22};
    case RainCharacter::girlKid:
        return Parabola{0.56, 0.38, 0.04, 0.2};
    default:
        return std::nullopt;
    }
}

std::optional<Silhouette> silhouette(RainCharacter character) {
    switch (character) {
    case RainCharacter::raincoatKid:
        return Silhouette{{0.258, 0.215, 0.187, 0.162, 0.142, 0.125, 0.108, 0.095, 0.082, 0.07,
                           0.06,  0.048, 0.038, 0.03,  0.022, 0.013, 0.008, 0.002, 0.005, 0.033,
                           0.032, 0.038, 0.09,  0.155, 0.177, 0.173, 0.222, 0.753, 0.817},
                          0.994};
    case RainCharacter::cloakKid:
        return Silhouette{{0.349, 0.271, 0.229, 0.196, 0.167, 0.14,  0.114, 0.092, 0.072, 0.054,
                           0.04,  0.025, 0.015, 0.006, 0.001, 0.001, 0.008, 0.02,  0.036, 0.053,
                           0.072, 0.095, 0.118, 0.146, 0.175, 0.204, 0.235, 0.275, 0.337},
                          1};
    // Column 0 is 1, the picture's bottom edge: the figure offers no top there, and its drawing
    // starts at column 1.
    case RainCharacter::girlHood:
        return Silhouette{{1,     0.205, 0.181, 0.153, 0.131, 0.114, 0.097, 0.086, 0.076, 0.065,
                           0.054, 0.046, 0.038, 0.028, 0.021, 0.015, 0.009, 0.004, 0.001, 0.005,
                           0.02,  0.023, 0.03,  0.046, 0.108, 0.13,  0.128, 0.17,  0.985},
                          1};
    case RainCharacter::girlHood2:
        return Silhouette{{0.273, 0.233, 0.18,  0.132, 0.098, 0.073, 0.053, 0.037, 0.023, 0.012,
                           0.003, 0,     0.002, 0.01,  0.022, 0.038, 0.06,  0.088, 0.125, 0.17,
                           0.398, 0.37,  0.337, 0.327, 0.297, 0.278, 0.298, 0.283, 0.277},
                          1};
    default:
        return std::nullopt;
    }
}

std::optional<UmbrellaShield> umbrellaShield(RainCharacter character, double islandW,
                                             double islandH) {
    const Stand s = stand(aspect(character), islandW, islandH);
    if (const std::optional<Parabola> p = parabola(character)) {
        UmbrellaShield shield;
        // The centre counts from the picture's left edge, hence the half width taken off first.
        // For boy in a 600 by 180 island: cx 200 - 30.3 + 30.3 = 200, halfW 0.48 * 60.6 = 29.1,
        // apexY 120 + 3 = 123, edgeY 120 + 22.8 = 142.8.
        shield.cx = s.centreX - s.width / 2 + p->centre * s.width;
        shield.halfW = p->halfWidth * s.width;
        shield.apexY = s.top + p->apex * s.height;
        shield.edgeY = s.top + p->edge * s.height;
        return shield;
    }
    if (const std::optional<Silhouette> sil = silhouette(character))
        return profileShield(sil->samples, sil->extent, s);
    return std::nullopt;
}

QString picture(WinterCharacter character) {
    return QStringLiteral("winter_kid%1").arg(kidNumber(character));
}

double aspect(WinterCharacter character) {
    return kWinterAspects[std::clamp(int(character), 0, 9)];
}

QString labelKey(WinterCharacter character) {
    return QStringLiteral("characters.winter.kid%1").arg(kidNumber(character));
}

QString label(WinterCharacter character) {
    return L(labelKey(character));
}

int rawValue(WinterCharacter character) {
    return intRawValue(character);
}

std::optional<WinterCharacter> winterCharacterFromRaw(int raw) {
    return fromIntRawValue<WinterCharacter>(raw);
}

QList<WinterCharacter> allWinterCharacters() {
    return allCases<WinterCharacter>();
}

std::optional<UmbrellaShield> shieldFromProfile(const std::optional<QList<double>>& measured,
                                                double aspect, double islandW, double islandH) {
    if (!measured || measured->size() < 2)
        return std::nullopt;
    return profileShield(*measured, 1, stand(aspect, islandW, islandH));
}

std::optional<UmbrellaShield> shield(WinterCharacter character, double islandW, double islandH) {
    // The first request for a character draws and measures its picture; later ones reuse the kept
    // profile.
    return shieldFromProfile(CharacterAssets::winter(character).profile, aspect(character), islandW,
                             islandH);
}

QRectF frame(double aspect, double islandW, double islandH) {
    const Stand s = stand(aspect, islandW, islandH);
    return QRectF(s.centreX - s.width / 2, s.top, s.width, s.height);
}

std::optional<QList<double>> topProfile(const QImage& source) {
    if (source.isNull() || source.width() < 2 || source.height() < 2)
        return std::nullopt;
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    constexpr int kColumns = 29;
    std::array<int, kColumns> rows{};
    // -1 marks a column without a visible pixel; 0 is a real row, the top one.
    rows.fill(-1);
    bool any = false;
    for (int j = 0; j < kColumns; ++j) {
        // Spreads the columns over the whole width, rounding down: in a picture 100 wide, column 0
        // reads x 0, column 14 reads 14 * 99 / 28 = 49 and column 28 reads x 99.
        const int x = std::min(image.width() - 1, j * (image.width() - 1) / (kColumns - 1));
        for (int y = 0; y < image.height(); ++y) {
            if (qAlpha(image.pixel(x, y)) > 39) {
                rows[std::size_t(j)] = y;
                any = true;
                break;
            }
        }
    }
    // Must come before the filling below, whose search would never end if no column had a row.
    if (!any)
        return std::nullopt;
    QList<double> profile;
    for (int j = 0; j < kColumns; ++j) {
        int row = rows[std::size_t(j)];
        // Looks outwards one step at a time, left before right. Only measured rows are read, never
        // borrowed ones: with rows at columns 3 and 7 alone, column 5 takes column 3's and column
        // 6 takes column 7's.
        for (int d = 1; row < 0; ++d) {
            if (j - d >= 0 && rows[std::size_t(j - d)] >= 0)
                row = rows[std::size_t(j - d)];
            else if (j + d < kColumns && rows[std::size_t(j + d)] >= 0)
                row = rows[std::size_t(j + d)];
        }
        profile.append(double(row) / double(image.height()));
    }
    return profile;
}

} // namespace nimbrel::Characters
