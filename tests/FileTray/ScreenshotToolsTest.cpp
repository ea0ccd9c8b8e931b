// Which clipboard owners count as screenshot tools, and the clipboard watcher telling each
// staged picture's origin: asked before the picture is read and again after, so a picture
// handed over by a new owner in between is never taken for a screenshot tool's.
#include "app/FileTray/ScreenshotTools.h"
#include "app/FileTray/ScreenshotClipWatcher.h"
#include "platform/Pasteboard/FakePasteboard.h"
#include "platform/Time/ManualClock.h"
#include "tests/support/PngWriter.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include <functional>

namespace nimbrel::test {
namespace {

// Tests the recognition of screenshot tools by itself and then inside the clipboard watcher. The
// first table gives fixed owner descriptions to isScreenshotTool, which decides from names. The
// second runs a real watcher over a fake pasteboard: a copied picture makes it ask the scripted
// owner, the wanted filter may refuse the resulting origin, and an accepted picture is written to
// the staging folder and handed to onStaged. Writing ends later than the copy, so each row waits
// for the pending writes before it judges.
TEST(ScreenshotTools, OnlyTheListedProgramsByProcessOrWindowClass) {
    const struct {
        const char* what;
        // One matching entry is enough, so "shutter" counts beside "perl". Linux keeps 15 bytes of
        // a command name, and "xfce4-screensho" is exactly that long. "xfce4-screens" has 13, so
        // it cannot be the result of such a cut and is refused.
        QStringList processNames;
        QStringList classNames;
        bool tool;
    } rows[] = {
        {"command name", {"flameshot"}, {}, true},
        {"executable name beside an interpreter's", {"perl", "shutter"}, {}, true},
        {"command name cut to 15 bytes", {"xfce4-screensho"}, {}, true},
        {"a shorter start of a name is not cut", {"xfce4-screens"}, {}, false},
        {"a cut name matches a command, never a class", {}, {"xfce4-screensho"}, false},
        {"class, any case", {"python3"}, {"gscreenshot", "Gscreenshot"}, true},
        {"class of the toolkit's form", {}, {"Gnome-screenshot"}, true},
        {"a clipboard tool fed by a capture pipeline", {"xclip"}, {}, false},
        {"a clipboard manager", {"copyq"}, {"copyq", "copyq"}, false},
        {"a desktop shell", {"gnome-shell"}, {"Gnome-shell"}, false},
        {"a name that only contains a tool's", {"flameshot-helper"}, {"my-spectacle"}, false},
        {"nothing known", {}, {}, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        ClipboardOwnerInfo owner;
        // The window is the same in each row, so the verdict can come from the names alone.
        owner.window = 7;
        owner.processNames = row.processNames;
        owner.classNames = row.classNames;
        EXPECT_EQ(ScreenshotTools::isScreenshotTool(owner), row.tool);
    }
}

QByteArray pngBytes(QColor color) {
    return solidPng({24, 16}, color);
}

// An owner whose answers the test scripts call by call; the last answer repeats.
class ScriptedOwner final : public ClipboardOwner {
public:
    std::optional<ClipboardOwnerInfo> current() override {
        // The answer is copied before the erase below, which would otherwise overwrite the element
        // being returned. An empty script means that no owner is known.
        const std::optional<ClipboardOwnerInfo> answer =
            answers.empty() ? std::nullopt : answers.front();
        // The last answer stays in place: {tool, nullopt} gives the tool once and then nobody,
        // while {tool} gives the tool at each call.
        if (answers.size() > 1)
            answers.erase(answers.begin());
        return answer;
    }
    std::vector<std::optional<ClipboardOwnerInfo>> answers;
};

// The class names stay empty, so these owners are recognised by their process name or not at all.
ClipboardOwnerInfo program(std::uint32_t window, const QString& name) {
    ClipboardOwnerInfo info;
    info.window = window;
    info.processNames = {name};
    return info;
}

TEST(ClipWatcherOrigin, EachPictureIsStagedWithWhoPutItThere) {
    using Answers = std::vector<std::optional<ClipboardOwnerInfo>>;
    // One row answers with "spectacle" again but from window 0x300 instead of 0x100. The names
    // agree there, so only comparing the windows reveals the new owner.
    const ClipboardOwnerInfo tool = program(0x100, QStringLiteral("spectacle"));
    const struct {
        const char* what;
        Answers answers; // before the picture is read, after
        bool toolsOnly;  // only a screenshot tool's picture is wanted
        // Empty means that the picture must not be staged at all, which differs from being staged
        // as another program's.
        std::optional<CaptureOrigin> staged;
    } rows[] = {
        {"a screenshot tool", {tool, tool}, false, CaptureOrigin::screenshotTool},
        {"another program",
         {program(0x200, "eog"), program(0x200, "eog")},
         false,
         CaptureOrigin::otherProgram},
        {"nobody the display can name", {std::nullopt}, false, CaptureOrigin::otherProgram},
        {"a new owner while the picture was read",
         {tool, program(0x300, "spectacle")},
         false,
         CaptureOrigin::otherProgram},
        {"the owner gone while the picture was read",
         {tool, std::nullopt},
         false,
         CaptureOrigin::otherProgram},
        {"another program's picture when only a tool's is wanted",
         {program(0x200, "eog")},
         true,
         std::nullopt},
        {"a tool's picture handed over to another program when only a tool's is wanted",
         {tool, program(0x200, "xclip")},
         true,
         std::nullopt},
        {"a tool's picture when only a tool's is wanted",
         {tool},
         true,
         CaptureOrigin::screenshotTool},
    };
    // Gives each row its own colour: red is 10 in the first and 80 in the eighth. A colour part
    // ends at 255, so this serves up to 25 rows.
    int shade = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        QTemporaryDir dir;
        ManualClock clock;
        FakePasteboard pasteboard;
        ScriptedOwner owner;
        owner.answers = row.answers;
        ScreenshotClipWatcher watcher(pasteboard, dir.filePath(QStringLiteral("staging")), clock,
                                      &owner);
        std::vector<CaptureOrigin> staged;
        watcher.onStaged = [&](const QUrl&, CaptureOrigin origin) {
            staged.push_back(origin);
        };
        const bool toolsOnly = row.toolsOnly;
        watcher.wanted = [toolsOnly](CaptureOrigin origin) {
            return !toolsOnly || origin == CaptureOrigin::screenshotTool;
        };
        // The watcher has to be running, with its callbacks set, before the picture is copied.
        watcher.start();
        pasteboard.copyPng(pngBytes(QColor(10 * ++shade, 20, 30)));
        QCoreApplication::processEvents();
        ASSERT_TRUE(QTest::qWaitFor([&] { return watcher.pendingWrites() == 0; }, 60000));
        // Another round of events delivers what a finished write may still have queued. Without
        // it, a picture staged by mistake could go unnoticed in the rows that expect none.
        QCoreApplication::processEvents();
        if (row.staged) {
            EXPECT_EQ(staged, std::vector<CaptureOrigin>{*row.staged});
        } else {
            EXPECT_TRUE(staged.empty());
            // A folder that was never made also lists as empty, so this holds whether or not the
            // watcher created it.
            EXPECT_TRUE(QDir(dir.filePath(QStringLiteral("staging")))
                            .entryList(QDir::Files | QDir::NoDotAndDotDot)
                            .isEmpty())
                << "nothing of it written";
        }
    }
}

} // namespace
} // namespace nimbrel::test
