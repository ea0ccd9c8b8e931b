#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace nimbrel {

// The 80-byte record that every SMC command takes and returns. The layout is a driver
// interface format: fields in host byte order, natural alignment, so the offsets below are
// part of the contract and checked at compile time.
struct SMCParam {
    enum Command : std::uint8_t {
        ReadKey = 5,
        WriteKey = 6,
        KeyInfo = 9,
    };

    struct Version {
        std::uint8_t major = 0;
        std::uint8_t minor = 0;
        std::uint8_t build = 0;
        std::uint8_t reserved = 0;
        std::uint16_t release = 0;
    };
    struct PowerLimits {
        std::uint16_t version = 0;
        std::uint16_t length = 0;
        std::uint32_t cpu = 0;
        std::uint32_t gpu = 0;
        std::uint32_t memory = 0;
    };
    struct KeyInfoData {
        std::uint32_t dataSize = 0;
        std::uint32_t dataType = 0;
        std::uint8_t dataAttributes = 0;
    };

    std::uint32_t key = 0;
    Version version;
    PowerLimits powerLimits;
    KeyInfoData keyInfo;
    std::uint8_t result = 0;
    std::uint8_t status = 0;
    std::uint8_t command = 0;
    std::uint32_t data32 = 0;
    // The key's value, most significant byte first.
    std::uint8_t bytes[32] = {};
};

static_assert(sizeof(SMCParam) == 80);
static_assert(offsetof(SMCParam, version) == 4);
static_assert(offsetof(SMCParam, powerLimits) == 12);
static_assert(offsetof(SMCParam, keyInfo) == 28);
static_assert(offsetof(SMCParam, keyInfo) + offsetof(SMCParam::KeyInfoData, dataType) == 32);
static_assert(offsetof(SMCParam, keyInfo) + offsetof(SMCParam::KeyInfoData, dataAttributes) == 36);
static_assert(offsetof(SMCParam, result) == 40);
static_assert(offsetof(SMCParam, status) == 41);
static_assert(offsetof(SMCParam, command) == 42);
static_assert(offsetof(SMCParam, data32) == 44);
static_assert(offsetof(SMCParam, bytes) == 48);

// Result byte of an answer for a key the controller does not have.
inline constexpr std::uint8_t kSMCKeyNotFound = 0x84;

// Folds a key's UTF-8 bytes into its 32-bit code, first byte most significant. Bytes pushed
// past the top are lost, so only the last four bytes of a longer name count.
constexpr std::uint32_t fourcc(std::string_view key) {
    std::uint32_t code = 0;
    for (const char c : key)
        code = (code << 8) | static_cast<std::uint8_t>(c);
    return code;
}

// Integer values of 1 to 4 bytes, most significant byte first, as the SMC stores them.
inline constexpr std::uint32_t kMinUIntSize = 1;
inline constexpr std::uint32_t kMaxUIntSize = 4;

// The value of `bytes` (1 to 4 of them), or none for any other length.
std::optional<std::uint32_t> foldBigEndian(std::span<const std::uint8_t> bytes);

// Writes the low `out.size()` bytes of `value` into `out`, most significant first; higher
// bits are dropped. False, with `out` untouched, unless `out` holds 1 to 4 bytes.
bool encodeBigEndian(std::uint32_t value, std::span<std::uint8_t> out);

} // namespace nimbrel
