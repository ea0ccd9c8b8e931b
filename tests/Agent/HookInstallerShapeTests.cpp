// The hook installer against configuration files of every shape: it only ever adds or
// removes its own entries, leaves anything it does not understand exactly as it is (and
// says so), keeps a copy of a file it did not write before replacing it, and leaves file
// and copy alone when the disk is full.
#include "app/Agent/HookInstaller.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

using namespace nimbrel;
namespace HI = nimbrel::HookInstaller;

namespace nimbrel::HookInstaller {
void PrintTo(const Error& error, std::ostream* out) {
    *out << error.description().toStdString() << " (" << error.detail << ")";
}
} // namespace nimbrel::HookInstaller

namespace {

const std::string kExe = "/opt/nimbrel/bin/Nimbrel";

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The file layouts, each with an agent that uses it and one of that agent's events.
enum Format : unsigned {
    nested = 1,      // Claude Code (also Codex, Gemini CLI, Factory Droid)
    cursor = 2,      // Cursor, GitHub Copilot
    windsurf = 4,    // Windsurf
    kiro = 8,        // Kiro CLI
    antigravity = 16 // matcher groups under "nimbrel"
};
constexpr unsigned kJson = nested | cursor | windsurf | kiro | antigravity;
constexpr unsigned kGroups = nested | antigravity;

struct FormatInfo {
    Format format;
    AgentKind kind;
    const char* container;
    const char* event;
};
const FormatInfo kFormats[] = {
    {nested, AgentKind::claude, "hooks", "Stop"},
    {cursor, AgentKind::cursor, "hooks", "stop"},
    {windsurf, AgentKind::windsurf, "hooks", "pre_user_prompt"},
    {kiro, AgentKind::kiroCLI, "hooks", "stop"},
    {antigravity, AgentKind::antigravity, "nimbrel", "PreToolUse"},
};

enum class Outcome {
    kept,    // install, reinstall and uninstall succeed; every FOREIGN item stays
    refused, // install and uninstall report `error` and change nothing
};

struct ShapeCase {
    const char* name;
    unsigned formats;
    // @C: the container key, @E: an event of the agent, @ENTRY: our command entry, @ITEM:
    // our item as the layout adds it (a group for nested layouts), @DEEP: 100,000 nested
    // lists.
    const char* seed;
    Outcome outcome;
    HI::Error::Kind error = HI::Error::Kind::unexpectedShape;
};

const ShapeCase kShapes[] = {
    {"foreign command in our group", kGroups,
     R"({"@C":{"@E":[{"matcher":"Bash","hooks":[{"type":"command","command":"FOREIGN"},@ENTRY]}]}})",
     Outcome::kept},
    {"foreign entry beside ours", kJson, R"({"@C":{"@E":[{"command":"FOREIGN"},@ITEM]}})",
     Outcome::kept},
    {"foreign group with keys of its own", kGroups,
     R"({"@C":{"@E":[{"matcher":"x","timeout":5,"hooks":[{"type":"command","command":"FOREIGN"}]}]}})",
     Outcome::kept},
    {"our entry beside a non-object in a group", kGroups,
     R"({"@C":{"@E":[{"hooks":[@ENTRY,"FOREIGN"]}]}})", Outcome::kept},
    {"product word without our marker", kJson,
     R"({"@C":{"@E":[{"hooks":[{"command":"/x/Nimbrel hook FOREIGN"}],"command":"/x/Nimbrel hook FOREIGN"}]}})",
     Outcome::kept},
    {"other keys at the root and in the container", kJson,
     R"({"FOREIGN":{"deep":[1,{"FOREIGN":null}]},"@C":{"Other":"FOREIGN","more":[1,"FOREIGN"]}})",
     Outcome::kept},
    {"our item under an event we do not register", kJson,
     R"({"@C":{"NotOurs":[@ITEM,{"command":"FOREIGN"}]}})", Outcome::kept},
    {"event value is an object", kJson, R"({"@C":{"@E":{"command":"FOREIGN"}}})", Outcome::refused},
    {"event value is a string", kJson, R"({"@C":{"@E":"FOREIGN"}})", Outcome::refused},
    {"event list with a non-object item", kJson,
     R"({"@C":{"@E":[{"command":"FOREIGN"},"FOREIGN"]}})", Outcome::refused},
    {"event list with our item and a number", kJson, R"({"@C":{"@E":[@ITEM,7]}})",
     Outcome::refused},
    {"event value is null", kJson, R"({"@C":{"@E":null},"FOREIGN":1})", Outcome::refused},
    {"container is an array", kJson, R"({"@C":[{"command":"FOREIGN"}]})", Outcome::refused},
    {"container is a string", kJson, R"({"@C":"FOREIGN"})", Outcome::refused},
    {"container is a number", kJson, R"({"@C":3,"FOREIGN":true})", Outcome::refused},
    {"duplicate key at the root", kJson, R"({"model":"FOREIGN","model":"FOREIGN-2"})",
     Outcome::refused, HI::Error::Kind::duplicateKey},
    {"duplicate event key", kJson, R"({"@C":{"@E":[],"@E":[{"command":"FOREIGN"}]}})",
     Outcome::refused, HI::Error::Kind::duplicateKey},
    {"duplicate key deep in a foreign value", kJson, R"({"FOREIGN":[{"a":{"b":1,"b":2}}]})",
     Outcome::refused, HI::Error::Kind::duplicateKey},
    {"foreign value nested 100,000 deep", kJson, R"({"FOREIGN":@DEEP})", Outcome::refused,
     HI::Error::Kind::tooDeep},
    {"root is an array", kJson, R"([{"FOREIGN":1}])", Outcome::refused,
     HI::Error::Kind::unreadableSettings},
    {"not JSON", kJson, R"({"FOREIGN": ,})", Outcome::refused, HI::Error::Kind::unreadableSettings},
    {"text after the object", kJson, "{\"FOREIGN\":1}\n// note", Outcome::refused,
     HI::Error::Kind::unreadableSettings},
};

QByteArray expand(const char* seed, const FormatInfo& f) {
    const std::string command = HI::hookCommand(f.kind, kExe);
    const HI::Json entry = {{"type", "command"}, {"command", command}};
    const bool groups = f.format == nested || f.format == antigravity;
    const HI::Json item = groups ? HI::Json{{"hooks", HI::Json::array({entry})}} : entry;
    QByteArray text(seed);
    text.replace("@ENTRY", QByteArray::fromStdString(entry.dump()));
    text.replace("@ITEM", QByteArray::fromStdString(item.dump()));
    text.replace("@DEEP", QByteArray(100000, '[') + QByteArray(100000, ']'));
    text.replace("@C", f.container);
    text.replace("@E", f.event);
    return text;
}

class Shapes : public ::testing::Test {
protected:
    std::string home() const { return temp.path().toStdString(); }
    QString pathOf(AgentKind kind) const {
        return QString::fromStdString(AgentHooks::spec(kind, home())->settingsPath);
    }
    QString seed(AgentKind kind, const QByteArray& contents) const {
        return temp.writeFile(pathOf(kind).mid(temp.path().size() + 1), contents);
    }
    static int countOf(const QByteArray& text, const char* word) {
        return static_cast<int>(text.count(word));
    }
    test::TempHome temp;
};

} // namespace

