// The empty music widget's services: the desktop entries of their apps, the Exec line
// split without a shell, and the choice between the app and the web player.
#include "app/Music/Visuals/MusicServices.h"
#include "app/Music/Visuals/GifSource.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <vector>

namespace nimbrel {
namespace {

TEST(SplitExec, QuotesAndFieldCodesAsDesktopEntriesWriteThem) {
    struct Case {
        const char* exec;
        std::optional<QStringList> argv;
    };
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

struct EntryFixture : ::testing::Test {
    QTemporaryDir home, system;
    QStringList dirs() const { return {home.path(), system.path()}; }
    void entry(const QTemporaryDir& dir, const QString& id, const QByteArray& body) {
        QFile file(dir.filePath(id));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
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
    EXPECT_FALSE(DesktopEntries::find({"spotify.desktop"}, dirs()));
    entry(home, "other.desktop", "Type=Application\nExec=true\n");
    app = DesktopEntries::find({"spotify.desktop", "other.desktop"}, dirs());
    ASSERT_TRUE(app) << "the next id is tried";
    EXPECT_TRUE(QFileInfo(app->program).isAbsolute()) << "a bare name is found on PATH";
}

TEST_F(EntryFixture, RefusesEntriesThatCannotStartAnApp) {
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
    big.write("[Desktop Entry]\nType=Application\nExec=/bin/true\n" +
              QByteArray(DesktopEntries::kMaxEntryBytes, '#'));
    big.close();
    EXPECT_FALSE(DesktopEntries::find({"big.desktop"}, dirs())) << "too large to read";
}

TEST_F(EntryFixture, LauncherOpensTheAppWhenInstalledElseTheWebPlayer) {
    std::vector<QUrl> opened;
    std::vector<QStringList> started;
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

    entry(system, "com.spotify.Client.desktop", "Type=Application\nExec=/bin/true --uri=%u\n");
    launcher.launch(QStringLiteral("spotify"));
    ASSERT_EQ(started.size(), 1u) << "installed: the app, started directly";
    EXPECT_EQ(started[0], (QStringList{"/bin/true", "--uri="}));
    EXPECT_EQ(opened.size(), 1u);

    launcher.launch(QStringLiteral("youtube"));
    launcher.launch(QStringLiteral("music"));
    ASSERT_EQ(opened.size(), 3u) << "no desktop app: always the web";
    EXPECT_EQ(opened[1].host(), QStringLiteral("www.youtube.com"));
    launcher.launch(QStringLiteral("unknown"));
    EXPECT_EQ(opened.size() + started.size(), 4u);
}

TEST(GifSource, KeepsTheLastPathThatLoaded) {
    QTemporaryDir dir;
    const QString good = dir.filePath("cat.png");
    const QString other = dir.filePath("dog.png");
    QImage image(3, 3, QImage::Format_RGB32);
    image.fill(Qt::yellow);
    ASSERT_TRUE(image.save(good) && image.save(other));
    QFile notImage(dir.filePath("note.gif"));
    ASSERT_TRUE(notImage.open(QIODevice::WriteOnly));
    notImage.write("plain text");
    notImage.close();

    GifSource gif;
    QSignalSpy changes(&gif, &GifSource::sourceChanged);
    gif.setPath(good);
    EXPECT_EQ(gif.source(), QUrl::fromLocalFile(good));
    for (const QString& bad :
         {QString(), dir.filePath("missing.gif"), notImage.fileName(), dir.path()}) {
        gif.setPath(bad);
        EXPECT_EQ(gif.source(), QUrl::fromLocalFile(good)) << bad.toStdString();
    }
    gif.setPath(other);
    EXPECT_EQ(gif.source(), QUrl::fromLocalFile(other));
    EXPECT_EQ(changes.count(), 2);
}

} // namespace
} // namespace nimbrel
