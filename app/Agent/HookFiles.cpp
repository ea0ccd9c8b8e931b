/*
 * Reads, checks, backs up, and replaces or deletes small configuration files. A caller first reads
 * a file into a ConfigFile, a snapshot of its bytes and permission bits, may have the bytes
 * parsed, and later hands the same snapshot back when it replaces or removes the file. The backup
 * is written from that snapshot. Failures travel as an optional Error, so an empty optional from
 * the writing functions means there is nothing to report.
 */
#include "app/Agent/HookFiles.h"

#include "app/Localization/L10n.h"

#include "platform/Storage/AtomicWrite.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <set>
#include <vector>

Q_DECLARE_LOGGING_CATEGORY(lcHooks)

namespace nimbrel::HookInstaller {

namespace {

constexpr const char* kBackupSuffix = ".nimbrel-backup";

// Walks the document as the parser reads it (without building it, and without recursion)
// and stops at the first repeated key or at a nesting deeper than the limit.
class ShapeGuard final : public nlohmann::json_sax<Json> {
public:
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return open(true); }
    bool start_array(std::size_t) override { return open(false); }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }
    // Keys are compared within the innermost open object only: {"a":{"a":1}} passes, while
    // {"a":1,"a":2} stops at the second "a". Returning false ends the walk and makes sax_parse
    // return false.
    bool key(string_t& key) override {
        if (m_frames.back().keys.insert(key).second)
            return true;
        m_failure = Error::Kind::duplicateKey;
        m_detail = "the key \"" + key + "\" appears twice";
        return false;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        m_failure = Error::Kind::unreadableSettings;
        m_detail = "not JSON";
        return false;
    }

    std::optional<Error::Kind> failure() const { return m_failure; }
    const std::string& detail() const { return m_detail; }

private:
    struct Frame {
        std::set<std::string> keys; // of an object; unused for an array
    };
    // The number of frames is the current depth. With a limit of 256, the 256th nested level still
    // opens and the 257th is refused.
    bool open(bool) {
        if (static_cast<int>(m_frames.size()) >= kMaxJsonDepth) {
            m_failure = Error::Kind::tooDeep;
            m_detail = "nested more than " + std::to_string(kMaxJsonDepth) + " levels deep";
            return false;
        }
        m_frames.emplace_back();
        return true;
    }
    bool close() {
        m_frames.pop_back();
        return true;
    }

    std::vector<Frame> m_frames;
    std::optional<Error::Kind> m_failure;
    std::string m_detail;
};

// The file a path names once a symbolic link at it is followed, so the backup sits beside
// the file the atomic writer replaces.
std::string resolved(const std::string& path) {
    struct stat st {};
    // lstat looks at the link itself, where stat would look through it. When realpath fails, as it
    // does for a link whose target is missing, the path is used as it stands.
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        char real[PATH_MAX];
        if (::realpath(path.c_str(), real) != nullptr)
            return real;
    }
    return path;
}

// Logs and returns a filled optional, so a caller can report the failure and leave in one
// statement.
std::optional<Error> ioError(const std::string& path, const std::string& what) {
    qCWarning(lcHooks).noquote() << "⚠️ Hooks: cannot write" << QString::fromStdString(path)
                                 << "(" + QString::fromStdString(what) + ")";
    return Error{Error::Kind::io, path, what};
}

std::optional<Error> makeFolderFor(const std::string& path) {
    const QString folder = QFileInfo(QString::fromStdString(resolved(path))).absolutePath();
    if (!QDir().mkpath(folder))
        return ioError(path, "cannot create the folder");
    return std::nullopt;
}

// Writes the bytes read earlier instead of reading the file again, so the copy is exactly what the
// caller based its change on. It takes the original's mode, so a private file does not get a more
// readable copy.
std::optional<Error> keepBackup(const std::string& path, const ConfigFile& current) {
    const std::string backup = backupPathFor(path);
    const auto result =
        atomic::writeFile(backup, current.bytes, atomic::WriteOptions{current.mode, true});
    if (!result)
        return ioError(path, "backup " + result.message());
    qCInfo(lcHooks).noquote() << "Hooks: kept a copy of" << QString::fromStdString(path) << "in"
                              << QString::fromStdString(backup);
    return std::nullopt;
}

} // namespace

