/*
 * Reads and writes small unsigned integers under SMC keys by way of an SMCConnection. Reading or
 * writing a value takes two commands on one connection: the first asks for the key's size, the
 * second sends that size back with the request. The overloads without a connection open a
 * SysfsSMCConnection on the system root for the length of the call and pass it on.
 */
#include "NBSMCLib/SMC.h"

#include "NBSMCLib/SysfsSMCConnection.h"

#include <span>

namespace nimbrel::SMC {

namespace {

// A command succeeds only when the transport works and the controller's result byte is 0.
std::optional<SMCParam> call(SMCConnection& connection, const SMCParam& request) {
    std::optional<SMCParam> answer = connection.call(request);
    if (!answer || answer->result != 0)
        return std::nullopt;
    return answer;
}

// The key's size when it suits an unsigned integer of 1 to 4 bytes.
std::optional<std::uint32_t> uintSize(SMCConnection& connection, std::string_view key) {
    const std::optional<std::uint32_t> size = keySize(connection, key);
    // A key of size 0 or 5 is refused here, though keySize still reports its size.
    if (!size || *size < kMinUIntSize || *size > kMaxUIntSize)
        return std::nullopt;
    return size;
}

// The controller stand-in of this machine; outside tests there is no other root.
const std::filesystem::path kSystemRoot = "/";

} // namespace

std::optional<std::uint32_t> keySize(SMCConnection& connection, std::string_view key) {
    SMCParam request;
    request.key = fourcc(key);
    request.command = SMCParam::KeyInfo;
    const std::optional<SMCParam> answer = call(connection, request);
    if (!answer)
        return std::nullopt;
    return answer->keyInfo.dataSize;
}

std::optional<std::uint32_t> readUInt(SMCConnection& connection, std::string_view key) {
    const std::optional<std::uint32_t> size = uintSize(connection, key);
    if (!size)
        return std::nullopt;
    SMCParam request;
    request.key = fourcc(key);
    // The connections refuse a read whose size differs from the key's, so the size just reported
    // is sent back.
    request.keyInfo.dataSize = *size;
    request.command = SMCParam::ReadKey;
    const std::optional<SMCParam> answer = call(connection, request);
    if (!answer)
        return std::nullopt;
    // uintSize has limited the size to 1 to 4, so the span fits the record's 32 bytes and the fold
    // has a value.
    return foldBigEndian(std::span(answer->bytes, *size));
}

bool writeUInt(SMCConnection& connection, std::string_view key, std::uint32_t value) {
    const std::optional<std::uint32_t> size = uintSize(connection, key);
    if (!size)
        return false;
    SMCParam request;
    request.key = fourcc(key);
    request.keyInfo.dataSize = *size;
    request.command = SMCParam::WriteKey;
    // The result can be ignored because uintSize has checked the range. For a one-byte key the
    // value 258 goes out as 2.
    encodeBigEndian(value, std::span(request.bytes, *size));
    return call(connection, request).has_value();
}

std::optional<std::uint32_t> keySize(std::string_view key) {
    SysfsSMCConnection connection(kSystemRoot);
    return keySize(connection, key);
}

std::optional<std::uint32_t> readUInt(std::string_view key) {
    SysfsSMCConnection connection(kSystemRoot);
    return readUInt(connection, key);
}

bool writeUInt(std::string_view key, std::uint32_t value) {
    SysfsSMCConnection connection(kSystemRoot);
    return writeUInt(connection, key, value);
}

} // namespace nimbrel::SMC
