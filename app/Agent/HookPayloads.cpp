/*
 * Turns what an agent's hook hands over, either command-line options or a JSON text, into an
 * AgentEvent. JSON goes through eventFromPayload, which parses it, picks the reader for the agent
 * kind and turns an Unreadable thrown by a member helper into an empty result. The readers fetch
 * and type-check their members first, and only then test the required ones and fill the event, so
 * a wrong type is noticed even in a member that the event does not use. No state is kept here
 * between calls: the time and the formatter come from the caller.
 */
#include "app/Agent/HookPayloads.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace nimbrel {

using nlohmann::json;

HookArguments HookArguments::parse(const std::vector<std::string>& args) {
    HookArguments parsed;
    // Gives the address of the field that an option fills, or null for any other word, so the loop
    // below handles the five options in one way.
    auto fieldFor = [&parsed](const std::string& option) -> std::optional<std::string>* {
        if (option == "--event")
            return &parsed.event;
        if (option == "--session")
            return &parsed.session;
        if (option == "--project")
            return &parsed.project;
        if (option == "--agent")
            return &parsed.agent;
        if (option == "--message")
            return &parsed.message;
        return nullptr;
    };
    for (std::size_t i = 0; i < args.size();) {
        std::optional<std::string>* field = fieldFor(args[i]);
        // An unknown word is skipped alone, without the word after it, because it may be a bare
        // flag such as the owner marker; the next word is then looked at as a possible option.
        if (!field) {
            ++i;
            continue;
        }
        // With "--event a --event" the first pair sets event to "a" and the last word then clears
        // it, so the result has no event rather than a stale one.
        if (i + 1 >= args.size()) {
            field->reset();
            break;
        }
        *field = args[i + 1];
        // Both words are used up, so a value is not looked at as an option: "--event --session s1"
        // sets event to "--session", and "s1" is then skipped as unknown. A repeated option keeps
        // its last value.
        i += 2;
    }
    return parsed;
}

AgentKind HookArguments::kind() const {
    if (agent)
        if (const auto named = agentKindFromRawValue(*agent))
            return *named;
    return AgentKind::claude;
}

// This form has no option for a model or a transcript path, so those two fields of the event keep
// their defaults.
std::optional<AgentEvent> HookArguments::makeEvent(EpochSeconds now) const {
    if (!event || !session)
        return std::nullopt;
    AgentEvent out;
    out.sessionId = *session;
    out.agentKind = kind();
    out.eventName = *event;
    out.project = project;
    out.message = message;
    out.timestamp = now;
    return out;
}

