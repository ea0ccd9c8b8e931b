// The battery symbols and tints by level, shared by the gauge, the charge peek and the
// Bluetooth pill.
#include "app/SystemControls/Battery/BatteryFormat.h"

#include <gtest/gtest.h>

namespace nimbrel {
namespace {

TEST(BatteryFormat, SymbolSteps) {
    const std::pair<int, const char*> cases[] = {
        {0, "battery.0"},    {12, "battery.0"},   {13, "battery.25"}, {37, "battery.25"},
        {38, "battery.50"},  {62, "battery.50"},  {63, "battery.75"}, {87, "battery.75"},
        {88, "battery.100"}, {100, "battery.100"}};
    for (const auto& [percent, symbol] : cases) {
        EXPECT_EQ(battery::levelSymbol(percent), QLatin1String(symbol)) << percent;
        EXPECT_EQ(battery::pillSymbol(percent), QLatin1String(symbol) + QStringLiteral("percent"))
            << percent;
    }
}

TEST(BatteryFormat, PillTints) {
    using T = battery::PillTint;
    const std::pair<int, T> cases[] = {{0, T::red},     {19, T::red},   {20, T::yellow},
                                       {49, T::yellow}, {50, T::green}, {100, T::green}};
    for (const auto& [percent, tint] : cases)
        EXPECT_EQ(battery::pillTint(percent), tint) << percent;
    EXPECT_EQ(battery::percentText(45), QStringLiteral("45%"));
}

} // namespace
} // namespace nimbrel
