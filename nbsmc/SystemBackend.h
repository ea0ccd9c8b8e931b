#pragma once

#include "nbsmc/Backend.h"

#include <filesystem>

namespace nimbrel::nbsmc {

// The machine's own controls, found below `root`. The helper always passes "/"; only tests
// build a tree elsewhere, so the installed program cannot be pointed at other files.
class SystemBackend final : public Backend {
public:
    explicit SystemBackend(std::filesystem::path root);

    std::optional<std::uint32_t> readUInt(std::string_view key) override;
    bool writeUInt(std::string_view key, std::uint32_t value) override;
    ProfileResult setPlatformProfile(bool lowPower) override;

private:
    std::filesystem::path root_;
};

} // namespace nimbrel::nbsmc
