// New screenshots into the tray and the quick upload: the two routing switches, the island
// under the pointer, duplicates, clipboard captures and their saved twins, and our copies.
#include "tests/Shell/ShellFixture.h"

#include "app/FileTray/QuickUploadList.h"
#include "app/FileTray/ScreenshotClipWatcher.h"
#include "tests/support/PngWriter.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QtTest/QTest>

#include <string_view>

namespace nimbrel::test {
namespace {

using namespace std::chrono_literals;
using SettingsValues::PanelTab;

// Pictures share one colour, so size is what tells two captures apart: equal sizes can pass for
// the same shot, while a different size makes a new one.
QByteArray pngBytes(QSize size) {
    return test::solidPng(size, Qt::darkCyan);
}

// The base fixture makes the controller on the first controller() call, so a test sets screens,
// settings and files first, then calls it so that something is listening when a shot arrives.
class ScreenshotRoutingTest : public ShellFixture {
protected:
    ScreenshotRoutingTest() {
        QDir().mkpath(systemShots());
        // Files on disk carry real modification times, so the fake wall clock has to start at the
        // real present for their ages to make sense.
        clock.setWall(QDateTime::currentDateTimeUtc());
    }
    // A screenshot tool saves a file of that size into `folder` (the system one by default).
    QUrl saveShot(const QString& name, QSize size = {64, 40}, QString folder = {}) {
        // A default argument cannot call a member function of this object, so an empty folder
        // stands for the system one.
        if (folder.isEmpty())
            folder = systemShots();
        QDir().mkpath(folder);
        const QString path = QDir(folder).filePath(name);
        QFile file(path);
        // EXPECT rather than ASSERT, because a fatal assertion returns void and this helper
        // returns a URL.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(pngBytes(size));
        file.close();
        // The test announces the arrival itself, after close() has flushed the bytes, so whoever
        // opens the file finds a complete picture.
        folders.arrive(path);
        return QUrl::fromLocalFile(path);
    }
    // A screenshot tool puts a capture of that size on the clipboard.
    void clipShot(QSize size) {
        pasteboard.copyPng(pngBytes(size));
        // Clipboard notices still queued must run before the wait, or a count of zero could mean
        // that the write has not begun. The wait is in real time; advance() moves the scheduler's
        // time.
        QCoreApplication::processEvents();
        ASSERT_TRUE(QTest::qWaitFor(
            [this] { return controller().clipWatcher()->pendingWrites() == 0; }, 60000));
        QCoreApplication::processEvents();
    }
    // A store folder that does not exist yet gives an empty list, so emptiness can be checked
    // without creating it.
    QStringList storeFiles() const { return QDir(screenshotStore()).entryList(QDir::Files); }
};

TEST_F(ScreenshotRoutingTest, IntoTheTrayWithEveryIslandOnItsTabAndAFlash) {
    screens.setScreens({mainScreen(), rightScreen()});
    settings->setScreenshotShowSeconds(3);
    controller();
    const QUrl shot = saveShot(QStringLiteral("Screenshot 1.png"));
    EXPECT_EQ(fileTray.files(), QList<QUrl>{shot});
    EXPECT_EQ(island(0).tab(), PanelTab::khay);
    EXPECT_EQ(island(1).tab(), PanelTab::khay);
    EXPECT_TRUE(settings->screenshotFlash());
    // The flash must last the whole setting: at 2.9 s it is still on, and the next 0.1 s completes
    // the 3 s and ends it.
    advance(2.9);
    EXPECT_TRUE(settings->screenshotFlash());
    advance(0.1);
    EXPECT_FALSE(settings->screenshotFlash());
}

TEST_F(ScreenshotRoutingTest, NoFlashWithZeroSeconds) {
    // Zero takes away the flash alone: the shot still enters the tray and the island still changes
    // tab.
    settings->setScreenshotShowSeconds(0);
    controller();
    saveShot(QStringLiteral("a.png"));
    EXPECT_EQ(fileTray.count(), 1);
    EXPECT_EQ(island().tab(), PanelTab::khay);
    EXPECT_FALSE(settings->screenshotFlash());
}

TEST_F(ScreenshotRoutingTest, UploadRoutingUsesTheIslandUnderThePointer) {
    screens.setScreens({mainScreen(), rightScreen()});
    settings->setScreenshotAutoUpload(true);
    settings->setScreenshotShowSeconds(4);
    // The right screen covers x from 1440 to 2720 and y from 0 to 800, so this point belongs to
    // island 1. It is set before the shot arrives, when the target is chosen.
    pointer = QPointF(2000, 400);
    controller();
    const QUrl shot = saveShot(QStringLiteral("b.png"));
    EXPECT_EQ(island(1).quickUploadCount(), 1);
    EXPECT_EQ(island(0).quickUploadCount(), 0);
    EXPECT_EQ(island(1).tab(), PanelTab::khay);
    EXPECT_EQ(island(0).tab(), PanelTab::nook) << "only the targeted island changes tab";
    EXPECT_EQ(fileTray.files(), QList<QUrl>{shot});
    EXPECT_FALSE(settings->screenshotFlash());

    ASSERT_EQ(uploader.calls.size(), 1u);
    // The fake upload finishes when the test says so; 0 is the index of the recorded call. Success
    // puts the link on the pasteboard.
    uploader.succeed(0, "https://files.example/b.png");
    EXPECT_EQ(pasteboard.text(), "https://files.example/b.png");
    advance(4);
    EXPECT_EQ(island(1).quickUploadCount(), 0) << "closed by itself after the delay";
}

TEST_F(ScreenshotRoutingTest, UploadRoutingWithoutTheTrayOnlyUploads) {
    settings->setScreenshotAutoUpload(true);
    settings->setScreenshotToTrayEnabled(false);
    controller();
    saveShot(QStringLiteral("c.png"));
    EXPECT_EQ(island().quickUploadCount(), 1);
    EXPECT_EQ(fileTray.count(), 0);
    // With the tray left out the tab stays where it was, although the island holds a quick upload.
    EXPECT_EQ(island().tab(), PanelTab::nook);
}

TEST_F(ScreenshotRoutingTest, TheSameNameWithinThirtySecondsIsOfferedOnce) {
    const QString extra = shotsRoot.filePath(QStringLiteral("Elsewhere"));
    settings->setScreenshotFolder(extra);
    controller();
    saveShot(QStringLiteral("same.png"));
    advance(29.9);
    // The repeat lies in another folder, so the file name and not the full path makes it a
    // duplicate.
    saveShot(QStringLiteral("same.png"), {64, 40}, extra);
    EXPECT_EQ(fileTray.count(), 1);
    // This reaches 30 s after the first shot. The repeat dropped at 29.9 s must not have restarted
    // the count, or the next shot would be dropped too.
    advance(0.1);
    // Emptied so that a count of 1 below can come from the third shot alone.
    fileTray.clear();
    saveShot(QStringLiteral("same.png"), {64, 40}, shotsRoot.filePath(QStringLiteral("Third")));
    EXPECT_EQ(fileTray.count(), 1) << "30 s later it counts again";
}

TEST_F(ScreenshotRoutingTest, AClipboardCaptureIsCopiedAtOnceAndOfferedLater) {
    controller();
    clipShot({90, 60});
    ASSERT_EQ(storeFiles().size(), 1);
    EXPECT_EQ(controller().pendingClipCount(), 1);
    EXPECT_EQ(fileTray.count(), 0);
    // The copy on disk exists from the start, but the tray waits for a possible saved twin; 3.5 s
    // is past that wait.
    advance(3.5);
    ASSERT_EQ(fileTray.count(), 1);
    EXPECT_EQ(QFileInfo(fileTray.files()[0].toLocalFile()).dir().path(), screenshotStore());
    EXPECT_EQ(island().tab(), PanelTab::khay);
}

TEST_F(ScreenshotRoutingTest, ASavedTwinWithinTheHandOverIsTheOneOffered) {
    controller();
    clipShot({90, 60});
    advance(1);
    // Same size as the clipboard capture and 1 s after it, so it counts as the twin and replaces
    // the waiting copy.
    const QUrl saved = saveShot(QStringLiteral("Screenshot.png"), {90, 60});
    EXPECT_TRUE(storeFiles().isEmpty()) << "our copy is deleted";
    // Goes 4 s past the capture, when a copy still waiting would have been offered as a second
    // entry.
    advance(3);
    EXPECT_EQ(fileTray.files(), QList<QUrl>{saved});
}

TEST_F(ScreenshotRoutingTest, AClipboardTwinAfterTheSavedShotIsDropped) {
    controller();
    const QUrl saved = saveShot(QStringLiteral("Screenshot.png"), {90, 60});
    clipShot({90, 60});
    advance(4);
    EXPECT_EQ(fileTray.files(), QList<QUrl>{saved});
    EXPECT_TRUE(storeFiles().isEmpty());
    // 30 by 30 matches no earlier picture, so it goes through the wait and is offered.
    clipShot({30, 30});
    advance(4);
    EXPECT_EQ(fileTray.count(), 2) << "another capture is no twin";
}

// With the upload on, only a screenshot tool's picture on the clipboard goes up by itself;
// any other program's enters the tray (when the tray takes screenshots) and waits for the
// user, and with the tray off it is not even kept.
TEST_F(ScreenshotRoutingTest, OnlyAScreenshotToolsClipboardPictureIsUploadedByItself) {
    const struct {
        const char* owner; // the program holding the clipboard; none: nobody known
        bool tray;
        bool uploaded;
        bool inTray;
    } rows[] = {
        {"flameshot", true, true, true}, {"flameshot", false, true, false},
        {"eog", true, false, true},      {"eog", false, false, false},
        {"xclip", true, false, true},    {nullptr, true, false, true},
        {nullptr, false, false, false},
    };
    settings->setScreenshotShowSeconds(2);
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.owner ? row.owner : "nobody") +
                     (row.tray ? " / tray on" : " / tray off"));
        settings->setScreenshotAutoUpload(true);
        settings->setScreenshotToTrayEnabled(row.tray);
        if (row.owner)
            clipboardOwner.ownedBy(QString::fromLatin1(row.owner));
        else
            clipboardOwner.owner.reset();
        // The first row makes the controller and later rows reuse it, so the switches must also
        // take effect while it runs.
        controller();
        // Calls, tray and stored copies are emptied for each row, so the counts below belong to
        // that row and its upload has index 0.
        uploader.calls.clear();
        fileTray.clear();
        for (const QString& name : storeFiles())
            QFile::remove(QDir(screenshotStore()).filePath(name));

