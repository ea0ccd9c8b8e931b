#include "platform/Storage/WrittenFolders.h"

#include "platform/Storage/AtomicWrite.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdlib>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nimbrel::atomic {
namespace {

// A list longer than this is not ours (kMaxWrittenFolders lines of at most PATH_MAX).
constexpr std::size_t kMaxListBytes = 256 * 1024;

std::mutex g_mutex;
std::atomic<bool> g_recording{false};
std::string g_listPath;             // guarded by g_mutex
std::vector<std::string> g_folders; // guarded by g_mutex; oldest first
// Set while this thread writes the list itself, whose folder is always listed.
thread_local bool t_writingList = false;

std::string realFolder(const std::string& folder) {
    char real[PATH_MAX];
    return ::realpath(folder.c_str(), real) ? std::string(real) : std::string();
}

bool isFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string readList(const std::string& listPath) {
    const int fd = ::open(listPath.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {};
    std::string bytes;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
        static_cast<std::size_t>(st.st_size) <= kMaxListBytes) {
        char buf[8192];
        ssize_t n = 0;
        while (bytes.size() <= kMaxListBytes && (n = ::read(fd, buf, sizeof buf)) > 0)
            bytes.append(buf, static_cast<std::size_t>(n));
        if (bytes.size() > kMaxListBytes)
            bytes.clear();
    }
    ::close(fd);
    return bytes;
}

// The absolute folders of the list that still exist, each once, the newest
// kMaxWrittenFolders of them; anything else in the file is dropped.
std::vector<std::string> parseList(const std::string& bytes) {
    std::vector<std::string> folders;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string::npos)
            end = bytes.size();
        std::string line = bytes.substr(start, end - start);
        start = end + 1;
        if (line.empty() || line.front() != '/' || line.find('\0') != std::string::npos ||
            line.size() >= PATH_MAX || !isFolder(line))
            continue;
        folders.erase(std::remove(folders.begin(), folders.end(), line), folders.end());
        folders.push_back(std::move(line));
    }
    if (folders.size() > kMaxWrittenFolders)
        folders.erase(folders.begin(),
                      folders.end() - static_cast<std::ptrdiff_t>(kMaxWrittenFolders));
    return folders;
}

std::string listBytes() {
    std::string bytes;
    for (const std::string& folder : g_folders)
        bytes += folder + '\n';
    return bytes;
}

// Writes the list; a list that cannot be written leaves the writes it serves alone.
void writeList() {
    t_writingList = true;
    writeFile(g_listPath, listBytes());
    t_writingList = false;
}

void add(std::string folder) {
    g_folders.erase(std::remove(g_folders.begin(), g_folders.end(), folder), g_folders.end());
    g_folders.push_back(std::move(folder));
    if (g_folders.size() > kMaxWrittenFolders)
        g_folders.erase(g_folders.begin());
}

} // namespace

std::vector<std::string> recordWrittenFolders(const std::string& listPath) {
    const std::lock_guard lock(g_mutex);
    const std::string stored = readList(listPath);
    g_listPath = listPath;
    g_folders = parseList(stored);
    const auto slash = listPath.find_last_of('/');
    const std::string own =
        realFolder(slash == std::string::npos ? "." : listPath.substr(0, slash + 1));
    if (!own.empty() && std::find(g_folders.begin(), g_folders.end(), own) == g_folders.end())
        add(own);
    if (listBytes() != stored)
        writeList();
    g_recording.store(true, std::memory_order_release);
    return g_folders;
}

void stopRecordingWrittenFolders() {
    const std::lock_guard lock(g_mutex);
    g_recording.store(false, std::memory_order_release);
    g_listPath.clear();
    g_folders.clear();
}

void noteWrittenFolder(const std::string& folder) {
    if (t_writingList || !g_recording.load(std::memory_order_acquire))
        return;
    // Listed as the real folder, as a later start finds it, whatever link led there.
    std::string real = realFolder(folder.empty() ? "." : folder);
    if (real.empty() || real.find('\n') != std::string::npos)
        return;
    const std::lock_guard lock(g_mutex);
    if (!g_recording.load(std::memory_order_relaxed) ||
        std::find(g_folders.begin(), g_folders.end(), real) != g_folders.end())
        return;
    add(std::move(real));
    writeList();
}

} // namespace nimbrel::atomic
