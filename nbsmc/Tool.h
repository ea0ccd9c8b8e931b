#pragma once

#include "nbsmc/Backend.h"
#include "nbsmc/ChildStarter.h"

#include <array>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

// The root helper's command line: one command per run, a fixed set of texts, exit status 0 on
// success and 1 on any failure. Nothing is written to the machine and no program is started
// before the command and its value have been accepted.
namespace nimbrel::nbsmc {

inline constexpr std::string_view kUsage =
    "dung: nbsmc version|status|charge-inhibit 0|1|lowpower 0|1";

// power-profiles-daemon's command-line client, at the places distributions put it.
inline constexpr std::array<std::string_view, 2> kPowerProfilesCtl = {"/usr/bin/powerprofilesctl",
                                                                      "/usr/sbin/powerprofilesctl"};

// Runs the command in `args` (element 0 is the program path, 1 the command word, 2 the value;
// further elements are ignored). The tool's own output goes to `out` and `err`, at most one
// line each; the return value is the exit status.
int runTool(const std::vector<std::string>& args, Backend& backend, ChildStarter& children,
            std::ostream& out, std::ostream& err);

// The value of charge-inhibit: an unsigned 32-bit decimal with one optional sign, which must
// come to 0 or 1 ("01", "+1" and "-0" are fine; "-1", " 1" and "1.0" are not).
std::optional<std::uint32_t> parseChargeInhibitValue(std::string_view text);

// `word` fit for echoing in a message that ends up in a log: control characters and broken
// UTF-8 taken out, and cut to a sane length at a character boundary.
std::string printableWord(std::string_view word);

} // namespace nimbrel::nbsmc