        // The row index widens the picture, from 50 to 56 pixels over the seven rows, so no
        // capture passes for a twin of an earlier one.
        clipShot({50 + int(&row - rows), 30});
        advance(3.5);
        EXPECT_EQ(uploader.calls.size(), row.uploaded ? 1u : 0u);
        EXPECT_EQ(island().quickUploadCount(), row.uploaded ? 1 : 0);
        EXPECT_EQ(fileTray.count(), row.inTray ? 1 : 0);
        // The condition groups as (uploaded or inTray): one copy is kept if either use needs it,
        // none otherwise.
        EXPECT_EQ(storeFiles().size(), row.uploaded || row.inTray ? 1 : 0)
            << "another program's picture is not kept for nothing";
        if (row.uploaded)
            uploader.succeed(0, "https://files.example/shot.png");
        // Longer than the 2 s show time, so a finished upload has left the island before the next
        // row counts again.
        advance(3);
        ASSERT_EQ(island().quickUploadCount(), 0);
    }
}

TEST_F(ScreenshotRoutingTest, TwoCapturesOfOneSecondGetTwoCopies) {
    controller();
    clipShot({20, 20});
    // No scheduler time passes between the captures, so their copies need different names or one
    // would overwrite the other. The extra pixel of width keeps them from being twins.
    clipShot({21, 20});
    EXPECT_EQ(storeFiles().size(), 2);
    advance(3.5);
    EXPECT_EQ(fileTray.count(), 2);
}

