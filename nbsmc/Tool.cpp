/*
 * Turns a command line into at most one action on the machine and one line of text, with 0 or 1 as
 * the exit status. runTool picks the command, whose handler checks its value before it touches the
 * backend or starts a child. The handlers return what succeed or fail gives them, or a plain 0
 * when there is nothing to print. Text from the caller is echoed only for an unknown command, and
 * passes through printableWord first.
 */
#include "nbsmc/Tool.h"

#include "NBSMCLib/SMC.h"

#include <limits>

namespace nimbrel::nbsmc {

namespace {

// Counted in bytes, not characters, and for the echoed word alone, without the message around it.
constexpr std::size_t kMaxEchoedBytes = 256;

// Every message is one line, handed over whole.
int fail(std::ostream& err, std::string_view message) {
    std::string line(message);
    line += '\n';
    err.write(line.data(), static_cast<std::streamsize>(line.size()));
    return 1;
}

int succeed(std::ostream& out, std::string_view line) {
    std::string text(line);
    text += '\n';
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    return 0;
}

int status(Backend& backend, std::ostream& out) {
    // A key that cannot be read is not a failure here: the line becomes "chte=n/a" and the exit
    // status is still 0.
    const std::optional<std::uint32_t> value = backend.readUInt(SMC::chargeInhibitKey);
    return succeed(out, "chte=" + (value ? std::to_string(*value) : std::string("n/a")));
}

int chargeInhibit(const std::vector<std::string>& args, Backend& backend, std::ostream& err) {
    // A missing value and a malformed one both end up as nullopt and get the same usage line.
    const std::optional<std::uint32_t> value =
        args.size() > 2 ? parseChargeInhibitValue(args[2]) : std::nullopt;
    if (!value)
        return fail(err, "charge-inhibit 0|1");
    if (!backend.writeUInt(SMC::chargeInhibitKey, *value))
        return fail(err, "ghi SMC CHTE that bai (can root? may khong ho tro?)");
    return 0;
}

int lowPower(const std::vector<std::string>& args, Backend& backend, ChildStarter& children,
             std::ostream& err) {
    if (args.size() < 3 || (args[2] != "0" && args[2] != "1"))
        return fail(err, "lowpower 0|1");
    const bool on = args[2] == "1";

    // power-profiles-daemon owns the platform profile where it runs, so it goes first.
    for (const std::string_view tool : kPowerProfilesCtl) {
        const ChildExit exit =
            children.run(std::string(tool), {"set", on ? "power-saver" : "balanced"});
        // Not started means this path has no usable client, so the next one is tried. Once a
        // client has started, its exit status is final: a non-zero one is reported and the
        // platform profile is left alone.
        if (!exit.started)
            continue;
        if (exit.status == 0)
            return 0;
        return fail(err, "powerprofilesctl loi " + std::to_string(exit.status));
    }
    // Reached only when no client could be started. Unavailable leaves the switch for the last
    // message, which names the missing client, as neither way exists on this machine.
    switch (backend.setPlatformProfile(on)) {
    case Backend::ProfileResult::Done:
        return 0;
    case Backend::ProfileResult::Failed:
        return fail(err, "ghi platform_profile that bai");
    case Backend::ProfileResult::Unavailable:
        break;
    }
    return fail(err, "khong chay duoc powerprofilesctl");
}

// Length of the well-formed UTF-8 sequence at the start of `s` and its code point, or 0.
std::size_t decodeUtf8(std::string_view s, char32_t& cp) {
    const auto byte = [&](std::size_t i) {
        return static_cast<unsigned char>(s[i]);
    };
    const unsigned char lead = byte(0);
    std::size_t length;
    // Range allowed for the second byte. Some lead bytes narrow it below, which shuts out overlong
    // forms, surrogates and values past U+10FFFF; later bytes use the full 0x80 to 0xBF.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead < 0x80) {
        cp = lead;
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        cp = lead & 0x0F;
        if (lead == 0xE0)
            low = 0xA0; // overlong
        if (lead == 0xED)
            high = 0x9F; // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        cp = lead & 0x07;
        if (lead == 0xF0)
            low = 0x90; // overlong
        if (lead == 0xF4)
            high = 0x8F; // beyond U+10FFFF
    } else {
        return 0;
    }
    if (s.size() < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned char b = byte(i);
        const unsigned char min = i == 1 ? low : 0x80;
        const unsigned char max = i == 1 ? high : 0xBF;
        if (b < min || b > max)
            return 0;
        // Each continuation byte adds six bits: C3 A9 starts with 3, then (3 << 6) | 0x29 gives
        // 0xE9, "é".
        cp = (cp << 6) | (b & 0x3F);
    }
    return length;
}

} // namespace

std::optional<std::uint32_t> parseChargeInhibitValue(std::string_view text) {
    if (text.empty())
        return std::nullopt;
    bool negative = false;
    if (text.front() == '+' || text.front() == '-') {
        negative = text.front() == '-';
        text.remove_prefix(1);
        if (text.empty())
            return std::nullopt;
    }
    std::uint64_t number = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        const unsigned digit = static_cast<unsigned>(c - '0');
        // Behind a minus sign the number goes down from zero, so any non-zero digit leaves
        // the unsigned range.
        if (negative) {
            // "-0" and "-00" pass, while "-1" stops here.
            if (digit != 0)
                return std::nullopt;
            continue;
        }
        number = number * 10 + digit;
        // Checking after every digit keeps the number below 2^32 before the next multiplication,
        // so the 64-bit value cannot wrap however long the text is.
        if (number > std::numeric_limits<std::uint32_t>::max())
            return std::nullopt;
    }
    if (number >= 2)
        return std::nullopt;
    return static_cast<std::uint32_t>(number);
}

std::string printableWord(std::string_view word) {
    std::string result;
    while (!word.empty()) {
        char32_t cp = 0;
        const std::size_t length = decodeUtf8(word, cp);
        // Only one byte is dropped after a broken sequence, so decoding picks up again at the next
        // well-formed character.
        if (length == 0) {
            word.remove_prefix(1);
            continue;
        }
        // Covers the C0 controls with newline and escape, DEL, and the C1 controls, which take two
        // bytes in UTF-8.
        const bool control = cp < 0x20 || (cp >= 0x7F && cp <= 0x9F);
        if (!control) {
            // The first character that does not fit ends the result: with 255 bytes kept, a
            // two-byte character is left out whole, and nothing after it is tried.
            if (result.size() + length > kMaxEchoedBytes)
                break;
            result.append(word.substr(0, length));
        }
        word.remove_prefix(length);
    }
    return result;
}

int runTool(const std::vector<std::string>& args, Backend& backend, ChildStarter& children,
            std::ostream& out, std::ostream& err) {
    if (args.size() < 2)
        return fail(err, kUsage);
    const std::string& command = args[1];
    if (command == "version")
        return succeed(out, "1");
    if (command == "status")
        return status(backend, out);
    if (command == "charge-inhibit")
        return chargeInhibit(args, backend, err);
    if (command == "lowpower")
        return lowPower(args, backend, children, err);
    return fail(err, "lenh khong biet: " + printableWord(command));
}

} // namespace nimbrel::nbsmc
