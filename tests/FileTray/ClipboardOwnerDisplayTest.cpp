// Who put a picture on the clipboard, on a real X display: a stand-in program that names
// itself the ways programs do (its command name, its window's class, on the owner window or
// on the client leader it names) is known for a screenshot tool or not, and a picture on the
// clipboard is staged with who put it there; xclip, which holds whatever it is fed, is never
// a screenshot tool.
#include "app/FileTray/ScreenshotClipWatcher.h"
#include "app/FileTray/ScreenshotTools.h"
#include "platform/Pasteboard/ClipboardOwner.h"
#include "platform/Pasteboard/QtPasteboard.h"
#include "platform/Time/ManualClock.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include <memory>

namespace nimbrel::test {
namespace {

struct Owner {
    const char* what;
    // The stand-in's naming arguments; empty: xclip copies the picture.
    QStringList naming;
    bool screenshotTool;
    // A name the lookup must find among the process names; empty: none asked for.
    QString processName;
};

const Owner kOwners[] = {
    {"a screenshot tool by its command name", {"--comm", "flameshot"}, true, "flameshot"},
    // The kernel keeps 15 bytes: "xfce4-screensho".
    {"a long command name cut short", {"--comm", "xfce4-screenshooter"}, true, "xfce4-screensho"},
    {"a screenshot tool by its window class",
     {"--comm", "qt-app", "--class", "spectacle", "spectacle"},
     true,
     "qt-app"},
    {"the class on the client leader",
     {"--comm", "gtk-app", "--class", "gnome-screenshot", "Gnome-screenshot", "--on-leader"},
     true,
     {}},
    {"the process named by the leader's _NET_WM_PID",
     {"--comm", "shutter", "--pid", "--on-leader"},
     true,
     "shutter"},
    {"another program, fully named",
     {"--comm", "photo-viewer", "--class", "viewer", "Viewer", "--pid"},
     false,
     "photo-viewer"},
    {"xclip", {}, false, {}},
};

class ClipboardOwnerDisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (QStandardPaths::findExecutable(QStringLiteral("xclip")).isEmpty())
            GTEST_SKIP() << "xclip is not installed";
        owner = createX11ClipboardOwner();
        ASSERT_TRUE(owner) << "no X display";
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        ASSERT_TRUE(image.save(pngPath()));
    }
    void TearDown() override {
        if (probe.state() != QProcess::NotRunning) {
            probe.kill();
            probe.waitForFinished(5000);
        }
    }

    QString pngPath() const { return dir.filePath(QStringLiteral("picture.png")); }

    // The owner copies the picture; true once the clipboard is its own.
    bool copy(const Owner& row) {
        if (probe.state() != QProcess::NotRunning) {
            probe.kill();
            probe.waitForFinished(5000);
        }
        if (row.naming.isEmpty()) {
            QProcess xclip;
            xclip.start(QStringLiteral("xclip"),
                        {QStringLiteral("-selection"), QStringLiteral("clipboard"),
                         QStringLiteral("-t"), QStringLiteral("image/png"), pngPath()});
            // xclip forks to serve the selection, and its child takes it a moment later.
            return xclip.waitForFinished(5000) && xclip.exitCode() == 0 &&
                   QTest::qWaitFor([&] { return owner->current().has_value(); }, 5000);
        }
        probe.start(QString::fromLocal8Bit(qgetenv("NIMBREL_CLIPBOARD_PROBE")),
                    QStringList{QStringLiteral("--png"), pngPath()} + row.naming);
        return QTest::qWaitFor(
                   [&] {
                       return probe.readAllStandardOutput().contains("ready") ||
                              probe.state() == QProcess::NotRunning;
                   },
                   5000) &&
               probe.state() == QProcess::Running;
    }

    QTemporaryDir dir;
    std::unique_ptr<ClipboardOwner> owner;
    QProcess probe;
};

TEST_F(ClipboardOwnerDisplayTest, TheOwnersNamesTellAScreenshotToolFromAnyOtherProgram) {
    for (const Owner& row : kOwners) {
        SCOPED_TRACE(row.what);
        ASSERT_TRUE(copy(row)) << probe.readAllStandardError().toStdString();
        const std::optional<ClipboardOwnerInfo> info = owner->current();
        ASSERT_TRUE(info);
        EXPECT_NE(info->window, 0u);
        if (!row.processName.isEmpty()) {
            EXPECT_TRUE(info->processNames.contains(row.processName))
                << info->processNames.join(' ').toStdString();
        }
        EXPECT_EQ(ScreenshotTools::isScreenshotTool(*info), row.screenshotTool)
            << info->processNames.join(' ').toStdString() << " / "
            << info->classNames.join(' ').toStdString();
    }
}

TEST_F(ClipboardOwnerDisplayTest, APictureIsStagedWithWhoPutItThere) {
    QtPasteboard pasteboard{QGuiApplication::clipboard()};
    ManualClock clock;
    ScreenshotClipWatcher watcher(pasteboard, dir.filePath(QStringLiteral("staging")), clock,
                                  owner.get());
    std::optional<CaptureOrigin> staged;
    watcher.onStaged = [&](const QUrl&, CaptureOrigin origin) {
        staged = origin;
    };
    watcher.start();
    // The same picture twice in a row is staged once: each owner copies a picture of its own.
    int shade = 0;
    for (const Owner& row : {kOwners[0], kOwners[5], kOwners[6], kOwners[2]}) {
        SCOPED_TRACE(row.what);
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(QColor(40 * ++shade, 90, 30));
        ASSERT_TRUE(image.save(pngPath()));
        staged.reset();
        ASSERT_TRUE(copy(row)) << probe.readAllStandardError().toStdString();
        ASSERT_TRUE(QTest::qWaitFor([&] { return staged.has_value(); }, 60000));
        EXPECT_EQ(*staged,
                  row.screenshotTool ? CaptureOrigin::screenshotTool : CaptureOrigin::otherProgram);
    }
}

} // namespace
} // namespace nimbrel::test
