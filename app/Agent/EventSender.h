#pragma once

#include "app/Agent/AgentModels.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace nimbrel {

// The longest socket path both ends accept, in bytes (one less than the portable size of a
// Unix socket address's path).
inline constexpr std::size_t kMaxSocketPathBytes = 103;

// The hook command's side of the channel: one event as one JSON line to the application's
// socket, else one file in the queue folder for the next start. Nothing here blocks for
// long: the connect does not wait for a full backlog and the write has a deadline.
namespace EventSender {

// True only when the whole line reached the socket; false when it was queued instead, or
// dropped because the channel's folders are not the user's alone (agentChannelProblem).
bool send(const AgentEvent& event, const std::string& socketPath, const std::string& queueDir,
          EpochSeconds now);

bool writeToSocket(std::string_view line, const std::string& path,
                   std::chrono::milliseconds timeout = std::chrono::milliseconds(500));

// "<whole seconds>-<UUID>.json", the UUID upper-case. Sorting the names sorts by age.
std::string queueFileName(EpochSeconds now, const std::array<std::uint8_t, 16>& random);

// Writes one queue file (0600) through the atomic writer, with its temporary beside the
// queue folder, then renamed in, so a drain never sees half a file. Creates the folders
// 0700. Returns the file's path, or empty on failure (a full disk included).
std::string writeToQueue(std::string_view line, const std::string& queueDir, EpochSeconds now);

// A temporary younger than this may belong to a hook writing at this moment.
inline constexpr double kStaleTemporarySeconds = 60;

// Removes the queue-file temporaries that a hook killed mid-write left beside the queue
// folder: ours by name and owner, regular files, and older than kStaleTemporarySeconds at
// `now`. Returns how many went.
int removeStaleTemporaries(const std::string& queueDir, EpochSeconds now);

} // namespace EventSender

// Creates a folder and its missing parents with mode 0700; true when it exists afterwards.
bool makePrivateDirs(const std::string& path);

} // namespace nimbrel