TEST_F(Shapes, OnlyOurOwnEntriesChangeAndUnknownShapesAreLeftAlone) {
    const char* marker = HI::kHookMarker.data();
    for (const ShapeCase& c : kShapes) {
        for (const FormatInfo& f : kFormats) {
            if ((c.formats & f.format) == 0)
                continue;
            SCOPED_TRACE(std::string(c.name) + " / " + std::string(rawValue(f.kind)));
            const QByteArray before = expand(c.seed, f);
            const QString path = seed(f.kind, before);
            const QString backup = QString::fromStdString(HI::backupPathFor(path.toStdString()));
            QFile::remove(backup);
            const int foreign = countOf(before, "FOREIGN");

            if (c.outcome == Outcome::refused) {
                for (int round = 0; round < 2; ++round) {
                    const auto error = round == 0 ? HI::install(f.kind, home(), kExe)
                                                  : HI::uninstall(f.kind, home());
                    ASSERT_TRUE(error) << "round " << round;
                    EXPECT_EQ(error->kind, c.error) << error->detail;
                    EXPECT_EQ(error->path, path.toStdString());
                    EXPECT_FALSE(error->description().isEmpty());
                }
                EXPECT_EQ(readAll(path), before) << "a file we do not understand is not touched";
                EXPECT_FALSE(QFileInfo::exists(backup));
                EXPECT_FALSE(HI::isInstalled(f.kind, home()));
                continue;
            }

            const int ownBefore = countOf(before, marker);
            ASSERT_EQ(HI::install(f.kind, home(), kExe), std::nullopt);
            EXPECT_TRUE(HI::isInstalled(f.kind, home()));
            EXPECT_EQ(countOf(readAll(path), "FOREIGN"), foreign) << readAll(path).toStdString();
            ASSERT_EQ(HI::install(f.kind, home(), kExe), std::nullopt);
            EXPECT_EQ(countOf(readAll(path), "FOREIGN"), foreign) << "after reinstalling";
            ASSERT_EQ(HI::uninstall(f.kind, home()), std::nullopt);
            const QByteArray after = readAll(path);
            EXPECT_EQ(countOf(after, "FOREIGN"), foreign) << after.toStdString();
            EXPECT_FALSE(HI::isInstalled(f.kind, home()));
            // Ours under events we do not register stay where the user put them.
            const int ownOutside = QByteArray(c.seed).contains("NotOurs") ? ownBefore : 0;
            EXPECT_EQ(countOf(after, marker), ownOutside);
            // The seed was the user's text, not ours: it is kept beside the file.
            EXPECT_EQ(readAll(backup), before);
        }
    }
}

