#include "platform/Storage/AtomicWrite.h"

#include "platform/Storage/WrittenFolders.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nimbrel::atomic {
namespace {

WriteResult failure(const char* step, int error) {
    WriteResult r;
    r.step = step;
    r.error = error;
    return r;
}

// The file actually written: a symlink at the target is followed (one that dangles names a
// file still to be made), and a symlinked folder is resolved through realpath.
std::string resolveTarget(const std::string& path) {
    std::string target = path;
    for (int hops = 0; hops < 16; ++hops) {
        struct stat st {};
        if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            break;
        std::vector<char> buf(PATH_MAX + 1);
        const ssize_t n = ::readlink(target.c_str(), buf.data(), PATH_MAX);
        if (n <= 0)
            break;
        std::string link(buf.data(), static_cast<std::size_t>(n));
        if (link.front() != '/') {
            const auto slash = target.find_last_of('/');
            link =
                (slash == std::string::npos ? std::string() : target.substr(0, slash + 1)) + link;
        }
        target = link;
    }
    const auto slash = target.find_last_of('/');
    const std::string dir =
        slash == std::string::npos ? "." : (slash == 0 ? "/" : target.substr(0, slash));
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    char real[PATH_MAX];
    if (::realpath(dir.c_str(), real) == nullptr)
        return target;
    std::string out(real);
    if (out != "/")
        out.push_back('/');
    return out + name;
}

std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool writeAll(int fd, std::string_view bytes, int& error) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            error = n < 0 ? errno : EIO;
            return false;
        }
    }
    return true;
}

bool isAlnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// "<name>.nbtmp-XXXXXX" for any name: six letters or digits, as mkostemp makes them.
bool isTemporaryName(std::string_view candidate) {
    const auto marker = candidate.rfind(kTemporaryMarker);
    if (marker == std::string_view::npos || marker == 0 ||
        candidate.size() != marker + kTemporaryMarker.size() + 6)
        return false;
    for (std::size_t i = marker + kTemporaryMarker.size(); i < candidate.size(); ++i)
        if (!isAlnum(candidate[i]))
            return false;
    return true;
}

// Removes `name` from the folder `dirFd` when it is a regular file of this user that no
// writer holds locked and, with a `minAge`, that has not changed for that long before
// `now`. Opened without following a link, and removed only while the name still leads to
// the file that was checked.
bool removeIfAbandoned(int dirFd, const char* name, std::time_t now, std::time_t minAge) {
    const int fd = ::openat(dirFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool removed = false;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::getuid() &&
        (minAge <= 0 || now - st.st_mtime >= minAge) && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        struct stat named {};
        if (::fstatat(dirFd, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == st.st_dev &&
            named.st_ino == st.st_ino)
            removed = ::unlinkat(dirFd, name, 0) == 0;
    }
    ::close(fd);
    return removed;
}

} // namespace

std::string WriteResult::message() const {
    if (ok)
        return {};
    return step + ": " + (error != 0 ? std::strerror(error) : "failed");
}

WriteResult writeFile(const std::string& path, std::string_view bytes, WriteOptions options) {
    if (path.empty())
        return failure("path", EINVAL);
    const std::string target = resolveTarget(path);
    // Listed before the temporary exists, so a kill at any later point leaves it findable.
    noteWrittenFolder(options.temporaryDir.empty() ? folderOf(target) : options.temporaryDir);
    std::string temp =
        (options.temporaryDir.empty() ? target : options.temporaryDir + "/" + nameOf(target)) +
        std::string(kTemporaryMarker) + "XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return failure("create temporary", errno);
    // Held until the temporary is renamed or removed (the close releases it): a clean-up
    // leaves a locked temporary alone. Where the file system has no locks the write goes on.
    ::flock(fd, LOCK_EX | LOCK_NB);

    auto abandon = [&](const char* step, int error) {
        ::close(fd);
        ::unlink(temp.c_str());
        return failure(step, error);
    };
    if (::fchmod(fd, options.mode) != 0)
        return abandon("set permissions", errno);
    int error = 0;
    if (!writeAll(fd, bytes, error))
        return abandon("write", error);
    // A full disk can surface only here: delayed allocation on ext4, or a network file system.
    if (options.sync && ::fdatasync(fd) != 0)
        return abandon("flush", errno);
    if (::close(fd) != 0) {
        const int e = errno;
        ::unlink(temp.c_str());
        return failure("close", e);
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        const int e = errno;
        ::unlink(temp.c_str());
        return failure("rename", e);
    }
    if (options.sync) {
        // The rename itself lives in the folder; without this a crash can bring back the old
        // file. A folder that cannot be opened or synced does not undo a finished write.
        const int dir = ::open(folderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
    }
    WriteResult ok;
    ok.ok = true;
    return ok;
}

int removeStaleTemporaries(const std::string& path, bool includeLegacy) {
    const std::string target = resolveTarget(path);
    const std::string dirPath = folderOf(target);
    const std::string name = nameOf(target);
    DIR* dir = ::opendir(dirPath.c_str());
    if (dir == nullptr)
        return 0;
    int removed = 0;
    const std::string ours = name + std::string(kTemporaryMarker);
    const std::string older = name + ".";
    while (const dirent* entry = ::readdir(dir)) {
        const std::string candidate = entry->d_name;
        bool match = false;
        if (candidate.size() == ours.size() + 6 && candidate.compare(0, ours.size(), ours) == 0) {
            match = true;
        } else if (includeLegacy && candidate.size() == older.size() + 6 &&
                   candidate.compare(0, older.size(), older) == 0) {
            match = true;
            for (std::size_t i = older.size(); i < candidate.size(); ++i)
                match = match && isAlnum(candidate[i]);
        }
        if (match && removeIfAbandoned(::dirfd(dir), entry->d_name, 0, 0))
            ++removed;
    }
    ::closedir(dir);
    return removed;
}

int removeStaleTemporariesIn(const std::string& folder, std::time_t now) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return 0;
    int removed = 0;
    while (const dirent* entry = ::readdir(dir))
        if (isTemporaryName(entry->d_name) &&
            removeIfAbandoned(::dirfd(dir), entry->d_name, now, kStaleTemporarySeconds))
            ++removed;
    ::closedir(dir);
    return removed;
}

} // namespace nimbrel::atomic
