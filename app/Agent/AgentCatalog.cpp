/*
 * Holds two fixed tables about the supported agents: the rows to list, and where and how each
 * agent's hooks are registered. Both are keyed by AgentKind, and each kind listed in the rows also
 * has a hook spec. Building a spec only assembles values from the home directory passed in; it
 * neither reads nor writes the file it names. A new agent therefore needs a row here and a case in
 * the switch.
 */
#include "app/Agent/AgentCatalog.h"

namespace nimbrel {

const std::vector<AgentIntegration>& AgentCatalog::all() {
    // Built once on the first call and kept until the program ends, so callers may hold the
    // returned reference.
    static const std::vector<AgentIntegration> rows{
        {AgentKind::claude, "Claude Code", std::nullopt},
        {AgentKind::codex, "Codex", std::nullopt},
        {AgentKind::gemini, "Gemini CLI", std::nullopt},
        {AgentKind::cursor, "Cursor", std::nullopt},
        {AgentKind::opencode, "opencode", std::nullopt},
        {AgentKind::windsurf, "Windsurf", "agent.note.windsurf"},
        {AgentKind::antigravity, "Antigravity", "agent.note.antigravity"},
        {AgentKind::copilot, "GitHub Copilot", "agent.note.copilot"},
        {AgentKind::kiroCLI, "Kiro CLI", "agent.note.kiro"},
        {AgentKind::droid, "Factory Droid", "agent.note.droid"},
        {AgentKind::pi, "Pi", "agent.note.pi"},
    };
    return rows;
}

std::optional<AgentHookSpec> AgentHooks::spec(AgentKind kind, const std::string& homeDir) {
    std::string home = homeDir;
    // The relative paths begin with a slash, so "/home/a//" is first cut to "/home/a". The size
    // test keeps a lone "/" and also keeps back() off an empty string.
    while (home.size() > 1 && home.back() == '/')
        home.pop_back();
    // Fills in the parts common to all specs, so each case states only its style, path and events.
    const auto make = [&](HookStyle style, const char* relative,
                          std::vector<std::string> events) -> std::optional<AgentHookSpec> {
        return AgentHookSpec{kind, style, std::move(events), home + relative};
    };
    switch (kind) {
    case AgentKind::claude:
        return make(HookStyle::claudeNested, "/.claude/settings.json",
                    {"SessionStart", "UserPromptSubmit", "PreToolUse", "Notification", "Stop",
                     "SubagentStop", "SessionEnd"});
    case AgentKind::codex:
        return make(HookStyle::claudeNested, "/.codex/hooks.json",
                    {"SessionStart", "UserPromptSubmit", "PreToolUse", "PermissionRequest", "Stop",
                     "SubagentStop"});
    // Event names are spelled per agent, and the same moment can have different names: BeforeTool
    // here, PreToolUse or preToolUse elsewhere. Don't unify them.
    case AgentKind::gemini:
        return make(HookStyle::claudeNested, "/.gemini/settings.json",
                    {"SessionStart", "BeforeAgent", "BeforeTool", "AfterTool", "Notification",
                     "AfterAgent", "SessionEnd"});
    case AgentKind::cursor:
        return make(HookStyle::cursorFlat, "/.cursor/hooks.json",
                    {"sessionStart", "beforeSubmitPrompt", "preToolUse", "stop", "subagentStop",
                     "sessionEnd"});
    // The target is a script, and the event list is empty. An empty list still means a spec
    // exists, unlike nullopt.
    case AgentKind::opencode:
        return make(HookStyle::opencodePlugin, "/.config/opencode/plugin/nimbrel.js", {});
    case AgentKind::windsurf:
        return make(HookStyle::windsurfFlat, "/.codeium/windsurf/hooks.json",
                    {"pre_user_prompt", "post_cascade_response"});
    case AgentKind::antigravity:
        return make(HookStyle::antigravityNested, "/.gemini/config/hooks.json",
                    {"PreInvocation", "PreToolUse", "PostToolUse", "Stop"});
    // Shares the style of cursor but not its spelling of the events; style and names are chosen
    // independently.
    case AgentKind::copilot:
        return make(HookStyle::cursorFlat, "/.copilot/hooks/nimbrel.json",
                    {"SessionStart", "UserPromptSubmit", "PostToolUse", "Stop"});
    case AgentKind::kiroCLI:
        return make(HookStyle::kiroFlat, "/.kiro/agents/default.json",
                    {"agentSpawn", "userPromptSubmit", "postToolUse", "stop"});
    case AgentKind::droid:
        return make(HookStyle::claudeNested, "/.factory/hooks.json",
                    {"SessionStart", "UserPromptSubmit", "PreToolUse", "Notification", "Stop",
                     "SubagentStop", "SessionEnd"});
    case AgentKind::pi:
        return make(HookStyle::piExtension, "/.pi/agent/extensions/nimbrel.ts", {});
    // These kinds have no hook file and no row in the list, so callers must handle an empty
    // result.
    case AgentKind::cli:
    case AgentKind::unknown:
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace nimbrel
