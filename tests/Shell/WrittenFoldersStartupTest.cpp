// The application's start-up cleans every folder that earlier runs wrote into of the
// temporaries their killed writes left, the game's save folder among them, and nothing
// else; and it lists the folders it writes into for the next start.
#include "app/Application/IslandQmlPlugins.h"
#include "app/Application/SettingsQmlPlugins.h"

Q_IMPORT_QML_PLUGIN(NimbrelShellPlugin)

#include "app/Pokemon/Store/PokemonStore.h"
#include "platform/Storage/AtomicFile.h"
#include "platform/Storage/Paths.h"
#include "platform/Storage/WrittenFolders.h"
#include "tests/support/StartupFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <ctime>

#include <fcntl.h>
#include <sys/stat.h>

namespace nimbrel::test {
namespace {

class WrittenFoldersStartup : public StartupFixture {
protected:
    static void plant(const QString& path, bool old) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'x'));
        file.close();
        const std::time_t when = std::time(nullptr) - (old ? 3600 : 0);
        const timespec stamps[2] = {{when, 0}, {when, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), stamps, 0), 0);
    }
};

TEST_F(WrittenFoldersStartup, StaleTemporariesOfEarlierRunsGoAtStartAndNothingElse) {
    const QString game = QFileInfo(PokemonStore::defaultFile()).path();
    ASSERT_FALSE(game.isEmpty());
    const QString list = Paths::current().writtenFoldersFile();
    ASSERT_TRUE(Paths::ensurePrivateDir(QFileInfo(list).path()));

    // An earlier run saved the game, then was killed while saving it again.
    atomic::recordWrittenFolders(QFile::encodeName(list).toStdString());
    ASSERT_TRUE(writeFileAtomically(game + QStringLiteral("/earlier.json"), "saved"));
    atomic::stopRecordingWrittenFolders();
    const QStringList stale{QStringLiteral("collection.v1.json.nbtmp-a1B2c3"),
                            QStringLiteral("collection.v1.json.nbtmp-Zz9Yy8")};
    const QStringList kept{QStringLiteral("earlier.json"), QStringLiteral("notes.txt"),
                           QStringLiteral("collection.v1.json.nbtmp-Fresh1")};
    for (const QString& name : stale)
        plant(game + QLatin1Char('/') + name, true);
    plant(game + QStringLiteral("/notes.txt"), true);
    // Another process's write that is only starting.
    plant(game + QStringLiteral("/collection.v1.json.nbtmp-Fresh1"), false);
    // A folder no run of ours wrote into is not ours to clean.
    const QString foreign = home.path() + QStringLiteral("/Documents");
    ASSERT_TRUE(QDir().mkpath(foreign));
    plant(foreign + QStringLiteral("/report.odt.nbtmp-a1B2c3"), true);

    LogCapture log({QStringLiteral("nimbrel.shell")}, QtInfoMsg);
    AppDelegate delegate(*settings, defaults);
    delegate.applicationDidFinishLaunching();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return log.count(QStringLiteral("Storage: looked through")) > 0; }, 60000))
        << log.texts().join('\n').toStdString();
    EXPECT_EQ(log.count(QStringLiteral("removed 2 stale temporary file(s)")), 1)
        << log.texts().join('\n').toStdString();
    for (const QString& name : stale)
        EXPECT_FALSE(QFileInfo::exists(game + QLatin1Char('/') + name)) << name.toStdString();
    for (const QString& name : kept)
        EXPECT_TRUE(QFileInfo::exists(game + QLatin1Char('/') + name)) << name.toStdString();
    EXPECT_TRUE(QFileInfo::exists(foreign + QStringLiteral("/report.odt.nbtmp-a1B2c3")));

    // What this run writes is listed for the next start.
    const QString elsewhere = home.path() + QStringLiteral("/Exports");
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    ASSERT_TRUE(writeFileAtomically(elsewhere + QStringLiteral("/card.png"), "png"));
    QFile written(list);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = written.readAll().split('\n');
    EXPECT_TRUE(lines.contains(QFile::encodeName(QFileInfo(elsewhere).canonicalFilePath())));
    EXPECT_TRUE(lines.contains(QFile::encodeName(QFileInfo(game).canonicalFilePath())));
}

} // namespace
} // namespace nimbrel::test
