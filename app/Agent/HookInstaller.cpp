#include "app/Agent/HookInstaller.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSaveFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

Q_LOGGING_CATEGORY(lcHooks, "nimbrel.agent.hooks")

namespace nimbrel::HookInstaller {

namespace {

constexpr const char* kAntigravityGroup = "nimbrel";
// Configuration files are small; anything larger is not one we should rewrite.
constexpr off_t kMaxSettingsBytes = 16 << 20;
constexpr const char* kBackupSuffix = ".nimbrel-backup";

bool isListOfObjects(const Json& value) {
    if (!value.is_array())
        return false;
    for (const Json& item : value)
        if (!item.is_object())
            return false;
    return true;
}

// Reads a whole regular file. Nothing when it is missing (`*missing` set) or unreadable.
std::optional<std::string> readFile(const std::string& path, bool* missing, std::string* why) {
    *missing = false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *missing = errno == ENOENT;
        *why = std::strerror(errno);
        return std::nullopt;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxSettingsBytes) {
        *why = "not a regular file of a sensible size";
        ::close(fd);
        return std::nullopt;
    }
    std::string data;
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n > 0 && data.size() + static_cast<std::size_t>(n) <=
                         static_cast<std::size_t>(kMaxSettingsBytes)) {
            data.append(buf, static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            *why = std::strerror(errno);
            ::close(fd);
            return std::nullopt;
        }
        break;
    }
    ::close(fd);
    return data;
}

// Writes through a symbolic link to its target, so a managed dotfile stays a link.
QString resolvedTarget(const std::string& path) {
    const QFileInfo info(QString::fromStdString(path));
    if (info.isSymLink()) {
        const QString target = info.canonicalFilePath();
        if (!target.isEmpty())
            return target;
    }
    return info.absoluteFilePath();
}

std::optional<Error> writeAtomically(const QString& path, const QByteArray& bytes,
                                     std::optional<mode_t> mode) {
    const std::string p = path.toStdString();
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return Error{Error::Kind::io, p, "cannot create the folder"};
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return Error{Error::Kind::io, p, file.errorString().toStdString()};
    if (file.write(bytes) != bytes.size() || !file.commit())
        return Error{Error::Kind::io, p, file.errorString().toStdString()};
    if (mode)
        ::chmod(p.c_str(), *mode & 07777);
    return std::nullopt;
}

// Keeps the file as it was before our first change to it.
void backUpOnce(const QString& target, const std::string& original, mode_t mode) {
    const QString backup = target + kBackupSuffix;
    if (QFileInfo::exists(backup))
        return;
    if (writeAtomically(backup, QByteArray::fromStdString(original), mode))
        qCWarning(lcHooks).noquote() << "⚠️ Hooks: cannot keep a backup of" << target;
}

// The edit of one file: read, change, write if changed. `change` gets the parsed object.
template <typename Change>
std::optional<Error> editSettings(const std::string& path, bool createWhenMissing,
                                  Change&& change) {
    const QString target = resolvedTarget(path);
    bool missing = false;
    std::string why;
    const auto bytes = readFile(target.toStdString(), &missing, &why);
    if (!bytes && !missing)
        return Error{Error::Kind::unreadableSettings, path, why};
    if (missing && !createWhenMissing)
        return std::nullopt;
    std::optional<Error> parseError;
    const auto root = readSettings(target.toStdString(), &parseError);
    if (!root)
        return parseError ? Error{parseError->kind, path, parseError->detail}
                          : Error{Error::Kind::unreadableSettings, path, ""};
    const Json changed = change(*root);
    const std::string text = serialise(changed);
    if (bytes && *bytes == text)
        return std::nullopt;
    std::optional<mode_t> mode;
    struct stat st {};
    if (bytes && ::stat(target.toLocal8Bit().constData(), &st) == 0) {
        mode = st.st_mode;
        if (!bytes->empty())
            backUpOnce(target, *bytes, st.st_mode);
    }
    auto error = writeAtomically(target, QByteArray::fromStdString(text), mode);
    if (error)
        error->path = path;
    else
        qCInfo(lcHooks).noquote() << "Hooks: wrote" << QString::fromStdString(path);
    return error;
}

using OwnTest = bool (*)(const Json&);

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

