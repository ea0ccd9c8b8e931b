// The folder watcher on real inotify: a folder asked for before it exists is watched from
// the moment it appears however it appears (made several levels at once, made with its file
// already in it, moved into place), again after it is removed and made anew, and the awaited
// folder's parent reports no files of its own.
#include "platform/FolderWatcher/InotifyFolderWatcher.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace nimbrel {
namespace {

// Generous: only a broken watcher waits this long.
constexpr int kWaitMs = 5000;

bool write(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("x") == 1;
}

class FolderWatcherTest : public ::testing::Test {
protected:
    FolderWatcherTest() {
        QObject::connect(&watcher, &FolderWatcher::fileArrived,
                         [this](const QString& path) { arrived << path; });
    }
    QString at(const QString& relative) const { return dir.filePath(relative); }
    bool waitFor(const QString& path) {
        return QTest::qWaitFor([&] { return arrived.contains(path); }, kWaitMs);
    }

    QTemporaryDir dir;
    InotifyFolderWatcher watcher;
    QStringList arrived;
};

TEST_F(FolderWatcherTest, AFolderAskedForBeforeItExistsIsWatchedOnceItAppears) {
    ASSERT_TRUE(watcher.isValid());
    const QString folder = at(QStringLiteral("Pictures/Screenshots"));
    const struct {
        const char* how;
        // Makes `folder` and answers the file to expect (written in it after or before).
        std::function<QString()> make;
    } ways[] = {
        {"made two levels at once, the file written after the watcher saw it",
         [&] {
             QDir().mkpath(folder);
             EXPECT_TRUE(QTest::qWaitFor([&] { return !watcher.folders().isEmpty(); }, kWaitMs));
             const QString file = folder + QStringLiteral("/later.png");
             EXPECT_TRUE(write(file));
             return file;
         }},
        {"made with its file already in it",
         [&] {
             QDir().mkpath(folder);
             const QString file = folder + QStringLiteral("/at-once.png");
             EXPECT_TRUE(write(file));
             return file;
         }},
        {"moved into place with a file in it",
         [&] {
             const QString staging = at(QStringLiteral("staging"));
             QDir().mkpath(staging);
             EXPECT_TRUE(write(staging + QStringLiteral("/moved.png")));
             QDir().mkpath(at(QStringLiteral("Pictures")));
             EXPECT_TRUE(QDir().rename(staging, folder));
             return folder + QStringLiteral("/moved.png");
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        QDir(at(QStringLiteral("Pictures"))).removeRecursively();
        arrived.clear();
        EXPECT_TRUE(watcher.setFolders({folder}).isEmpty());
        EXPECT_EQ(watcher.awaitedThrough(), QStringList{QDir::cleanPath(dir.path())});
        QSignalSpy changed(&watcher, &FolderWatcher::foldersChanged);

        const QString file = way.make();
        ASSERT_TRUE(waitFor(file));
        EXPECT_EQ(watcher.folders(), QStringList{folder});
        EXPECT_GE(changed.count(), 1);
        EXPECT_TRUE(watcher.awaitedThrough().isEmpty());
    }
}

TEST_F(FolderWatcherTest, AFolderRemovedAndMadeAnewIsWatchedAgain) {
    const QString folder = at(QStringLiteral("Shots"));
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_EQ(watcher.setFolders({folder}), QStringList{folder});

    ASSERT_TRUE(QDir(folder).removeRecursively());
    ASSERT_TRUE(QTest::qWaitFor([&] { return watcher.folders().isEmpty(); }, kWaitMs));
    EXPECT_EQ(watcher.awaitedThrough(), QStringList{QDir::cleanPath(dir.path())});

    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !watcher.folders().isEmpty(); }, kWaitMs));
    const QString file = folder + QStringLiteral("/again.png");
    ASSERT_TRUE(write(file));
    ASSERT_TRUE(waitFor(file));
}

TEST_F(FolderWatcherTest, TheParentOfAnAwaitedFolderReportsNoFiles) {
    const QString folder = at(QStringLiteral("Pictures"));
    watcher.setFolders({folder});
    ASSERT_TRUE(write(at(QStringLiteral("beside.png"))));
    ASSERT_TRUE(QDir().mkpath(at(QStringLiteral("Other"))));
    // Events come in order: once the folder's own file is reported, the parent's file has
    // been seen and left out.
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !watcher.folders().isEmpty(); }, kWaitMs));
    const QString file = folder + QStringLiteral("/mine.png");
    ASSERT_TRUE(write(file));
    ASSERT_TRUE(waitFor(file));
    EXPECT_EQ(arrived, QStringList{file});
}

} // namespace
} // namespace nimbrel
