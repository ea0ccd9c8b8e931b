/*
 * Converts agent kinds, sources and events to text and back, and derives the paths where the two
 * ends of the channel meet. Encoding and decoding share the raw names and the JSON keys, so a
 * changed spelling has to reach the hook command and the application together. Decoding is all or
 * nothing: one wrong field rejects the event. The paths build on one another, from the home folder
 * to the base folder to the socket and queue, and nothing is cached between calls.
 */
#include "app/Agent/AgentModels.h"

#include <nlohmann/json.hpp>

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace nimbrel {

// The switch has no default, so a compiler can warn when a new kind lacks a case; the return after
// it covers values outside the enum. The views point at string literals, which end in a null
// character, and the monitor's logging relies on that when it passes data() on.
std::string_view rawValue(AgentKind kind) {
    switch (kind) {
    case AgentKind::claude:
        return "claude";
    case AgentKind::codex:
        return "codex";
    case AgentKind::gemini:
        return "gemini";
    case AgentKind::cursor:
        return "cursor";
    case AgentKind::opencode:
        return "opencode";
    case AgentKind::windsurf:
        return "windsurf";
    case AgentKind::antigravity:
        return "antigravity";
    case AgentKind::copilot:
        return "copilot";
    case AgentKind::kiroCLI:
        return "kiroCLI";
    case AgentKind::droid:
        return "droid";
    case AgentKind::pi:
        return "pi";
    case AgentKind::cli:
        return "cli";
    case AgentKind::unknown:
        return "unknown";
    }
    return "unknown";
}

// Compares against rawValue instead of keeping a second table. A kind left out of kAllAgentKinds
// would still encode but never decode. "unknown" is itself a valid name and yields
// AgentKind::unknown, not nothing.
std::optional<AgentKind> agentKindFromRawValue(std::string_view raw) {
    for (AgentKind kind : kAllAgentKinds)
        if (rawValue(kind) == raw)
            return kind;
    return std::nullopt;
}

std::string_view shortName(AgentKind kind) {
    switch (kind) {
    case AgentKind::claude:
        return "Claude";
    case AgentKind::codex:
        return "Codex";
    case AgentKind::gemini:
        return "Gemini";
    case AgentKind::cursor:
        return "Cursor";
    case AgentKind::opencode:
        return "opencode";
    case AgentKind::windsurf:
        return "Windsurf";
    case AgentKind::antigravity:
        return "Antigravity";
    case AgentKind::copilot:
        return "Copilot";
    case AgentKind::kiroCLI:
        return "Kiro";
    case AgentKind::droid:
        return "Droid";
    case AgentKind::pi:
        return "Pi";
    case AgentKind::cli:
        return "CLI";
    case AgentKind::unknown:
        return "Agent";
    }
    return "Agent";
}

std::string_view rawValue(AgentSource source) {
    return source == AgentSource::hook ? "hook" : "passive";
}

std::optional<AgentSource> agentSourceFromRawValue(std::string_view raw) {
    if (raw == "hook")
        return AgentSource::hook;
    if (raw == "passive")
        return AgentSource::passive;
    return std::nullopt;
}

std::string encodeEvent(const AgentEvent& event) {
    // The ordered variant keeps insertion order; the plain json type would sort the keys by name.
    nlohmann::ordered_json j;
    j["sessionId"] = event.sessionId;
    j["agentKind"] = std::string(rawValue(event.agentKind));
    j["eventName"] = event.eventName;
    if (event.project)
        j["project"] = *event.project;
    if (event.message)
        j["message"] = *event.message;
    if (event.model)
        j["model"] = *event.model;
    if (event.transcriptPath)
        j["transcriptPath"] = *event.transcriptPath;
    j["timestamp"] = event.timestamp;
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

namespace {

// A missing or null key is absent; a string is the value; anything else spoils the object.
bool optionalString(const nlohmann::json& object, const char* key,
                    std::optional<std::string>& out) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return true;
    if (!it->is_string())
        return false;
    out = it->get<std::string>();
    return true;
}

} // namespace

std::optional<AgentEvent> decodeEvent(std::string_view json) {
    // With exceptions off, a syntax error yields a discarded value, which is not an object either,
    // so the next check catches both cases.
    const auto j = nlohmann::json::parse(json, nullptr, /*allow_exceptions=*/false);
    if (!j.is_object())
        return std::nullopt;
    const auto sessionId = j.find("sessionId");
    const auto kind = j.find("agentKind");
    const auto eventName = j.find("eventName");
    const auto timestamp = j.find("timestamp");
    // Each end() test comes before its iterator is used. Whole and fractional timestamps both
    // pass: 100 and 100.5 are numbers, "100" is not.
    if (sessionId == j.end() || !sessionId->is_string() || kind == j.end() || !kind->is_string() ||
        eventName == j.end() || !eventName->is_string() || timestamp == j.end() ||
        !timestamp->is_number())
        return std::nullopt;
    const auto agentKind = agentKindFromRawValue(kind->get_ref<const std::string&>());
    if (!agentKind)
        return std::nullopt;
    AgentEvent event;
    event.sessionId = sessionId->get<std::string>();
    event.agentKind = *agentKind;
    event.eventName = eventName->get<std::string>();
    event.timestamp = timestamp->get<double>();
    // An optional key of the wrong type, such as a model of 5, rejects the whole event, while a
    // null model is merely absent.
    if (!optionalString(j, "project", event.project) ||
        !optionalString(j, "message", event.message) || !optionalString(j, "model", event.model) ||
        !optionalString(j, "transcriptPath", event.transcriptPath))
        return std::nullopt;
    return event;
}

// "/work/app//" is trimmed to "/work/app" and gives "app"; "app" has no slash and is returned
// whole.
std::optional<std::string> projectNameOf(const std::optional<std::string>& project) {
    if (!project || project->empty())
        return std::nullopt;
    std::string_view path = *project;
    // Stopping at one character keeps the root: "///" shrinks to "/", which the next check returns
    // as it is instead of as an empty name.
    while (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    if (path == "/")
        return std::string("/");
    const auto slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

namespace AgentPaths {

std::string homeDir() {
    // An empty HOME fails this test too, because its first character is the terminating null.
    if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir)
        return pw->pw_dir;
    return "/";
}

std::string baseDir() {
    return homeDir() + "/.nimbrel";
}
std::string socketPath() {
    return baseDir() + "/agents.sock";
}
std::string queueDir() {
    return baseDir() + "/queue";
}

} // namespace AgentPaths

} // namespace nimbrel