namespace {

// Thrown inside this file only, when a member has the wrong type: the whole payload is then
// unreadable.
struct Unreadable {};

// An absent member and an explicit null both read as nothing; any other type than a string throws,
// which ends the whole reader and not just this member.
std::optional<std::string> str(const json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return std::nullopt;
    if (!it->is_string())
        throw Unreadable{};
    return it->get<std::string>();
}

// An empty array gives an empty list, which differs from nothing, so callers must test for both.
// One element that is not a string rejects the payload.
std::optional<std::vector<std::string>> strings(const json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return std::nullopt;
    if (!it->is_array())
        throw Unreadable{};
    std::vector<std::string> out;
    for (const json& item : *it) {
        if (!item.is_string())
            throw Unreadable{};
        out.push_back(item.get<std::string>());
    }
    return out;
}

// A present false is a value and differs from nothing; a caller that tests the optional itself
// tests presence.
std::optional<bool> boolean(const json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return std::nullopt;
    if (!it->is_boolean())
        throw Unreadable{};
    return it->get<bool>();
}

// Whole numbers only; 3.0 is accepted as 3, 3.5 is not a count.
std::optional<long long> integer(const json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return std::nullopt;
    if (it->is_number_integer())
        return it->get<long long>();
    if (it->is_number_float()) {
        const double value = it->get<double>();
        // The bound keeps the cast defined: 9e18 lies just below the largest long long, about
        // 9.22e18. A value such as 1e19 is whole but fails this test and falls through to the
        // throw.
        if (std::isfinite(value) && std::trunc(value) == value && std::fabs(value) < 9e18)
            return static_cast<long long>(value);
    }
    throw Unreadable{};
}

// An object member that must be an object when present.
const json* object(const json& parent, const char* key) {
    const auto it = parent.find(key);
    if (it == parent.end() || it->is_null())
        return nullptr;
    if (!it->is_object())
        throw Unreadable{};
    // Points into the parent, so it may be used only while the parsed payload lives.
    return &*it;
}

// Reads and checks the tool input's string members. The phrase depends only on the tool
// name, but a member of the wrong type still spoils the payload.
bool toolInputPresent(const json& parent) {
    const json* input = object(parent, "tool_input");
    if (!input)
        return false;
    // The values are dropped; str is called for its throw, so a "command" of 5 rejects the payload
    // while a missing one does not.
    for (const char* key : {"file_path", "command", "description", "pattern", "query", "url",
                            "prompt", "subagent_type"})
        (void)str(*input, key);
    return true;
}

// The model never spoils a payload: an object's display name or id, a plain string, or
// nothing.
std::optional<std::string> model(const json& parent) {
    const auto it = parent.find("model");
    if (it == parent.end())
        return std::nullopt;
    if (it->is_object()) {
        // The first of the two that is a string wins: with a display_name of 7 and an id of "m1"
        // the result is "m1".
        for (const char* key : {"display_name", "id"})
            if (const auto m = it->find(key); m != it->end() && m->is_string())
                return m->get<std::string>();
        return std::nullopt;
    }
    if (it->is_string())
        return it->get<std::string>();
    return std::nullopt;
}

// Serves each kind that has no reader of its own, so the kind is passed in and copied to the event
// rather than fixed here.
std::optional<AgentEvent> claudeEvent(const json& p, AgentKind kind, EpochSeconds now,
                                      ActivityFormatter& formatter) {
    const auto sessionId = str(p, "session_id");
    const auto cwd = str(p, "cwd");
    const auto hookEventName = str(p, "hook_event_name");
    const auto message = str(p, "message");
    const auto toolName = str(p, "tool_name");
    toolInputPresent(p);
    const auto modelName = model(p);
    const auto transcriptPath = str(p, "transcript_path");
    // Only presence is required: an empty session_id or event name still makes an event.
    if (!sessionId || !hookEventName)
        return std::nullopt;
    AgentEvent event;
    event.sessionId = *sessionId;
    event.agentKind = kind;
    event.eventName = *hookEventName;
    event.project = cwd;
    event.model = modelName;
    event.transcriptPath = transcriptPath;
    event.message = formatter.activityMessage(*hookEventName, toolName, message);
    // A notification without usable text but with a tool name gets a phrase made from that tool,
    // in place of what the formatter returned for it.
    if (*hookEventName == "Notification" && !trimmedNonEmpty(message) && toolName)
        event.message = toolInUseMessage(*toolName);
    event.timestamp = now;
    return event;
}

std::optional<AgentEvent> cursorEvent(const json& p, EpochSeconds now,
                                      ActivityFormatter& formatter) {
    const auto conversationId = str(p, "conversation_id");
    const auto hookEventName = str(p, "hook_event_name");
    const auto roots = strings(p, "workspace_roots");
    const auto toolName = str(p, "tool_name");
    toolInputPresent(p);
    const auto modelName = model(p);
    if (!conversationId || !hookEventName)
        return std::nullopt;
    AgentEvent event;
    event.sessionId = *conversationId;
    event.agentKind = AgentKind::cursor;
    event.eventName = *hookEventName;
    // The first root stands for the project. The emptiness test must come first, since front() on
    // an empty vector is undefined.
    if (roots && !roots->empty())
        event.project = roots->front();
    event.model = modelName;
    // No message member is read from this format, so the text can come only from the event name
    // and the tool.
    event.message = formatter.activityMessage(*hookEventName, toolName, std::nullopt);
    event.timestamp = now;
    return event;
}

// Reads neither a folder nor a tool, so project and message stay unset and no formatter is needed.
std::optional<AgentEvent> windsurfEvent(const json& p, EpochSeconds now) {
    const auto trajectoryId = str(p, "trajectory_id");
    const auto actionName = str(p, "agent_action_name");
    const auto modelName = model(p);
    if (!trajectoryId || !actionName)
        return std::nullopt;
    AgentEvent event;
    event.sessionId = *trajectoryId;
    event.agentKind = AgentKind::windsurf;
    event.eventName = *actionName;
    event.model = modelName;
    event.timestamp = now;
    return event;
}

// No event name is read from this format; it is worked out from which members are present. Unlike
// the other readers, this one also refuses an empty session id.
std::optional<AgentEvent> antigravityEvent(const json& p, EpochSeconds now,
                                           ActivityFormatter& formatter) {
    const auto conversationId = str(p, "conversationId");
    const auto paths = strings(p, "workspacePaths");
    const auto transcriptPath = str(p, "transcriptPath");
    const json* toolCall = object(p, "toolCall");
    const auto toolName = toolCall ? str(*toolCall, "name") : std::nullopt;
    const auto terminationReason = str(p, "terminationReason");
    const auto fullyIdle = boolean(p, "fullyIdle");
    const auto invocationNum = integer(p, "invocationNum");
    const auto stepIdx = integer(p, "stepIdx");
    const auto modelName = model(p);
    if (!conversationId || conversationId->empty())
        return std::nullopt;
    AgentEvent event;
    // Presence decides here, not value, and the finishing members are tested first: a payload with
    // both toolCall and terminationReason is "done", one with only stepIdx 0 is "working", and one
    // with none of the five is dropped.
    if (terminationReason || fullyIdle)
        event.eventName = "done";
    else if (toolCall || invocationNum || stepIdx)
        event.eventName = "working";
    else
        return std::nullopt;
    event.sessionId = *conversationId;
    event.agentKind = AgentKind::antigravity;
    if (paths)
        for (const std::string& path : *paths)
            if (!path.empty()) {
                // The first path that is not empty wins: ["", "/w"] gives "/w", and a list of
                // empty paths leaves the project unset.
                event.project = path;
                break;
            }
    event.transcriptPath = transcriptPath;
    event.model = modelName;
    if (toolName)
        event.message = formatter.toolActivity(toolName);
    event.timestamp = now;
    return event;
}

} // namespace

std::optional<AgentEvent> eventFromPayload(AgentKind kind, std::string_view payload,
                                           EpochSeconds now, ActivityFormatter& formatter) {
    // Without exceptions, malformed text parses to a discarded value, which is not an object, so
    // the single test below covers bad JSON as well as arrays, numbers and strings.
    const json p = json::parse(payload, nullptr, /*allow_exceptions=*/false);
    if (!p.is_object())
        return std::nullopt;
    try {
        switch (kind) {
        case AgentKind::cursor:
            return cursorEvent(p, now, formatter);
        case AgentKind::windsurf:
            return windsurfEvent(p, now);
        case AgentKind::antigravity:
            return antigravityEvent(p, now, formatter);
        default:
            return claudeEvent(p, kind, now, formatter);
        }
    } catch (const Unreadable&) {
        return std::nullopt;
    } catch (const json::exception&) {
        // Errors raised by the JSON library while members are read end the same way as a wrong
        // type, so a bad payload gives nothing instead of an exception in the caller.
        return std::nullopt;
    }
}

} // namespace nimbrel
