// The install script that pkexec runs as root, run here as a dry run into a temporary root:
// the helper component is installed under that root first, as `cmake --install` does (the
// helper and the script with the helper's checksum), then the script copies that helper
// and writes the sudoers rule. What it puts where, with which modes, the exact rule as visudo
// sees it, and every source it refuses before anything is written.
#include "platform/PrivilegedInstaller/PrivilegedHelper.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace nimbrel {
namespace {

const QString kInstalledHelper = QStringLiteral("/usr/local/libexec/nbsmc");

QString env(const char* name) {
    return QString::fromLocal8Bit(qgetenv(name));
}

QString userName() {
    QProcess id;
    id.start(QStringLiteral("/usr/bin/id"), {QStringLiteral("-un")});
    id.waitForFinished();
    return QString::fromLocal8Bit(id.readAllStandardOutput()).trimmed();
}

bool haveVisudo() {
    return QFileInfo(QStringLiteral("/usr/sbin/visudo")).isExecutable();
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

struct stat statOf(const QString& path) {
    struct stat st {};
    EXPECT_EQ(lstat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    return st;
}

void setMode(const QString& path, mode_t mode) {
    ASSERT_EQ(chmod(QFile::encodeName(path).constData(), mode), 0) << path.toStdString();
}

struct ScriptRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// One temporary machine: its root folder, the helper component installed under it.
class DryRunRoot {
public:
    DryRunRoot() {
        // Folders made by the install get the usual modes whatever the caller's umask.
        const mode_t before = umask(022);
        QDir(m_base.path()).mkpath(QStringLiteral("root"));
        chmod(QFile::encodeName(root()).constData(), 0755);
        QProcess install;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DESTDIR"), root());
        install.setProcessEnvironment(environment);
        install.start(env("NIMBREL_CMAKE"), {QStringLiteral("-DCMAKE_INSTALL_COMPONENT=helper"),
                                             QStringLiteral("-P"), env("NIMBREL_HELPER_RULES")});
        const bool done = install.waitForFinished(60000);
        umask(before);
        EXPECT_TRUE(done && install.exitCode() == 0)
            << install.readAllStandardError().toStdString();
    }

    QString root() const { return m_base.filePath(QStringLiteral("root")); }
    QString base() const { return m_base.path(); }
    // Paths as the machine sees them, and the same under the dry run's root.
    static QString shippedDir() { return env("NIMBREL_HELPER_DIR"); }
    static QString shipped() { return shippedDir() + QStringLiteral("/nbsmc"); }
    QString under(const QString& path) const { return root() + path; }

    ScriptRun run(const QStringList& arguments) const {
        QProcess script;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("PKEXEC_UID"));
        environment.insert(QStringLiteral("NBSMC_INSTALL_ROOT"), root());
        script.setProcessEnvironment(environment);
        script.start(under(shippedDir() + QStringLiteral("/nbsmc-install")), arguments);
        EXPECT_TRUE(script.waitForFinished(60000));
        return {script.exitCode(), QString::fromUtf8(script.readAllStandardOutput()),
                QString::fromUtf8(script.readAllStandardError())};
    }

    // What the script itself put in place (the shipped files left out), leftovers of a
    // failed run included.
    QStringList installedFiles() const {
        QStringList files;
        for (const QString& folder :
             {QStringLiteral("/usr/local/libexec"), QStringLiteral("/etc/sudoers.d")}) {
            const QDir dir(under(folder));
            for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
                files << folder + QLatin1Char('/') + name;
        }
        files.sort();
        return files;
    }

private:
    QTemporaryDir m_base;
};

// The rule's one line, written out in full.
QString expectedRule(const QString& user) {
    return user + QStringLiteral(" ALL=(root) NOPASSWD: /usr/local/libexec/nbsmc status, "
                                 "/usr/local/libexec/nbsmc version, "
                                 "/usr/local/libexec/nbsmc charge-inhibit 0, "
                                 "/usr/local/libexec/nbsmc charge-inhibit 1\n");
}

TEST(InstallScript, InstallsTheShippedHelperAndARuleOfExactCommandLines) {
    if (!haveVisudo())
        GTEST_SKIP() << "visudo is not installed (Debian package sudo)";
    const DryRunRoot machine;
    const QString user = userName();
    const ScriptRun result = machine.run({user});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(result.out, QStringLiteral("INSTALL_OK\n"));
    EXPECT_EQ(machine.installedFiles(), (QStringList{QStringLiteral("/etc/sudoers.d/nimbrel"),
                                                     QStringLiteral("/usr/local/libexec/nbsmc")}))
        << "no temporary left behind";

    // Root's own when the script runs as root (as through pkexec); a dry run by a user
    // cannot give files away.
    const uid_t owner = geteuid();
    const QString installed = machine.under(kInstalledHelper);
    const struct stat helper = statOf(installed);
    EXPECT_EQ(helper.st_mode & 07777, 0755u);
    EXPECT_EQ(helper.st_uid, owner);
    EXPECT_EQ(readAll(installed), readAll(machine.under(DryRunRoot::shipped())));

    const QString rule = machine.under(QStringLiteral("/etc/sudoers.d/nimbrel"));
    const struct stat rules = statOf(rule);
    EXPECT_EQ(rules.st_mode & 07777, 0440u);
    EXPECT_EQ(rules.st_uid, owner);
    const QString text = QString::fromUtf8(readAll(rule));
    EXPECT_EQ(text, expectedRule(user));
    // The same command lines the program runs, no more.
    QStringList lines;
    for (const QStringList& arguments : helper::commandLines())
        lines << kInstalledHelper + QLatin1Char(' ') + arguments.join(QLatin1Char(' '));
    EXPECT_EQ(text, user + QStringLiteral(" ALL=(root) NOPASSWD: ") +
                        lines.join(QStringLiteral(", ")) + QLatin1Char('\n'));

    QProcess visudo;
    visudo.start(QStringLiteral("/usr/sbin/visudo"), {QStringLiteral("-cqf"), rule});
    ASSERT_TRUE(visudo.waitForFinished(60000));
    EXPECT_EQ(visudo.exitCode(), 0) << visudo.readAllStandardError().toStdString();

    // The shipped path named exactly is the same request; a second run (a reinstall after
    // the rule was removed by hand) replaces both.
    const ScriptRun again = machine.run({user, DryRunRoot::shipped()});
    EXPECT_EQ(again.exitCode, 0) << again.err.toStdString();
    EXPECT_EQ(QString::fromUtf8(readAll(rule)), expectedRule(user));
}

TEST(InstallScript, RefusesAnyOtherSourceAndAShippedHelperOthersCouldReplace) {
    const QString user = userName();
    const QString dir = DryRunRoot::shippedDir();
    const QString shipped = DryRunRoot::shipped();
    // The folder one below the top of the shipped helper's path ("/usr" for the usual one).
    const QString top = QLatin1Char('/') + dir.section(QLatin1Char('/'), 1, 1);
    const struct {
        const char* what;
        QStringList extra; // arguments after the user name
        std::function<void(const DryRunRoot&)> change;
        const char* complaint;
    } rows[] = {
        {"a root-owned shell as the source",
         {QStringLiteral("/usr/bin/bash")},
         {},
         "only the helper shipped beside it"},
        {"the shipped helper named through the dry run's root",
         {QStringLiteral("%ROOT%") + shipped},
         {},
         "only the helper shipped beside it"},
        {"a path that climbs back to the helper",
         {dir + QStringLiteral("/../") + QFileInfo(dir).fileName() + QStringLiteral("/nbsmc")},
         {},
         "only the helper shipped beside it"},
        {"the helper's bytes changed after it was installed",
         {},
         [&](const DryRunRoot& m) {
             QFile file(m.under(shipped));
             ASSERT_TRUE(file.open(QIODevice::Append));
             file.write("\n# changed\n");
         },
         "checksum"},
        {"the helper replaced by a link to a copy of itself",
         {},
         [&](const DryRunRoot& m) {
             const QString copy = m.base() + QStringLiteral("/copy");
             ASSERT_TRUE(QFile::copy(m.under(shipped), copy));
             ASSERT_TRUE(QFile::remove(m.under(shipped)));
             ASSERT_TRUE(QFile::link(copy, m.under(shipped)));
         },
         "is a link or not a file"},
        {"a linked folder on the way",
         {},
         [&](const DryRunRoot& m) {
             const QString real = m.under(top) + QStringLiteral(".real");
             ASSERT_TRUE(QDir().rename(m.under(top), real));
             ASSERT_TRUE(QFile::link(real, m.under(top)));
         },
         "is a link"},
        {"the helper's folder writable by its group",
         {},
         [&](const DryRunRoot& m) { setMode(m.under(dir), 0775); },
         "may be changed by others"},
        {"a folder on the way writable by anyone, sticky as /tmp",
         {},
         [&](const DryRunRoot& m) { setMode(m.under(top), 01777); },
         "may be changed by others"},
        {"the helper writable by others",
         {},
         [&](const DryRunRoot& m) { setMode(m.under(shipped), 0757); },
         "may be changed by others"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const DryRunRoot machine;
        if (row.change)
            row.change(machine);
        QStringList arguments{user};
        for (const QString& argument : row.extra)
            arguments << QString(argument).replace(QStringLiteral("%ROOT%"), machine.root());
        const ScriptRun result = machine.run(arguments);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_TRUE(result.err.contains(QLatin1String(row.complaint))) << result.err.toStdString();
        EXPECT_FALSE(result.out.contains(QStringLiteral("INSTALL_OK")));
        EXPECT_TRUE(machine.installedFiles().isEmpty())
            << machine.installedFiles().join(' ').toStdString();
    }
}

TEST(InstallScript, RefusesAFolderOnTheWayOwnedByAnotherUser) {
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can give a folder to another user";
    const DryRunRoot machine;
    const QString folder = machine.under(DryRunRoot::shippedDir());
    ASSERT_EQ(chown(QFile::encodeName(folder).constData(), 65534, 65534), 0);
    const ScriptRun result = machine.run({userName()});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.contains(QStringLiteral("may be changed by others")))
        << result.err.toStdString();
    EXPECT_TRUE(machine.installedFiles().isEmpty());
}

TEST(InstallScript, RefusesHostileArgumentsBeforeWritingAnything) {
    const DryRunRoot machine;
    const QString marker = machine.base() + QStringLiteral("/evaluated");
    const QString user = userName();
    const struct {
        const char* what;
        QStringList arguments;
        const char* complaint;
    } rows[] = {
        // Text a shell would act on arrives as one argument and is refused as a name.
        {"quote, dollar and backtick",
         {QStringLiteral("a\"b$HOME`touch ") + marker + "`"},
         "not a user name"},
        {"command substitution", {QStringLiteral("$(touch ") + marker + ")"}, "not a user name"},
        {"a second sudoers entry", {user + QStringLiteral(" ALL=(ALL) ALL")}, "not a user name"},
        {"an option", {QStringLiteral("-x")}, "not a user name"},
        {"empty", {QString()}, "not a user name"},
        {"unknown user", {QStringLiteral("no_such_user_4711")}, "no such user"},
        {"a source with a command in it",
         {user, QStringLiteral("$(touch ") + marker + ")"},
         "only the helper shipped beside it"},
        {"no arguments", {}, "usage"},
        {"too many arguments", {user, DryRunRoot::shipped(), QStringLiteral("x")}, "usage"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const ScriptRun result = machine.run(row.arguments);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_TRUE(result.err.contains(QLatin1String(row.complaint))) << result.err.toStdString();
        EXPECT_FALSE(result.out.contains(QStringLiteral("INSTALL_OK")));
        EXPECT_TRUE(machine.installedFiles().isEmpty())
            << machine.installedFiles().join(' ').toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(marker)) << "an argument was evaluated";
}

} // namespace
} // namespace nimbrel
