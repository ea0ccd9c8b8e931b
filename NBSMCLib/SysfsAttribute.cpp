/*
 * Opens, reads and writes small attribute files through descriptors that close themselves. A
 * caller resolves a path, checks with isInside that it lies where it should, opens the directory,
 * and then reads or writes attributes relative to that descriptor. Failures of these steps come
 * back as none or false.
 */
#include "NBSMCLib/SysfsAttribute.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace nimbrel::sysfs {

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        // release() leaves the source at -1, so its destructor does not close the descriptor now
        // held here.
        fd_ = other.release();
    }
    return *this;
}

FileDescriptor::~FileDescriptor() {
    if (fd_ >= 0)
        ::close(fd_);
}

std::optional<std::filesystem::path> resolve(const std::filesystem::path& path) {
    std::error_code ec;
    std::filesystem::path result = std::filesystem::canonical(path, ec);
    if (ec)
        return std::nullopt;
    return result;
}

bool isInside(const std::filesystem::path& path, const std::filesystem::path& directory) {
    // Compares whole path elements, so /sys/devices2 does not count as inside /sys/devices.
    auto p = path.begin();
    for (auto d = directory.begin(); d != directory.end(); ++d, ++p) {
        // A trailing separator shows up as an empty last element.
        if (d->empty() && std::next(d) == directory.end())
            break;
        if (p == path.end() || *p != *d)
            return false;
    }
    // Nothing left over means that the two paths are equal, which is not inside.
    return p != path.end();
}

std::optional<FileDescriptor> openDirectory(const std::filesystem::path& resolved) {
    FileDescriptor fd(::open(resolved.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.valid())
        return std::nullopt;
    return fd;
}

namespace {

bool isRegularFile(int fd) {
    // Asks the open descriptor rather than the name, so the answer concerns the very file that is
    // then used.
    struct stat st {};
    return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

std::optional<std::string> readAttribute(int directory, const char* name) {
    FileDescriptor fd(::openat(directory, name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.valid() || !isRegularFile(fd.get()))
        return std::nullopt;
    std::string text;
    char buffer[512];
    while (true) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return std::nullopt;
        }
        if (n == 0)
            break;
        text.append(buffer, static_cast<std::size_t>(n));
        // Checked after each append, so exactly 4096 bytes still pass and an endless file is given
        // up at most one buffer later.
        if (text.size() > kMaxAttributeBytes)
            return std::nullopt;
    }
    return text;
}

bool writeAttribute(int directory, const char* name, std::string_view token) {
    FileDescriptor fd(::openat(directory, name, O_WRONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.valid() || !isRegularFile(fd.get()))
        return false;
    ssize_t n;
    do {
        // A write interrupted with EINTR has taken nothing, so the whole token can be sent again.
        n = ::write(fd.get(), token.data(), token.size());
    } while (n < 0 && errno == EINTR);
    // A kernel attribute takes the whole value in one write or rejects it; a part is a failure.
    return n == static_cast<ssize_t>(token.size());
}

std::string_view trimmed(std::string_view text) {
    constexpr std::string_view space = " \t\n\r\v\f";
    const auto first = text.find_first_not_of(space);
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(space);
    return text.substr(first, last - first + 1);
}

} // namespace nimbrel::sysfs
