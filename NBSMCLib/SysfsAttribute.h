#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// Careful access to kernel attribute files for a program that runs as root: directories are
// reached by their resolved path, attributes are opened relative to them without following a
// symbolic link, only regular files are used, reads are capped and writes are whole tokens.
namespace nimbrel::sysfs {

// Owns one open file descriptor.
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.release()) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor();

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_ = -1;
};

// Attribute files hold at most a page; anything longer is not an attribute.
inline constexpr std::size_t kMaxAttributeBytes = 4096;

// The canonical form of `path`, or none when it does not resolve.
std::optional<std::filesystem::path> resolve(const std::filesystem::path& path);

// True when `path` lies strictly inside `directory` (both canonical).
bool isInside(const std::filesystem::path& path, const std::filesystem::path& directory);

// Opens a directory whose path is already resolved; a symbolic link in last place is refused.
std::optional<FileDescriptor> openDirectory(const std::filesystem::path& resolved);

// The contents of attribute `name` in `directory`, or none when it is missing, is a symbolic
// link or anything but a regular file, cannot be read, or is longer than the cap.
std::optional<std::string> readAttribute(int directory, const char* name);

// Writes `token` to attribute `name` in one write; true when all of it was taken. The
// attribute is opened write-only, never created and never through a symbolic link.
bool writeAttribute(int directory, const char* name, std::string_view token);

// `text` without leading and trailing white space (attributes end with a line feed).
std::string_view trimmed(std::string_view text);

} // namespace nimbrel::sysfs
