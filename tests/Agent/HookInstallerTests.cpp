// The hook installer: golden files per layout in a temporary home, foreign entries kept,
// idempotent installs, untouched unreadable files, and the shell quoting of the command.
#include "app/Agent/HookInstaller.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <sys/stat.h>

using namespace nimbrel;
namespace HI = nimbrel::HookInstaller;

namespace {

// An executable path that would run code if the command were not quoted for the shell.
const std::string kExe = "/opt/it's \"$(touch pwned)\" `x`/Nimbrel";

// A file that cannot be opened reads as "<missing>", not as empty bytes, so a failed comparison
// shows that the file was absent rather than blank.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QByteArray golden(const QString& name) {
    return readAll(qEnvironmentVariable("NIMBREL_SOURCE_DIR") + "/tests/Agent/golden/" + name);
}

class Installer : public ::testing::Test {
protected:
    std::string home() const { return temp.path().toStdString(); }
    // The result is dereferenced unchecked, so kind must have a spec; AgentHooks::spec gives none
    // for cli and unknown.
    AgentHookSpec spec(AgentKind kind) const { return *AgentHooks::spec(kind, home()); }
    QString pathOf(AgentKind kind) const { return QString::fromStdString(spec(kind).settingsPath); }
    // Settings paths are absolute while the file is written relative to the home, so the home and
    // its slash are cut off: with a home of /tmp/h, mid(7) turns /tmp/h/.claude/settings.json into
    // .claude/settings.json.
    void seed(AgentKind kind, const QByteArray& contents) {
        temp.writeFile(pathOf(kind).mid(temp.path().size() + 1), contents);
    }
    test::TempHome temp;
};

// Per layout: a file with foreign content, the file after install, and after uninstall.
struct GoldenCase {
    AgentKind kind;
    const char* seed; // nullptr: no file before install
    const char* installed;
    const char* uninstalled; // nullptr: the file is gone (script styles)
};

// The seeds hold what an install must cope with: a foreign command under the same event, an event
// whose list holds a bare number and, for antigravity, a "nimbrel" entry that is already there.
const GoldenCase kGoldenCases[] = {
    {AgentKind::claude,
     R"({"model":"opus","hooks":{"Stop":[{"matcher":"","hooks":[{"type":"command","command":"say done"}]}],"Other":[1]}})",
     "claude.installed.json", "claude.uninstalled.json"},
    {AgentKind::cursor, R"({"hooks":{"stop":[{"command":"./mine.sh"}]}})", "cursor.installed.json",
     "cursor.uninstalled.json"},
    {AgentKind::windsurf, nullptr, "windsurf.installed.json", "windsurf.uninstalled.json"},
    {AgentKind::kiroCLI, R"({"tools":["*"],"hooks":{"stop":[{"command":"./mine.sh"}]}})",
     "kiro.installed.json", "kiro.uninstalled.json"},
    {AgentKind::antigravity, R"({"other":{"x":true},"nimbrel":{"Stop":[{"command":"echo"}]}})",
     "antigravity.installed.json", "antigravity.uninstalled.json"},
    {AgentKind::opencode, nullptr, "opencode.js", nullptr},
    {AgentKind::pi, nullptr, "pi.ts", nullptr},
};

} // namespace

TEST_F(Installer, GoldenFilesPerLayout) {
    for (const GoldenCase& c : kGoldenCases) {
        SCOPED_TRACE(rawValue(c.kind));
        if (c.seed)
            seed(c.kind, c.seed);
        ASSERT_EQ(HI::install(c.kind, home(), kExe), std::nullopt);
        // Taken after the first install so that the second is compared with it byte for byte: a
        // duplicated entry or a changed layout would show.
        const QByteArray once = readAll(pathOf(c.kind));
        EXPECT_EQ(once.toStdString(), golden(c.installed).toStdString());
        EXPECT_TRUE(HI::isInstalled(c.kind, home()));
        ASSERT_EQ(HI::install(c.kind, home(), kExe), std::nullopt);
        EXPECT_EQ(readAll(pathOf(c.kind)), once) << "installing twice changes nothing";
        ASSERT_EQ(HI::uninstall(c.kind, home()), std::nullopt);
        EXPECT_FALSE(HI::isInstalled(c.kind, home()));
        // Settings files outlive the uninstall, even windsurf's, which did not exist before the
        // install; a script is deleted whole.
        if (c.uninstalled)
            EXPECT_EQ(readAll(pathOf(c.kind)).toStdString(), golden(c.uninstalled).toStdString());
        else
            EXPECT_FALSE(QFileInfo::exists(pathOf(c.kind)));
    }
}

