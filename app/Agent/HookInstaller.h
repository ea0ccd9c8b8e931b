#pragma once

#include "app/Agent/AgentCatalog.h"
#include "app/Agent/HookFiles.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nimbrel {

// Writes, tests and removes the hook entries (or generated plug-in scripts) in the coding
// agents' own configuration files. Only our own entries are ever added or removed; a file
// with a value of a form we do not know where ours go (or with a repeated key, or nested
// absurdly deep) is left exactly as it is and the call reports why.
//
// Our entries are recognised by kHookMarker in their command, not by a product word in the
// executable's path (which differs between installations and may not contain it at all).
namespace HookInstaller {

// An extra argument at the end of every command we write. The hook command skips unknown
// arguments, so it costs nothing at run time and marks the entry as ours.
inline constexpr std::string_view kHookMarker = "--hook-owner=nimbrel";

// Quoted for a POSIX shell: the path between single quotes, each inner single quote written
// as '\''. No character of the path can then start an expansion or end the word.
std::string shellQuote(std::string_view text);
// "'<executable>' hook --agent <kind> --hook-owner=nimbrel".
std::string hookCommand(AgentKind kind, const std::string& executablePath);
// The path of the running executable (from /proc/self/exe).
std::string currentExecutablePath();
// The executable a command starts: a single-quoted shell word, a double-quoted path, else the
// text before the first blank.
std::string binaryPath(std::string_view command);

bool isOwnEntry(const Json& entry);
bool isOwnGroup(const Json& group);

// In-memory edits of a parsed configuration object; they never touch the disk. Our own
// entries are removed wherever they are in a registered event's list, also from inside a
// group that holds foreign entries too (the group then stays with those). An object that
// is not in a form they understand is returned unchanged.
bool isInstalled(const Json& root, const std::vector<std::string>& events);
Json install(Json root, const std::string& command, const std::vector<std::string>& events);
Json uninstall(Json root, const std::vector<std::string>& events);
bool isInstalledFlat(const Json& root, const std::vector<std::string>& events);
Json installFlat(Json root, const std::string& command, const std::vector<std::string>& events,
                 HookStyle style);
Json uninstallFlat(Json root, const std::vector<std::string>& events);
bool isInstalledAntigravity(const Json& root, const std::vector<std::string>& events);
Json installAntigravity(Json root, const std::string& command,
                        const std::vector<std::string>& events);
Json uninstallAntigravity(Json root, const std::vector<std::string>& events);

// The generated opencode or pi plug-in for an executable path.
std::string scriptText(HookStyle style, const std::string& executablePath);
// Serialised as written to disk: pretty-printed, keys sorted.
std::string serialise(const Json& root);

// A missing or empty file reads as an empty object; an unreadable or unparseable one (also
// one with a repeated key or too deep) is an error, never an empty object (which would
// overwrite the user's settings).
std::optional<Json> readSettings(const std::string& path, std::optional<Error>* error = nullptr);

// On disk. Writes are atomic and keep the file's mode. Before replacing a file that we did
// not write (any text other than exactly our own output), its bytes are kept beside it
// (backupPathFor); when that copy cannot be made, nothing is replaced. A file whose content
// would not change is not rewritten; uninstalling where nothing was installed creates
// nothing. At a plug-in's path only a file that begins with our marker line is ever
// replaced or deleted: any other (the user's own plug-in of that name) is left as it is and
// reported as unexpectedShape, by install and uninstall alike.
std::optional<Error> installToDisk(const std::string& command, const std::string& path,
                                   const std::vector<std::string>& events, HookStyle style);
std::optional<Error> uninstallFromDisk(const std::string& path,
                                       const std::vector<std::string>& events, HookStyle style);
bool isInstalledOnDisk(const std::string& path, const std::vector<std::string>& events,
                       HookStyle style);

// The same steps keyed by agent kind; kinds without a spec do nothing.
bool isInstalled(AgentKind kind, const std::string& homeDir);
std::optional<Error> install(AgentKind kind, const std::string& homeDir,
                             const std::string& executablePath);
std::optional<Error> uninstall(AgentKind kind, const std::string& homeDir);

} // namespace HookInstaller

} // namespace nimbrel
