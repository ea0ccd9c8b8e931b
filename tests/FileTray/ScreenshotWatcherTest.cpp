// The screenshot watchers: files written slowly or renamed into place (real inotify), the
// age limit, the folders watched, and clipboard images staged as files.
#include "app/FileTray/ScreenshotWatcher.h"
#include "app/FileTray/ScreenshotClipWatcher.h"
#include "platform/FolderWatcher/FakeFolderWatcher.h"
#include "platform/FolderWatcher/InotifyFolderWatcher.h"
#include "platform/Pasteboard/FakePasteboard.h"
#include "platform/Time/ManualClock.h"
#include "tests/support/PngWriter.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest/QTest>

namespace nimbrel::test {
namespace {

// Exercises the two sources of screenshots. The folder watcher gets events from real inotify or
// from a fake, drops what is too old, not an image or already reported, and passes the rest to
// onNew. The clipboard watcher checks a PNG, writes it to a staging folder and passes the file to
// onStaged. Real events arrive through the event loop, so those tests wait for a report, and to
// prove that something was not reported they first push a later file through. The clock is set to
// the present where real files are judged by age.
QByteArray pngBytes(QSize size, QColor colour) {
    return test::solidPng(size, colour);
}

// The checksum that PNG chunks carry, worked out bit by bit, so that a test can alter a header and
// still leave the chunk valid.
quint32 crc32(const QByteArray& bytes) {
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        // The cast matters where char is signed: a byte from 0x80 up would otherwise be widened
        // with ones and spoil the upper 24 bits.
        crc ^= quint8(byte);
        // The subtraction gives all ones when the lowest bit is set and zero when it is not, so
        // the polynomial is applied only to a bit of one that is shifted out.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

class ScreenshotWatcherTest : public ::testing::Test {
protected:
    ScreenshotWatcherTest() {
        // The files get their times from the real system, so a manual clock standing elsewhere
        // would make fresh files look old or far in the future.
        clock.setWall(QDateTime::currentDateTimeUtc());
        shots = dir.filePath(QStringLiteral("Screenshots"));
        QDir().mkpath(shots);
        watcher.onNew = [this](const QUrl& url) {
            reported << url.toLocalFile();
        };
    }
    // Returns as soon as there are enough reports. More may follow, so a test that expects an
    // exact number also calls settle.
    bool waitFor(qsizetype count) {
        return QTest::qWaitFor([&] { return reported.size() >= count; }, 5000);
    }
    // Lets whatever inotify still holds arrive: events of one folder come in order, so once
    // a file written now is reported, every earlier event has been handled.
    void settle() {
        // Numbered, because a path that has been reported once is not reported again and a second
        // wait on the same name would time out.
        const QString sentinel = shots + QStringLiteral("/sentinel-%1.png").arg(++m_sentinels);
        QFile file(sentinel);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(pngBytes({2, 2}, Qt::black));
        file.close();
        ASSERT_TRUE(QTest::qWaitFor([&] { return reported.contains(sentinel); }, 60000));
        // Taken out again so that the tests can compare the list with their own files alone.
        reported.removeAll(sentinel);
    }
    int m_sentinels = 0;

    QTemporaryDir dir;
    QString shots;
    ManualClock clock;
    InotifyFolderWatcher folders;
    // The function reads the path when the watcher asks for it. That is needed here, since the
    // path is filled in by the constructor's body, after this member has been built.
    ScreenshotWatcher watcher{folders, clock, [this] {
                                  return QStringList{shots};
                              }};
    QStringList reported;
};

TEST_F(ScreenshotWatcherTest, AFileWrittenSlowlyIsReportedOnceItIsComplete) {
    ASSERT_TRUE(folders.isValid());
    watcher.start(QString());
    const QString path = shots + QStringLiteral("/Screenshot 1.png");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const QByteArray bytes = pngBytes({64, 48}, Qt::red);
    file.write(bytes.left(20));
    // Pushes the first 20 bytes to the disk while the file stays open, so the folder sees a change
    // but no finished file.
    file.flush();
    settle();
    EXPECT_TRUE(reported.isEmpty()) << "still being written";
    file.write(bytes.mid(20));
    file.close();
    ASSERT_TRUE(waitFor(1));
    EXPECT_EQ(reported, QStringList{path});
    // Changed again later: the same path is not reported twice.
    QFile again(path);
    // Opening for writing and closing is enough to raise inotify's event for a finished file,
    // though not a byte has changed.
    ASSERT_TRUE(again.open(QIODevice::Append));
    again.close();
    settle();
    EXPECT_EQ(reported.size(), 1);
}

// The temporary is complete and closed under its hidden name before the rename, so its events do
// reach the watcher and have to be dropped by name.
TEST_F(ScreenshotWatcherTest, AFileRenamedIntoPlaceIsReportedAndItsTemporaryIsNot) {
    watcher.start(QString());
    const QString temporary = shots + QStringLiteral("/.shot.png.part");
    QFile file(temporary);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(pngBytes({32, 32}, Qt::blue));
    file.close();
    const QString final = shots + QStringLiteral("/shot.png");
    ASSERT_TRUE(QFile::rename(temporary, final));
    ASSERT_TRUE(waitFor(1));
    settle();
    EXPECT_EQ(reported, QStringList{final});
}

TEST_F(ScreenshotWatcherTest, OldFilesAndNonImagesAreNotScreenshots) {
    watcher.start(QString());
    // A photograph copied in with its old date.
    const QString old = dir.filePath(QStringLiteral("old.png"));
    QFile oldFile(old);
    ASSERT_TRUE(oldFile.open(QIODevice::WriteOnly));
    oldFile.write(pngBytes({8, 8}, Qt::green));
    // The bytes must be out before the time is set, or the write at closing would make the file
    // new again. The rename further down keeps the time.
    oldFile.flush();
    ASSERT_TRUE(oldFile.setFileTime(QDateTime::currentDateTime().addSecs(-61),
                                    QFileDevice::FileModificationTime));
    oldFile.close();
    ASSERT_TRUE(QFile::rename(old, shots + QStringLiteral("/old.png")));
    QFile text(shots + QStringLiteral("/notes.txt"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.close();
    // Written last: events of one folder keep their order, so when this file is reported the other
    // two have been dealt with.
    const QString fresh = shots + QStringLiteral("/fresh.png");
    QFile freshFile(fresh);
    ASSERT_TRUE(freshFile.open(QIODevice::WriteOnly));
    freshFile.write(pngBytes({8, 8}, Qt::green));
    freshFile.close();
    ASSERT_TRUE(waitFor(1));
    settle();
    EXPECT_EQ(reported, QStringList{fresh});
}

// Which folders are watched, and when a change of the setting starts over.
TEST(ScreenshotWatcherScope, TheChosenFolderIsWatchedBesideTheSystemOne) {
    ManualClock clock;
    FakeFolderWatcher folders;
    const QString system = QStringLiteral("/home/al/Pictures/Screenshots");
    ScreenshotWatcher watcher(folders, clock, [&] { return QStringList{system}; });

    // The chosen folder is the system one here, so it is listed once and there is no extra folder.
    watcher.start(system);
    EXPECT_EQ(folders.folders(), QStringList{system});
    EXPECT_FALSE(watcher.extraScope());

    const int before = folders.setCount;
    // A slash at the end does not make another folder. Restarting for it would needlessly forget
    // which files have been seen.
    watcher.restart(system + QStringLiteral("/"));
    EXPECT_EQ(folders.setCount, before) << "the same folder: no restart";

    watcher.restart(QStringLiteral("/home/al2/Shots"));
    EXPECT_EQ(folders.folders(), (QStringList{system, QStringLiteral("/home/al2/Shots")}));
    watcher.restart(QStringLiteral("/home/al/Pictures/Screenshots2"));
    EXPECT_EQ(watcher.extraScope(), QStringLiteral("/home/al/Pictures/Screenshots2"))
        << "a name that merely starts like the system folder is another folder";
    // An empty choice drops the extra folder and leaves the system's.
    watcher.restart(QString());
    EXPECT_EQ(folders.folders(), QStringList{system});
}

TEST(ScreenshotWatcherScope, ARestartForgetsWhatWasSeen) {
    QTemporaryDir dir;
    ManualClock clock(QDateTime::currentDateTimeUtc());
    FakeFolderWatcher folders;
    ScreenshotWatcher watcher(folders, clock, [&] { return QStringList{dir.path()}; });
    int reports = 0;
    watcher.onNew = [&](const QUrl&) {
        ++reports;
    };
    watcher.start(QString());
    const QString path = dir.filePath(QStringLiteral("a.png"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    folders.arrive(path);
    folders.arrive(path);
    EXPECT_EQ(reports, 1);
    // The folder has to differ from the current one, as a restart with the same folder does
    // nothing and the file would stay known.
    watcher.restart(QStringLiteral("/elsewhere"));
    // The fake delivers the path whatever folders are set, so the second report depends only on
    // the forgotten list.
    folders.arrive(path);
    EXPECT_EQ(reports, 2);
}

// A fresh home has none of the system's screenshot places: all are awaited, the first to
// appear is watched, and a better one that appears later takes over; the user's own folder
// is awaited beside them.
TEST(ScreenshotWatcherFreshHome, TheBestPlaceThatAppearsIsWatched) {
    QTemporaryDir home;
    ManualClock clock(QDateTime::currentDateTimeUtc());
    InotifyFolderWatcher folders;
    ASSERT_TRUE(folders.isValid());
    const QString screenshots = home.filePath(QStringLiteral("Pictures/Screenshots"));
    const QString pictures = home.filePath(QStringLiteral("Pictures"));
    const QString desktop = home.filePath(QStringLiteral("Desktop"));
    const QString mine = home.filePath(QStringLiteral("Mine/Shots"));
    // The order is the order of preference, best first.
    ScreenshotWatcher watcher(folders, clock, [&] {
        return QStringList{screenshots, pictures, desktop};
    });
    QStringList reported;
    watcher.onNew = [&](const QUrl& url) {
        reported << url.toLocalFile();
    };
    const auto save = [&](const QString& folder, const QString& name) {
        const QString path = folder + QLatin1Char('/') + name;
        // The file is closed when the lambda returns, and that close is what marks it as finished
        // for the watcher.
        QFile file(path);
        // ASSERT cannot be used here, since it returns without a value and this lambda returns the
        // path.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(pngBytes({4, 4}, Qt::red));
        return path;
    };
    const auto waitFor = [&](const QString& path) {
        return QTest::qWaitFor([&] { return reported.contains(path); }, 5000);
    };

    // None of the four folders exists yet, so starting must succeed with nothing to watch.
    watcher.start(mine);
    EXPECT_EQ(watcher.wantedFolders(), (QStringList{screenshots, pictures, desktop, mine}));
    EXPECT_TRUE(watcher.folders().isEmpty());
    EXPECT_EQ(watcher.systemFolder(), desktop) << "the last place while none exists";

    ASSERT_TRUE(QDir().mkpath(desktop));
    ASSERT_TRUE(QTest::qWaitFor([&] { return watcher.folders() == QStringList{desktop}; }, 60000));
    ASSERT_TRUE(waitFor(save(desktop, QStringLiteral("a.png"))));

    // A screenshot tool makes its folder: it takes over from the desktop.
    ASSERT_TRUE(QDir().mkpath(screenshots));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return watcher.folders() == QStringList{screenshots}; }, 60000));
    // The places ranked below the one in use are no longer waited for, while the user's own folder
    // still is.
    EXPECT_EQ(watcher.wantedFolders(), (QStringList{screenshots, mine}));
    // Saved before c.png, whose report is then waited for, which gives a mistaken report of this
    // file time to show.
    const QString ignored = save(desktop, QStringLiteral("b.png"));
    ASSERT_TRUE(waitFor(save(screenshots, QStringLiteral("c.png"))));
    EXPECT_FALSE(reported.contains(ignored)) << "the desktop is no longer a screenshot place";

    // The user's own folder, made later, with a screenshot already in it.
    ASSERT_TRUE(QDir().mkpath(mine));
    // The file may be there before the new folder is watched, so it can be found by looking
    // through the folder, by an event or by both.
    const QString first = save(mine, QStringLiteral("d.png"));
    ASSERT_TRUE(waitFor(first));
    EXPECT_EQ(watcher.folders(), (QStringList{screenshots, mine}));
    EXPECT_EQ(reported.count(first), 1) << "reported once, however it was found";
}

class ClipWatcherTest : public ::testing::Test {
protected:
    ClipWatcherTest() {
        watcher.onStaged = [this](const QUrl& url, CaptureOrigin) {
            staged << url.toLocalFile();
        };
        watcher.start();
    }
    // Waits until no write is outstanding and returns false after five seconds, so callers must
    // assert the result before they read the list.
    bool idle() {
        return QTest::qWaitFor([&] { return watcher.pendingWrites() == 0; }, 5000);
    }

    QTemporaryDir dir;
    ManualClock clock;
    FakePasteboard pasteboard;
    // Comes after the folder, the clock and the pasteboard, since its initialiser uses all three.
    ScreenshotClipWatcher watcher{pasteboard, dir.filePath(QStringLiteral("staging")), clock};
    QStringList staged;
};

TEST_F(ClipWatcherTest, APngOnThePasteboardIsStagedAsAFile) {
    const QByteArray png = pngBytes({120, 80}, Qt::magenta);
    pasteboard.copyPng(png);
    QCoreApplication::processEvents();
    ASSERT_TRUE(idle());
    ASSERT_EQ(staged.size(), 1);
    QFile file(staged[0]);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The staged file holds the copied bytes themselves, not a picture decoded and encoded anew.
    EXPECT_EQ(file.readAll(), png);
    EXPECT_TRUE(staged[0].endsWith(QLatin1String(".png")));
    EXPECT_EQ(QFileInfo(staged[0]).dir().path(), dir.filePath(QStringLiteral("staging")));
}

TEST_F(ClipWatcherTest, TextsBrokenImagesAndTheSameImageAgainAreNot) {
    const QByteArray png = pngBytes({10, 10}, Qt::cyan);
    pasteboard.copyPng(png);
    // Events run after each copy, so that the watcher can take up each one before the next
    // replaces it.
    QCoreApplication::processEvents();
    pasteboard.copyText("hello");
    QCoreApplication::processEvents();
    // A text lay in between, so the picture has to be compared with the last picture and not just
    // with the last clipboard content.
    pasteboard.copyPng(png);
    QCoreApplication::processEvents();
    // The eight signature bytes are right but no header follows. The length is 8 + 9 = 17.
    pasteboard.copyPng(QByteArray("\x89PNG\r\n\x1a\ntruncated", 17));
    QCoreApplication::processEvents();
    ASSERT_TRUE(idle());
    EXPECT_EQ(staged.size(), 1);
}

TEST(ClipWatcherPng, OnlyPngHeadersWithinTheSizeLimitPass) {
    EXPECT_TRUE(ScreenshotClipWatcher::isAcceptablePng(pngBytes({4, 4}, Qt::red)));
    EXPECT_FALSE(ScreenshotClipWatcher::isAcceptablePng("GIF89a"));
    // A PNG whose header claims 100000 × 100000 pixels (its checksum made to match).
    QByteArray huge = pngBytes({1, 1}, Qt::red);
    // Width and height, highest byte first: 0x000186A0 is 100000.
    const char dims[] = {0, 1, char(0x86), char(0xA0), 0, 1, char(0x86), char(0xA0)};
    // The width starts at byte 16, after 8 bytes of signature, 4 of chunk length and 4 of chunk
    // type.
    huge.replace(16, 8, QByteArray(dims, 8));
    const quint32 crc = crc32(huge.mid(12, 17)); // "IHDR" and its 13 bytes
    // The checksum follows the 13 data bytes at 16 + 13 = 29 and is also stored highest byte
    // first. With it matching, the picture is refused for its size and not as damaged.
    for (int i = 0; i < 4; ++i)
        huge[29 + i] = char(crc >> (24 - 8 * i));
    EXPECT_FALSE(ScreenshotClipWatcher::isAcceptablePng(huge));
    // The same picture unaltered passes, so the refusal above comes from the changed dimensions.
    QByteArray fine = pngBytes({1, 1}, Qt::red);
    EXPECT_TRUE(ScreenshotClipWatcher::isAcceptablePng(fine));
}

} // namespace
} // namespace nimbrel::test
