#pragma once

#include "platform/Storage/RawValue.h"

#include <QObject>

namespace nimbrel {

// Choices of the water reminder. Their raw values are stored data (Vietnamese, precomposed)
// and must stay exactly as written here.
namespace WaterValues {
Q_NAMESPACE

// Colour theme of the water notice, cup and icon.
enum class WaterTheme { ocean, aqua, mint, sunset, grape, rose };
Q_ENUM_NS(WaterTheme)

// The vessel drawn for the water count.
enum class CupStyle { tumbler, bottle, mug, jar };
Q_ENUM_NS(CupStyle)

// The figure shown in the reminder's short opening of the island.
enum class WaterPeekStyle { icon, girl, boy, shark };
Q_ENUM_NS(WaterPeekStyle)

} // namespace WaterValues

using WaterValues::CupStyle;
using WaterValues::WaterPeekStyle;
using WaterValues::WaterTheme;

template <> struct RawValues<WaterTheme> {
    static constexpr std::array table{
        RawCase<WaterTheme>{WaterTheme::ocean, "Đại dương"},
        RawCase<WaterTheme>{WaterTheme::aqua, "Aqua"},
        RawCase<WaterTheme>{WaterTheme::mint, "Bạc hà"},
        RawCase<WaterTheme>{WaterTheme::sunset, "Hoàng hôn"},
        RawCase<WaterTheme>{WaterTheme::grape, "Nho"},
        RawCase<WaterTheme>{WaterTheme::rose, "Hồng"},
    };
};

template <> struct RawValues<CupStyle> {
    static constexpr std::array table{
        RawCase<CupStyle>{CupStyle::tumbler, "Cốc thẳng"},
        RawCase<CupStyle>{CupStyle::bottle, "Chai"},
        RawCase<CupStyle>{CupStyle::mug, "Cốc quai"},
        RawCase<CupStyle>{CupStyle::jar, "Hũ"},
    };
};

template <> struct RawValues<WaterPeekStyle> {
    static constexpr std::array table{
        RawCase<WaterPeekStyle>{WaterPeekStyle::icon, "Giọt nước"},
        RawCase<WaterPeekStyle>{WaterPeekStyle::girl, "Cô gái"},
        RawCase<WaterPeekStyle>{WaterPeekStyle::boy, "Cậu bé"},
        RawCase<WaterPeekStyle>{WaterPeekStyle::shark, "Cá mập"},
    };
};

} // namespace nimbrel
