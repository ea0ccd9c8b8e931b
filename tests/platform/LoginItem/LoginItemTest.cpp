#include "platform/LoginItem/LoginItem.h"
#include "platform/LoginItem/DesktopExec.h"
#include "platform/Storage/UserDefaults.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <optional>
#include <ostream>
#include <string>

using namespace nimbrel;

namespace {

const QString kExecutable = QStringLiteral("/opt/nimbrel/bin/Nimbrel");
const QString kFailureLine =
    QStringLiteral("LoginItem: không đổi được trạng thái mở-khi-đăng-nhập: ");

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& contents) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(contents);
}

// ---- Exec quoting -------------------------------------------------------------------------

struct QuotingCase {
    const char* name;
    QString path;
    QString execValue; // exactly as it must appear after "Exec=" in the file
};

void PrintTo(const QuotingCase& c, std::ostream* os) {
    *os << c.name;
}

class ExecQuoting : public testing::TestWithParam<QuotingCase> {};

// The file holds the expected text, the launcher's reading of it gives the path back, and
// the entry counts as ours.
TEST_P(ExecQuoting, WritesTheQuotedPathAndReadsItBack) {
    const QuotingCase& c = GetParam();
    EXPECT_EQ(DesktopExec::value({c.path}), c.execValue);
    EXPECT_EQ(DesktopExec::parse(c.execValue), QStringList{c.path});

    QTemporaryDir dir;
    MemoryUserDefaults defaults;
    LoginItem item(defaults, dir.path(), c.path);
    ASSERT_TRUE(item.set(true));
    EXPECT_TRUE(readFile(item.entryPath()).contains(("\nExec=" + c.execValue + "\n").toUtf8()));
    EXPECT_TRUE(item.isEnabled());
}

INSTANTIATE_TEST_SUITE_P(
    DesktopEntry, ExecQuoting,
    testing::Values(
        QuotingCase{"PlainPath", "/usr/bin/nimbrel", "/usr/bin/nimbrel"},
        QuotingCase{"Space", "/opt/My Apps/nimbrel", R"("/opt/My Apps/nimbrel")"},
        // `"` is escaped for the quoting, then that backslash doubled for the string.
        QuotingCase{"DoubleQuote", R"(/opt/a"b/nimbrel)", R"("/opt/a\\"b/nimbrel")"},
        QuotingCase{"Dollar", "/opt/$HOME/nimbrel", R"("/opt/\\$HOME/nimbrel")"},
        QuotingCase{"Backtick", "/opt/`id`/nimbrel", R"("/opt/\\`id\\`/nimbrel")"},
        // One literal backslash takes four in the file.
        QuotingCase{"Backslash", R"(/opt/a\b/nimbrel)", R"("/opt/a\\\\b/nimbrel")"},
        // `%` is no reserved character: doubled, not quoted.
        QuotingCase{"Percent", "/opt/100%/nimbrel", "/opt/100%%/nimbrel"},
        QuotingCase{"PercentAndSpace", "/opt/100 %d/nimbrel", R"("/opt/100 %%d/nimbrel")"},
        // Reserved but not escaped inside the quotes.
        QuotingCase{"SingleQuoteAndTilde", "/opt/it's~/nimbrel", R"("/opt/it's~/nimbrel")"},
        QuotingCase{"LineBreak", "/opt/a\nb/nimbrel", R"("/opt/a\nb/nimbrel")"}),
    [](const testing::TestParamInfo<QuotingCase>& info) { return std::string(info.param.name); });

TEST(DesktopExecParse, ReadsHandWrittenCommandLines) {
    struct Case {
        const char* value;
        std::optional<QStringList> expected;
    };
    const Case cases[] = {
        {"/usr/bin/nimbrel %U", QStringList{"/usr/bin/nimbrel"}},
        {"/usr/bin/nimbrel  --flag\t%f", QStringList{"/usr/bin/nimbrel", "--flag"}},
        // A single backslash before `"`, as people write it, still means a quote.
        {R"("/opt/a\"b" "%%U")", QStringList{R"(/opt/a"b)", "%U"}},
        {"%%f", QStringList{"%f"}},
        // A field code inside an argument expands to nothing when there is no file.
        {"player --uri=%u %i%c", QStringList{"player", "--uri="}},
        {R"("" x)", QStringList{"", "x"}},
        {R"("/opt/unterminated)", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(DesktopExec::parse(QString::fromUtf8(c.value)), c.expected);
    }
}

TEST(DesktopExecEntryKeys, ReadsTheMainGroupOnly) {
    const auto keys = DesktopExec::entryKeys(QStringLiteral("# Icon=comment\n"
                                                            "[Desktop Action new]\n"
                                                            "Exec=other --new\n"
                                                            "[Desktop Entry]\n"
                                                            "  Exec = player %U  \n"
                                                            "=no key\n"
                                                            "Icon=first\n"
                                                            "Icon=second\n"
                                                            "[X-Extra]\n"
                                                            "Hidden=true\n"));
    EXPECT_EQ(keys.value(QStringLiteral("Exec")), QStringLiteral("player %U"));
    EXPECT_EQ(keys.value(QStringLiteral("Icon")), QStringLiteral("first"));
    EXPECT_FALSE(keys.contains(QStringLiteral("Hidden")));
    EXPECT_EQ(keys.size(), 2);
}

