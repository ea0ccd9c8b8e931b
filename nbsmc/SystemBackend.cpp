/*
 * Reads and writes SMC keys and switches the firmware's power profile through sysfs files below
 * one root directory. Key access goes through a connection made afresh for each call, so the root
 * path is the only state kept between calls. A profile change first reads which names the firmware
 * offers, then writes the first acceptable one.
 */
#include "nbsmc/SystemBackend.h"

#include "NBSMCLib/SMC.h"
#include "NBSMCLib/SysfsAttribute.h"
#include "NBSMCLib/SysfsSMCConnection.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <vector>

namespace nimbrel::nbsmc {

namespace {

// Profile names of the kernel's platform_profile, best first.
constexpr std::array<std::string_view, 2> kLowPowerProfiles = {"low-power", "quiet"};
constexpr std::array<std::string_view, 1> kBalancedProfiles = {"balanced"};

std::vector<std::string_view> words(std::string_view text) {
    constexpr std::string_view space = " \t\n\r";
    std::vector<std::string_view> result;
    std::size_t pos = 0;
    while ((pos = text.find_first_not_of(space, pos)) != std::string_view::npos) {
        // The last word may run to the end of the text, where find_first_of gives npos; min turns
        // that into the text's size. The views point into `text`, which must outlive them.
        const std::size_t end = std::min(text.find_first_of(space, pos), text.size());
        result.push_back(text.substr(pos, end - pos));
        pos = end;
    }
    return result;
}

} // namespace

SystemBackend::SystemBackend(std::filesystem::path root) : root_(std::move(root)) {}

std::optional<std::uint32_t> SystemBackend::readUInt(std::string_view key) {
    SysfsSMCConnection connection(root_);
    return SMC::readUInt(connection, key);
}

bool SystemBackend::writeUInt(std::string_view key, std::uint32_t value) {
    SysfsSMCConnection connection(root_);
    return SMC::writeUInt(connection, key, value);
}

Backend::ProfileResult SystemBackend::setPlatformProfile(bool lowPower) {
    const std::optional<std::filesystem::path> base = sysfs::resolve(root_);
    if (!base)
        return ProfileResult::Unavailable;
    // The firmware directory is a plain directory of sysfs; a link there is not the firmware.
    const std::filesystem::path expected = *base / "sys" / "firmware" / "acpi";
    const std::optional<std::filesystem::path> real = sysfs::resolve(expected);
    if (!real || *real != expected)
        return ProfileResult::Unavailable;
    // Both attributes are opened relative to this one descriptor, so the choices read and the
    // profile written belong to the same directory.
    const std::optional<sysfs::FileDescriptor> acpi = sysfs::openDirectory(*real);
    if (!acpi)
        return ProfileResult::Unavailable;
    const std::optional<std::string> choices =
        sysfs::readAttribute(acpi->get(), "platform_profile_choices");
    if (!choices)
        return ProfileResult::Unavailable;

    const std::vector<std::string_view> offered = words(*choices);
    const auto wanted = lowPower ? std::span<const std::string_view>(kLowPowerProfiles)
                                 : std::span<const std::string_view>(kBalancedProfiles);
    // The first wanted name on offer decides: with "quiet balanced", low power skips "low-power"
    // and writes "quiet". A refused write ends the search as Failed.
    for (const std::string_view profile : wanted) {
        if (std::find(offered.begin(), offered.end(), profile) == offered.end())
            continue;
        return sysfs::writeAttribute(acpi->get(), "platform_profile", profile)
                   ? ProfileResult::Done
                   : ProfileResult::Failed;
    }
    // The firmware has profiles, but none of the wanted names is among them.
    return ProfileResult::Failed;
}

} // namespace nimbrel::nbsmc