TEST_F(Installer, CommandIsQuotedForTheShellAndMarked) {
    const std::string command = HI::hookCommand(AgentKind::claude, kExe);
    // Single quotes make $( ), backticks and double quotes plain text to the shell; the path's own
    // quote is written '\'' which closes the quoting, adds an escaped quote and opens it again.
    EXPECT_EQ(command, R"cmd('/opt/it'\''s "$(touch pwned)" `x`/Nimbrel' hook --agent claude )cmd"
                       "--hook-owner=nimbrel");
    EXPECT_EQ(HI::binaryPath(command), kExe);
    // The shell itself reads the path back as one word, running nothing.
    QProcess sh;
    // If the command substitution ran, touch would create pwned in the working directory, which is
    // where the last check looks.
    sh.setWorkingDirectory(temp.path());
    // printf %s adds no line feed, and given several words it would print them joined without the
    // spaces, so a path that was split also fails the comparison.
    sh.start("/bin/sh", {"-c", "printf %s " + QString::fromStdString(HI::shellQuote(kExe))});
    ASSERT_TRUE(sh.waitForFinished(60000));
    EXPECT_EQ(sh.readAllStandardOutput().toStdString(), kExe);
    EXPECT_FALSE(QFileInfo::exists(temp.path() + "/pwned"));
}

TEST_F(Installer, BinaryPathForms) {
    // An unquoted path ends at the first space, or at the end when there is none. A double quote
    // that is not closed counts as an ordinary character, so "/a b is cut at its space and keeps
    // the quote.
    const std::pair<const char*, const char*> cases[] = {
        {"\"/a b/x\" hook --agent pi", "/a b/x"},
        {"/usr/bin/x hook", "/usr/bin/x"},
        {"\"/a b", "\"/a"},
        {"'/a b/it'\\''s' hook", "/a b/it's"},
        {"plain", "plain"},
    };
    for (const auto& [command, path] : cases)
        EXPECT_EQ(HI::binaryPath(command), path) << command;
}

TEST_F(Installer, OwnershipIsByMarkerNotByProductWord) {
    const std::vector<std::string> events{"Stop"};
    // Three groups: a foreign command that merely names the product, a foreign command sharing a
    // group with a marked one, and a group whose hooks is a string and must survive as it is.
    HI::Json root = HI::Json::parse(R"({"hooks":{"Stop":[
        {"hooks":[{"type":"command","command":"/home/u/Nimbrel hook notify"}]},
        {"hooks":[{"type":"command","command":"x"},{"type":"command","command":"y --hook-owner=nimbrel"}]},
        {"hooks":"not a list"}]}})");
    EXPECT_TRUE(HI::isInstalled(root, events));
    const HI::Json removed = HI::uninstall(root, events);
    // All three groups remain, since the second still holds a command after the marked one is
    // taken out; checking the size first keeps the indexing below valid.
    ASSERT_EQ(removed["hooks"]["Stop"].size(), 3u) << removed.dump();
    EXPECT_EQ(removed["hooks"]["Stop"][0]["hooks"][0]["command"], "/home/u/Nimbrel hook notify");
    EXPECT_EQ(removed["hooks"]["Stop"][1]["hooks"],
              HI::Json::parse(R"([{"type":"command","command":"x"}])"))
        << "a group shared with a foreign command keeps that command";
    EXPECT_FALSE(HI::isInstalled(removed, events));
    // Own items under events outside the list are left alone.
    EXPECT_TRUE(HI::isInstalled(HI::uninstall(root, {"Notification"}), events));
}

TEST_F(Installer, UnreadableOrUnparseableFilesAreNeverReplaced) {
    const QByteArray broken = "{ \"hooks\": { ,, } // my notes\n";
    for (AgentKind kind : {AgentKind::claude, AgentKind::cursor, AgentKind::antigravity}) {
        SCOPED_TRACE(rawValue(kind));
        seed(kind, broken);
        const auto error = HI::install(kind, home(), kExe);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->kind, HI::Error::Kind::unreadableSettings);
        EXPECT_EQ(error->description(),
                  pathOf(kind) + " không phải JSON hợp lệ; sửa hoặc xóa rồi thử lại.");
        EXPECT_TRUE(HI::uninstall(kind, home()));
        EXPECT_EQ(readAll(pathOf(kind)), broken);
        EXPECT_FALSE(HI::isInstalled(kind, home()));
    }
    // Valid JSON, but the top level is an array, which has no place for a hooks key, so it is
    // refused and left as it was.
    seed(AgentKind::codex, "[1, 2]");
    EXPECT_TRUE(HI::install(AgentKind::codex, home(), kExe));
    EXPECT_EQ(readAll(pathOf(AgentKind::codex)), "[1, 2]");
    // Root can read a file whatever its mode, so for root the mode 0 file would still open and the
    // case is skipped.
    if (::geteuid() != 0) {
        seed(AgentKind::gemini, "{}");
        ::chmod(pathOf(AgentKind::gemini).toLocal8Bit().constData(), 0);
        EXPECT_TRUE(HI::install(AgentKind::gemini, home(), kExe));
    }
}