TEST_F(Shapes, AForeignFileAtThePlugInPathIsLeftAsItIsAndReported) {
    for (AgentKind kind : {AgentKind::opencode, AgentKind::pi}) {
        SCOPED_TRACE(rawValue(kind));
        const QString path = pathOf(kind);
        const QString backup = QString::fromStdString(HI::backupPathFor(path.toStdString()));
        const HookStyle style = AgentHooks::spec(kind, home())->style;
        const QByteArray generated = QByteArray::fromStdString(HI::scriptText(style, kExe));

        // The user's own plug-in of that name, even one that names us and our hook command:
        // neither install nor uninstall touches it, both say why, and no copy is made.
        const QByteArray theirs[] = {
            "// my own plug-in\nexport default {}\n",
            "// calls Nimbrel hook myself\nBun.spawn([\"Nimbrel\", \"hook\"])\n",
        };
        for (const QByteArray& mine : theirs) {
            seed(kind, mine);
            EXPECT_FALSE(HI::isInstalled(kind, home()));
            for (int round = 0; round < 2; ++round) {
                const auto error =
                    round == 0 ? HI::install(kind, home(), kExe) : HI::uninstall(kind, home());
                ASSERT_TRUE(error) << "round " << round;
                EXPECT_EQ(error->kind, HI::Error::Kind::unexpectedShape);
                EXPECT_EQ(error->path, path.toStdString());
                EXPECT_FALSE(error->description().isEmpty());
                EXPECT_EQ(readAll(path), mine);
            }
            EXPECT_FALSE(QFileInfo::exists(backup));
        }

        // Ours: replaced and removed without a copy.
        ASSERT_TRUE(QFile::remove(path));
        ASSERT_EQ(HI::install(kind, home(), kExe), std::nullopt);
        EXPECT_EQ(readAll(path), generated);
        ASSERT_EQ(HI::install(kind, home(), "/other/Nimbrel"), std::nullopt);
        ASSERT_EQ(HI::uninstall(kind, home()), std::nullopt);
        EXPECT_FALSE(QFileInfo::exists(path));
        EXPECT_FALSE(QFileInfo::exists(backup)) << "our own script is not worth a copy";

        // Ours, edited by the user: still ours by its marker line, but their edit is kept
        // before the file goes.
        const QByteArray edited = generated + "\n// my tweak\n";
        seed(kind, edited);
        EXPECT_TRUE(HI::isInstalled(kind, home()));
        ASSERT_EQ(HI::uninstall(kind, home()), std::nullopt);
        EXPECT_FALSE(QFileInfo::exists(path));
        EXPECT_EQ(readAll(backup), edited);
        ASSERT_TRUE(QFile::remove(backup));

        // An empty file holds nothing of anyone's: ours takes its place.
        seed(kind, QByteArray());
        ASSERT_EQ(HI::install(kind, home(), kExe), std::nullopt);
        EXPECT_EQ(readAll(path), generated);
        ASSERT_TRUE(QFile::remove(path));

        // Something that is not a file at all is reported and left.
        ASSERT_TRUE(QDir().mkpath(path));
        const auto error = HI::install(kind, home(), kExe);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->kind, HI::Error::Kind::unreadableSettings);
        EXPECT_TRUE(QFileInfo(path).isDir());
        ASSERT_TRUE(QDir().rmdir(path));
    }
}

