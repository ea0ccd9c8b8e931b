#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace nimbrel {

// Bounds of the hook's standard-input read. Agents write their payload and close the pipe at
// once; a writer that keeps it open, or sends far more than any payload, must not hold the
// agent up.
inline constexpr std::size_t kMaxHookPayloadBytes = 1 << 20;
inline constexpr std::chrono::milliseconds kHookStdinTimeout{2000};

// Reads a descriptor to its end within the bounds. Nothing when the data exceeds the size
// cap, the deadline passes first, or a read fails.
std::optional<std::string> readBounded(int fd, std::size_t maxBytes,
                                       std::chrono::milliseconds timeout);

// `Nimbrel hook …`: the arguments after "hook". Builds at most one event (from the explicit
// arguments, else from the payload on standard input), sends it, and returns 0 whatever
// happened. Prints nothing.
int runHookCommand(const std::vector<std::string>& args, int stdinFd = 0);

} // namespace nimbrel