TEST_F(Installer, UninstallWhereNothingWasInstalledCreatesNothing) {
    for (const AgentIntegration& agent : AgentCatalog::all()) {
        EXPECT_EQ(HI::uninstall(agent.kind, home()), std::nullopt);
        EXPECT_FALSE(QFileInfo::exists(pathOf(agent.kind))) << agent.id();
    }
    // QDir::Hidden is needed because these folder names begin with a dot; without it the list
    // would leave them out and the check would pass whatever had been created.
    EXPECT_TRUE(QDir(temp.path())
                    .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
                    .filter(QRegularExpression("^\\.(claude|codex|cursor|kiro)"))
                    .isEmpty());
}

TEST_F(Installer, KeepsModeAndOneBackupOfTheOriginal) {
    const QByteArray original = R"({"theme": "dark"})";
    seed(AgentKind::claude, original);
    const QByteArray path = pathOf(AgentKind::claude).toLocal8Bit();
    ASSERT_EQ(::chmod(path.constData(), 0640), 0);
    ASSERT_EQ(HI::install(AgentKind::claude, home(), kExe), std::nullopt);
    struct stat st {};
    ASSERT_EQ(::stat(path.constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // Uninstalling changes the file a second time; a backup taken again here would hold the
    // installed hooks instead of the original.
    ASSERT_EQ(HI::uninstall(AgentKind::claude, home()), std::nullopt);
    EXPECT_EQ(readAll(pathOf(AgentKind::claude) + ".nimbrel-backup"), original)
        << "the backup is the file before the first change, not a later one";
}

TEST_F(Installer, FlatRootKeysStayAfterUninstall) {
    seed(AgentKind::copilot, R"({"version": 2})");
    ASSERT_EQ(HI::install(AgentKind::copilot, home(), kExe), std::nullopt);
    ASSERT_EQ(HI::uninstall(AgentKind::copilot, home()), std::nullopt);
    // The user's value 2 stays and the hooks are gone, but the file is not byte for byte the seed:
    // it is written back with two-space indents and a final line feed.
    EXPECT_EQ(readAll(pathOf(AgentKind::copilot)), "{\n  \"version\": 2\n}\n");
    seed(AgentKind::kiroCLI, R"({"name": "x"})");
    ASSERT_EQ(HI::install(AgentKind::kiroCLI, home(), kExe), std::nullopt);
    EXPECT_EQ(HI::readSettings(pathOf(AgentKind::kiroCLI).toStdString())->at("name"), "x");
}

TEST_F(Installer, EditedScriptIsNotOursAnyMore) {
    seed(AgentKind::pi, "// my own extension\nexport default function () {}\n");
    // The file sits at the path of our script but has other contents, so the path alone does not
    // make it installed.
    EXPECT_FALSE(HI::isInstalled(AgentKind::pi, home()));
    // Left where it is, and the user is told why nothing was removed.
    EXPECT_NE(HI::uninstall(AgentKind::pi, home()), std::nullopt);
    EXPECT_TRUE(QFileInfo::exists(pathOf(AgentKind::pi)));
}

TEST(AgentCatalog, RowsAndSpecs) {
    const auto& all = AgentCatalog::all();
    ASSERT_EQ(all.size(), 11u);
    EXPECT_EQ(all[8].id(), "kiroCLI");
    EXPECT_EQ(all[8].noteKey, "agent.note.kiro");
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(all[i].noteKey, std::nullopt) << all[i].displayName;
    for (const AgentIntegration& agent : all)
        EXPECT_TRUE(AgentHooks::spec(agent.kind, "/h")) << agent.id();
    EXPECT_FALSE(AgentHooks::spec(AgentKind::cli, "/h"));
    EXPECT_FALSE(AgentHooks::spec(AgentKind::unknown, "/h"));
    EXPECT_EQ(AgentHooks::spec(AgentKind::claude, "/Users/a")->settingsPath,
              "/Users/a/.claude/settings.json");
    EXPECT_EQ(AgentHooks::spec(AgentKind::kiroCLI, "/Users/a")->settingsPath,
              "/Users/a/.kiro/agents/default.json");
    // pi is installed as a whole script rather than as entries per event, so its list is empty.
    EXPECT_TRUE(AgentHooks::spec(AgentKind::pi, "/h")->events.empty());
}
