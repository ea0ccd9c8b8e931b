/*
 * Translates each agent's own event names into the common session states through one small table
 * per agent kind. state gives the state for a name, or nothing for a name that should change
 * nothing, and isSessionEnd tells which names remove the session. The two overlap for some names,
 * so a caller that removes sessions must ask isSessionEnd first, as SessionStore::apply does. Both
 * are pure functions of their arguments.
 */
#include "app/Agent/StateMapper.h"

#include <algorithm>
#include <initializer_list>

namespace nimbrel::StateMapper {

namespace {

// Views its names without owning them: rows are written in place as arguments of lookup and must
// not be kept after that call.
struct Row {
    AgentState state;
    std::initializer_list<std::string_view> names;
};

// Names match exactly, including case, and the first row that holds the name wins. When none does,
// out is left untouched, so the caller must go by the returned flag.
bool lookup(std::initializer_list<Row> rows, std::string_view name, AgentState& out) {
    for (const Row& row : rows)
        if (std::find(row.names.begin(), row.names.end(), name) != row.names.end()) {
            out = row.state;
            return true;
        }
    return false;
}

using S = AgentState;

} // namespace

std::optional<AgentState> state(AgentKind kind, std::string_view name) {
    // A name that is already a state word wins over the tables for every kind. It is also the only
    // way to a state for the kinds without a table.
    if (const auto word = agentStateFromRawValue(name))
        return word;
    AgentState out{};
    bool found = false;
    switch (kind) {
    case AgentKind::claude:
    case AgentKind::droid:
        // "SubagentStop" is listed nowhere on purpose: a sub-agent finishing is not the
        // session finishing.
        found = lookup({{S::registered, {"SessionStart"}},
                        {S::working, {"UserPromptSubmit", "PreToolUse", "PostToolUse"}},
                        {S::waiting, {"Notification"}},
                        {S::done, {"Stop"}}},
                       name, out);
        break;
    case AgentKind::codex:
        found = lookup(
            {{S::registered, {"SessionStart"}},
             {S::working, {"UserPromptSubmit", "PreToolUse", "PostToolUse", "SubagentStart"}},
             {S::waiting, {"PermissionRequest"}},
             {S::done, {"Stop", "SubagentStop"}}},
            name, out);
        break;
    // "SessionEnd" reads as done here, but in SessionStore::apply it never gets this far, because
    // isSessionEnd claims it first. Cursor's "sessionEnd" behaves alike.
    case AgentKind::gemini:
        found = lookup({{S::registered, {"SessionStart"}},
                        {S::working,
                         {"BeforeAgent", "BeforeModel", "BeforeTool", "AfterTool",
                          "BeforeToolSelection", "AfterModel"}},
                        {S::waiting, {"Notification"}},
                        {S::done, {"AfterAgent", "SessionEnd"}}},
                       name, out);
        break;
    case AgentKind::cursor:
        found = lookup({{S::registered, {"sessionStart"}},
                        {S::working, {"beforeSubmitPrompt", "preToolUse", "beforeShellExecution"}},
                        {S::done, {"stop", "subagentStop", "sessionEnd"}}},
                       name, out);
        break;
    // Has no registered or waiting row, so a newly created session shows as working at once.
    case AgentKind::opencode:
        found = lookup({{S::working, {"session.created"}}, {S::done, {"session.idle"}}}, name, out);
        break;
    case AgentKind::windsurf:
        found =
            lookup({{S::working, {"pre_user_prompt"}},
                    {S::done, {"post_cascade_response", "post_cascade_response_with_transcript"}}},
                   name, out);
        break;
    // eventFromPayload names its Antigravity events "done" or "working" itself, so these hook
    // names matter for events made another way, such as by HookArguments::makeEvent.
    case AgentKind::antigravity:
        found =
            lookup({{S::working, {"PreInvocation", "PreToolUse", "PostToolUse", "PostInvocation"}},
                    {S::done, {"Stop"}}},
                   name, out);
        break;
    case AgentKind::copilot:
        found = lookup(
            {{S::registered, {"SessionStart"}},
             {S::working, {"UserPromptSubmit", "UserPromptSubmitted", "PreToolUse", "PostToolUse"}},
             {S::waiting, {"Notification", "PermissionRequest"}},
             {S::done, {"Stop", "AgentStop", "SessionEnd"}}},
            name, out);
        break;
    case AgentKind::kiroCLI:
        // Kiro has spelled its names both ways across versions.
        found = lookup({{S::registered, {"agentSpawn", "AgentSpawn"}},
                        {S::working,
                         {"userPromptSubmit", "UserPromptSubmit", "preToolUse", "PreToolUse",
                          "postToolUse", "PostToolUse"}},
                        {S::waiting, {"notification", "Notification"}},
                        {S::done, {"stop", "Stop"}}},
                       name, out);
        break;
    case AgentKind::pi:
        found = lookup({{S::registered, {"session_start"}},
                        {S::working, {"agent_start", "turn_start", "tool_execution_start"}},
                        {S::done, {"agent_end", "session_shutdown"}}},
                       name, out);
        break;
    // No table for these two: any name that is not a state word gives nothing, and the event is
    // then ignored by SessionStore::apply.
    case AgentKind::cli:
    case AgentKind::unknown:
        break;
    }
    return found ? std::optional<AgentState>(out) : std::nullopt;
}

// A kind that is not listed has no name that removes its session at once. Copilot's "SessionEnd",
// for example, only sets done, and the session then leaves through idle as SessionStore::prune
// ages it.
bool isSessionEnd(AgentKind kind, std::string_view name) {
    switch (kind) {
    case AgentKind::claude:
    case AgentKind::gemini:
    case AgentKind::droid:
        return name == "SessionEnd";
    case AgentKind::cursor:
        return name == "sessionEnd";
    default:
        return false;
    }
}

} // namespace nimbrel::StateMapper