Json installInto(Json root, const char* containerKey, const std::vector<std::string>& events,
                 const std::function<OwnTest(const std::string&)>& testFor,
                 const std::function<Json(const std::string&)>& ownItemFor) {
    if (!root.is_object())
        root = Json::object();
    Json container = Json::object();
    if (const auto it = root.find(containerKey); it != root.end() && it->is_object())
        container = *it;
    for (const std::string& event : events) {
        Json kept = Json::array();
        if (const auto it = container.find(event); it != container.end() && isListOfObjects(*it)) {
            const OwnTest own = testFor(event);
            for (const Json& item : *it)
                if (!own(item))
                    kept.push_back(item);
        }
        kept.push_back(ownItemFor(event));
        container[event] = std::move(kept);
    }
    root[containerKey] = std::move(container);
    return root;
}

Json uninstallFrom(Json root, const char* containerKey, const std::vector<std::string>& events,
                   const std::function<OwnTest(const std::string&)>& testFor) {
    if (!root.is_object())
        return root;
    const auto it = root.find(containerKey);
    if (it == root.end() || !it->is_object())
        return root;
    Json container = *it;
    for (const std::string& event : events) {
        const auto list = container.find(event);
        if (list == container.end() || !isListOfObjects(*list))
            continue;
        const OwnTest own = testFor(event);
        Json kept = Json::array();
        for (const Json& item : *list)
            if (!own(item))
                kept.push_back(item);
        if (kept.empty())
            container.erase(event);
        else
            container[event] = std::move(kept);
    }
    if (container.empty())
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
OwnTest antigravityTest(const std::string& event) {
    return isMatcherEvent(event) ? &isOwnGroup : &isOwnEntry;
}

Json commandEntry(const std::string& command) {
    return Json{{"type", "command"}, {"command", command}};
}

} // namespace

QString Error::description() const {
    const QString p = QString::fromStdString(path);
    if (kind == Kind::unreadableSettings)
        return p + QStringLiteral(" không phải JSON hợp lệ; sửa hoặc xóa rồi thử lại.");
    return p + QStringLiteral(": ") + QString::fromStdString(detail);
}

std::string shellQuote(std::string_view text) {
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
    return shellQuote(executablePath.empty() ? std::string("Nimbrel") : executablePath) +
           " hook --agent " + std::string(rawValue(kind)) + " " + std::string(kHookMarker);
}