TEST_F(ScreenshotRoutingTest, BothSwitchesOffLeaveEverythingAlone) {
    // Just the tray switch is set; the test relies on automatic upload being off by default.
    settings->setScreenshotToTrayEnabled(false);
    controller();
    saveShot(QStringLiteral("x.png"));
    clipShot({40, 40});
    advance(4);
    EXPECT_EQ(fileTray.count(), 0);
    EXPECT_TRUE(storeFiles().isEmpty());
    EXPECT_EQ(island().tab(), PanelTab::nook);
}

TEST_F(ScreenshotRoutingTest, CopiesOlderThanAWeekAreRemovedAtStart) {
    // The store is filled before controller() runs, because the clean-up happens when the
    // controller is made.
    QDir().mkpath(screenshotStore());
    for (const char* name : {"old.png", "recent.png"}) {
        QFile file(QDir(screenshotStore()).filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The string_view compares the characters; two const char pointers would compare
        // addresses.
        if (name == std::string_view("old.png")) {
            // Qt needs the file open to set its time. Eight days is past the week, while the other
            // file keeps its fresh time and survives.
            ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addDays(-8),
                                         QFileDevice::FileModificationTime));
        }
    }
    controller();
    EXPECT_EQ(storeFiles(), QStringList{"recent.png"});
}

TEST_F(ScreenshotRoutingTest, ChangingTheFolderSettingRestartsTheWatcher) {
    controller();
    const QString extra = shotsRoot.filePath(QStringLiteral("Mine"));
    QDir().mkpath(extra);
    // Changed while the controller is running, so the new folder must reach the watcher without a
    // restart of the application.
    settings->setScreenshotFolder(extra);
    EXPECT_TRUE(folders.folders().contains(extra));
}

} // namespace
} // namespace nimbrel::test
