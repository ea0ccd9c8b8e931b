#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace nimbrel::nbsmc {

// What the helper changes on the machine, apart from the programs it starts.
class Backend {
public:
    enum class ProfileResult {
        Unavailable, // the firmware offers no platform profile
        Failed,      // it does, but not the wanted one, or the write was refused
        Done,
    };

    virtual ~Backend() = default;

    virtual std::optional<std::uint32_t> readUInt(std::string_view key) = 0;
    virtual bool writeUInt(std::string_view key, std::uint32_t value) = 0;
    // Sets the firmware's platform profile to its low-power or its balanced choice.
    virtual ProfileResult setPlatformProfile(bool lowPower) = 0;
};

} // namespace nimbrel::nbsmc
