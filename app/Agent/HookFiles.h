#pragma once

#include <nlohmann/json.hpp>

#include <QString>

#include <optional>
#include <string>
#include <string_view>

#include <sys/types.h>

namespace nimbrel::HookInstaller {

using Json = nlohmann::json;

struct Error {
    enum class Kind {
        // The file exists but cannot be read, or is not a JSON object: it is left untouched.
        unreadableSettings,
        // One object holds the same key twice; rewriting it would keep only one of the values.
        duplicateKey,
        // Values nest deeper than kMaxJsonDepth.
        tooDeep,
        // A value where our entries go has a form we do not know (`detail` names it).
        unexpectedShape,
        // A folder, the backup or the file could not be written; the file is as it was.
        io,
    };
    Kind kind;
    std::string path;
    std::string detail;

    bool operator==(const Error&) const = default;
    // The text the settings pane shows.
    QString description() const;
};

// Agents' configuration files nest a few levels; a document deeper than this is refused
// before it is built, so no recursive step (copy, serialisation) can run out of stack.
inline constexpr int kMaxJsonDepth = 256;
// Configuration files are small; anything larger is not one we should rewrite.
inline constexpr off_t kMaxSettingsBytes = 16 << 20;

// A configuration file as found on disk.
struct ConfigFile {
    bool exists = false;
    std::string bytes;
    mode_t mode = 0600; // permission bits; kept when the file is replaced
};

// Reads a regular file of at most kMaxSettingsBytes without waiting on a FIFO. A missing
// file gives `exists` false; anything else that cannot be read is an error.
std::optional<ConfigFile> readConfigFile(const std::string& path, std::optional<Error>* error);

// The object in `text`: nothing (and why in `error`) when it is not one JSON object, when an
// object repeats a key, or when values nest deeper than kMaxJsonDepth. Never throws.
std::optional<Json> parseSettings(std::string_view text, const std::string& path,
                                  std::optional<Error>* error);

// Where the copy of a file we did not write is kept: beside the file (or beside the target
// of a symbolic link), with ".nimbrel-backup" appended.
std::string backupPathFor(const std::string& path);

// Replaces the file at `path` with `bytes` through the atomic writer, keeping its mode (0600
// for a new file) and creating its folder. With `backUp`, the current bytes first go to the
// backup file; when that fails nothing is replaced. A failed write leaves the file as it was.
std::optional<Error> replaceConfigFile(const std::string& path, const ConfigFile& current,
                                       std::string_view bytes, bool backUp);

// Deletes the file at `path`, first keeping its bytes in the backup file with `backUp`.
std::optional<Error> removeConfigFile(const std::string& path, const ConfigFile& current,
                                      bool backUp);

} // namespace nimbrel::HookInstaller
