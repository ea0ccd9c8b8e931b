#pragma once

#include "NBSMCLib/SMCConnection.h"

#include <cstdint>
#include <optional>
#include <string_view>

// Small unsigned integer keys of the system management controller. Stateless: each call opens
// its own connection and closes it before returning, so calls from any thread need no lock.
// Every failure is an absent result; nothing is logged or thrown, and callers decide what a
// missing value means.
namespace nimbrel::SMC {

// Charge inhibit: 0 lets the battery charge, 1 stops it from charging.
inline constexpr std::string_view chargeInhibitKey = "CHTE";

// On this machine's controller (on Linux the battery's kernel interface under /sys).

// The key's data size as the controller reports it (0 included), or none.
std::optional<std::uint32_t> keySize(std::string_view key);
// The key's value, or none when any step fails or the key is not 1 to 4 bytes long.
std::optional<std::uint32_t> readUInt(std::string_view key);
// Writes the low bytes of `value` in the key's own size; true only when the write succeeded.
bool writeUInt(std::string_view key, std::uint32_t value);

// The same operations over a connection the caller opened.
std::optional<std::uint32_t> keySize(SMCConnection& connection, std::string_view key);
std::optional<std::uint32_t> readUInt(SMCConnection& connection, std::string_view key);
bool writeUInt(SMCConnection& connection, std::string_view key, std::uint32_t value);

} // namespace nimbrel::SMC
