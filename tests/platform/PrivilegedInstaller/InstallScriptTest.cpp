// The install script that pkexec runs as root, run here as a dry run into a temporary root:
// what it puts where, with which modes and owners, the sudoers rule as visudo sees it, and
// that hostile arguments arrive as data and are refused before anything is written.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace nimbrel {
namespace {

QString userName() {
    QProcess id;
    id.start(QStringLiteral("/usr/bin/id"), {QStringLiteral("-un")});
    id.waitForFinished();
    return QString::fromLocal8Bit(id.readAllStandardOutput()).trimmed();
}

struct ScriptRun {
    int exitCode = -1;
    QString out;
    QString err;
};

class InstallScript : public ::testing::Test {
protected:
    InstallScript() {
        QDir(base.path()).mkpath(QStringLiteral("root"));
        QDir(base.path()).mkpath(QStringLiteral("shipped"));
        chmod(QFile::encodeName(base.path()).constData(), 0755);
        chmod(QFile::encodeName(shipped()).constData(), 0755);
        QFile helper(source());
        EXPECT_TRUE(helper.open(QIODevice::WriteOnly));
        helper.write("#!/bin/sh\necho 1\n");
        helper.close();
        chmod(QFile::encodeName(source()).constData(), 0755);
    }

    QString root() const { return base.filePath(QStringLiteral("root")); }
    QString shipped() const { return base.filePath(QStringLiteral("shipped")); }
    QString source() const { return shipped() + QStringLiteral("/nbsmc"); }
    QString rule() const { return root() + QStringLiteral("/etc/sudoers.d/nimbrel"); }
    QString installed() const { return root() + QStringLiteral("/usr/local/libexec/nbsmc"); }

    ScriptRun run(const QStringList& arguments) const {
        QProcess script;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("PKEXEC_UID"));
        env.insert(QStringLiteral("NBSMC_INSTALL_ROOT"), root());
        script.setProcessEnvironment(env);
        script.start(QString::fromLocal8Bit(qgetenv("NIMBREL_INSTALL_SCRIPT")), arguments);
        EXPECT_TRUE(script.waitForFinished(20000));
        return {script.exitCode(), QString::fromUtf8(script.readAllStandardOutput()),
                QString::fromUtf8(script.readAllStandardError())};
    }

    // Everything the script left under the root, leftovers of a failed run included.
    QStringList filesUnderRoot() const {
        QStringList files;
        QProcess find;
        find.start(QStringLiteral("/usr/bin/find"),
                   {root(), QStringLiteral("-type"), QStringLiteral("f")});
        find.waitForFinished();
        for (const QString& line : QString::fromUtf8(find.readAllStandardOutput()).split('\n'))
            if (!line.isEmpty())
                files << QDir(root()).relativeFilePath(line);
        files.sort();
        return files;
    }

    QTemporaryDir base;
};

struct stat statOf(const QString& path) {
    struct stat st {};
    EXPECT_EQ(lstat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    return st;
}

TEST_F(InstallScript, InstallsTheHelperAndAVerifiedRuleForTheUser) {
    const QString user = userName();
    const ScriptRun result = run({user, source()});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(result.out, QStringLiteral("INSTALL_OK\n"));
    EXPECT_EQ(filesUnderRoot(), (QStringList{QStringLiteral("etc/sudoers.d/nimbrel"),
                                             QStringLiteral("usr/local/libexec/nbsmc")}))
        << "no temporary left behind";

    // Root's own when the script runs as root (as through pkexec); a dry run by a user
    // cannot give files away.
    const uid_t owner = geteuid() == 0 ? 0 : geteuid();
    const struct stat helper = statOf(installed());
    EXPECT_EQ(helper.st_mode & 07777, 0755u);
    EXPECT_EQ(helper.st_uid, owner);
    QFile copy(installed());
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), QByteArray("#!/bin/sh\necho 1\n"));

    const struct stat rules = statOf(rule());
    EXPECT_EQ(rules.st_mode & 07777, 0440u);
    EXPECT_EQ(rules.st_uid, owner);
    QFile text(rule());
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(text.readAll()),
              user + QStringLiteral(" ALL=(root) NOPASSWD: /usr/local/libexec/nbsmc, "
                                    "/usr/local/libexec/nbsmc *\n"));

    QProcess visudo;
    visudo.start(QStringLiteral("/usr/sbin/visudo"), {QStringLiteral("-cf"), rule()});
    ASSERT_TRUE(visudo.waitForFinished(10000));
    EXPECT_EQ(visudo.exitCode(), 0) << visudo.readAllStandardError().toStdString();

    // A second run (a reinstall after the rule was removed by hand) replaces both.
    EXPECT_EQ(run({user, source()}).exitCode, 0);
}

TEST_F(InstallScript, RefusesHostileArgumentsBeforeWritingAnything) {
    const QString marker = base.filePath(QStringLiteral("evaluated"));
    const QString user = userName();
    const struct {
        const char* what;
        QStringList arguments;
        const char* complaint;
    } rows[] = {
        // Text a shell would act on arrives as one argument and is refused as a name.
        {"quote, dollar and backtick",
         {QStringLiteral("a\"b$HOME`touch ") + marker + "`", source()},
         "not a user name"},
        {"command substitution",
         {QStringLiteral("$(touch ") + marker + ")", source()},
         "not a user name"},
        {"a second sudoers entry",
         {user + QStringLiteral(" ALL=(ALL) ALL"), source()},
         "not a user name"},
        {"an option", {QStringLiteral("-x"), source()}, "not a user name"},
        {"empty", {QString(), source()}, "not a user name"},
        {"unknown user", {QStringLiteral("no_such_user_4711"), source()}, "no such user"},
        {"relative helper", {user, QStringLiteral("nbsmc")}, "must be absolute"},
        {"climbing helper", {user, shipped() + QStringLiteral("/../shipped/nbsmc")}, "not plain"},
        {"helper with a space", {user, shipped() + QStringLiteral("/nb smc")}, "not plain"},
        {"missing helper", {user, shipped() + QStringLiteral("/missing")}, "not a file"},
        {"too few arguments", {user}, "usage"},
        {"too many arguments", {user, source(), QStringLiteral("x")}, "usage"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const ScriptRun result = run(row.arguments);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_TRUE(result.err.contains(QLatin1String(row.complaint))) << result.err.toStdString();
        EXPECT_FALSE(result.out.contains(QStringLiteral("INSTALL_OK")));
        EXPECT_TRUE(filesUnderRoot().isEmpty()) << filesUnderRoot().join(' ').toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(marker)) << "an argument was evaluated";
}

TEST_F(InstallScript, RefusesAHelperOthersCouldReplace) {
    const QString user = userName();
    chmod(QFile::encodeName(source()).constData(), 0775);
    EXPECT_EQ(run({user, source()}).exitCode, 1);
    chmod(QFile::encodeName(source()).constData(), 0755);
    chmod(QFile::encodeName(shipped()).constData(), 0777);
    EXPECT_EQ(run({user, source()}).exitCode, 1);
    chmod(QFile::encodeName(shipped()).constData(), 0755);

    const QString link = shipped() + QStringLiteral("/link");
    ASSERT_TRUE(QFile::link(source(), link));
    EXPECT_EQ(run({user, link}).exitCode, 1);
    EXPECT_TRUE(filesUnderRoot().isEmpty());
}

} // namespace
} // namespace nimbrel
