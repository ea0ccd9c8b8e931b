/*
 * Converts between unsigned integers and their big-endian bytes, for lengths of 1 to 4.
 */
#include "NBSMCLib/SMCParam.h"

namespace nimbrel {

std::optional<std::uint32_t> foldBigEndian(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < kMinUIntSize || bytes.size() > kMaxUIntSize)
        return std::nullopt;
    std::uint32_t value = 0;
    // The bytes 1 and 2 give 1 * 256 + 2 = 258.
    for (const std::uint8_t b : bytes)
        value = value * 256 + b;
    return value;
}

bool encodeBigEndian(std::uint32_t value, std::span<std::uint8_t> out) {
    const std::size_t size = out.size();
    if (size < kMinUIntSize || size > kMaxUIntSize)
        return false;
    // For two bytes the shifts are 8 and then 0, so 258 becomes 1 and 2.
    for (std::size_t i = 0; i < size; ++i)
        out[i] = static_cast<std::uint8_t>((value >> (8 * (size - 1 - i))) & 0xFF);
    return true;
}

} // namespace nimbrel