TEST_F(Shapes, BackupHoldsTheLastVersionWeDidNotWrite) {
    const QString path = seed(AgentKind::claude, R"({ "theme": "dark" })");
    const QString backup = QString::fromStdString(HI::backupPathFor(path.toStdString()));
    ASSERT_EQ(HI::install(AgentKind::claude, home(), kExe), std::nullopt);
    EXPECT_EQ(readAll(backup), R"({ "theme": "dark" })");
    // Our own output is not copied over it.
    ASSERT_EQ(HI::uninstall(AgentKind::claude, home()), std::nullopt);
    ASSERT_EQ(HI::install(AgentKind::claude, home(), kExe), std::nullopt);
    EXPECT_EQ(readAll(backup), R"({ "theme": "dark" })");
    // The agent (or the user) rewrote the file in a form of its own: that version is kept.
    QByteArray rewritten = readAll(path);
    rewritten.replace("\"dark\"", "\"light\"").replace("\n", "");
    seed(AgentKind::claude, rewritten);
    ASSERT_EQ(HI::uninstall(AgentKind::claude, home()), std::nullopt);
    EXPECT_EQ(readAll(backup), rewritten);
    EXPECT_TRUE(readAll(path).contains("\"light\""));
}

TEST_F(Shapes, SettingsBehindASymbolicLinkAreEditedInPlace) {
    const QString real = temp.writeFile("dotfiles/claude.json", R"({"theme":"dark"})");
    const QString path = pathOf(AgentKind::claude);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    ASSERT_TRUE(QFile::link(real, path));
    ASSERT_EQ(HI::install(AgentKind::claude, home(), kExe), std::nullopt);
    EXPECT_TRUE(QFileInfo(path).isSymLink());
    EXPECT_TRUE(readAll(real).contains(HI::kHookMarker.data()));
    EXPECT_EQ(readAll(real + ".nimbrel-backup"), R"({"theme":"dark"})");
}

// A full disk at each step: the backup, then the file itself. The file stays as it was,
// the copy holds nothing but what the file holds, and the install reports the failure.
TEST_F(Shapes, FullDiskLeavesTheFileAndItsBackupAndReportsFailure) {
    const QByteArray original = R"({"theme": "dark", "hooks": {"Stop": []}})";
    struct Step {
        const char* name;
        rlim_t limit;       // bytes a file may grow to
        bool backupWritten; // the copy (small) fits, the new file (large) does not
    };
    const Step steps[] = {{"the backup cannot be written", 8, false},
                          {"the file cannot be written", 200, true}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        const QString path = seed(AgentKind::claude, original);
        const QString backup = QString::fromStdString(HI::backupPathFor(path.toStdString()));
        QFile::remove(backup);
        std::optional<HI::Error> error;
        {
            const test::FileSizeLimit full(step.limit);
            error = HI::install(AgentKind::claude, home(), kExe);
        }
        ASSERT_TRUE(error);
        EXPECT_EQ(error->kind, HI::Error::Kind::io);
        EXPECT_NE(error->detail.find("File too large"), std::string::npos) << error->detail;
        EXPECT_EQ(readAll(path), original);
        EXPECT_EQ(readAll(backup), step.backupWritten ? original : QByteArray("<missing>"));
        EXPECT_FALSE(HI::isInstalled(AgentKind::claude, home()));
        // Nothing of the failed writes is left behind in the folder.
        const QStringList left = QDir(QFileInfo(path).path())
                                     .entryList(QDir::Files | QDir::Hidden)
                                     .filter(QStringLiteral(".nbtmp-"));
        EXPECT_TRUE(left.isEmpty()) << left.join(' ').toStdString();
    }
    // With room again the same install goes through.
    ASSERT_EQ(HI::install(AgentKind::claude, home(), kExe), std::nullopt);
    EXPECT_TRUE(HI::isInstalled(AgentKind::claude, home()));
}
