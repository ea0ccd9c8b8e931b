#pragma once

#include "app/Agent/ActivityFormatter.h"
#include "app/Agent/AgentModels.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nimbrel {

// The hook command's explicit form: "--agent kind --event name --session id [--project
// folder] [--message text]", in any order.
struct HookArguments {
    std::optional<std::string> event;
    std::optional<std::string> session;
    std::optional<std::string> project;
    std::optional<std::string> agent;
    std::optional<std::string> message;

    bool operator==(const HookArguments&) const = default;

    // Option values are taken verbatim, even when they start with "--". An option given as
    // the last argument is absent, dropping an earlier value. Unknown arguments are skipped.
    static HookArguments parse(const std::vector<std::string>& args);
    // The kind named by --agent, or claude when absent or unknown.
    AgentKind kind() const;
    // Needs both --event and --session (empty values count).
    std::optional<AgentEvent> makeEvent(EpochSeconds now) const;
};

// Maps an agent's JSON payload (its hook's standard input) to an event. Cursor, Windsurf and
// Antigravity have payloads of their own; every other kind speaks Claude Code's format.
// Nothing for unreadable input: not JSON, not an object, a member of the wrong type, or
// missing session and event fields.
std::optional<AgentEvent> eventFromPayload(AgentKind kind, std::string_view payload,
                                           EpochSeconds now, ActivityFormatter& formatter);

} // namespace nimbrel
