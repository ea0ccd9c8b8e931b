// The empty music widget's services: the desktop entries of their apps, the Exec line
// split without a shell, and the choice between the app and the web player.
#include "app/Music/Visuals/MusicServices.h"
#include "app/Music/Visuals/GifSource.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <vector>

namespace nimbrel {
namespace {

// A result of std::nullopt means there is nothing to start, which the table keeps apart from an
// empty list. Separators collapse and field codes leave no argument behind: "player   --x", a tab,
// then "%i  %c %k" gives just "player" and "--x". "%U" alone is nullopt because no program name is
// left.
TEST(SplitExec, QuotesAndFieldCodesAsDesktopEntriesWriteThem) {
    struct Case {
        const char* exec;
        std::optional<QStringList> argv;
    };
    // In the sh row the quoted part stays one argument. The backslashes before the quotes and the
    // dollar sign go, while $HOME and the semicolon remain plain text because no shell ever reads
    // the line.
    const Case cases[] = {
        {"spotify %U", QStringList{"spotify"}},
        {R"("/opt/My Player/run" --flag %f)", QStringList{"/opt/My Player/run", "--flag"}},
        {"player --rate=100%%", QStringList{"player", "--rate=100%"}},
        {R"(sh -c "echo \"a b\" \$HOME; rm x")",
         QStringList{"sh", "-c", R"(echo "a b" $HOME; rm x)"}},
        {"player   --x\t%i  %c %k", QStringList{"player", "--x"}},
        {R"("unclosed)", std::nullopt},
        {"", std::nullopt},
        {"%U", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DesktopEntries::splitExec(QString::fromUtf8(c.exec)), c.argv) << c.exec;
}

// googletest builds a new fixture for each test, so both folders start empty. dirs() lists home
// before system, and that order decides which of two entries with the same id counts.
struct EntryFixture : ::testing::Test {
    QTemporaryDir home, system;
    QStringList dirs() const { return {home.path(), system.path()}; }
    // Returns void because ASSERT_TRUE leaves the function with a plain return; a failed open
    // therefore ends this helper, not the calling test. Writing an id again replaces the old file,
    // and the QFile destructor flushes it before the caller looks it up.
    void entry(const QTemporaryDir& dir, const QString& id, const QByteArray& body) {
        QFile file(dir.filePath(id));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The group header comes first, so a body holds only keys of the main group until it opens
        // another group itself.
        file.write("[Desktop Entry]\nName=Player\n" + body);
    }
};

TEST_F(EntryFixture, FindsTheFirstUsableEntryInFolderOrder) {
    entry(system, "spotify.desktop", "Type=Application\nExec=/bin/true --system %U\n");
    auto app = DesktopEntries::find({"spotify.desktop"}, dirs());
    ASSERT_TRUE(app);
    EXPECT_EQ(app->program, QStringLiteral("/bin/true"));
    EXPECT_EQ(app->arguments, QStringList{"--system"});

    // The user's own entry hides the system one.
    entry(home, "spotify.desktop", "Type=Application\nHidden=true\nExec=/bin/true\n");
    // The hidden entry ends the search for this id: the usable one still lying in the system
    // folder is not taken instead.
    EXPECT_FALSE(DesktopEntries::find({"spotify.desktop"}, dirs()));
    // The bare name "true" has to be resolved, so this step needs such a program on the PATH of
    // the machine running the tests.
    entry(home, "other.desktop", "Type=Application\nExec=true\n");
    app = DesktopEntries::find({"spotify.desktop", "other.desktop"}, dirs());
    ASSERT_TRUE(app) << "the next id is tried";
    EXPECT_TRUE(QFileInfo(app->program).isAbsolute()) << "a bare name is found on PATH";
}

TEST_F(EntryFixture, RefusesEntriesThatCannotStartAnApp) {
    // Each row has an id of its own, so no earlier row can hide a later one. In the last row the
    // Exec key belongs to the action's group, which leaves the main group without any.
    const std::pair<const char*, QByteArray> bad[] = {
        {"link.desktop", "Type=Link\nExec=/bin/true\n"},
        {"missing.desktop", "Type=Application\nExec=/no/such/program\n"},
        {"noexec.desktop", "Type=Application\n"},
        {"quote.desktop", "Type=Application\nExec=\"/bin/true\n"},
        {"other-group.desktop", "Type=Application\n[Desktop Action x]\nExec=/bin/true\n"},
    };
    for (const auto& [id, body] : bad) {
        entry(system, QString::fromLatin1(id), body);
        EXPECT_FALSE(DesktopEntries::find({QString::fromLatin1(id)}, dirs())) << id;
    }
    EXPECT_FALSE(DesktopEntries::find({"../escape.desktop"}, dirs())) << "ids are file names";
    QFile big(system.filePath("big.desktop"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // The entry itself is complete and the filler is one long comment line, so size is the only
    // reason to refuse it. The file exceeds kMaxEntryBytes by the length of the text before the
    // filler.
    big.write("[Desktop Entry]\nType=Application\nExec=/bin/true\n" +
              QByteArray(DesktopEntries::kMaxEntryBytes, '#'));
    // Closing writes out the buffered bytes; the object lives until the end of the test, so find()
    // could otherwise see a shorter file.
    big.close();
    EXPECT_FALSE(DesktopEntries::find({"big.desktop"}, dirs())) << "too large to read";
}

TEST_F(EntryFixture, LauncherOpensTheAppWhenInstalledElseTheWebPlayer) {
    std::vector<QUrl> opened;
    std::vector<QStringList> started;
    // Both callbacks only record what they are given and report success, so no browser or program
    // starts. They hold references to the two vectors, which must therefore be declared before the
    // launcher.
    MusicLauncher launcher(
        [&](const QUrl& url) {
            opened.push_back(url);
            return true;
        },
        [&](const QString& program, const QStringList& args) {
            started.push_back(QStringList{program} + args);
            return true;
        },
        dirs());
    ASSERT_EQ(launcher.services().size(), 3);
    EXPECT_EQ(launcher.services()[1].toMap().value("name"), QStringLiteral("Spotify"));

    launcher.launch(QStringLiteral("spotify"));
    ASSERT_EQ(opened.size(), 1u) << "not installed: the web player";
    EXPECT_EQ(opened[0].host(), QStringLiteral("open.spotify.com"));
    EXPECT_TRUE(started.empty());

    // The entry appears after the launcher was built and has already launched once, so launch()
    // has to look in the folders at that moment and not rely on an earlier answer.
    entry(system, "com.spotify.Client.desktop", "Type=Application\nExec=/bin/true --uri=%u\n");
    launcher.launch(QStringLiteral("spotify"));
    ASSERT_EQ(started.size(), 1u) << "installed: the app, started directly";
    // A field code inside a word is replaced by nothing and the word stays: "--uri=%u" becomes
    // "--uri=". A code standing alone, like the "%U" in the tests above, takes its whole argument
    // with it.
    EXPECT_EQ(started[0], (QStringList{"/bin/true", "--uri="}));
    EXPECT_EQ(opened.size(), 1u);

    launcher.launch(QStringLiteral("youtube"));
    launcher.launch(QStringLiteral("music"));
    ASSERT_EQ(opened.size(), 3u) << "no desktop app: always the web";
    EXPECT_EQ(opened[1].host(), QStringLiteral("www.youtube.com"));
    // An unknown id does nothing at all: three addresses opened and one program started still make
    // four.
    launcher.launch(QStringLiteral("unknown"));
    EXPECT_EQ(opened.size() + started.size(), 4u);
}

// A data folder laid out as a desktop's: themes under icons/, loose pictures under pixmaps/.
struct IconFixture : ::testing::Test {
    QTemporaryDir data;
    // The parts are the icon folders, the pixmap folders and the desktop's theme name. With the
    // default empty name only hicolor and the pixmaps are left to search.
    IconTheme::Places places(const QString& theme = {}) const {
        return {{data.filePath("icons")}, {data.filePath("pixmaps")}, theme};
    }
    // Returns the full path so that a test can compare it with what find() gives. Checks in here
    // are EXPECT, since ASSERT cannot be used in a function that returns a value.
    QString put(const QString& relative, const QColor& color = Qt::red, int side = 8) {
        const QString path = data.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        if (relative.endsWith(".svg")) {
            QFile f(path);
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            // The first arg() fills all four %1 markers with the side, the second fills %2 with
            // the colour. The SVG is written as text because QImage cannot save that format.
            f.write(QStringLiteral("<svg xmlns='http://www.w3.org/2000/svg' width='%1' "
                                   "height='%1'><rect width='%1' height='%1' fill='%2'/></svg>")
                        .arg(side)
                        .arg(color.name())
                        .toUtf8());
        } else {
            QImage image(side, side, QImage::Format_ARGB32);
            image.fill(color);
            EXPECT_TRUE(image.save(path));
        }
        return path;
    }
    void write(const QString& relative, const QByteArray& text) {
        const QString path = data.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
};

TEST_F(IconFixture, FindsTheNearestSizeInTheThemeThenHicolorThenThePixmaps) {
    // Soft offers sizes 16 and 64 and a scalable folder for 8 to 48. For 96 the 64 folder is 32
    // away and the scalable one 48, so the 64 picture wins. For 16 both the first folder and the
    // scalable one fit, and the one listed first is expected.
    write("icons/Soft/index.theme", "[Icon Theme]\nName=Soft\nInherits=Base\n"
                                    "Directories=16x16/apps,64x64/apps,scalable/apps\n"
                                    "[16x16/apps]\nSize=16\n[64x64/apps]\nSize=64\n"
                                    "[scalable/apps]\nSize=64\nType=Scalable\nMinSize=8\n"
                                    "MaxSize=48\n");
    write("icons/Base/index.theme", "[Icon Theme]\nDirectories=96x96/apps\n"
                                    "[96x96/apps]\nSize=96\nType=Fixed\n");
    const QString small = put("icons/Soft/16x16/apps/player.png");
    const QString near = put("icons/Soft/64x64/apps/player.png");
    put("icons/Soft/scalable/apps/player.svg");
    const QString inherited = put("icons/Base/96x96/apps/only-base.png");
    // No index.theme is written for hicolor here, so its size folders have to be found without
    // one.
    const QString hicolor = put("icons/hicolor/48x48/apps/only-hicolor.png");
    const QString hicolorOfSoft = put("icons/hicolor/96x96/apps/player.png");
    const QString loose = put("pixmaps/loose.xpm");
    const QString absolute = put("elsewhere/abs.png");

    struct Case {
        const char* name;
        int size;
        QString theme;
        QString found;
    };
    // The names and the theme holding slashes would lead to real files if simply joined to a
    // folder: "Soft/64x64/apps/player" under icons/ is the picture made above. They must be
    // refused for their form, not because nothing is there.
    const Case cases[] = {
        {"player", 64, "Soft", near}, // the folder that fits
        {"player", 16, "Soft", small},
        {"player", 96, "Soft", near},          // the nearest of the theme, not hicolor's
        {"player", 96, "", hicolorOfSoft},     // no desktop theme: hicolor alone
        {"only-base", 96, "Soft", inherited},  // through the inherited theme
        {"only-hicolor", 96, "Soft", hicolor}, // hicolor after the theme, any size
        {"loose", 96, "Soft", loose},          // then the pixmaps
        {"missing", 96, "Soft", {}},
        {"../icons/Soft/64x64/apps/player", 64, "Soft", {}},
        {"Soft/64x64/apps/player", 64, "Soft", {}},
        {"player", 64, "../icons/Soft", hicolorOfSoft}, // a theme name is one folder name
        {"", 64, "Soft", {}},
    };
    // A miss is written as {}, a null QString, which compares equal to an empty one.
    for (const Case& c : cases)
        EXPECT_EQ(IconTheme::find(QString::fromLatin1(c.name), c.size, places(c.theme)), c.found)
            << c.name << ' ' << c.size << ' ' << c.theme.toStdString();
    // A full path skips theme and size altogether, but must still name a picture: index.theme
    // exists and is refused.
    EXPECT_EQ(IconTheme::find(absolute, 64, places()), absolute) << "an absolute picture";
    EXPECT_TRUE(IconTheme::find(data.filePath("icons/Soft/index.theme"), 64, places()).isEmpty())
        << "an absolute path that is no picture";
}

TEST_F(IconFixture, ThemesThatInheritInACircleEnd) {
    // A leads to B and B back to A, so the search has to remember the themes it has visited.
    // Neither lists a folder of its own, which leaves the icon to hicolor.
    write("icons/A/index.theme", "[Icon Theme]\nInherits=B\nDirectories=\n");
    write("icons/B/index.theme", "[Icon Theme]\nInherits=A,hicolor\nDirectories=\n");
    const QString icon = put("icons/hicolor/scalable/apps/x.svg");
    EXPECT_EQ(IconTheme::find(QStringLiteral("x"), 96, places("A")), icon);
}

// The chooser's buttons: an installed player shows its own theme icon, decoded once through
// the icon cache; a player that is not installed, or whose icon cannot be found, has none and
// the button draws ours.
TEST_F(IconFixture, TheLauncherGivesInstalledPlayersTheirThemeIcons) {
    write("applications/spotify.desktop",
          "[Desktop Entry]\nType=Application\nName=Player\nExec=/bin/true\nIcon=player-green\n");
    // The colour and the side of 128 differ from the defaults of put(), so the checks below can
    // tell this picture has been decoded from this file.
    put("icons/hicolor/128x128/apps/player-green.png", QColor(30, 200, 90), 128);
    const QStringList apps{data.filePath("applications")};
    MusicLauncher launcher([](const QUrl&) { return true; },
                           [](const QString&, const QStringList&) { return true; }, apps, places());
    // An id that is not in the list counts as having no icon, so a missing service would fail the
    // first check below.
    auto hasIcon = [](const MusicLauncher& l, const QString& id) {
        for (const QVariant& v : l.services())
            if (v.toMap().value("id") == id)
                return v.toMap().value("hasIcon").toBool();
        return false;
    };
    EXPECT_TRUE(hasIcon(launcher, QStringLiteral("spotify")));
    EXPECT_FALSE(hasIcon(launcher, QStringLiteral("youtube"))) << "no desktop app: ours";
    const QImage image = launcher.iconFor(QStringLiteral("spotify"));
    EXPECT_EQ(image.size(), QSize(128, 128));
    EXPECT_EQ(image.pixelColor(64, 64), QColor(30, 200, 90));
    EXPECT_TRUE(launcher.iconFor(QStringLiteral("youtube")).isNull());

    // Another launcher (another view) reads the file again, and the cache gives it the very
    // picture it made before.
    MusicLauncher again([](const QUrl&) { return true; },
                        [](const QString&, const QStringList&) { return true; }, apps, places());
    // Copies of a QImage that share their pixels have the same cacheKey, while a second decoding
    // would get a new one. Equal keys thus prove the file was not decoded twice.
    EXPECT_EQ(again.iconFor(QStringLiteral("spotify")).cacheKey(), image.cacheKey());

    // The entry is rewritten and a new launcher built, so the icon name comes from the file as it
    // is now. The app is still installed; only its icon is missing.
    write("applications/spotify.desktop",
          "[Desktop Entry]\nType=Application\nExec=/bin/true\nIcon=no-such-icon\n");
    MusicLauncher unfound([](const QUrl&) { return true; },
                          [](const QString&, const QStringList&) { return true; }, apps, places());
    EXPECT_FALSE(hasIcon(unfound, QStringLiteral("spotify"))) << "no icon found: ours";
    MusicLauncher withoutIcons([](const QUrl&) { return true; },
                               [](const QString&, const QStringList&) { return true; }, apps);
    EXPECT_FALSE(hasIcon(withoutIcons, QStringLiteral("spotify")));
}

TEST(GifSource, KeepsTheLastPathThatLoaded) {
    QTemporaryDir dir;
    const QString good = dir.filePath("cat.png");
    const QString other = dir.filePath("dog.png");
    QImage image(3, 3, QImage::Format_RGB32);
    image.fill(Qt::yellow);
    ASSERT_TRUE(image.save(good) && image.save(other));
    // The suffix promises a picture but the content is text, so a check of the name alone would
    // let it through.
    QFile notImage(dir.filePath("note.gif"));
    ASSERT_TRUE(notImage.open(QIODevice::WriteOnly));
    notImage.write("plain text");
    notImage.close();

    GifSource gif;
    QSignalSpy changes(&gif, &GifSource::sourceChanged);
    gif.setPath(good);
    EXPECT_EQ(gif.source(), QUrl::fromLocalFile(good));
    // The four cases are an empty path, a file that does not exist, a file that is no picture and
    // a folder. None of them may clear the picture already showing.
    for (const QString& bad :
         {QString(), dir.filePath("missing.gif"), notImage.fileName(), dir.path()}) {
        gif.setPath(bad);
        EXPECT_EQ(gif.source(), QUrl::fromLocalFile(good)) << bad.toStdString();
    }
    gif.setPath(other);
    EXPECT_EQ(gif.source(), QUrl::fromLocalFile(other));
    // Only the two good paths signal a change; the four refused ones in between stay silent.
    EXPECT_EQ(changes.count(), 2);
}

} // namespace
} // namespace nimbrel
