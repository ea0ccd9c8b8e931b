/*
 * Adds, finds and removes this program's hook entries in the configuration of coding agents,
 * either as entries in a JSON settings file or as a generated script. The calls that take an
 * AgentKind look up path, events and style, and the disk functions then choose by style between
 * the script path and the JSON path. JSON edits are functions from one document to another, run by
 * a common read, check, change and write sequence. Ownership is not stored anywhere: an entry is
 * recognised by a marker in its command, a script by its first line, so both must stay
 * recognisable for later updates and removal.
 */
#include "app/Agent/HookInstaller.h"

#include <QFileInfo>
#include <QLoggingCategory>

#include <unistd.h>

#include <climits>
#include <functional>

// Defined once here and declared in HookFiles.cpp, so both files log under the same category.
Q_LOGGING_CATEGORY(lcHooks, "nimbrel.agent.hooks")

namespace nimbrel::HookInstaller {

namespace {

constexpr const char* kHooksKey = "hooks";
constexpr const char* kAntigravityGroup = "nimbrel";

// An empty array passes, since it holds nothing of another form.
bool isListOfObjects(const Json& value) {
    if (!value.is_array())
        return false;
    for (const Json& item : value)
        if (!item.is_object())
            return false;
    return true;
}

// Where our entries would go but the value has a form we do not know ("hooks" that is not
// an object, an event that is not a list of objects): such a file is left as it is.
std::optional<std::string> unexpectedShape(const Json& root, const char* containerKey,
                                           const std::vector<std::string>& events) {
    // A missing container or event is fine, as installing creates it. Otherwise the result names
    // the offending place, for example "hooks" when that value is a string, or "hooks.PreToolUse"
    // when that event holds an object instead of a list.
    const auto container = root.find(containerKey);
    if (container == root.end())
        return std::nullopt;
    if (!container->is_object())
        return std::string(containerKey);
    for (const std::string& event : events) {
        const auto list = container->find(event);
        if (list != container->end() && !isListOfObjects(*list))
            return std::string(containerKey) + "." + event;
    }
    return std::nullopt;
}

// One event's list without our entries: those in it, and those inside a group's "hooks"
// list (a group goes only when nothing but ours was in it). Everything else stays as it is,
// so a foreign command that shares a group with ours survives. `removed` tells whether
// anything of ours was found.
Json withoutOwn(const Json& list, bool* removed) {
    // For a group whose "hooks" are [foreign, ours], the filtered list has one entry against two,
    // so a copy of the group with [foreign] is kept. For [ours] the filtered list is empty and the
    // whole group goes, its other keys included. A group whose list was already empty has equal
    // sizes and is kept. The flag is only ever set to true here, so the caller must start it at
    // false.
    Json kept = Json::array();
    for (const Json& item : list) {
        if (isOwnEntry(item)) {
            *removed = true;
            continue;
        }
        if (const auto hooks = item.find("hooks"); hooks != item.end() && hooks->is_array()) {
            Json entries = Json::array();
            for (const Json& entry : *hooks)
                if (!isOwnEntry(entry))
                    entries.push_back(entry);
            if (entries.size() != hooks->size()) {
                *removed = true;
                if (entries.empty())
                    continue;
                Json group = item;
                group["hooks"] = std::move(entries);
                kept.push_back(std::move(group));
                continue;
            }
        }
        kept.push_back(item);
    }
    return kept;
}

using OwnTest = bool (*)(const Json&);

// One own item under any of the events is enough, so a true result does not mean that each event
// has its entry. The test is chosen per event because one style can mix groups and plain entries.
bool anyOwn(const Json& root, const char* containerKey, const std::vector<std::string>& events,
            const std::function<OwnTest(const std::string&)>& testFor) {
    const auto container = root.find(containerKey);
    if (container == root.end() || !container->is_object())
        return false;
    for (const std::string& event : events) {
        const auto list = container->find(event);
        if (list == container->end() || !isListOfObjects(*list))
            continue;
        const OwnTest own = testFor(event);
        for (const Json& item : *list)
            if (own(item))
                return true;
    }
    return false;
}

// Callers must have ruled out an unexpected shape first, since the container is used as an object
// and its events as lists. Own entries are removed before the new one is appended, so installing
// again replaces an old command instead of adding a second, and foreign entries keep their order
// ahead of ours.
Json installInto(Json root, const char* containerKey, const std::vector<std::string>& events,
                 const std::function<Json(const std::string&)>& ownItemFor) {
    Json container = Json::object();
    if (const auto it = root.find(containerKey); it != root.end())
        container = *it;
    for (const std::string& event : events) {
        bool removed = false;
        Json list = Json::array();
        if (const auto it = container.find(event); it != container.end())
            list = withoutOwn(*it, &removed);
        list.push_back(ownItemFor(event));
        container[event] = std::move(list);
    }
    root[containerKey] = std::move(container);
    return root;
}

Json uninstallFrom(Json root, const char* containerKey, const std::vector<std::string>& events) {
    // A document with an unknown form comes back unchanged, so nothing in it is lost by a partial
    // removal.
    if (!root.is_object() || unexpectedShape(root, containerKey, events))
        return root;
    const auto it = root.find(containerKey);
    if (it == root.end())
        return root;
    Json container = *it;
    bool removedAny = false;
    for (const std::string& event : events) {
        const auto list = container.find(event);
        if (list == container.end())
            continue;
        bool removed = false;
        Json kept = withoutOwn(*list, &removed);
        // An event without our entries is skipped, so a list the user left empty is not erased as
        // if we had emptied it.
        if (!removed)
            continue;
        removedAny = true;
        if (kept.empty())
            container.erase(event);
        else
            container[event] = std::move(kept);
    }
    // Only a container that we emptied goes; one the user left empty stays.
    if (removedAny && container.empty())
        root.erase(containerKey);
    else
        root[containerKey] = std::move(container);
    return root;
}

OwnTest groupTest(const std::string&) {
    return &isOwnGroup;
}
OwnTest entryTest(const std::string&) {
    return &isOwnEntry;
}
bool isMatcherEvent(const std::string& event) {
    return event == "PreToolUse" || event == "PostToolUse";
}
// Must agree with what installAntigravity writes: matcher events hold groups, the others hold
// plain entries. If the two differ, installed hooks are not found.
OwnTest antigravityTest(const std::string& event) {
    return isMatcherEvent(event) ? &isOwnGroup : &isOwnEntry;
}

Json commandEntry(const std::string& command) {
    // nlohmann turns a brace list of pairs that each start with a string into an object, so this
    // yields {"type": "command", "command": ...} and not a list.
    return Json{{"type", "command"}, {"command", command}};
}

const char* containerKeyOf(HookStyle style) {
    return style == HookStyle::antigravityNested ? kAntigravityGroup : kHooksKey;
}

bool isScript(HookStyle style) {
    return style == HookStyle::opencodePlugin || style == HookStyle::piExtension;
}

// The first line of every plug-in we generate. A file at the plug-in's path without it is
// someone else's: it is never replaced or deleted.
constexpr std::string_view kScriptMarker = "// Nimbrel integration";

bool carriesScriptMarker(const std::string& text) {
    return std::string_view(text).starts_with(kScriptMarker);
}

// A file at the plug-in's path that we may not touch: one with text but without our marker.
std::optional<Error> foreignScript(const std::string& path, const ConfigFile& file) {
    // An empty file counts as free to use, just like a missing one.
    if (!file.exists || file.bytes.empty() || carriesScriptMarker(file.bytes))
        return std::nullopt;
    const QString name = QString::fromStdString(path);
    qCWarning(lcHooks).noquote() << "⚠️ Hooks: left" << name
                                 << "as it is: a plug-in of someone else's at our path";
    return Error{Error::Kind::unexpectedShape, path, QFileInfo(name).fileName().toStdString()};
}

// Exactly what we generate for some executable: anything else at the plug-in's path (ours,
// edited by the user) is kept in a backup before we replace or remove it.
bool isGeneratedScript(const std::string& text, HookStyle style) {
    // Reads the executable path back out of the script, generates the script again for that path
    // and compares the whole text. A script made for another location, say "/opt/old/app",
    // therefore still counts as generated, while one edited character makes it differ. The line
    // layout searched for here has to match what scriptText writes.
    const std::string lead = "\nconst NOTCH_BIN = ";
    const auto start = text.find(lead);
    if (start == std::string::npos)
        return false;
    const auto from = start + lead.size();
    const auto end = text.find('\n', from);
    if (end == std::string::npos)
        return false;
    // A literal that does not parse gives a discarded value, which fails the string test below.
    const Json literal = Json::parse(text.substr(from, end - from), nullptr, false);
    return literal.is_string() && text == scriptText(style, literal.get_ref<const std::string&>());
}

// The edit of one configuration file: read, check its shape, change, and write when the
// text changed. Nothing is written when any step fails.
template <typename Change>
std::optional<Error> editSettings(const std::string& path, HookStyle style,
                                  const std::vector<std::string>& events, bool createWhenMissing,
                                  Change&& change) {
    std::optional<Error> error;
    const auto file = readConfigFile(path, &error);
    if (!file)
        return error;
    // Removal passes false here, so it does not create a settings file just to take nothing out of
    // it.
    if (!file->exists && !createWhenMissing)
        return std::nullopt;
    Json root = Json::object();
    // An empty file is treated as an empty object; the parser would reject it as not JSON.
    if (!file->bytes.empty()) {
        auto parsed = parseSettings(file->bytes, path, &error);
        if (!parsed) {
            qCWarning(lcHooks).noquote() << "⚠️ Hooks: left" << QString::fromStdString(path)
                                         << "as it is:" << QString::fromStdString(error->detail);
            return error;
        }
        root = std::move(*parsed);
    }
    if (const auto where = unexpectedShape(root, containerKeyOf(style), events)) {
        qCWarning(lcHooks).noquote()
            << "⚠️ Hooks: left" << QString::fromStdString(path)
            << "as it is: unexpected form of" << QString::fromStdString(*where);
        return Error{Error::Kind::unexpectedShape, path, *where};
    }
    // The change works on a copy, because the unmodified root is needed again below to decide on
    // the backup. The comparison is of text, not of values, so a file with the same data in other
    // formatting is still written out.
    const std::string text = serialise(change(root));
    if (file->exists && file->bytes == text)
        return std::nullopt;
    // A file in exactly our own form holds nothing that rewriting could lose; any other
    // (the user's formatting, or the agent's own) is copied aside first.
    const bool backUp = !file->bytes.empty() && file->bytes != serialise(root);
    return replaceConfigFile(path, *file, text, backUp);
}

} // namespace

std::string shellQuote(std::string_view text) {
    // Nothing is special to the shell inside single quotes except the closing quote itself. Each
    // quote in the text therefore closes the word, adds an escaped quote and opens it again: it's
    // becomes 'it'\''s'. Empty text gives '', which is still one argument.
    std::string out = "'";
    for (char c : text) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    out += '\'';
    return out;
}

std::string hookCommand(AgentKind kind, const std::string& executablePath) {
    // The path is quoted because an agent's hook command is one string, and a space in the path
    // would otherwise split it. The marker at the end is what isOwnEntry looks for, so a command
    // built without it could not be found or removed later.
    return shellQuote(executablePath.empty() ? std::string("Nimbrel") : executablePath) +
           " hook --agent " + std::string(rawValue(kind)) + " " + std::string(kHookMarker);
}

std::string currentExecutablePath() {
    char buf[PATH_MAX];
    // readlink does not add a terminating zero, so the string is built from the returned length.
    // On failure the bare program name is used.
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string("Nimbrel");
}

// Gets the executable back out of a hook command, undoing shellQuote for commands written by
// hookCommand. Other commands give their first double-quoted part, or else the text up to the
// first space, which is the whole command when it has none.
std::string binaryPath(std::string_view command) {
    if (!command.empty() && command.front() == '\'') {
        // One shell word made of single-quoted parts and \' escapes.
        std::string out;
        std::size_t i = 0;
        // For 'it'\''s' hook the loop takes it from the first quoted part, a quote from the escape
        // and s from the second part, then stops at the space. A space inside quotes does not end
        // the word, because each quoted part is consumed in one step. A missing closing quote ends
        // the loop with what was gathered so far.
        while (i < command.size() && command[i] != ' ') {
            if (command[i] == '\'') {
                const std::size_t close = command.find('\'', i + 1);
                if (close == std::string_view::npos)
                    break;
                out.append(command.substr(i + 1, close - i - 1));
                i = close + 1;
            } else if (command[i] == '\\' && i + 1 < command.size()) {
                out += command[i + 1];
                i += 2;
            } else {
                out += command[i++];
            }
        }
        return out;
    }
    if (const std::size_t open = command.find('"'); open != std::string_view::npos) {
        const std::size_t close = command.find('"', open + 1);
        if (close != std::string_view::npos)
            return std::string(command.substr(open + 1, close - open - 1));
    }
    return std::string(command.substr(0, command.find(' ')));
}

// The marker may stand anywhere in the command, so an entry is still ours when its path has
// changed. A missing or non-string "command" makes the entry foreign.
bool isOwnEntry(const Json& entry) {
    if (!entry.is_object())
        return false;
    const auto it = entry.find("command");
    return it != entry.end() && it->is_string() &&
           it->get_ref<const std::string&>().find(kHookMarker) != std::string::npos;
}

// One own entry is enough, even when foreign commands share the group; withoutOwn is what
// separates them on removal.
bool isOwnGroup(const Json& group) {
    if (!group.is_object())
        return false;
    const auto hooks = group.find("hooks");
    if (hooks == group.end() || !isListOfObjects(*hooks))
        return false;
    for (const Json& entry : *hooks)
        if (isOwnEntry(entry))
            return true;
    return false;
}

bool isInstalled(const Json& root, const std::vector<std::string>& events) {
    return anyOwn(root, kHooksKey, events, groupTest);
}

Json install(Json root, const std::string& command, const std::vector<std::string>& events) {
    // An unknown form returns the document unchanged, which gives the caller no sign that nothing
    // was installed. editSettings makes the same check beforehand in order to report it.
    if (!root.is_object() || unexpectedShape(root, kHooksKey, events))
        return root;
    return installInto(std::move(root), kHooksKey, events, [&](const std::string&) {
        return Json{{"hooks", Json::array({commandEntry(command)})}};
    });
}

Json uninstall(Json root, const std::vector<std::string>& events) {
    return uninstallFrom(std::move(root), kHooksKey, events);
}

bool isInstalledFlat(const Json& root, const std::vector<std::string>& events) {
    return anyOwn(root, kHooksKey, events, entryTest);
}

Json installFlat(Json root, const std::string& command, const std::vector<std::string>& events,
                 HookStyle style) {
    if (!root.is_object() || unexpectedShape(root, kHooksKey, events))
        return root;
    // A version that is already present is kept, whatever its value. Removal works only on the
    // hooks container, so a version added here stays in the file.
    if (style == HookStyle::cursorFlat && !root.contains("version"))
        root["version"] = 1;
    return installInto(std::move(root), kHooksKey, events, [&](const std::string&) {
        switch (style) {
        case HookStyle::cursorFlat:
            return commandEntry(command);
        case HookStyle::windsurfFlat:
            return Json{{"command", command}, {"show_output", false}};
        default:
            return Json{{"command", command}};
        }
    });
}

Json uninstallFlat(Json root, const std::vector<std::string>& events) {
    return uninstallFrom(std::move(root), kHooksKey, events);
}

bool isInstalledAntigravity(const Json& root, const std::vector<std::string>& events) {
    return anyOwn(root, kAntigravityGroup, events, antigravityTest);
}

Json installAntigravity(Json root, const std::string& command,
                        const std::vector<std::string>& events) {
    if (!root.is_object() || unexpectedShape(root, kAntigravityGroup, events))
        return root;
    return installInto(std::move(root), kAntigravityGroup, events, [&](const std::string& event) {
        // These events take a group with a matcher around the entry; the others take the entry
        // directly. antigravityTest relies on this same split.
        if (isMatcherEvent(event))
            return Json{{"matcher", "*"}, {"hooks", Json::array({commandEntry(command)})}};
        return commandEntry(command);
    });
}

Json uninstallAntigravity(Json root, const std::vector<std::string>& events) {
    return uninstallFrom(std::move(root), kAntigravityGroup, events);
}

std::string scriptText(HookStyle style, const std::string& executablePath) {
    // A JSON string is used as the JavaScript literal, so quotes, backslashes and newlines in the
    // path are escaped and the literal stays on one line, as isGeneratedScript expects. Bytes that
    // are not UTF-8 are replaced, where the default handler would throw.
    const std::string literal =
        Json(executablePath).dump(-1, ' ', false, Json::error_handler_t::replace);
    // The marker has to come first in the file, since carriesScriptMarker tests the very start.
    // The Vietnamese note says that the file is generated and can be deleted to remove the
    // integration. Any change to the templates below makes scripts already on disk differ from the
    // generated text, so they are backed up before being replaced.
    const std::string head = std::string(kScriptMarker) + " (tự sinh, xóa file để gỡ).\n";
    // The session id is built from the directory, so sessions in one directory share an id.
    if (style == HookStyle::opencodePlugin)
        return head + "const NOTCH_BIN = " + literal +
               "\n"
               "export const Nimbrel = async ({ directory }) => {\n"
               "  const sid = \"opencode:\" + (directory || \"default\")\n"
               "  const send = (state) => {\n"
               "    try {\n"
               "      Bun.spawn([NOTCH_BIN, \"hook\", \"--agent\", \"opencode\",\n"
               "                 \"--event\", state, \"--session\", sid, \"--project\", "
               "directory || \"\"])\n"
               "    } catch (e) {}\n"
               "  }\n"
               "  return {\n"
               "    \"session.created\": async () => { send(\"working\") },\n"
               "    \"session.idle\": async () => { send(\"done\") },\n"
               "  }\n"
               "}";
    // The session id uses the session file when there is one and falls back to the working
    // directory. The child is detached from the event loop with unref, so it does not keep the
    // agent's process from ending.
    return head + "import { spawn } from \"node:child_process\"\n" +
           "const NOTCH_BIN = " + literal +
           "\n"
           "export default function (pi) {\n"
           "  const send = (state, ctx) => {\n"
           "    try {\n"
           "      const cwd = (ctx && ctx.cwd) || process.cwd()\n"
           "      const file = ctx && ctx.sessionManager && ctx.sessionManager.getSessionFile\n"
           "        ? ctx.sessionManager.getSessionFile() : null\n"
           "      const sid = \"pi:\" + (file || cwd)\n"
           "      const p = spawn(NOTCH_BIN, [\"hook\", \"--agent\", \"pi\",\n"
           "        \"--event\", state, \"--session\", sid, \"--project\", cwd], { stdio: "
           "\"ignore\" })\n"
           "      if (p && p.unref) p.unref()\n"
           "    } catch (e) {}\n"
           "  }\n"
           "  pi.on(\"session_start\", async (_e, ctx) => send(\"registered\", ctx))\n"
           "  pi.on(\"agent_start\", async (_e, ctx) => send(\"working\", ctx))\n"
           "  pi.on(\"agent_end\", async (_e, ctx) => send(\"done\", ctx))\n"
           "  pi.on(\"session_shutdown\", async (_e, ctx) => send(\"done\", ctx))\n"
           "}";
}

std::string serialise(const Json& root) {
    // This exact layout is the form that editSettings compares files with. nlohmann::json sorts
    // object keys by default, so equal documents give equal text whatever order the keys had in
    // the file.
    return root.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

std::optional<Json> readSettings(const std::string& path, std::optional<Error>* error) {
    const auto file = readConfigFile(path, error);
    if (!file)
        return std::nullopt;
    // A missing file also has no bytes, so both cases read as an empty object without an error.
    if (file->bytes.empty())
        return Json::object();
    return parseSettings(file->bytes, path, error);
}

std::optional<Error> installToDisk(const std::string& command, const std::string& path,
                                   const std::vector<std::string>& events, HookStyle style) {
    switch (style) {
    case HookStyle::opencodePlugin:
    case HookStyle::piExtension: {
        std::optional<Error> error;
        const auto file = readConfigFile(path, &error);
        if (!file)
            return error;
        // Comes before any comparison or write, so a foreign plug-in at this path is reported and
        // left alone.
        if (auto foreign = foreignScript(path, *file))
            return foreign;
        // The script starts the program directly with an argument list and not through a shell, so
        // it needs the plain path and not the quoted command.
        const std::string text = scriptText(style, binaryPath(command));
        if (file->exists && file->bytes == text)
            return std::nullopt;
        return replaceConfigFile(path, *file, text,
                                 file->exists && !isGeneratedScript(file->bytes, style));
    }
    case HookStyle::claudeNested:
        return editSettings(path, style, events, true,
                            [&](const Json& root) { return install(root, command, events); });
    case HookStyle::cursorFlat:
    case HookStyle::windsurfFlat:
        return editSettings(path, style, events, true, [&](const Json& root) {
            return installFlat(root, command, events, style);
        });
    case HookStyle::kiroFlat:
        return editSettings(path, style, events, true, [&](const Json& root) {
            Json out = installFlat(root, command, events, style);
            // An existing name is kept. Otherwise it is the file name without its last suffix, so
            // "nimbrel.json" gives "nimbrel". Uninstalling leaves this key in place.
            if (!out.contains("name"))
                out["name"] =
                    QFileInfo(QString::fromStdString(path)).completeBaseName().toStdString();
            return out;
        });
    case HookStyle::antigravityNested:
        return editSettings(path, style, events, true, [&](const Json& root) {
            return installAntigravity(root, command, events);
        });
    }
    return std::nullopt;
}

std::optional<Error> uninstallFromDisk(const std::string& path,
                                       const std::vector<std::string>& events, HookStyle style) {
    switch (style) {
    case HookStyle::opencodePlugin:
    case HookStyle::piExtension: {
        const auto file = readConfigFile(path, nullptr);
        // A script that is missing or cannot be read is reported as no error, and nothing is
        // deleted.
        if (!file || !file->exists)
            return std::nullopt;
        if (auto foreign = foreignScript(path, *file))
            return foreign;
        // A script that is empty, or that has our first line but no mention of "hook", passes the
        // foreign check yet does not count as installed, so it stays.
        if (!isInstalledOnDisk(path, events, style))
            return std::nullopt;
        return removeConfigFile(path, *file, !isGeneratedScript(file->bytes, style));
    }
    case HookStyle::claudeNested:
        return editSettings(path, style, events, false,
                            [&](const Json& root) { return uninstall(root, events); });
    case HookStyle::cursorFlat:
    case HookStyle::windsurfFlat:
    case HookStyle::kiroFlat:
        return editSettings(path, style, events, false,
                            [&](const Json& root) { return uninstallFlat(root, events); });
    case HookStyle::antigravityNested:
        return editSettings(path, style, events, false,
                            [&](const Json& root) { return uninstallAntigravity(root, events); });
    }
    return std::nullopt;
}

bool isInstalledOnDisk(const std::string& path, const std::vector<std::string>& events,
                       HookStyle style) {
    // Scripts are handled before the settings are read, because they are not JSON and would fail
    // to parse.
    if (isScript(style)) {
        const auto file = readConfigFile(path, nullptr);
        // The script is ours by its fixed first line and the hook it starts.
        return file && file->exists && carriesScriptMarker(file->bytes) &&
               file->bytes.find("hook") != std::string::npos;
    }
    const auto root = readSettings(path);
    // Settings that cannot be read or parsed count as not installed; the reason is not passed on.
    if (!root)
        return false;
    switch (style) {
    case HookStyle::claudeNested:
        return isInstalled(*root, events);
    case HookStyle::antigravityNested:
        return isInstalledAntigravity(*root, events);
    default:
        return isInstalledFlat(*root, events);
    }
}

bool isInstalled(AgentKind kind, const std::string& homeDir) {
    const auto spec = AgentHooks::spec(kind, homeDir);
    // An agent without a hook specification is simply not installed.
    return spec && isInstalledOnDisk(spec->settingsPath, spec->events, spec->style);
}

std::optional<Error> install(AgentKind kind, const std::string& homeDir,
                             const std::string& executablePath) {
    const auto spec = AgentHooks::spec(kind, homeDir);
    // No specification means there is nothing to write, so an empty result covers this case as
    // well as success.
    if (!spec)
        return std::nullopt;
    return installToDisk(hookCommand(kind, executablePath), spec->settingsPath, spec->events,
                         spec->style);
}

std::optional<Error> uninstall(AgentKind kind, const std::string& homeDir) {
    const auto spec = AgentHooks::spec(kind, homeDir);
    if (!spec)
        return std::nullopt;
    return uninstallFromDisk(spec->settingsPath, spec->events, spec->style);
}

} // namespace nimbrel::HookInstaller
