/*
 * Checks how battery readings are derived from a power-supply folder, using small imitation
 * folders in place of the machine's own. A table describes each set of supplies as nested maps;
 * the fixture writes them to a temporary folder, a source reads that folder once, and the result
 * is compared with the expected reading or with none. The cases cover how the level is chosen and
 * rounded, which batteries count, and how the battery's status and the adapters together decide
 * whether the machine is plugged in. The fixture has to live until the read is done, since it owns
 * the files.
 */
#include "platform/PowerSource/SysfsPowerSource.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <map>
#include <optional>
#include <ostream>
#include <string>

using namespace nimbrel;

namespace nimbrel {
// gtest finds this overload through the argument's namespace, so it has to stand in nimbrel and
// not in the unnamed namespace below. With it a failed comparison prints, for example, {67%
// charging plugged}.
void PrintTo(const BatteryReading& r, std::ostream* os) {
    *os << "{" << r.percent << "%" << (r.charging ? " charging" : "")
        << (r.plugged ? " plugged" : " unplugged") << "}";
}
} // namespace nimbrel

namespace {

using Attributes = std::map<std::string, std::string>;
using Supplies = std::map<std::string, Attributes>;

// A power-supply folder laid out as the kernel does: each entry a symbolic link to the
// device's own folder, each attribute a small file ending in a newline.
class PowerSupplyFixture {
public:
    // An attribute left out of the map gets no file at all, which is how the cases model a missing
    // value; an empty map of supplies leaves an existing but empty folder.
    explicit PowerSupplyFixture(const Supplies& supplies) {
        QDir base(m_dir.path());
        base.mkpath(QStringLiteral("class"));
        for (const auto& [name, attributes] : supplies) {
            const QString device =
                base.filePath(QStringLiteral("devices/") + QString::fromStdString(name));
            QDir().mkpath(device);
            for (const auto& [attribute, value] : attributes) {
                // The file object ends with each pass of the loop, which flushes and closes it
                // before a source can read the folder.
                QFile f(QDir(device).filePath(QString::fromStdString(attribute)));
                EXPECT_TRUE(f.open(QIODevice::WriteOnly));
                f.write(QByteArray::fromStdString(value + "\n"));
            }
            // Target first, then the link's name. The link goes into the folder made at the start,
            // while the real device folder lies outside it.
            QFile::link(device, root() + QLatin1Char('/') + QString::fromStdString(name));
        }
    }
    QString root() const { return m_dir.filePath(QStringLiteral("class")); }

private:
    // Deletes the whole tree when the fixture is destroyed.
    QTemporaryDir m_dir;
};

Attributes mains(bool online) {
    return {{"type", "Mains"}, {"online", online ? "1" : "0"}};
}

// The name also becomes part of the gtest test name, so it must be unique and made of letters,
// digits or underscores. An expected nullopt means that no system battery is reported, which
// differs from a battery at 0%.
struct SysfsCase {
    const char* name;
    Supplies supplies;
    std::optional<BatteryReading> expected;
};

// Keeps gtest from describing the parameter by its raw bytes in listings and failures.
void PrintTo(const SysfsCase& c, std::ostream* os) {
    *os << c.name;
}

class SysfsReading : public testing::TestWithParam<SysfsCase> {};

TEST_P(SysfsReading, MatchesTheSupplies) {
    const PowerSupplyFixture fixture(GetParam().supplies);
    const SysfsPowerSource source(fixture.root());
    EXPECT_EQ(source.read(), GetParam().expected);
}

// The energy pair gives 30000000 / 60000000 = 50%, while the capacity says 99. A result of 50
// therefore shows which of the two was used.
const Attributes kDischargingEnergy = {{"type", "Battery"},         {"scope", "System"},
                                       {"status", "Discharging"},   {"energy_now", "30000000"},
                                       {"energy_full", "60000000"}, {"capacity", "99"}};

// Readings are written as percent, charging, plugged. An overcharged 51000000 / 50000000 would be
// 102% and is cut to 100. Two batteries give 40 / 60, so 67; averaging their 50% and 75% would
// give about 63 instead. With no adapter listed, "Full" and "Not charging" count as plugged and
// "Discharging" as unplugged. A listed adapter that is offline overrides "Full" but not
// "Charging". The mouse battery beside BAT0 is charging at 5%, so a leak of either value into the
// result would show.
INSTANTIATE_TEST_SUITE_P(
    PowerSupply, SysfsReading,
    testing::Values(
        SysfsCase{"NoSuppliesAtAll", {}, std::nullopt},
        SysfsCase{"DesktopWithOnlyMains", {{"AC", mains(true)}}, std::nullopt},
        // energy_* wins over a capacity that disagrees.
        SysfsCase{"EnergyPair",
                  {{"AC", mains(false)}, {"BAT0", kDischargingEnergy}},
                  BatteryReading{50, false, false}},
        // 2/3 rounds up, not down.
        SysfsCase{"ChargePairRounded",
                  {{"AC", mains(true)},
                   {"BAT0",
                    {{"type", "Battery"},
                     {"status", "Charging"},
                     {"charge_now", "2000000"},
                     {"charge_full", "3000000"}}}},
                  BatteryReading{67, true, true}},
        SysfsCase{"CapacityOnly",
                  {{"AC", mains(false)},
                   {"BAT0", {{"type", "Battery"}, {"status", "Discharging"}, {"capacity", "42"}}}},
                  BatteryReading{42, false, false}},
        // A zero full capacity cannot give a ratio; the kernel's own figure is used.
        SysfsCase{"ZeroFullFallsBackToCapacity",
                  {{"BAT0",
                    {{"type", "Battery"},
                     {"status", "Discharging"},
                     {"energy_now", "0"},
                     {"energy_full", "0"},
                     {"capacity", "7"}}}},
                  BatteryReading{7, false, false}},
        SysfsCase{"UnreadableNumbersFallBackToCapacity",
                  {{"BAT0",
                    {{"type", "Battery"},
                     {"status", "Discharging"},
                     {"energy_now", "n/a"},
                     {"energy_full", "60000000"},
                     {"capacity", "12"}}}},
                  BatteryReading{12, false, false}},
        SysfsCase{"BatteryWithoutAnyLevel",
                  {{"BAT0", {{"type", "Battery"}, {"status", "Discharging"}}}},
                  std::nullopt},
        SysfsCase{"OverchargedCellClampedTo100",
                  {{"AC", mains(true)},
                   {"BAT0",
                    {{"type", "Battery"},
                     {"status", "Full"},
                     {"energy_now", "51000000"},
                     {"energy_full", "50000000"}}}},
                  BatteryReading{100, false, true}},
        SysfsCase{
            "PeripheralBatteryIgnored",
            {{"hid-mouse-battery", {{"type", "Battery"}, {"scope", "Device"}, {"capacity", "80"}}}},
            std::nullopt},
        SysfsCase{"PeripheralBesideInternal",
                  {{"AC", mains(false)},
                   {"BAT0", kDischargingEnergy},
                   {"hid-mouse-battery",
                    {{"type", "Battery"},
                     {"scope", "Device"},
                     {"status", "Charging"},
                     {"capacity", "5"}}}},
                  BatteryReading{50, false, false}},
        SysfsCase{"EmptyBatteryBay",
                  {{"BAT1", {{"type", "Battery"}, {"present", "0"}, {"capacity", "0"}}}},
                  std::nullopt},
        // Two batteries add up by capacity: (10 + 30) / (20 + 40).
        SysfsCase{"TwoBatteriesByCapacity",
                  {{"BAT0",
                    {{"type", "Battery"},
                     {"status", "Discharging"},
                     {"energy_now", "10"},
                     {"energy_full", "20"}}},
                   {"BAT1",
                    {{"type", "Battery"},
                     {"status", "Discharging"},
                     {"energy_now", "30"},
                     {"energy_full", "40"}}}},
                  BatteryReading{67, false, false}},
        SysfsCase{"UsbPowerDeliveryOnline",
                  {{"ucsi-source-psy-USBC000:001", {{"type", "USB"}, {"online", "1"}}},
                   {"BAT0", {{"type", "Battery"}, {"status", "Discharging"}, {"capacity", "30"}}}},
                  BatteryReading{30, false, true}},
        SysfsCase{"NotChargingWithoutAdapterInfo",
                  {{"BAT0", {{"type", "Battery"}, {"status", "Not charging"}, {"capacity", "80"}}}},
                  BatteryReading{80, false, true}},
        SysfsCase{"FullWithoutAdapterInfo",
                  {{"BAT0", {{"type", "Battery"}, {"status", "Full"}, {"capacity", "100"}}}},
                  BatteryReading{100, false, true}},
        // Some firmware keeps "Full" after the cable is pulled; the adapter knows better.
        SysfsCase{"FullButMainsOffline",
                  {{"AC", mains(false)},
                   {"BAT0", {{"type", "Battery"}, {"status", "Full"}, {"capacity", "100"}}}},
                  BatteryReading{100, false, false}},
        // Taking charge means power from somewhere, whatever an adapter we know says.
        SysfsCase{"ChargingThroughAnUnlistedAdapter",
                  {{"AC", mains(false)},
                   {"BAT0", {{"type", "Battery"}, {"status", "Charging"}, {"capacity", "55"}}}},
                  BatteryReading{55, true, true}}),
    [](const testing::TestParamInfo<SysfsCase>& info) { return std::string(info.param.name); });

// A folder that does not exist must give the same result as an empty one, with no error for the
// caller to handle.
TEST(SysfsPowerSource, MissingFolderReadsAsNoBattery) {
    const SysfsPowerSource source(QStringLiteral("/nonexistent/power_supply"));
    EXPECT_EQ(source.read(), std::nullopt);
}

} // namespace
