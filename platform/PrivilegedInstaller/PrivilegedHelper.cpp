/*
 * Builds the requests that run the helper through sudo and install it through pkexec, and holds
 * the checks on the user name and files involved. Nothing here starts a process; callers receive
 * ProcessRequest values to run. install() checks the user name itself, while the file checks are
 * separate calls.
 */
#include "platform/PrivilegedInstaller/PrivilegedHelper.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#ifndef NIMBREL_HELPER_DIR
// Has to be a plain string literal, because QStringLiteral adds a prefix to it at compile time.
#define NIMBREL_HELPER_DIR "/usr/local/libexec/nimbrel"
#endif

namespace nimbrel {

HelperPaths HelperPaths::system() {
    HelperPaths paths;
    const QString dir = QStringLiteral(NIMBREL_HELPER_DIR);
    paths.installer = dir + QStringLiteral("/nbsmc-install");
    paths.helperSource = dir + QStringLiteral("/nbsmc");
    return paths;
}

namespace helper {

QList<QStringList> commandLines() {
    return {{QStringLiteral("status")},
            {QStringLiteral("version")},
            {QStringLiteral("charge-inhibit"), QStringLiteral("0")},
            {QStringLiteral("charge-inhibit"), QStringLiteral("1")}};
}

ProcessRequest command(const HelperPaths& paths, const QStringList& arguments) {
    ProcessRequest request;
    request.program = paths.sudo;
    // With -n sudo fails instead of prompting. Each argument stays a separate list entry, so no
    // quoting is involved.
    request.arguments = QStringList{QStringLiteral("-n"), paths.helper} + arguments;
    request.timeout = kCommandTimeout;
    request.maxOutputBytes = 64 * 1024;
    return request;
}

std::optional<ProcessRequest> install(const HelperPaths& paths, const QString& userName) {
    if (!isValidUserName(userName))
        return std::nullopt;
    ProcessRequest request;
    request.program = paths.pkexec;
    request.arguments = QStringList{paths.installer, userName};
    request.timeout = kInstallTimeout;
    request.maxOutputBytes = 64 * 1024;
    return request;
}

bool isValidUserName(const QString& name) {
    if (name.isEmpty() || name.size() > 32)
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        // Explicit ASCII ranges, since QChar's own letter test would also accept letters of other
        // scripts.
        const char16_t c = name.at(i).unicode();
        const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
        const bool digit = c >= u'0' && c <= u'9';
        // The first character has the stricter rule: "_build-1" passes, while "1abc" and "-u"
        // fail. A name can therefore not look like an option.
        if (i == 0 ? !(letter || c == u'_')
                   : !(letter || digit || c == u'.' || c == u'_' || c == u'-'))
            return false;
    }
    return true;
}

QString currentUserName() {
    // sysconf gives -1 when there is no fixed limit; 16384 bytes are used then.
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? std::size_t(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // A user without an entry yields 0 with `found` null, so both are checked. pw_name points into
    // `buffer` and must be copied before returning.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found ||
        !found->pw_name)
        return {};
    return QString::fromLocal8Bit(found->pw_name);
}

namespace {

// Tests the write bits of group and others: mode 0755 passes, 0775 fails.
bool ownedByRootAndClosed(const struct stat& st) {
    return st.st_uid == 0 && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// `dir` and every folder above it are owned by root and writable by nobody else. A link
// on the way counts when root owns it (only root can re-point it where it lies).
bool closedChain(QString dir, bool linksAllowed) {
    // Also refuses the empty string that canonicalPath() returns when the file does not exist.
    if (!dir.startsWith(QLatin1Char('/')))
        return false;
    while (true) {
        const QByteArray name = QFile::encodeName(dir);
        struct stat st {};
        if (lstat(name.constData(), &st) != 0)
            return false;
        // lstat describes the link itself. A link's permission bits carry no meaning on Linux, so
        // just its owner is tested.
        const bool link = S_ISLNK(st.st_mode);
        if (link ? !(linksAllowed && st.st_uid == 0)
                 : !(S_ISDIR(st.st_mode) && ownedByRootAndClosed(st)))
            return false;
        // The root folder has been checked by now, and it is its own parent, so the walk must end
        // here.
        if (dir == QStringLiteral("/"))
            return true;
        dir = QFileInfo(dir).absolutePath();
    }
}

} // namespace

bool isRootOwnedFile(const QString& path) {
    if (!path.startsWith(QLatin1Char('/')))
        return false;
    const QByteArray file = QFile::encodeName(path);
    struct stat st {};
    if (lstat(file.constData(), &st) != 0 || !S_ISREG(st.st_mode) || !ownedByRootAndClosed(st))
        return false;
    // Every folder above it, as written and as resolved: whoever may write one of them (or
    // re-point a link on the way) could swap the file.
    return closedChain(QFileInfo(path).absolutePath(), /*linksAllowed=*/true) &&
           closedChain(QFileInfo(path).canonicalPath(), /*linksAllowed=*/false);
}

bool isExecutable(const QString& path) {
    const QFileInfo info(path);
    // QFileInfo follows links, so a link to an executable file passes here, unlike in
    // isRootOwnedFile().
    return info.isAbsolute() && info.isFile() && info.isExecutable();
}

} // namespace helper

} // namespace nimbrel