std::string currentExecutablePath() {
    char buf[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string("Nimbrel");
}

std::string binaryPath(std::string_view command) {
    if (!command.empty() && command.front() == '\'') {
        // One shell word made of single-quoted parts and \' escapes.
        std::string out;
        std::size_t i = 0;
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

bool isOwnEntry(const Json& entry) {
    if (!entry.is_object())
        return false;
    const auto it = entry.find("command");
    return it != entry.end() && it->is_string() &&
           it->get_ref<const std::string&>().find(kHookMarker) != std::string::npos;
}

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
    return anyOwn(root, "hooks", events, groupTest);
}

Json install(Json root, const std::string& command, const std::vector<std::string>& events) {
    return installInto(std::move(root), "hooks", events, groupTest, [&](const std::string&) {
        return Json{{"hooks", Json::array({commandEntry(command)})}};
    });
}

Json uninstall(Json root, const std::vector<std::string>& events) {
    return uninstallFrom(std::move(root), "hooks", events, groupTest);
}

bool isInstalledFlat(const Json& root, const std::vector<std::string>& events) {
    return anyOwn(root, "hooks", events, entryTest);
}

Json installFlat(Json root, const std::string& command, const std::vector<std::string>& events,
                 HookStyle style) {
    if (!root.is_object())
        root = Json::object();
    if (style == HookStyle::cursorFlat && !root.contains("version"))
        root["version"] = 1;
    return installInto(std::move(root), "hooks", events, entryTest, [&](const std::string&) {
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
    return uninstallFrom(std::move(root), "hooks", events, entryTest);
}

bool isInstalledAntigravity(const Json& root, const std::vector<std::string>& events) {
    return anyOwn(root, kAntigravityGroup, events, antigravityTest);
}

Json installAntigravity(Json root, const std::string& command,
                        const std::vector<std::string>& events) {
    return installInto(
        std::move(root), kAntigravityGroup, events, antigravityTest, [&](const std::string& event) {
            if (isMatcherEvent(event))
                return Json{{"matcher", "*"}, {"hooks", Json::array({commandEntry(command)})}};
            return commandEntry(command);
        });
}

Json uninstallAntigravity(Json root, const std::vector<std::string>& events) {
    return uninstallFrom(std::move(root), kAntigravityGroup, events, antigravityTest);
}

std::string scriptText(HookStyle style, const std::string& executablePath) {
    const std::string literal =
        Json(executablePath).dump(-1, ' ', false, Json::error_handler_t::replace);
    const std::string head = "// Nimbrel integration (tự sinh, xóa file để gỡ).\n";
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
    return root.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

std::optional<Json> readSettings(const std::string& path, std::optional<Error>* error) {
    bool missing = false;
    std::string why;
    const auto bytes = readFile(path, &missing, &why);
    if (!bytes) {
        if (missing)
            return Json::object();
        if (error)
            *error = Error{Error::Kind::unreadableSettings, path, why};
        return std::nullopt;
    }
    if (bytes->empty())
        return Json::object();
    Json root = Json::parse(*bytes, nullptr, /*allow_exceptions=*/false);
    if (!root.is_object()) {
        if (error)
            *error = Error{Error::Kind::unreadableSettings, path, "not a JSON object"};
        return std::nullopt;
    }
    return root;
}

std::optional<Error> installToDisk(const std::string& command, const std::string& path,
                                   const std::vector<std::string>& events, HookStyle style) {
    switch (style) {
    case HookStyle::opencodePlugin:
    case HookStyle::piExtension: {
        std::optional<mode_t> mode;
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0)
            mode = st.st_mode;
        return writeAtomically(resolvedTarget(path),
                               QByteArray::fromStdString(scriptText(style, binaryPath(command))),
                               mode);
    }
    case HookStyle::claudeNested:
        return editSettings(path, true,
                            [&](const Json& root) { return install(root, command, events); });
    case HookStyle::cursorFlat:
    case HookStyle::windsurfFlat:
        return editSettings(path, true, [&](const Json& root) {
            return installFlat(root, command, events, style);
        });
    case HookStyle::kiroFlat:
        return editSettings(path, true, [&](const Json& root) {
            Json out = installFlat(root, command, events, style);
            if (!out.contains("name"))
                out["name"] =
                    QFileInfo(QString::fromStdString(path)).completeBaseName().toStdString();
            return out;
        });
    case HookStyle::antigravityNested:
        return editSettings(path, true, [&](const Json& root) {
            return installAntigravity(root, command, events);
        });
    }
    return std::nullopt;
}

std::optional<Error> uninstallFromDisk(const std::string& path,
                                       const std::vector<std::string>& events, HookStyle style) {
    switch (style) {
    case HookStyle::opencodePlugin:
    case HookStyle::piExtension:
        if (isInstalledOnDisk(path, events, style))
            ::unlink(path.c_str()); // a failure leaves it installed, which the test then shows
        return std::nullopt;
    case HookStyle::claudeNested:
        return editSettings(path, false, [&](const Json& root) { return uninstall(root, events); });
    case HookStyle::cursorFlat:
    case HookStyle::windsurfFlat:
    case HookStyle::kiroFlat:
        return editSettings(path, false,
                            [&](const Json& root) { return uninstallFlat(root, events); });
    case HookStyle::antigravityNested:
        return editSettings(path, false,
                            [&](const Json& root) { return uninstallAntigravity(root, events); });
    }
    return std::nullopt;
}

bool isInstalledOnDisk(const std::string& path, const std::vector<std::string>& events,
                       HookStyle style) {
    if (style == HookStyle::opencodePlugin || style == HookStyle::piExtension) {
        bool missing = false;
        std::string why;
        const auto text = readFile(path, &missing, &why);
        // The script is ours by its fixed first line and the hook it starts.
        return text && text->find("Nimbrel") != std::string::npos &&
               text->find("hook") != std::string::npos;
    }
    const auto root = readSettings(path);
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
    return spec && isInstalledOnDisk(spec->settingsPath, spec->events, spec->style);
}

std::optional<Error> install(AgentKind kind, const std::string& homeDir,
                             const std::string& executablePath) {
    const auto spec = AgentHooks::spec(kind, homeDir);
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
