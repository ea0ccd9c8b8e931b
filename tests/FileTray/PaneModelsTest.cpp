// The rules of the file tray and clipboard panes: which controls are usable, the steppers'
// ranges and read-outs, and the screenshot folder row.
#include "app/FileTray/ClipboardPaneModel.h"
#include "app/FileTray/FileTrayPaneModel.h"
#include "tests/Settings/SettingsFixture.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>

namespace nimbrel {
namespace {

// Checks two pane models against a Settings object that they are handed as a plain pointer. A test
// writes a setting or calls a model's step or choose method, then reads the result from both
// sides: the stored value in the settings and the text or flag the model derives from it. No
// refresh call stands in between, so the models must answer from the settings as they are now.
// Both fixtures build the settings before the model and so destroy it after, which keeps the
// pointer valid. The table tests run their rows over one fixture, so a row starts from what the
// row before it left.
class FileTrayPane : public test::SettingsFixture {
protected:
    FileTrayPane() {
        // The read-outs below are compared with English text, so the language is fixed instead of
        // being left to a default.
        settings->setLanguage(AppLang::en);
        model.setSettings(settings.get());
    }
    std::unique_ptr<Settings> settings = live();
    FileTrayPaneModel model;
};

TEST_F(FileTrayPane, ControlsAreUsableAsTheirSwitchesSay) {
    const struct {
        bool tray, upload, toTray, autoUpload;
        // The rows obey these rules: the first two toggles follow the tray switch, the auto-upload
        // toggle follows the upload switch, and the note follows auto-upload itself. The stepper
        // needs tray and toTray together, or upload and autoUpload together. In the sixth row the
        // tray is off, yet upload and autoUpload are both on, so the stepper is usable.
        bool uploadToggle, toTrayToggle, autoUploadToggle, note, stepper;
    } rows[] = {
        {true, true, true, false, true, true, true, false, true},
        {false, false, true, true, false, false, false, true, false},
        // Auto-upload stays on (and its note shows) while its toggle cannot be used.
        {true, false, false, true, true, true, false, true, false},
        {true, false, true, true, true, true, false, true, true},
        {false, true, true, false, false, false, true, false, false},
        {false, true, false, true, false, false, true, true, true},
        {true, true, false, false, true, true, true, false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.tray << row.upload << row.toTray << row.autoUpload);
        // All four switches are written for each row, so nothing of the previous row can leak into
        // the expected values.
        settings->setFileTrayEnabled(row.tray);
        settings->setUploadLinkEnabled(row.upload);
        settings->setScreenshotToTrayEnabled(row.toTray);
        settings->setScreenshotAutoUpload(row.autoUpload);
        EXPECT_EQ(model.uploadToggleEnabled(), row.uploadToggle);
        EXPECT_EQ(model.screenshotToTrayToggleEnabled(), row.toTrayToggle);
        EXPECT_EQ(model.autoUploadToggleEnabled(), row.autoUploadToggle);
        EXPECT_EQ(model.autoUploadNoteShown(), row.note);
        EXPECT_EQ(model.stepperEnabled(), row.stepper);
        // Locking a toggle must not clear its setting. The third row has upload off and
        // auto-upload on, and the stored value is still on after the model has been asked
        // everything.
        EXPECT_EQ(settings->screenshotAutoUpload(), row.autoUpload) << "kept while disabled";
    }
}

TEST_F(FileTrayPane, TheExpandStepperStaysWithinZeroToThirty) {
    // The step is added first and the sum is then brought into range: 45 - 1 = 44 becomes 30.
    // Limiting before the step would give 29. Zero has a text of its own instead of "0s".
    const struct {
        qint64 from;
        int direction;
        qint64 to;
        QString text;
    } rows[] = {
        {6, +1, 7, "7s"},
        {1, -1, 0, "Off (just add to tray)"},
        {0, -1, 0, "Off (just add to tray)"},
        {30, +1, 30, "30s"},
        {29, +1, 30, "30s"},
        {45, -1, 30, "30s"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.from << " by " << row.direction);
        settings->setScreenshotShowSeconds(row.from);
        model.stepSeconds(row.direction);
        EXPECT_EQ(settings->screenshotShowSeconds(), row.to);
        EXPECT_EQ(model.secondsText(), row.text);
        // The arrows depend on where the value ended: at 30 there is no way up, at 0 no way down,
        // and in between both work.
        EXPECT_EQ(model.canStepUp(), row.to < 30);
        EXPECT_EQ(model.canStepDown(), row.to > 0);
    }
}

TEST_F(FileTrayPane, TheHomeFolderIsShownAsATildeOnWholeComponentsOnly) {
    const struct {
        const char* path;
        const char* home;
        const char* shown;
    } rows[] = {
        {"/home/al/Pictures/Screenshots", "/home/al", "~/Pictures/Screenshots"},
        {"/home/al", "/home/al", "~"},
        {"/home/al/", "/home/al/", "~"},
        {"/home/al2/Shots", "/home/al", "/home/al2/Shots"},
        {"/media/usb/Shots", "/home/al", "/media/usb/Shots"},
        {"/srv/x", "/", "/srv/x"},
    };
    // The function works on the two texts alone, so the paths need not exist. "/home/al2/Shots"
    // starts with the letters of "/home/al" but is another folder and stays whole. With "/" as
    // home, every absolute path would match, so nothing is shortened.
    for (const auto& row : rows)
        EXPECT_EQ(FileTrayPaneModel::abbreviateHome(QString::fromUtf8(row.path),
                                                    QString::fromUtf8(row.home)),
                  QString::fromUtf8(row.shown))
            << row.path;
}

TEST_F(FileTrayPane, TheFolderRowFollowsTheChosenFolder) {
    // The folder lies in the fixture's home, which is why the row can later show it as "~/Shots".
    const QString shots = home.path() + QStringLiteral("/Shots");
    ASSERT_TRUE(QDir().mkpath(shots));

    settings->setScreenshotFolder(QStringLiteral("  \n"));
    EXPECT_TRUE(model.folderAutomatic()) << "white space counts as automatic";
    // With a blank setting the effective folder is worked out from the system's paths; the white
    // space itself must not be used as a path.
    EXPECT_EQ(settings->effectiveScreenshotFolder(),
              Settings::systemScreenshotFolder(settings->environment().paths));

    model.chooseFolder(QUrl::fromLocalFile(shots));
    EXPECT_EQ(settings->screenshotFolder(), shots) << "stored in full";
    EXPECT_FALSE(model.folderAutomatic());
    EXPECT_EQ(model.shownFolder(), QStringLiteral("~/Shots"));
    EXPECT_TRUE(model.folderOk());
    // The URL is made from the full path, not from the shortened text, since "~" means nothing in
    // a file URL.
    EXPECT_EQ(model.folderUrl(), QUrl::fromLocalFile(shots));

    // A folder that is gone, or a file, is kept but shown as missing.
    settings->setScreenshotFolder(home.path() + QStringLiteral("/Gone"));
    EXPECT_FALSE(model.folderOk());
    // This path exists, so folderOk has to ask for a directory and not merely for existence.
    settings->setScreenshotFolder(home.writeFile(QStringLiteral("a-file"), "x"));
    EXPECT_FALSE(model.folderOk());

    // Only a local folder is taken from the chooser.
    settings->setScreenshotFolder(shots);
    model.chooseFolder(QUrl(QStringLiteral("https://example.org/x")));
    model.chooseFolder(QUrl());
    EXPECT_EQ(settings->screenshotFolder(), shots);

    // Automatic has no flag of its own: it is stored as an empty folder, so going back to it means
    // clearing the setting.
    model.useAutomaticFolder();
    EXPECT_TRUE(settings->screenshotFolder().isEmpty());
    EXPECT_TRUE(model.folderAutomatic());
}

// A fresh home has no picture folder yet: the automatic place is awaited, which is no fault
// of the user's; a chosen folder that is not there is the user's to check.
TEST_F(FileTrayPane, TheFolderStatusTellsWatchedFromAwaitedFromMissing) {
    const Paths& paths = settings->environment().paths;
    // The first row holds only while none of the system's places exists, so a home that already
    // has one stops the test here.
    for (const QString& place : Settings::systemScreenshotFolders(paths))
        ASSERT_FALSE(QFileInfo::exists(place)) << place.toStdString();
    const struct {
        const char* what;
        // The order of the rows matters. The second keeps the empty setting of the first and only
        // makes the folder. The third still has that folder, yet reports missing, because a chosen
        // folder is judged by itself.
        std::function<void()> arrange;
        bool ok, waiting;
        const char* key;
        const char* symbol;
    } rows[] = {
        {"automatic, nothing there yet", [&] { settings->setScreenshotFolder(QString()); }, false,
         true, "widgets.fileTray.folderWaiting", "clock"},
        {"automatic, made by a screenshot tool",
         [&] { ASSERT_TRUE(QDir().mkpath(paths.screenshotsDir())); }, true, false,
         "widgets.fileTray.folderWatchOK", "checkmark.circle.fill"},
        {"chosen, not there",
         [&] { settings->setScreenshotFolder(home.path() + QStringLiteral("/Gone")); }, false,
         false, "widgets.fileTray.folderMissing", "exclamationmark.triangle.fill"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // An ASSERT inside the function ends that function and not the test, so the checks below
        // still run after a failed arrangement.
        row.arrange();
        EXPECT_EQ(model.folderOk(), row.ok);
        EXPECT_EQ(model.folderWaiting(), row.waiting);
        EXPECT_EQ(model.folderStatusKey(), QString::fromLatin1(row.key));
        EXPECT_EQ(model.folderStatusSymbol(), QString::fromLatin1(row.symbol));
    }
}

TEST_F(FileTrayPane, ThePreviewShowsTheUploadZoneOnlyWhileItIsOn) {
    // The zones are fetched anew at each call, so the second call sees the changed switch.
    auto titles = [this] {
        QStringList out;
        for (const QVariant& zone : model.zones())
            out << zone.toMap().value(QStringLiteral("titleKey")).toString();
        return out;
    };
    // No switch has been set yet, so this rests on the upload link being on in the fixture's
    // settings as they start.
    EXPECT_EQ(titles(), (QStringList{"widgets.fileTray.title", "notchui.dropUpload"}));
    settings->setUploadLinkEnabled(false);
    EXPECT_EQ(titles(), (QStringList{"widgets.fileTray.title"}));
}

class ClipboardPane : public test::SettingsFixture {
protected:
    // No language is set here, since the read-outs compared below are bare digits.
    ClipboardPane() { model.setSettings(settings.get()); }
    std::unique_ptr<Settings> settings = live();
    ClipboardPaneModel model;
};

TEST_F(ClipboardPane, TheLimitMovesByTenWithinTenToTwoHundred) {
    // As with the seconds, the step comes before the limits: 195 + 10 = 205 becomes 200, and 500 -
    // 10 = 490 becomes 200. A value off the grid is not rounded to a ten: 5 becomes 15.
    const struct {
        qint64 from;
        int direction;
        qint64 to;
    } rows[] = {{50, +1, 60},   {50, -1, 40},   {10, -1, 10}, {20, -1, 10},
                {200, +1, 200}, {195, +1, 200}, {5, +1, 15},  {500, -1, 200}};
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.from << " by " << row.direction);
        settings->setClipboardMaxItems(row.from);
        model.stepMaxItems(row.direction);
        EXPECT_EQ(settings->clipboardMaxItems(), row.to);
        EXPECT_EQ(model.maxItemsText(), QString::number(row.to));
    }
}

TEST_F(ClipboardPane, TheStepperIsUsableOnlyWithTheHistoryOnAndKeepsItsValue) {
    // Set before the history is switched off, so that the text read while it is off shows a kept
    // value.
    settings->setClipboardMaxItems(70);
    settings->setClipboardEnabled(false);
    EXPECT_FALSE(model.stepperEnabled());
    EXPECT_EQ(model.maxItemsText(), QStringLiteral("70"));
    settings->setClipboardEnabled(true);
    EXPECT_TRUE(model.stepperEnabled());
}

} // namespace
} // namespace nimbrel
