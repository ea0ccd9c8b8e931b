#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace nimbrel::test {

// A throw-away directory laid out like the parts of / that the helper reads: power supplies
// under sys/devices with their sys/class/power_supply links, and sys/firmware/acpi.
class SysfsTree {
public:
    using Attributes = std::map<std::string, std::string>;

    SysfsTree();
    ~SysfsTree();
    SysfsTree(const SysfsTree&) = delete;
    SysfsTree& operator=(const SysfsTree&) = delete;

    const std::filesystem::path& root() const { return root_; }

    // A supply device with its attributes and the class link to it; returns its directory.
    std::filesystem::path addSupply(const std::string& name, const Attributes& attributes);
    // A battery of the machine offering the usual behaviours, `active` in brackets.
    std::filesystem::path addBattery(const std::string& name, const std::string& active = "auto");

    void write(const std::filesystem::path& path, const std::string& text);
    std::string read(const std::filesystem::path& path) const;

private:
    std::filesystem::path root_;
};

// The charge_behaviour text of a battery offering auto, inhibit-charge and force-discharge.
std::string behaviours(const std::string& active);

} // namespace nimbrel::test
