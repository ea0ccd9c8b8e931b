// The system pasteboard on a real X display: another application's copies (xclip) move the
// counter and are read, a password manager's secret is known as one, and a PNG put on the
// clipboard is staged as a screenshot file.
#include "app/FileTray/ScreenshotClipWatcher.h"
#include "platform/Pasteboard/QtPasteboard.h"
#include "platform/Time/ManualClock.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest/QTest>

namespace nimbrel::test {
namespace {

// Another application copies: xclip owns the clipboard until the next copy.
bool xclip(const QStringList& arguments, const QByteArray& input) {
    QProcess process;
    process.start(QStringLiteral("xclip"), arguments);
    if (!process.waitForStarted(3000))
        return false;
    process.write(input);
    process.closeWriteChannel();
    // xclip forks to serve the selection; the parent ends once it has taken it.
    return process.waitForFinished(3000) && process.exitCode() == 0;
}

class PasteboardDisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (QStandardPaths::findExecutable(QStringLiteral("xclip")).isEmpty())
            GTEST_SKIP() << "xclip is not installed";
    }
    QtPasteboard pasteboard{QGuiApplication::clipboard()};
};

TEST_F(PasteboardDisplayTest, AnotherApplicationsCopyIsSeenAndRead) {
    QSignalSpy changed(&pasteboard, &Pasteboard::changed);
    const qint64 before = pasteboard.changeCount();
    ASSERT_TRUE(xclip({"-selection", "clipboard"}, "copied elsewhere"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return changed.count() > 0; }, 60000));
    EXPECT_GT(pasteboard.changeCount(), before);
    EXPECT_EQ(pasteboard.text(), "copied elsewhere");
    EXPECT_FALSE(pasteboard.concealed());
    EXPECT_TRUE(pasteboard.pngImage(1024).isEmpty());
}

TEST_F(PasteboardDisplayTest, OurOwnWriteMovesTheCounterAtOnce) {
    const qint64 before = pasteboard.changeCount();
    pasteboard.setText(QStringLiteral("https://files.example/a"));
    EXPECT_GT(pasteboard.changeCount(), before);
    EXPECT_EQ(pasteboard.text(), "https://files.example/a");
}

TEST_F(PasteboardDisplayTest, APasswordManagersSecretIsKnownAsOne) {
    auto* data = new QMimeData;
    data->setText(QStringLiteral("hunter2"));
    data->setData(QStringLiteral("x-kde-passwordManagerHint"), "secret");
    QGuiApplication::clipboard()->setMimeData(data);
    EXPECT_TRUE(pasteboard.concealed());
}

TEST_F(PasteboardDisplayTest, APngOnTheClipboardIsStaged) {
    QTemporaryDir dir;
    QImage image(48, 32, QImage::Format_RGB32);
    image.fill(Qt::cyan);
    const QString source = dir.filePath(QStringLiteral("shot.png"));
    ASSERT_TRUE(image.save(source));
    QFile file(source);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray png = file.readAll();

    ManualClock clock;
    ScreenshotClipWatcher watcher(pasteboard, dir.filePath(QStringLiteral("staging")), clock);
    QStringList staged;
    watcher.onStaged = [&](const QUrl& url, CaptureOrigin) {
        staged << url.toLocalFile();
    };
    watcher.start();
    ASSERT_TRUE(xclip({"-selection", "clipboard", "-t", "image/png"}, png));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !staged.isEmpty(); }, 60000));
    QFile copy(staged[0]);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), png);
}

} // namespace
} // namespace nimbrel::test
