#pragma once

// Kept free of Qt: the hook command's agent core uses it too.
#include <array>
#include <optional>
#include <string_view>

namespace nimbrel {

// The states of a tracked coding-agent session, in declaration order. The raw value is the
// case name.
enum class AgentState { registered, working, waiting, done, idle };

inline constexpr std::array<AgentState, 5> kAllAgentStates{AgentState::registered,
                                                           AgentState::working, AgentState::waiting,
                                                           AgentState::done, AgentState::idle};

constexpr std::string_view rawValue(AgentState state) {
    switch (state) {
    case AgentState::registered:
        return "registered";
    case AgentState::working:
        return "working";
    case AgentState::waiting:
        return "waiting";
    case AgentState::done:
        return "done";
    case AgentState::idle:
        return "idle";
    }
    return {};
}

constexpr std::optional<AgentState> agentStateFromRawValue(std::string_view raw) {
    for (AgentState state : kAllAgentStates)
        if (rawValue(state) == raw)
            return state;
    return std::nullopt;
}

} // namespace nimbrel
