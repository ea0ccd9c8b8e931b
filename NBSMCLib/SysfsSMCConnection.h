#pragma once

#include "NBSMCLib/SMCConnection.h"
#include "NBSMCLib/SysfsAttribute.h"

#include <filesystem>
#include <vector>

namespace nimbrel {

// Linux has no SMC to talk to; this connection answers the charge-inhibit key from the
// batteries' kernel interface instead (charge_behaviour: inhibit-charge is 1, auto is 0), as a
// one-byte key. Every other key, and the charge-inhibit key on a machine whose batteries offer
// no such control, is reported as absent.
//
// Opening the connection finds the batteries under `root` (always "/" outside tests): entries
// of sys/class/power_supply with a plain name, whose resolved path lies under sys/devices,
// whose type is Battery and whose scope is not Device (the batteries of mice and headsets), and
// that offer both behaviours. With several such batteries the key stands for all of them:
// it reads 1 only when every one is inhibited and a write goes to each.
class SysfsSMCConnection final : public SMCConnection {
public:
    explicit SysfsSMCConnection(const std::filesystem::path& root);

    std::optional<SMCParam> call(const SMCParam& request) override;

private:
    std::optional<std::uint8_t> readValue() const;
    bool writeValue(std::uint8_t value) const;

    std::vector<sysfs::FileDescriptor> batteries_;
};

// Whether `name` may be a power-supply entry of ours: letters, digits and "_.:+-", not
// starting with a dot or dash, at most 64 characters.
bool isPlainSupplyName(std::string_view name);

} // namespace nimbrel
