// The folders the settings and data live in, as users arrange them: linked in from a
// dotfile repository, made read-only on purpose, or holding what a killed save left.
#include "platform/Storage/JsonFileUserDefaults.h"
#include "platform/Storage/Paths.h"

#include "tests/support/LogCapture.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

using namespace nimbrel;

namespace {

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

mode_t modeOf(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

void makeDir(const QString& path, mode_t mode) {
    ASSERT_TRUE(QDir().mkpath(path));
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
}

enum class Layout { Plain, Linked };

struct FolderCase {
    const char* name;
    Layout layout;
    mode_t mode;         // of the real folder
    bool saves;          // the value reaches the disk
    mode_t modeAfter;    // of the real folder after the save
    const char* logLine; // expected in the log when the save is refused
};

void PrintTo(const FolderCase& c, std::ostream* os) {
    *os << c.name;
}

class ConfigFolder : public testing::TestWithParam<FolderCase> {
protected:
    test::TempHome home;
    QString link = home.configHome() + QStringLiteral("/Nimbrel");
    QString real = home.path() + QStringLiteral("/dotfiles/nimbrel");

    // The folder the file really lives in, with the old settings in it.
    QString prepare(const FolderCase& c) {
        const QString folder = c.layout == Layout::Linked ? real : link;
        QDir().mkpath(folder);
        QFile old(folder + QStringLiteral("/defaults.json"));
        EXPECT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("{\"a\": 1}\n");
        old.close();
        if (c.layout == Layout::Linked) {
            QDir().mkpath(home.configHome());
            EXPECT_TRUE(QFile::link(real, link));
        }
        makeDir(folder, c.mode);
        return folder;
    }
};

TEST_P(ConfigFolder, SavesThroughLinksAndRespectsAReadOnlyFolder) {
    const FolderCase& c = GetParam();
    const QString folder = prepare(c);
    const QString file = folder + QStringLiteral("/defaults.json");
    const QByteArray before = readAll(file);

    test::LogCapture log({QStringLiteral("nimbrel.defaults")});
    JsonFileUserDefaults store(link + QStringLiteral("/defaults.json"));
    EXPECT_EQ(store.integerValue(QStringLiteral("a")), 1) << "loading works in every case";
    EXPECT_EQ(store.setValue(QStringLiteral("b"), 2), c.saves);

    if (c.saves) {
        EXPECT_EQ(JsonFileUserDefaults(file).integerValue(QStringLiteral("b")), 2);
        EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join('\n').toStdString();
    } else {
        EXPECT_EQ(readAll(file), before);
        EXPECT_EQ(log.count(QString::fromLatin1(c.logLine)), 1)
            << log.texts().join('\n').toStdString();
    }
    EXPECT_EQ(modeOf(folder), c.modeAfter);
    if (c.layout == Layout::Linked) {
        EXPECT_TRUE(QFileInfo(link).isSymLink()) << "the link stays a link";
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("defaults.json")});
    }
    ::chmod(QFile::encodeName(folder).constData(), 0700); // so the temporary home can go
}

INSTANTIATE_TEST_SUITE_P(
    Defaults, ConfigFolder,
    testing::Values(
        FolderCase{"Private", Layout::Plain, 0700, true, 0700, ""},
        // Taking access away from others is what "private" means; the owner keeps theirs.
        FolderCase{"OpenToOthers", Layout::Plain, 0755, true, 0700, ""},
        FolderCase{"ReadOnly", Layout::Plain, 0500, false, 0500, "it is read-only (mode 0500)"},
        // A dotfile manager's link: followed, and the real folder's mode left as it is.
        FolderCase{"Linked", Layout::Linked, 0755, true, 0755, ""},
        FolderCase{"LinkedReadOnly", Layout::Linked, 0555, false, 0555,
                   "it is read-only (mode 0555)"}),
    [](const testing::TestParamInfo<FolderCase>& info) { return std::string(info.param.name); });

TEST(DataFolder, FollowsALinkAndRefusesAReadOnlyFolder) {
    test::TempHome home;
    const Paths paths = Paths::fromEnvironment(QProcessEnvironment::systemEnvironment());
    const QString real = home.path() + QStringLiteral("/elsewhere");
    makeDir(real, 0755);
    QDir().mkpath(paths.dataHome());
    ASSERT_TRUE(QFile::link(real, paths.appSupportDir()));

    EXPECT_EQ(paths.appSupportPath(QStringLiteral("Equalizer")),
              paths.appSupportDir() + QStringLiteral("/Equalizer"));
    EXPECT_TRUE(QFileInfo(real + QStringLiteral("/Equalizer")).isDir());

    makeDir(real, 0500);
    QString problem;
    EXPECT_FALSE(Paths::ensurePrivateDir(paths.appSupportDir(), &problem));
    EXPECT_EQ(problem, QStringLiteral("it is read-only (mode 0500)"));
    EXPECT_EQ(paths.appSupportPath(QStringLiteral("Pokemon")), QString());
    EXPECT_EQ(modeOf(real), 0500u);
    ::chmod(QFile::encodeName(real).constData(), 0700);
}

// A save killed between creating its temporary and the rename leaves the temporary; the
// next start clears those of this saver and of the older one, and nothing else.
TEST(DefaultsTemporaries, StaleOnesGoWhenTheFileIsLoaded) {
    test::TempHome home;
    const QString folder = home.configHome() + QStringLiteral("/Nimbrel");
    const QStringList stale = {QStringLiteral("defaults.json.nbtmp-AbC123"),
                               QStringLiteral("defaults.json.q1W2e3")};
    const QStringList kept = {
        QStringLiteral("defaults.json"), QStringLiteral("defaults.json.corrupt-20250101-000000"),
        QStringLiteral("defaults.json.bak"), QStringLiteral("notes.txt.Ab12Cd")};
    for (const QString& name : stale + kept)
        home.writeFile(QStringLiteral(".config/Nimbrel/") + name,
                       name == kept.first() ? "{\"a\": 1}" : "{\"half");

    test::LogCapture log({QStringLiteral("nimbrel.defaults")}, QtInfoMsg);
    JsonFileUserDefaults store(folder + QStringLiteral("/defaults.json"));
    EXPECT_EQ(store.integerValue(QStringLiteral("a")), 1);
    QStringList expected = kept;
    expected.sort();
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
    EXPECT_EQ(log.count(QStringLiteral("removed 2 stale temporary file(s)")), 1)
        << log.texts().join('\n').toStdString();
}

} // namespace
