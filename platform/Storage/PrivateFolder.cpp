/*
 * Checks that a folder is a real directory, belongs to this user and denies the permission bits
 * the caller forbids. Making a folder ends in the same check, so one that already existed is held
 * to the same rules as a new one. Both give a FolderCheck, whose verdict selects the wording of
 * problem().
 */
#include "platform/Storage/PrivateFolder.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace nimbrel {

std::string FolderCheck::problem() const {
    switch (verdict) {
    case Verdict::ok:
        return {};
    // A zero error means the check found nothing there; a nonzero one is the errno of a failed
    // mkdir.
    case Verdict::missing:
        return error != 0 ? std::string("cannot create it: ") + std::strerror(error)
                          : std::string("it does not exist");
    case Verdict::uninspectable:
        return std::string("cannot inspect it: ") + std::strerror(error);
    case Verdict::notAFolder:
        return "it is not a folder";
    case Verdict::foreignOwner:
        return "it belongs to user " + std::to_string(owner);
    case Verdict::openToOthers: {
        char octal[8];
        std::snprintf(octal, sizeof octal, "%04o", static_cast<unsigned>(mode & 07777));
        return std::string("other users have access (mode ") + octal + ")";
    }
    }
    return {};
}

FolderCheck checkPrivateFolder(const std::string& path, mode_t forbidden) {
    FolderCheck check;
    struct stat st {};
    // lstat does not follow a link in the last component, so a link to a folder counts as
    // notAFolder.
    if (::lstat(path.c_str(), &st) != 0) {
        check.verdict =
            errno == ENOENT ? FolderCheck::Verdict::missing : FolderCheck::Verdict::uninspectable;
        check.error = errno == ENOENT ? 0 : errno;
        return check;
    }
    check.owner = st.st_uid;
    check.mode = st.st_mode & 07777;
    if (!S_ISDIR(st.st_mode))
        check.verdict = FolderCheck::Verdict::notAFolder;
    else if (st.st_uid != ::getuid())
        check.verdict = FolderCheck::Verdict::foreignOwner;
    else if ((st.st_mode & forbidden) != 0)
        check.verdict = FolderCheck::Verdict::openToOthers;
    else
        check.verdict = FolderCheck::Verdict::ok;
    return check;
}

FolderCheck makePrivateFolder(const std::string& path, mode_t forbidden) {
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        FolderCheck check;
        check.verdict = FolderCheck::Verdict::missing;
        check.error = errno;
        return check;
    }
    return checkPrivateFolder(path, forbidden);
}

} // namespace nimbrel