// ---- Whether an entry is ours and running -------------------------------------------------

TEST(LoginItemEnabled, ReadsTheEntryTheDesktopRuns) {
    struct Case {
        const char* what;
        QByteArray contents; // empty: no file
        bool enabled;
    };
    const QByteArray exec = "Exec=" + kExecutable.toUtf8() + "\n";
    const Case cases[] = {
        {"no entry", {}, false},
        {"our entry", "[Desktop Entry]\nType=Application\n" + exec, true},
        {"spaces around the equals sign",
         "[Desktop Entry]\nExec = " + kExecutable.toUtf8() + " %U\n", true},
        {"hidden by the user", "[Desktop Entry]\n" + exec + "Hidden=true\n", false},
        {"switched off in the startup settings",
         "[Desktop Entry]\n" + exec + "X-GNOME-Autostart-enabled=false\n", false},
        {"another program", "[Desktop Entry]\nExec=/usr/bin/other\n", false},
        {"our program only in an action group",
         "[Desktop Entry]\nExec=/usr/bin/other\n[Desktop Action x]\n" + exec, false},
        {"a later Hidden=false", "[Desktop Entry]\n" + exec + "Hidden=false\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        MemoryUserDefaults defaults;
        const LoginItem item(defaults, dir.path(), kExecutable);
        if (!c.contents.isEmpty())
            writeFile(item.entryPath(), c.contents);
        EXPECT_EQ(item.isEnabled(), c.enabled);
    }
}

// ---- Register once -------------------------------------------------------------------------

class LoginItemTest : public testing::Test {
protected:
    LoginItem item() { return LoginItem(m_defaults, m_dir.filePath("autostart"), kExecutable); }

    QTemporaryDir m_dir;
    MemoryUserDefaults m_defaults;
};

TEST_F(LoginItemTest, FirstStartWritesTheEntry) {
    ASSERT_TRUE(item().set(true));
    EXPECT_EQ(readFile(item().entryPath()), "[Desktop Entry]\n"
                                            "Type=Application\n"
                                            "Name=Nimbrel\n"
                                            "Exec=/opt/nimbrel/bin/Nimbrel\n"
                                            "X-GNOME-Autostart-enabled=true\n"
                                            "NoDisplay=true\n");
    EXPECT_TRUE(item().isEnabled());
    EXPECT_EQ(m_defaults.boolValue(LoginItem::kRegisteredKey), true);
}

TEST_F(LoginItemTest, EntryTheUserDeletedIsNotBroughtBack) {
    ASSERT_TRUE(item().set(true));
    ASSERT_TRUE(QFile::remove(item().entryPath()));

    // The next start asks again.
    EXPECT_TRUE(item().set(true));
    EXPECT_FALSE(QFile::exists(item().entryPath()));
    EXPECT_FALSE(item().isEnabled());
}

TEST_F(LoginItemTest, TurningOffRemovesTheEntryForGood) {
    ASSERT_TRUE(item().set(true));
    EXPECT_TRUE(item().set(false));
    EXPECT_FALSE(QFile::exists(item().entryPath()));
    EXPECT_TRUE(item().set(true));
    EXPECT_FALSE(item().isEnabled());
    // Nothing to remove is no failure.
    EXPECT_TRUE(item().set(false));
}

TEST_F(LoginItemTest, ExistingEntriesAreLeftAsTheyAre) {
    struct Case {
        const char* what;
        QByteArray contents;
        bool enabled;
    };
    const QByteArray exec = "Exec=" + kExecutable.toUtf8() + "\n";
    const Case cases[] = {
        // Already running: untouched, including the user's own additions.
        {"ours and enabled", "[Desktop Entry]\nType=Application\n" + exec + "X-Mine=1\n", true},
        // Turned off before this program ever registered it: the user's choice stands.
        {"hidden", "[Desktop Entry]\n" + exec + "Hidden=true\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        MemoryUserDefaults defaults;
        LoginItem item(defaults, dir.path(), kExecutable);
        writeFile(item.entryPath(), c.contents);
        EXPECT_TRUE(item.set(true));
        EXPECT_EQ(readFile(item.entryPath()), c.contents);
        EXPECT_EQ(item.isEnabled(), c.enabled);
        EXPECT_EQ(defaults.boolValue(LoginItem::kRegisteredKey), true);
    }
}

TEST_F(LoginItemTest, EntryOfAnotherInstallIsReplaced) {
    writeFile(item().entryPath(), "[Desktop Entry]\nExec=/old/place/Nimbrel\n");
    EXPECT_TRUE(item().set(true));
    EXPECT_TRUE(item().isEnabled());
}

// ---- Which program the entry starts ----------------------------------------------------

// A build tree (<tree>/bin/Nimbrel beside <tree>/CMakeCache.txt) and an installed copy
// (<prefix>/bin/Nimbrel), both on disk.
class LoginItemProgramTest : public testing::Test {
protected:
    LoginItemProgramTest() {
        writeFile(m_root.filePath("build/CMakeCache.txt"), "# cache\n");
        writeFile(buildProgram(), "");
        writeFile(installedProgram(), "");
    }
    QString buildProgram() const { return m_root.filePath("build/bin/Nimbrel"); }
    QString installedProgram() const { return m_root.filePath("prefix/bin/Nimbrel"); }
    LoginItem itemFor(const QString& program) {
        return LoginItem(m_defaults, m_root.filePath("autostart"), program);
    }
    QByteArray entry() { return readFile(itemFor(buildProgram()).entryPath()); }

    QTemporaryDir m_root;
    MemoryUserDefaults m_defaults;
};

TEST_F(LoginItemProgramTest, TellsABuildFromAnInstalledProgram) {
    writeFile(m_root.filePath("loose/Nimbrel"), "");
    writeFile(m_root.filePath("other/bin/Nimbrel"), "");
    EXPECT_TRUE(LoginItem::isBuildTreeProgram(buildProgram()));
    EXPECT_FALSE(LoginItem::isBuildTreeProgram(installedProgram()));
    // A cache beside the program, not beside its bin folder, is no build tree.
    writeFile(m_root.filePath("other/bin/CMakeCache.txt"), "");
    EXPECT_FALSE(LoginItem::isBuildTreeProgram(m_root.filePath("other/bin/Nimbrel")));
    EXPECT_FALSE(LoginItem::isBuildTreeProgram(m_root.filePath("loose/Nimbrel")));
}

// The first start from a build names the build; the installed program, once it runs, takes
// the entry over; a later start of the build leaves it with the installed program.
TEST_F(LoginItemProgramTest, InstalledProgramTakesOverTheEntryOfABuild) {
    ASSERT_TRUE(itemFor(buildProgram()).set(true));
    EXPECT_TRUE(itemFor(buildProgram()).isEnabled());

    ASSERT_TRUE(itemFor(installedProgram()).set(true));
    EXPECT_TRUE(itemFor(installedProgram()).isEnabled());
    EXPECT_TRUE(entry().contains(("\nExec=" + installedProgram() + "\n").toUtf8()));

    ASSERT_TRUE(itemFor(buildProgram()).set(true));
    EXPECT_TRUE(itemFor(installedProgram()).isEnabled());
}

TEST_F(LoginItemProgramTest, EntriesTheUserTurnedOffOrAnotherInstallOwnsStay) {
    struct Case {
        const char* what;
        QByteArray contents; // written after a first registration
    };
    const QByteArray buildExec = "Exec=" + buildProgram().toUtf8() + "\n";
    const Case cases[] = {
        {"build entry hidden", "[Desktop Entry]\n" + buildExec + "Hidden=true\n"},
        {"build entry switched off",
         "[Desktop Entry]\n" + buildExec + "X-GNOME-Autostart-enabled=false\n"},
        {"another installed program", "[Desktop Entry]\nExec=/usr/bin/Nimbrel\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryUserDefaults defaults;
        LoginItem installed(defaults, m_root.filePath("autostart"), installedProgram());
        ASSERT_TRUE(installed.set(true));
        writeFile(installed.entryPath(), c.contents);
        EXPECT_TRUE(installed.set(true));
        EXPECT_EQ(readFile(installed.entryPath()), c.contents);
    }
}

// A full disk while the installed program takes over a build's entry: the old entry stays
// whole, the call fails, and the log names the step that failed.
TEST_F(LoginItemProgramTest, AFullDiskKeepsTheOldEntry) {
    ASSERT_TRUE(itemFor(buildProgram()).set(true));
    const QByteArray old = entry();
    test::LogCapture log({QStringLiteral("nimbrel.loginitem")});
    bool saved = true;
    {
        test::FileSizeLimit full(16);
        saved = itemFor(installedProgram()).set(true);
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(entry(), old);
    EXPECT_EQ(QDir(m_root.filePath("autostart")).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("nimbrel.desktop")});
    EXPECT_EQ(log.count(QStringLiteral("write: File too large")), 1)
        << log.texts().join('\n').toStdString();
}

TEST_F(LoginItemTest, FailuresAreReportedAndNotRemembered) {
    struct Case {
        const char* what;
        bool enable;
    };
    // Permissions do not stop root, so the obstacles are of another kind: the autostart
    // folder's place is taken by a file, and the entry's place by a folder with content.
    for (const Case& c : {Case{"folder cannot be made", true}, Case{"entry cannot go", false}}) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        MemoryUserDefaults defaults;
        const QString autostart = dir.filePath("autostart");
        if (c.enable) {
            writeFile(autostart, "not a folder");
        } else {
            writeFile(autostart + "/nimbrel.desktop/inside", "x");
        }
        LoginItem item(defaults, autostart, kExecutable);

        test::LogCapture log({QStringLiteral("nimbrel.loginitem")});
        EXPECT_FALSE(item.set(c.enable));
        EXPECT_EQ(log.count(kFailureLine), 1) << log.texts().join('\n').toStdString();
        EXPECT_FALSE(defaults.contains(LoginItem::kRegisteredKey));
    }
}

} // namespace
