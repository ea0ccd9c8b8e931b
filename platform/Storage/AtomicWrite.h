#pragma once

// The one way Nimbrel writes a file. Plain C++ without Qt, so the hook command's queue uses
// it as well as the application.
//
// The bytes go to a temporary file in the target's folder; every write, the flush to disk and
// the close are checked, and only then does the temporary replace the target by rename. Any
// failure removes the temporary and leaves the old file exactly as it was. The writer holds
// a lock on its temporary while it works, so a clean-up never takes one still being written. A
// symlink at the target (or at its folder) is followed, so a file or folder kept elsewhere by a
// dotfile manager stays where it is.

#include <ctime>
#include <string>
#include <string_view>

#include <sys/types.h>

namespace nimbrel::atomic {

struct WriteResult {
    bool ok = false;
    // What failed ("create temporary", "write", "flush", "close", "rename", …) and errno.
    std::string step;
    int error = 0;

    explicit operator bool() const { return ok; }
    // "write: No space left on device"; empty when the write succeeded.
    std::string message() const;
};

struct WriteOptions {
    // Permissions of the new file (the process umask does not apply).
    mode_t mode = 0600;
    // Flush the file's data to the disk before the rename (and the folder after it). Off
    // only for throw-away files where a crash may lose the new content.
    bool sync = true;
    // Where the temporary is made, when not beside the target: for folders that another
    // process reads as they fill (a queue), so a half-written file never shows there. It
    // must be on the target's file system, or the rename fails.
    std::string temporaryDir;
};

WriteResult writeFile(const std::string& path, std::string_view bytes, WriteOptions options = {});

// The temporaries this helper leaves only when the process dies mid-write: removes those
// of `path` that are regular files owned by this user and not locked by a writer at work.
// With `includeLegacy`, also the
// "<name>.XXXXXX" ones (six letters or digits) that Nimbrel's earlier saver left; pass it
// only for files in Nimbrel's own folders, where nobody else keeps such names. Returns how
// many were removed.
int removeStaleTemporaries(const std::string& path, bool includeLegacy = false);

// A temporary changed more recently than this may belong to a write that is only starting
// in another process (between making its temporary and locking it): the folder-wide
// clean-up leaves it alone.
inline constexpr std::time_t kStaleTemporarySeconds = 10;

// Removes from `folder` every temporary that a write cut short left there, whatever file it
// was for: names "<name>.nbtmp-XXXXXX", regular files owned by this user, not locked by a
// writer at work, and unchanged for kStaleTemporarySeconds before `now`. Symlinks, folders
// and every other name stay. Returns how many were removed.
int removeStaleTemporariesIn(const std::string& folder, std::time_t now);

// The marker in the names of our temporaries: "<name>.nbtmp-XXXXXX".
inline constexpr std::string_view kTemporaryMarker = ".nbtmp-";

} // namespace nimbrel::atomic
