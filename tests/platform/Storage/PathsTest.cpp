/*
 * Checks how Paths turns environment variables and the user-dirs.dirs file into folders, and which
 * names it accepts below them. The pure lookups run on a hand-made environment with fixed paths.
 * The tests that touch the disk build a TempHome first and then read the system environment, since
 * the folders they expect lie inside that home. Folders made on request must be closed to group
 * and others, and a name that would leave the data folder gives an empty string and creates
 * nothing.
 */
#include "platform/Storage/Paths.h"

#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace nimbrel;

namespace {

// Starts from an empty environment, so a variable left out of the list is really unset and the
// machine's own values cannot leak into the expected paths.
QProcessEnvironment env(std::initializer_list<std::pair<const char*, QString>> vars) {
    QProcessEnvironment e;
    for (const auto& [k, v] : vars)
        e.insert(QString::fromLatin1(k), v);
    return e;
}

TEST(PathsTest, XdgVariablesWithTheirDefaults) {
    const Paths defaults = Paths::fromEnvironment(env({{"HOME", "/home/u"}}));
    EXPECT_EQ(defaults.configDir(), "/home/u/.config/Nimbrel");
    EXPECT_EQ(defaults.defaultsFile(), "/home/u/.config/Nimbrel/defaults.json");
    EXPECT_EQ(defaults.appSupportDir(), "/home/u/.local/share/Nimbrel");
    EXPECT_EQ(defaults.cacheDir(), "/home/u/.cache/Nimbrel");
    // The runtime folder has no fallback: without its variable the answer is empty, unlike the
    // config, data and cache folders.
    EXPECT_EQ(defaults.runtimeDir(), "");
    EXPECT_EQ(defaults.dataDirs(),
              QStringList({"/home/u/.local/share", "/usr/local/share", "/usr/share"}));

    // Covers the odd spellings: a trailing slash is dropped, and a relative XDG_DATA_HOME counts
    // as unset, so the default under HOME is used. In the list, the empty entry between the two
    // colons and the word "relative" are skipped.
    const Paths set =
        Paths::fromEnvironment(env({{"HOME", "/home/u"},
                                    {"XDG_CONFIG_HOME", "/cfg/"},
                                    {"XDG_DATA_HOME", "relative/ignored"},
                                    {"XDG_CACHE_HOME", "/c"},
                                    {"XDG_DATA_DIRS", "/opt/share::relative:/usr/share"}}));
    EXPECT_EQ(set.configDir(), "/cfg/Nimbrel");
    EXPECT_EQ(set.appSupportDir(), "/home/u/.local/share/Nimbrel");
    EXPECT_EQ(set.cacheDir(), "/c/Nimbrel");
    EXPECT_EQ(set.dataDirs(), QStringList({"/home/u/.local/share", "/opt/share", "/usr/share"}))
        << "only absolute folders of the list";
}

struct UserDirCase {
    const char* line;
    QString expectedPictures; // "~" stands for the home folder
};

class UserDirs : public testing::TestWithParam<UserDirCase> {};

// The desktop line comes first in the file and must be read whatever the pictures line says, so a
// bad entry costs only itself.
TEST_P(UserDirs, PicturesFolder) {
    test::TempHome home;
    home.writeFile(
        QStringLiteral(".config/user-dirs.dirs"),
        QByteArray("# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desk\"\n") +
            GetParam().line + "\n");
    const Paths p = Paths::fromEnvironment(QProcessEnvironment::systemEnvironment());
    QString expected = GetParam().expectedPictures;
    expected.replace(QLatin1Char('~'), home.path());
    EXPECT_EQ(p.picturesDir(), expected);
    EXPECT_EQ(p.screenshotsDir(), expected + "/Screenshots");
    EXPECT_EQ(p.desktopDir(), home.path() + "/Desk");
}

// Accepted values are quoted and either absolute or below $HOME. A relative path, an unquoted one,
// a missing line and the home folder itself all fall back to ~/Pictures.
INSTANTIATE_TEST_SUITE_P(
    Cases, UserDirs,
    testing::Values(UserDirCase{"XDG_PICTURES_DIR=\"$HOME/Bilder\"", "~/Bilder"},
                    UserDirCase{"XDG_PICTURES_DIR=\"/srv/photos/\"", "/srv/photos"},
                    UserDirCase{"XDG_PICTURES_DIR=\"photos\"", "~/Pictures"},
                    UserDirCase{"XDG_PICTURES_DIR=\"$HOME\"", "~/Pictures"},
                    UserDirCase{"XDG_PICTURES_DIR=$HOME/unquoted", "~/Pictures"},
                    UserDirCase{"", "~/Pictures"}));

// A component is a single name; a relative path may join several with single slashes. So "a/b"
// passes only the second check, while "..hidden" passes both because only an exact ".." is
// refused. A name may have 255 characters but not 256.
TEST(PathsTest, SafeComponentsAndRelativePaths) {
    struct Case {
        QString name;
        bool component;
        bool relative;
    } cases[] = {
        {"poster-rain", true, true},
        {"Tiếng Việt.json", true, true},
        {"", false, false},
        {".", false, false},
        {"..", false, false},
        {"a/b", false, true},
        {"/abs", false, false},
        {"a//b", false, false},
        {"a/../b", false, false},
        {"..hidden", true, true},
        {QString("a") + QChar(0), false, false},
        {QString(256, 'x'), false, false},
        {QString(255, 'x'), true, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Paths::isSafeComponent(c.name), c.component) << c.name.toStdString();
        EXPECT_EQ(Paths::isSafeRelativePath(c.name), c.relative) << c.name.toStdString();
    }
}

TEST(PathsTest, AppSupportFoldersArePrivateAndStayInside) {
    test::TempHome home;
    const Paths p = Paths::fromEnvironment(QProcessEnvironment::systemEnvironment());
    const QString dir = p.appSupportPath(QStringLiteral("Pokemon/GiftOutbox"));
    ASSERT_EQ(dir, p.appSupportDir() + "/Pokemon/GiftOutbox");
    // Each level is checked, not just the last, because one call creates the whole chain.
    for (const QString& d : {p.appSupportDir(), p.appSupportDir() + "/Pokemon", dir}) {
        EXPECT_TRUE(QFileInfo(d).isDir());
        // In QFile's permission flags 0x0070 is the group and 0x0007 is others, so this requires
        // both to have no access at all.
        EXPECT_EQ(QFile::permissions(d) & 0x0077, 0) << d.toStdString();
    }
    EXPECT_EQ(p.appSupportPath(QStringLiteral("../escape")), "");
    EXPECT_EQ(p.appSupportPath(QStringLiteral("/etc")), "");
    EXPECT_FALSE(QFileInfo::exists(p.dataHome() + "/escape"));
}

TEST(PathsTest, RuntimeDirMustBePrivate) {
    test::TempHome home;
    const Paths ok = Paths::fromEnvironment(QProcessEnvironment::systemEnvironment());
    EXPECT_EQ(ok.runtimeDir(), home.runtimeDir());
    QFile::setPermissions(home.runtimeDir(), QFile::ReadOwner | QFile::WriteOwner |
                                                 QFile::ExeOwner | QFile::ReadOther |
                                                 QFile::ExeOther);
    // The same Paths object now answers differently, so the permissions are checked at the call
    // and not remembered from construction.
    EXPECT_EQ(ok.runtimeDir(), "");
}

} // namespace
