#pragma once

#include "platform/Storage/RawValue.h"

#include <QObject>

namespace nimbrel {

// Value types of the weather, clock and sky subsystem that the settings hold.
namespace WeatherValues {
Q_NAMESPACE

enum class Season { spring, summer, autumn, winter };
Q_ENUM_NS(Season)

// The season setting; `automatic` follows the current month. Never stored.
enum class SeasonType { automatic, spring, summer, autumn, winter };
Q_ENUM_NS(SeasonType)

// The characters that stand in the rain on the island; whole-number raw values 0 … 9.
enum class RainCharacter {
    boy,
    totoro,
    totoro2,
    raincoatKid,
    cloakKid,
    umbrellaKid,
    frogKid,
    girlKid,
    girlHood,
    girlHood2
};
Q_ENUM_NS(RainCharacter)

// The characters that stand in the snow; whole-number raw values 1 … 10 (kid2 is 1).
enum class WinterCharacter { kid2, kid3, kid4, kid5, kid6, kid7, kid8, kid9, kid10, kid11 };
Q_ENUM_NS(WinterCharacter)

} // namespace WeatherValues

using WeatherValues::RainCharacter;
using WeatherValues::Season;
using WeatherValues::SeasonType;
using WeatherValues::WinterCharacter;

// The season of a month number: 3-5 spring, 6-8 summer, 9-11 autumn, anything else winter.
constexpr Season seasonForMonth(int month) {
    if (month >= 3 && month <= 5)
        return Season::spring;
    if (month >= 6 && month <= 8)
        return Season::summer;
    if (month >= 9 && month <= 11)
        return Season::autumn;
    return Season::winter;
}

template <> struct RawValues<RainCharacter> {
    static constexpr std::array table{
        IntRawCase<RainCharacter>{RainCharacter::boy, 0},
        IntRawCase<RainCharacter>{RainCharacter::totoro, 1},
        IntRawCase<RainCharacter>{RainCharacter::totoro2, 2},
        IntRawCase<RainCharacter>{RainCharacter::raincoatKid, 3},
        IntRawCase<RainCharacter>{RainCharacter::cloakKid, 4},
        IntRawCase<RainCharacter>{RainCharacter::umbrellaKid, 5},
        IntRawCase<RainCharacter>{RainCharacter::frogKid, 6},
        IntRawCase<RainCharacter>{RainCharacter::girlKid, 7},
        IntRawCase<RainCharacter>{RainCharacter::girlHood, 8},
        IntRawCase<RainCharacter>{RainCharacter::girlHood2, 9},
    };
};

template <> struct RawValues<WinterCharacter> {
    static constexpr std::array table{
        IntRawCase<WinterCharacter>{WinterCharacter::kid2, 1},
        IntRawCase<WinterCharacter>{WinterCharacter::kid3, 2},
        IntRawCase<WinterCharacter>{WinterCharacter::kid4, 3},
        IntRawCase<WinterCharacter>{WinterCharacter::kid5, 4},
        IntRawCase<WinterCharacter>{WinterCharacter::kid6, 5},
        IntRawCase<WinterCharacter>{WinterCharacter::kid7, 6},
        IntRawCase<WinterCharacter>{WinterCharacter::kid8, 7},
        IntRawCase<WinterCharacter>{WinterCharacter::kid9, 8},
        IntRawCase<WinterCharacter>{WinterCharacter::kid10, 9},
        IntRawCase<WinterCharacter>{WinterCharacter::kid11, 10},
    };
};

} // namespace nimbrel
