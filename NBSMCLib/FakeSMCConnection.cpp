/*
 * Serves SMC commands from a map of byte vectors under their fourcc codes. setKey fills the map,
 * call answers from it and changes it on an accepted write, and key shows the outcome.
 */
#include "NBSMCLib/FakeSMCConnection.h"

#include <algorithm>

namespace nimbrel {

void FakeSMCConnection::setKey(std::string_view key, std::vector<std::uint8_t> bytes) {
    keys_[fourcc(key)] = std::move(bytes);
}

std::vector<std::uint8_t> FakeSMCConnection::key(std::string_view key) const {
    const auto it = keys_.find(fourcc(key));
    return it == keys_.end() ? std::vector<std::uint8_t>{} : it->second;
}

std::optional<SMCParam> FakeSMCConnection::call(const SMCParam& request) {
    // Recorded before any check, so requests() also holds commands that fail at the transport or
    // are refused.
    requests_.push_back(request);
    if (transportFails)
        return std::nullopt;

    SMCParam answer;
    answer.key = request.key;
    const auto it = keys_.find(request.key);
    if (it == keys_.end()) {
        answer.result = kSMCKeyNotFound;
        return answer;
    }
    std::vector<std::uint8_t>& bytes = it->second;
    // A value larger than the record's data area cannot travel in it.
    const std::size_t size = bytes.size();
    // The caller must name the exact size: for a two-byte key, a dataSize of 1 fails both reads
    // and writes.
    const bool sizeMatches = request.keyInfo.dataSize == size && size <= sizeof(request.bytes);
    switch (request.command) {
    case SMCParam::KeyInfo:
        answer.keyInfo.dataSize = static_cast<std::uint32_t>(size);
        return answer;
    case SMCParam::ReadKey:
        if (!sizeMatches)
            break;
        answer.keyInfo.dataSize = request.keyInfo.dataSize;
        std::copy(bytes.begin(), bytes.end(), answer.bytes);
        return answer;
    case SMCParam::WriteKey:
        if (!sizeMatches || refuseWrites)
            break;
        // A write replaces the bytes in place and does not resize the key.
        std::copy(request.bytes, request.bytes + size, bytes.begin());
        return answer;
    default:
        break;
    }
    answer.result = 0x85;
    return answer;
}

} // namespace nimbrel
