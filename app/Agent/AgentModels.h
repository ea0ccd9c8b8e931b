#pragma once

// The vocabulary shared by the hook command and the application. Kept free of Qt: the hook
// command links it into the small entry executable, whose start-up cost agents pay on every
// tool call.
#include "app/Agent/AgentState.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace nimbrel {

// The agents the monitor knows, in display order. The raw value is the case name.
enum class AgentKind {
    claude,
    codex,
    gemini,
    cursor,
    opencode,
    windsurf,
    antigravity,
    copilot,
    kiroCLI,
    droid,
    pi,
    cli,
    unknown
};

inline constexpr std::array<AgentKind, 13> kAllAgentKinds{
    AgentKind::claude,   AgentKind::codex,    AgentKind::gemini,      AgentKind::cursor,
    AgentKind::opencode, AgentKind::windsurf, AgentKind::antigravity, AgentKind::copilot,
    AgentKind::kiroCLI,  AgentKind::droid,    AgentKind::pi,          AgentKind::cli,
    AgentKind::unknown};

std::string_view rawValue(AgentKind kind);
// Case-sensitive: "Claude" names no kind.
std::optional<AgentKind> agentKindFromRawValue(std::string_view raw);
// Short name for compact lists ("Kiro", "CLI", "Agent").
std::string_view shortName(AgentKind kind);

// Higher ranks are listed first: working, waiting, done, registered, idle.
constexpr int attentionPriority(AgentState state) {
    switch (state) {
    case AgentState::registered:
        return 1;
    case AgentState::working:
        return 4;
    case AgentState::waiting:
        return 3;
    case AgentState::done:
        return 2;
    case AgentState::idle:
        return 0;
    }
    return 0;
}

enum class AgentSource { hook, passive };
std::string_view rawValue(AgentSource source);
std::optional<AgentSource> agentSourceFromRawValue(std::string_view raw);

// Seconds since 1970-01-01 UTC, with fraction: the wire form of every point in time here.
using EpochSeconds = double;

// One event reported by an agent's hook. It carries no state: the application derives the
// state from (agentKind, eventName).
struct AgentEvent {
    std::string sessionId;
    AgentKind agentKind = AgentKind::unknown;
    std::string eventName;
    std::optional<std::string> project;
    std::optional<std::string> message;
    std::optional<std::string> model;
    std::optional<std::string> transcriptPath;
    EpochSeconds timestamp = 0;

    bool operator==(const AgentEvent&) const = default;
};

// One tracked session as the island shows it. Never encoded.
struct AgentSession {
    std::string id;
    AgentKind agentKind = AgentKind::unknown;
    std::optional<std::string> project;
    std::optional<std::string> title;
    AgentState state = AgentState::registered;
    std::optional<std::string> message;
    std::optional<std::string> model;
    AgentSource source = AgentSource::hook;
    EpochSeconds updatedAt = 0;
    EpochSeconds stateSince = 0;
    EpochSeconds createdAt = 0;
    std::optional<std::string> transcriptPath;
    std::int64_t tokens = 0;

    bool operator==(const AgentSession&) const = default;
};

// The one JSON form of an event, used by both ends of the channel. Encoding writes the keys
// in field order on one line (a line break inside a text is escaped); text that is not
// valid UTF-8 is repaired with U+FFFD rather than dropped.
std::string encodeEvent(const AgentEvent& event);
// Nothing when the text is not one object of the right shape (required keys present and
// typed, optional keys string or null, a known agent kind). Unknown keys are ignored.
std::optional<AgentEvent> decodeEvent(std::string_view json);

// The last path component of a project folder (trailing slashes ignored); nothing for an
// absent or empty path.
std::optional<std::string> projectNameOf(const std::optional<std::string>& project);

// Where hook command and application meet, recomputed from the home folder on every use.
namespace AgentPaths {
// $HOME when it is an absolute path, else the password database's entry.
std::string homeDir();
std::string baseDir();
std::string socketPath();
std::string queueDir();
} // namespace AgentPaths

} // namespace nimbrel
