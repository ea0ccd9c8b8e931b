// The helper's command lines, the login names the sudoers rule may carry, the check of what
// may run as root, and the polkit action as the build generates it.
#include "platform/PrivilegedInstaller/PrivilegedHelper.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace nimbrel {
namespace {

// The two paths are plain strings and nothing creates files there, so the expectations below hold
// only while building a command line does not depend on those files existing.
HelperPaths paths() {
    HelperPaths p;
    p.installer = QStringLiteral("/opt/nb/nbsmc-install");
    p.helperSource = QStringLiteral("/opt/nb/nbsmc");
    return p;
}

// Each argument list is compared as a whole, so an added, dropped, joined or reordered argument
// fails the test. No shell stands between the request and the program.
TEST(PrivilegedHelper, CommandLinesPassEverythingAsArguments) {
    const ProcessRequest command =
        helper::command(paths(), {QStringLiteral("charge-inhibit"), QStringLiteral("1")});
    EXPECT_EQ(command.program, QStringLiteral("/usr/bin/sudo"));
    // With -n, sudo fails instead of asking for a password. The program it runs is the installed
    // copy under /usr/local/libexec, not the helperSource from paths().
    EXPECT_EQ(command.arguments,
              (QStringList{QStringLiteral("-n"), QStringLiteral("/usr/local/libexec/nbsmc"),
                           QStringLiteral("charge-inhibit"), QStringLiteral("1")}));

    const std::optional<ProcessRequest> install = helper::install(paths(), QStringLiteral("ann"));
    ASSERT_TRUE(install);
    EXPECT_EQ(install->program, QStringLiteral("/usr/bin/pkexec"));
    // The script takes the helper from beside itself: no path of the caller's.
    EXPECT_EQ(install->arguments,
              (QStringList{QStringLiteral("/opt/nb/nbsmc-install"), QStringLiteral("ann")}));
    // The administrator types a password in the meantime; a helper command is quick.
    EXPECT_GE(install->timeout, std::chrono::minutes(1));
    EXPECT_LE(command.timeout, std::chrono::seconds(30));
}

// Every row goes through both isValidUserName() and install(), so a refused name must also leave
// the caller without any request to run.
TEST(PrivilegedHelper, OnlyPlainLoginNamesReachTheInstaller) {
    // The two long names sit on either side of the length limit: 32 characters pass, 33 do not.
    // The row ending in a newline catches a pattern whose end anchor also matches just before a
    // final newline.
    const struct {
        const char* name;
        bool valid;
    } rows[] = {
        {"ann", true},
        {"_svc", true},
        {"Ann.Lee-2", true},
        {"a23456789012345678901234567890_2", true}, // 32 characters
        {"a234567890123456789012345678901_3", false},
        {"", false},
        {"-ann", false},
        {"2ann", false},
        {".ann", false},
        {"a\"b$c`d", false},
        {"ann ALL=(ALL) ALL", false},
        {"ann,bob", false},
        {"ann\n", false},
        {"änn", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Decoded as UTF-8 so that the last row arrives as a real non-ASCII letter and is refused
        // as such.
        const QString name = QString::fromUtf8(row.name);
        EXPECT_EQ(helper::isValidUserName(name), row.valid);
        EXPECT_EQ(helper::install(paths(), name).has_value(), row.valid);
    }
    EXPECT_TRUE(helper::isValidUserName(helper::currentUserName()));
}

TEST(PrivilegedHelper, TrustsOnlyFilesNobodyButRootCanReplace) {
    EXPECT_TRUE(helper::isRootOwnedFile(QStringLiteral("/usr/bin/env")));
    // These three paths fail for different reasons: one is relative, one is a directory and one
    // does not exist.
    EXPECT_FALSE(helper::isRootOwnedFile(QStringLiteral("usr/bin/env")));
    EXPECT_FALSE(helper::isRootOwnedFile(QStringLiteral("/usr/bin")));
    EXPECT_FALSE(helper::isRootOwnedFile(QStringLiteral("/usr/bin/no-such-tool-4711")));
    // Under /tmp anyone may create and rename: whatever its own owner and mode.
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("nbsmc-install")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // Only the owner may write here. If the suite runs as root, root owns the file as well, so the
    // refusal then has to come from the folders above it.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_FALSE(helper::isRootOwnedFile(file.fileName()));
    // A link is not the file, even a link root owns.
    ASSERT_TRUE(QFile::link(QStringLiteral("/usr/bin/env"), dir.filePath(QStringLiteral("env"))));
    EXPECT_FALSE(helper::isRootOwnedFile(dir.filePath(QStringLiteral("env"))));
}

TEST(PrivilegedHelper, ThisBuildLooksForTheFilesTheHelperComponentInstalls) {
    const HelperPaths system = HelperPaths::system();
    const QString dir = QString::fromLocal8Bit(qgetenv("NIMBREL_HELPER_DIR"));
    // Without the variable, the comparisons below would be made against bare names such as
    // "/nbsmc-install".
    ASSERT_FALSE(dir.isEmpty());
    EXPECT_EQ(system.installer, dir + QStringLiteral("/nbsmc-install"));
    EXPECT_EQ(system.helperSource, dir + QStringLiteral("/nbsmc"));
}

// Reads the generated policy once, collecting the script path, the prompts and the authorisation
// level, then compares them with the path compiled into the program and the English text in the
// string table.
TEST(PrivilegedHelper, PolkitActionRunsTheShippedScriptWithThePromptInEveryLanguage) {
    QFile policy(QString::fromLocal8Bit(qgetenv("NIMBREL_POLICY_FILE")));
    ASSERT_TRUE(policy.open(QIODevice::ReadOnly)) << policy.fileName().toStdString();
    QXmlStreamReader xml(&policy);
    QString execPath;
    QString english;
    QStringList languages;
    QString allowActive;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("message")) {
            // The attribute has to be read before readElementText(), which moves the reader on to
            // the closing tag. A message without a language is the default, English one.
            const QString lang = xml.attributes().value(QStringLiteral("xml:lang")).toString();
            const QString text = xml.readElementText();
            if (lang.isEmpty())
                english = text;
            else
                languages << lang;
        } else if (xml.name() == QLatin1String("annotate") &&
                   xml.attributes().value(QStringLiteral("key")) ==
                       QLatin1String("org.freedesktop.policykit.exec.path")) {
            execPath = xml.readElementText();
        } else if (xml.name() == QLatin1String("allow_active")) {
            allowActive = xml.readElementText();
        }
    }
    // The loop also ends when the XML is malformed, because atEnd() is true after an error. This
    // check keeps a half-read file from being judged by the values found so far.
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(execPath, HelperPaths::system().installer);
    // auth_admin asks for an administrator's password each time, whereas auth_admin_keep would
    // remember the authorisation for a while.
    EXPECT_EQ(allowActive, QStringLiteral("auth_admin"));
    // Counts the translated messages without the English one. Duplicates are not removed, so a
    // language listed twice counts twice.
    EXPECT_EQ(languages.size(), 9);

    QFile table(QString::fromLocal8Bit(qgetenv("NIMBREL_SOURCE_DIR")) +
                QStringLiteral("/resources/l10n/statusbar.json"));
    ASSERT_TRUE(table.open(QIODevice::ReadOnly));
    QString expected;
    for (const QJsonValue entry : QJsonDocument::fromJson(table.readAll())["entries"].toArray())
        if (entry["key"].toString() == QLatin1String("statusbar.batteryOncePrompt"))
            expected = entry["en"].toString();
    // An unreadable table or a missing key leaves the text empty, and an empty prompt in the
    // policy would then match it.
    EXPECT_FALSE(expected.isEmpty());
    EXPECT_EQ(english, expected);
}

} // namespace
} // namespace nimbrel
