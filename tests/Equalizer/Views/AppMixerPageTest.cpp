// The app mixer page's rows and notices over a running controller with a fake sound
// server, and the icons found through desktop entries.
#include "app/Equalizer/AppAudio.h"
#include "app/Equalizer/EqAppMixer.h"
#include "app/Equalizer/EqualizerController.h"
#include "app/Equalizer/FakeAudioTap.h"
#include "app/Equalizer/Views/AppIconLookup.h"
#include "app/Equalizer/Views/EqAppMixerModel.h"
#include "app/Localization/L10n.h"
#include "tests/Settings/SettingsFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace nimbrel {
namespace {

using State = EqualizerController::State;

// Stands in for the sound server: it reports whatever streams the test put in `list` and accepts
// every session without making any sound.
class ListedApps final : public AppAudio {
public:
    QList<AppStream> streams() override { return list; }
    // Every process appears to be a child of process 1, so no listed app looks like a helper
    // started by the test.
    qint64 parentOf(qint64) override { return 1; }
    // Ids count up from 1, so no two sessions share one and 0 is never given out.
    quint64 createSession(const QString&, EqAppSlot&, EqShared&, double) override { return ++next; }
    void setSessionStreams(quint64, const QSet<quint32>&) override {}
    void destroySession(quint64) override {}
    bool sessionAlive(quint64) const override { return true; }

    QList<AppStream> list;
    quint64 next = 0;
};

// The model is declared after the controller and therefore destroyed before it, so its pointer
// never outlives what it points to.
class AppMixerPageTest : public test::SettingsFixture {
protected:
    AppMixerPageTest() {
        settings = pristine();
        controller = std::make_unique<EqualizerController>(tap, clock, scheduler, &apps);
        controller->configure(*settings);
        // A fixed answer for one key keeps the rows independent of the icons installed on the
        // machine.
        model.setIconSource([](const QString& key) {
            return key == QLatin1String("org.example.Player") ? QStringLiteral("file:///icon.png")
                                                              : QString();
        });
        model.setController(controller.get());
    }

    // Switching the equaliser on begins a start that the fake tap leaves open until completeStart.
    // The tick then reads the streams at once, without waiting for the mixer's timer, so
    // `apps.list` has to be filled before this call.
    void runWithMixer() {
        settings->setEqAppMixerEnabled(true);
        settings->setEqEnabled(true);
        tap.completeStart(true);
        controller->appMixer().pollTick();
    }

    QVariant at(int row, EqAppMixerModel::Role role) { return model.data(model.index(row), role); }