QString Error::description() const {
    const QString p = QString::fromStdString(path);
    const QString d = QString::fromStdString(detail);
    switch (kind) {
    case Kind::unreadableSettings:
        return L(QStringLiteral("agent.hookError.unreadable"), {p});
    case Kind::duplicateKey:
        return L(QStringLiteral("agent.hookError.duplicateKey"), {p});
    case Kind::tooDeep:
        return L(QStringLiteral("agent.hookError.tooDeep"), {p});
    case Kind::unexpectedShape:
        return L(QStringLiteral("agent.hookError.unexpectedShape"), {p, d});
    case Kind::io:
        break;
    }
    // The reason is the system's own words.
    return L(QStringLiteral("agent.hookError.io"), {p, d});
}

std::optional<ConfigFile> readConfigFile(const std::string& path, std::optional<Error>* error) {
    auto fail = [&](const std::string& why) -> std::optional<ConfigFile> {
        if (error)
            *error = Error{Error::Kind::unreadableSettings, path, why};
        return std::nullopt;
    };
    // O_NONBLOCK lets the open return at once when the path names a FIFO without a writer; the
    // file type check below then refuses it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return ConfigFile{};
        return fail(std::strerror(errno));
    }
    struct stat st {};
    // Checked on the open descriptor, so the file examined is the one read even if the path is
    // replaced meanwhile. The limit is inclusive: 16777216 bytes pass, one more does not.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxSettingsBytes) {
        ::close(fd);
        return fail("not a regular file of a sensible size");
    }
    ConfigFile file;
    file.exists = true;
    file.mode = st.st_mode & 07777;
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            // Taken before close, which may change errno.
            const std::string why = std::strerror(errno);
            ::close(fd);
            return fail(why);
        }
        if (n == 0)
            break;
        // The file can grow after fstat, so the limit is applied again before each block is
        // appended.
        if (file.bytes.size() + static_cast<std::size_t>(n) >
            static_cast<std::size_t>(kMaxSettingsBytes)) {
            ::close(fd);
            return fail("grew past the size limit while read");
        }
        file.bytes.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return file;
}

std::optional<Json> parseSettings(std::string_view text, const std::string& path,
                                  std::optional<Error>* error) {
    auto fail = [&](Error::Kind kind, const std::string& why) -> std::optional<Json> {
        if (error)
            *error = Error{kind, path, why};
        return std::nullopt;
    };
    ShapeGuard guard;
    // The guard has to run before the document is built, because Json::parse accepts a repeated
    // key and keeps a single value for it. Strict mode also refuses text after the first value.
    // Empty text is a syntax error here, so a caller that accepts an empty file must handle it
    // beforehand.
    if (!Json::sax_parse(text, &guard, Json::input_format_t::json, /*strict=*/true) ||
        guard.failure())
        return fail(guard.failure().value_or(Error::Kind::unreadableSettings), guard.detail());
    Json root = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    // With exceptions off, a failed parse gives a discarded value, which is not an object either,
    // so this test covers it along with a valid array or number.
    if (!root.is_object())
        return fail(Error::Kind::unreadableSettings, "not a JSON object");
    return root;
}

std::string backupPathFor(const std::string& path) {
    return resolved(path) + kBackupSuffix;
}

std::optional<Error> replaceConfigFile(const std::string& path, const ConfigFile& current,
                                       std::string_view bytes, bool backUp) {
    // The order matters: the folder must exist before anything is written into it, and the backup
    // must be complete before the original is replaced.
    if (auto error = makeFolderFor(path))
        return error;
    if (backUp && current.exists)
        if (auto error = keepBackup(path, current))
            return error;
    const mode_t mode = current.exists ? current.mode : 0600;
    const auto result = atomic::writeFile(path, bytes, atomic::WriteOptions{mode, true});
    if (!result)
        return ioError(path, result.message());
    qCInfo(lcHooks).noquote() << "Hooks: wrote" << QString::fromStdString(path);
    return std::nullopt;
}

std::optional<Error> removeConfigFile(const std::string& path, const ConfigFile& current,
                                      bool backUp) {
    if (backUp && current.exists)
        if (auto error = keepBackup(path, current))
            return error;
    // A failure leaves it installed, which the next test then shows.
    if (::unlink(path.c_str()) == 0)
        qCInfo(lcHooks).noquote() << "Hooks: removed" << QString::fromStdString(path);
    return std::nullopt;
}

} // namespace nimbrel::HookInstaller
