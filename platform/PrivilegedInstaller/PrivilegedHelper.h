#pragma once

#include "platform/Process/ProcessRunner.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

namespace nimbrel {

// Where the root helper and the tools around it live. Fixed paths: nothing here comes from
// the environment or from a setting, so no other user can point us at another program.
struct HelperPaths {
    QString sudo = QStringLiteral("/usr/bin/sudo");
    QString pkexec = QStringLiteral("/usr/bin/pkexec");
    // The installed copy that sudo runs as root without a password.
    QString helper = QStringLiteral("/usr/local/libexec/nbsmc");
    // Shipped by the administrator's install of Nimbrel's helper files (root-owned): the
    // install script that pkexec runs, and the helper it copies (the script knows that
    // path and the helper's checksum by itself and copies no other file).
    QString installer;
    QString helperSource;

    // This build's paths: the shipped files in the folder chosen when it was configured.
    static HelperPaths system();
};

// The helper's texts and the answers of the tools that install it.
namespace helper {

// The helper answers `version` with this first.
inline constexpr char kVersionAnswer = '1';
// The install script prints this once everything is in place.
inline constexpr const char* kInstallOk = "INSTALL_OK";
// pkexec's exit status when the user dismissed the authentication dialog.
inline constexpr int kPkexecDismissed = 126;
// A helper command is one quick write; anything longer is stuck.
inline constexpr std::chrono::seconds kCommandTimeout{20};
// The administrator may take a while to type the password.
inline constexpr std::chrono::minutes kInstallTimeout{10};

// The helper's arguments for every command line the program runs. The sudoers rule the
// install script writes lets sudo run exactly these, each whole, and nothing else.
QList<QStringList> commandLines();

// `sudo -n <helper> <arguments…>`: never asks for a password.
ProcessRequest command(const HelperPaths& paths, const QStringList& arguments);

// `pkexec <installer> <user>`, or none when the user name is not one the install script
// accepts. The name travels as one argument and is never part of any command text.
std::optional<ProcessRequest> install(const HelperPaths& paths, const QString& userName);

// A login name the sudoers rule can carry unquoted: a letter or "_" first, then letters,
// digits, ".", "_" or "-", at most 32 characters. The install script applies the same rule.
bool isValidUserName(const QString& name);

// The login name of the user running this process, from the password database (never from
// the environment); empty when there is none.
QString currentUserName();

// Whether `path` can be trusted to run as root: an absolute path to a regular file (not a
// link) owned by root and writable by nobody else, in a folder chain likewise owned by root
// and writable by nobody else. A file any user could replace must never be run by pkexec.
bool isRootOwnedFile(const QString& path);

// Whether `path` names an executable regular file.
bool isExecutable(const QString& path);

} // namespace helper

} // namespace nimbrel