    FakeAudioTap tap;
    ListedApps apps;
    std::unique_ptr<Settings> settings;
    std::unique_ptr<EqualizerController> controller;
    EqAppMixerModel model;
};

TEST_F(AppMixerPageTest, NoticeUnlessRunningWithApplications) {
    apps.list = {AppStream{1, 200, QStringLiteral("org.example.Player"), QStringLiteral("Player"),
                           true, true}};
    EXPECT_EQ(model.notice(), QLatin1String("power"));
    EXPECT_EQ(model.noticeText(), L(QStringLiteral("eq.mixerNeedRunning")));
    EXPECT_EQ(model.rowCount(), 0);

    runWithMixer();
    ASSERT_EQ(controller->state(), State::Running);
    EXPECT_EQ(model.notice(), QString());
    EXPECT_EQ(model.rowCount(), 1);

    // Stopped or in error, the power notice shows even though the mixer listed apps.
    settings->setEqPowerOn(false);
    // No tick in between: the rows and the notice must follow the power switch by themselves.
    EXPECT_EQ(model.notice(), QLatin1String("power"));
    EXPECT_EQ(model.rowCount(), 0);
}

TEST_F(AppMixerPageTest, RunningWithNothingPlayingShowsTheSpeakerNotice) {
    // The list was left empty, so the mixer runs but has nothing to show.
    runWithMixer();
    EXPECT_EQ(model.notice(), QLatin1String("empty"));
    EXPECT_EQ(model.noticeSymbol(), QLatin1String("speaker.slash"));
    EXPECT_EQ(model.noticeText(), L(QStringLiteral("eq.mixerEmpty")));
}

TEST_F(AppMixerPageTest, RowsCarryIconPercentAndHandVolumesToTheMixer) {
    apps.list = {AppStream{1, 200, QStringLiteral("org.example.Player"), QStringLiteral("Player"),
                           true, true},
                 AppStream{2, 300, QStringLiteral("org.example.Quiet"), QStringLiteral("Quiet"),
                           false, true}};
    // Stored before the start, so the row has to pick up its volume from the settings. 0.125 is
    // 12.5 %, which the page rounds to 13%.
    settings->setEqAppVolumes({{QStringLiteral("org.example.Quiet"), 0.125}});
    runWithMixer();
    ASSERT_EQ(model.rowCount(), 2);
    // The order of the rows is not part of this test, so the player's row is found by its key and
    // the other is what remains of 0 and 1.
    int player = at(0, EqAppMixerModel::KeyRole).toString() == "org.example.Player" ? 0 : 1;
    int quiet = 1 - player;
    EXPECT_EQ(at(player, EqAppMixerModel::IconRole).toString(), QLatin1String("file:///icon.png"));
    EXPECT_EQ(at(quiet, EqAppMixerModel::IconRole).toString(), QString());
    EXPECT_EQ(at(quiet, EqAppMixerModel::PercentRole).toString(), QLatin1String("13%"));
    EXPECT_TRUE(at(quiet, EqAppMixerModel::AdjustedRole).toBool());
    EXPECT_FALSE(at(player, EqAppMixerModel::AdjustedRole).toBool());

    model.setVolume(player, 1.5);
    EXPECT_EQ(settings->eqAppVolumes().value(QStringLiteral("org.example.Player")), 1.5);
    // Looked up again because the volume change may have rebuilt or reordered the rows.
    player = at(0, EqAppMixerModel::KeyRole).toString() == "org.example.Player" ? 0 : 1;
    EXPECT_EQ(at(player, EqAppMixerModel::PercentRole).toString(), QLatin1String("150%"));

    model.resetVolume(player);
    // A reset removes the stored entry altogether instead of writing 100 %, so the settings hold
    // no trace of an untouched app.
    EXPECT_FALSE(settings->eqAppVolumes().contains(QStringLiteral("org.example.Player")));
}

// Builds a small data folder of its own with desktop entries and icons, so the lookup never
// depends on the system's.
class AppIconLookupTest : public ::testing::Test {
protected:
    void write(const QString& relative, const QByteArray& bytes) {
        const QString path = dir.filePath(relative);
        // Opening a file for writing does not create its folders, so they are made first.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QString url(const QString& relative) {
        return QUrl::fromLocalFile(dir.filePath(relative)).toString();
    }

    QTemporaryDir dir;
};

TEST_F(AppIconLookupTest, FindsIconsThroughDesktopEntries) {
    // The action group stands first with an icon of its own: a reader that took the first Icon
    // line would answer "wrong". The spaces around the equals sign must be tolerated too.
    write("applications/org.example.Player.desktop",
          "[Desktop Action New]\nIcon=wrong\n[Desktop Entry]\nName=Player\nIcon = player-icon\n");
    write("icons/hicolor/48x48/apps/player-icon.png", "png");
    write("pixmaps/bare.svg", "svg");
    write("elsewhere/abs.png", "png");
    // Here Icon is a full path to a file outside the icon folders, and must be used as it is.
    write("applications/abs.desktop",
          "[Desktop Entry]\nIcon=" + dir.filePath("elsewhere/abs.png").toUtf8() + "\n");
    write("applications/missing.desktop", "[Desktop Entry]\nIcon=not-installed\n");

    // The first folder does not exist, so the search has to pass over it and go on to the next.
    AppIconLookup lookup({QStringLiteral("/nonexistent"), dir.path()});
    // The key "../applications/abs" would reach the real abs.desktop if it were simply joined to
    // the applications folder, so an empty answer shows that keys cannot climb out of it. A key
    // may also carry the .desktop ending already, and an entry whose icon is not installed gives
    // nothing.
    struct Case {
        const char* key;
        QString expected;
    } const cases[] = {
        {"org.example.Player", url("icons/hicolor/48x48/apps/player-icon.png")},
        {"org.example.Player.desktop", url("icons/hicolor/48x48/apps/player-icon.png")},
        {"bare", url("pixmaps/bare.svg")}, // no entry: the key as icon name
        {"abs", url("elsewhere/abs.png")},
        {"missing", QString()},
        {"pid.4242", QString()},
        {"../applications/abs", QString()},
        {"", QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lookup.iconUrl(QString::fromLatin1(c.key)), c.expected) << c.key;
}

} // namespace
} // namespace nimbrel
