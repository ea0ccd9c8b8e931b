#pragma once

// The one test of a folder that holds files only this user may place or read: the single-
// instance socket's folder and the coding agents' channel folder (~/.nimbrel) use it. Plain
// C++ without Qt, so the hook command checks its folder with it too.

#include <string>

#include <sys/types.h>

namespace nimbrel {

struct FolderCheck {
    enum class Verdict {
        ok,
        missing,
        // lstat failed for another reason than a missing entry (`error` says why).
        uninspectable,
        // Not a folder, or a symbolic link (never followed: it could point anywhere).
        notAFolder,
        foreignOwner,
        openToOthers,
    };
    Verdict verdict = Verdict::missing;
    uid_t owner = 0;
    mode_t mode = 0; // permission bits
    int error = 0;   // errno, when the folder could not be made or inspected

    bool ok() const { return verdict == Verdict::ok; }
    // "it belongs to user 0", "other users have access (mode 0777)", …; empty when ok.
    std::string problem() const;
};

// Which permission bits make a folder unsafe: any access by group or others (a folder that
// holds a socket or files others must not read), or only their write access (a folder
// where others must not place anything).
inline constexpr mode_t kAnyAccessByOthers = 077;
inline constexpr mode_t kWritableByOthers = 022;

// Inspects `path` without following a symbolic link at it: a real folder, owned by this
// process's user, with none of `forbidden` set.
FolderCheck checkPrivateFolder(const std::string& path, mode_t forbidden = kAnyAccessByOthers);

// Creates the folder (mode 0700; its parent must exist) when it is missing, then checks it.
FolderCheck makePrivateFolder(const std::string& path, mode_t forbidden = kAnyAccessByOthers);

} // namespace nimbrel
