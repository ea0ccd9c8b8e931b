#pragma once

#include "NBSMCLib/SMCConnection.h"

#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

namespace nimbrel {

// A controller in memory for tests: keys of any size with their bytes, answering the key-info,
// read and write commands the way the hardware does, and keeping every request it was sent.
class FakeSMCConnection final : public SMCConnection {
public:
    // Adds or replaces a key; its size is the number of bytes.
    void setKey(std::string_view key, std::vector<std::uint8_t> bytes);
    // The key's bytes, empty when it does not exist.
    std::vector<std::uint8_t> key(std::string_view key) const;

    // Fails every command at the transport, as a refused connection does.
    bool transportFails = false;
    // Answers write commands with a non-zero result byte, as for a caller without the right.
    bool refuseWrites = false;

    const std::vector<SMCParam>& requests() const { return requests_; }

    std::optional<SMCParam> call(const SMCParam& request) override;

private:
    std::map<std::uint32_t, std::vector<std::uint8_t>> keys_;
    std::vector<SMCParam> requests_;
};

} // namespace nimbrel
