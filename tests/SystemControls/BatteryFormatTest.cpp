// The battery symbols and tints by level, shared by the gauge, the charge peek and the
// Bluetooth pill.
#include "app/SystemControls/Battery/BatteryFormat.h"
#include "app/SystemControls/Views/BatteryModels.h"
#include "platform/Icons/Ink.h"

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

TEST(BatteryFormat, TheChargingBoltReadsOnWhatIsUnderIt) {
    const QColor green = BatteryFmtQml::chargeTint(false);
    // The bolt lies on the green fill from the 75 step, on the island's black below it.
    const std::pair<int, bool> cases[] = {{0, false}, {37, false}, {62, false},
                                          {63, true}, {87, true},  {100, true}};
    for (const auto& [percent, onFill] : cases) {
        EXPECT_EQ(battery::boltOnFill(percent), onFill) << percent;
        const QColor under = onFill ? green : QColor(Qt::black);
        const QColor bolt = BatteryFmtQml::boltInk(percent, green);
        EXPECT_GE(ink::contrastRatio(bolt, under), ink::kSymbolContrast) << percent;
    }
    // White on the black, the dark ink on the green.
    EXPECT_EQ(BatteryFmtQml::boltInk(20, green), QColor(Qt::white));
    EXPECT_EQ(BatteryFmtQml::boltInk(100, green), ink::dark());
}

} // namespace
} // namespace nimbrel
