// The feature panes of the Widgets page: the agent pane's hook switches against the agents'
// configuration files of a temporary home, the equaliser pane's state and volume-control
// button, and both panes loaded offscreen without warnings.
#include "app/Agent/HookInstaller.h"
#include "app/Agent/Views/AgentPaneModel.h"
#include "app/Equalizer/EqualizerController.h"
#include "app/Equalizer/FakeAudioTap.h"
#include "app/Equalizer/Views/EqPaneModel.h"
#include "app/Localization/L10n.h"
#include "app/Music/Pane/MusicPaneModel.h"
#include "app/SystemControls/Views/ChargePaneModel.h"
#include "platform/Sound/RecordingSystemSound.h"
#include "platform/Sound/SystemSound.h"
#include "tests/Settings/SettingsFixture.h"
#include "tests/SettingsWindow/FindItem.h"
#include "tests/support/PngWriter.h"
#include "tests/support/QmlLoadTest.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>

namespace nimbrel {
namespace {

using test::findItem;

// Reads a whole file. One that cannot be opened gives an empty array, the same as an empty file,
// so a caller that must tell the two apart has to check for existence itself.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Looks the agent up by id in the list the pane shows, so it reports what the model last published
// and not what is on disk now. An unknown id is recorded as a failure besides returning false;
// otherwise a misspelt id would satisfy every EXPECT_FALSE.
bool installedFlag(const AgentPaneModel& model, const QString& id) {
    for (const QVariant& item : model.agents()) {
        const QVariantMap map = item.toMap();
        if (map.value(QStringLiteral("id")).toString() == id)
            return map.value(QStringLiteral("installed")).toBool();
    }
    ADD_FAILURE() << "no agent " << id.toStdString();
    return false;
}

// The commands under one hook event of a Claude-style settings file.
QStringList commandsOf(const QString& path, const QString& event) {
    QStringList out;
    const QJsonObject root = QJsonDocument::fromJson(readAll(path)).object();
    // The key "hooks" occurs at two depths: the outer one maps events to groups, the inner one
    // lists the commands of a group. {"hooks": {"Stop": [{"hooks": [{"command": "x"}]}]}} gives
    // ["x"] for "Stop". Qt turns a missing key or a wrong type into an empty object or array, so a
    // file without the event gives an empty list and no error.
    for (const QJsonValue& group : root.value("hooks").toObject().value(event).toArray()) {
        for (const QJsonValue& hook : group.toObject().value("hooks").toArray())
            out << hook.toObject().value("command").toString();
    }
    return out;
}

// Fixture for the agent pane's model, working on a temporary home directory. The settings and the
// recording sound come before the model because it is built from them, and members are built in
// the order they are declared.
class AgentPane : public test::SettingsFixture {
protected:
    // Sets the language for the texts compared below, some of which are spelt out in English.
    AgentPane() { setCurrentAppLang(AppLang::en); }

    QString claudeSettings() const { return home.path() + "/.claude/settings.json"; }

    std::unique_ptr<Settings> settings = live();
    RecordingSystemSound sound;
    // The last value is the program path that the installed hook commands have to carry; the test
    // of switching looks for it in the written file.
    AgentPaneModel model{{*settings, &sound, home.path().toStdString(), "/opt/nimbrel/Nimbrel"}};
};

TEST_F(AgentPane, ListsTheElevenAgentsOffWhenNothingIsInstalled) {
    model.refresh();
    ASSERT_EQ(model.agents().size(), 11);
    EXPECT_EQ(model.agents().first().toMap().value("name").toString(),
              QStringLiteral("Claude Code"));
    for (const QVariant& item : model.agents())
        EXPECT_FALSE(item.toMap().value("installed").toBool());
    // QDir leaves out names with a leading dot unless Hidden is given. Without that flag a newly
    // made .claude directory would go unnoticed and the check would prove nothing.
    EXPECT_TRUE(QDir(home.path())
                    .entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden)
                    .filter(QStringLiteral("claude"))
                    .isEmpty())
        << "reading writes nothing";
}

TEST_F(AgentPane, SwitchingClaudeOnAndOffKeepsAForeignHook) {
    // A foreign command under the very event that the app hooks too, and a key that has nothing to
    // do with hooks. Both have to survive the switching on and off.
    home.writeFile(".claude/settings.json", R"({"hooks": {"Stop": [{"hooks": [
        {"type": "command", "command": "/usr/local/bin/notify-me"}]}]}, "theme": "dark"})");
    model.refresh();
    EXPECT_FALSE(installedFlag(model, "claude"));

    model.setHookInstalled("claude", true);
    EXPECT_TRUE(model.errorText().isEmpty()) << model.errorText().toStdString();
    EXPECT_TRUE(installedFlag(model, "claude"));
    QStringList stop = commandsOf(claudeSettings(), "Stop");
    EXPECT_TRUE(stop.contains("/usr/local/bin/notify-me"));
    // Exactly one: the app's command stands beside the foreign one and is not entered twice under
    // the event.
    EXPECT_TRUE(stop.filter("--agent claude").size() == 1) << stop.join('\n').toStdString();
    // The program path is written in single quotes, which in a shell keep a path with spaces in
    // one piece.
    EXPECT_TRUE(stop.filter("'/opt/nimbrel/Nimbrel' hook").size() == 1);
    EXPECT_FALSE(QFile::exists(home.path() + "/.codex")) << "only the agent switched on";

    model.setHookInstalled("claude", false);
    EXPECT_FALSE(installedFlag(model, "claude"));
    stop = commandsOf(claudeSettings(), "Stop");
    // The whole list is compared, so this fails if our command stays behind as well as if the
    // foreign one is lost.
    EXPECT_EQ(stop, QStringList{"/usr/local/bin/notify-me"});
    EXPECT_EQ(QJsonDocument::fromJson(readAll(claudeSettings())).object().value("theme"),
              QJsonValue("dark"));
}

TEST_F(AgentPane, AFileThatIsNotJsonIsLeftAloneAndTheErrorShows) {
    const QByteArray broken = "{ this is not json";
    home.writeFile(".claude/settings.json", broken);
    // Connected before the switch is flipped, since a spy records only what is emitted after it
    // was made.
    QSignalSpy flags(&model, &AgentPaneModel::agentsChanged);

    model.setHookInstalled("claude", true);
    EXPECT_FALSE(installedFlag(model, "claude")) << "the switch shows the state on disk";
    // The installed flag is false before and after, yet the signal has to come: the control on
    // screen has already moved, and only a change signal makes it read the model again.
    EXPECT_GE(flags.size(), 1) << "a flipped switch is set back";
    EXPECT_TRUE(model.errorText().startsWith(claudeSettings())) << model.errorText().toStdString();
    EXPECT_TRUE(model.errorText().contains(QStringLiteral(" is not valid JSON; fix or delete it")))
        << "in the interface language";
    // Compared byte for byte, so even a file rewritten with the same meaning would fail.
    EXPECT_EQ(readAll(claudeSettings()), broken);

    model.refresh();
    EXPECT_FALSE(model.errorText().isEmpty()) << "a refresh keeps the error";
    // The broken Claude file is still there. Another agent's file is written on its own, and that
    // success replaces the old error.
    model.setHookInstalled("codex", true);
    EXPECT_TRUE(model.errorText().isEmpty()) << "the next switch clears it";
    EXPECT_TRUE(installedFlag(model, "codex"));
}

TEST_F(AgentPane, HooksAddedOutsideShowAtTheNextRefresh) {
    // The installer's result is false on success. The hook is put in behind the model's back, and
    // with another program path than the model's own. The model still counts it as installed after
    // the refresh, so recognising a hook does not depend on the path being the same.
    ASSERT_FALSE(
        HookInstaller::install(AgentKind::gemini, home.path().toStdString(), "/x/Nimbrel"));
    // The model answers from the list it read earlier; the file system is not looked at until
    // refresh() is called.
    EXPECT_FALSE(installedFlag(model, "gemini"));
    model.refresh();
    EXPECT_TRUE(installedFlag(model, "gemini"));
}

TEST_F(AgentPane, ButtonsAndLabels) {
    EXPECT_EQ(model.maxRowsLabel(7), L("widgets.agent.maxRows", {7}));
    EXPECT_TRUE(model.maxRowsLabel(7).contains(u'7'));
    // Pressed twice to show that the setting is a counter. A flag would already be set at the
    // second press, and whoever watches it would see no change.
    model.testNotification();
    model.testNotification();
    EXPECT_EQ(settings->agentTestPing(), 2);
    // Two different names, so that playing the wrong one of the two sounds cannot pass.
    settings->setAgentWaitingSoundName("Hero");
    settings->setAgentSoundName("Glass");
    model.previewSound();
    EXPECT_EQ(sound.playedNames(), QStringList{"Hero"}) << "the needs-input sound, never done's";
    EXPECT_EQ(model.soundNames().size(), 14);
}

// Fixture with the real controller on a fake audio tap, so that the test decides when a start ends
// and whether it succeeds. The tap comes before the controller, which is built on it and is
// destroyed first.
class EqPane : public test::SettingsFixture {
protected:
    EqPane() { setCurrentAppLang(AppLang::en); }

    std::unique_ptr<Settings> settings = live();
    FakeAudioTap tap;
    EqualizerController controller{tap, clock, scheduler};
    QStringList launched;
    // The model is given two functions: one finds the volume control program, the other starts it.
    // Here the first returns a fixed path and the second only notes what it was asked to start, so
    // no process is run.
    EqPaneModel model{[] { return QStringLiteral("/usr/bin/pavucontrol"); },
                      [this](const QString& program) {
                          launched << program;
                          return true;
                      }};
};

TEST_F(EqPane, TheStateInWordsFollowsTheEqualizer) {
    model.setSettings(settings.get());
    model.setController(&controller);
    controller.configure(*settings);
    EXPECT_EQ(model.stateText(), L("eq.stateOff"));
    EXPECT_EQ(model.enableFooter(), L("eq.sub"));

    settings->setEqEnabled(true);
    // Runs the work that has come due in the test's scheduler, without waiting for real time. It
    // leaves one start pending in the tap, and the state stays at "starting" until completeStart()
    // reports the result.
    scheduler.runDue();
    ASSERT_EQ(tap.pendingStarts(), 1);
    EXPECT_EQ(model.stateText(), L("eq.starting"));
    tap.completeStart(true);
    EXPECT_EQ(model.stateText(), L("eq.active"));
    EXPECT_FALSE(model.failed());
    // Switching off shows at once: unlike the start, it needs no run of the scheduler before the
    // text changes.
    settings->setEqEnabled(false);
    EXPECT_EQ(model.stateText(), L("eq.stateOff"));

    settings->setEqEnabled(true);
    scheduler.runDue();
    tap.completeStart(false, QStringLiteral("no default output"));
    EXPECT_TRUE(model.failed());
    // The tap's own message is shown after the translated prefix with one space between them. The
    // message itself is not translated.
    EXPECT_EQ(model.stateText(), L("eq.errorPrefix") + " no default output");

    // Changed while the failure above is still in force: the missing support is what gets
    // reported, not the error of the last start. Both texts are worked out when asked for, so the
    // change shows without a new start.
    equalizerAvailable = false;
    EXPECT_EQ(model.enableFooter(), L("eq.needOS"));
    EXPECT_EQ(model.stateText(), L("eq.needOS"));
    controller.stop();
}

TEST_F(EqPane, GainsFillThePreviewAndTheVolumeControlStartsByItsPath) {
    model.setSettings(settings.get());
    // Fewer gains than bands. The model passes on the two it finds and does not fill them up,
    // while there are always ten labels; code that pairs the two lists must not assume equal
    // lengths.
    settings->setEqGains({3, -2});
    ASSERT_EQ(model.gains().size(), 2);
    EXPECT_EQ(model.bandLabels().size(), 10);

    EXPECT_TRUE(model.volumeControlInstalled());
    EXPECT_TRUE(model.openVolumeControl());
    EXPECT_EQ(launched, QStringList{"/usr/bin/pavucontrol"});

    // An empty path from the lookup means that the program is not installed. Opening then returns
    // false and never reaches the launcher, which is why the shared list still has the one entry
    // from before.
    EqPaneModel without([] { return QString(); },
                        [this](const QString& p) {
                            launched << p;
                            return true;
                        });
    EXPECT_FALSE(without.volumeControlInstalled());
    EXPECT_FALSE(without.openVolumeControl());
    EXPECT_EQ(launched.size(), 1);
}

// Fixture for the charge pane's model with a recording player in place of real sound.
class ChargePane : public test::SettingsFixture {
protected:
    ChargePane() { setCurrentAppLang(AppLang::en); }

    std::unique_ptr<Settings> settings = live();
    QStringList played;
    // Name and path are joined with a bar into one string, so a single comparison covers both.
    // "Hero|" stands for the named sound with no custom file.
    ChargePaneModel model{*settings, [this](const QString& name, const QString& path) {
                              played << name + "|" + path;
                          }};
};

TEST_F(ChargePane, OnlyAWavFileOnDiskBecomesTheCustomSound) {
    const QString wav = home.writeFile("sounds/plug in.wav", "RIFF....WAVE");
    const QString mp3 = home.writeFile("sounds/plug.mp3", "ID3");
    // Each refused row fails for a reason of its own: another format, a file that does not exist,
    // a directory, an address that is not local. The accepted row comes last and leaves its path
    // in the settings for the checks that follow.
    const struct {
        QUrl url;
        bool accepted;
    } rows[] = {
        {QUrl::fromLocalFile(mp3), false},
        {QUrl::fromLocalFile(home.path() + "/sounds/missing.wav"), false},
        {QUrl::fromLocalFile(home.path() + "/sounds"), false},
        {QUrl("https://example.org/a.wav"), false},
        {QUrl::fromLocalFile(wav), true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.url.toString().toStdString());
        EXPECT_EQ(model.chooseCustomFile(row.url), row.accepted);
    }
    EXPECT_EQ(settings->chargeSoundPath(), wav);
    EXPECT_EQ(model.customFileName(), QStringLiteral("plug in.wav"));

    // Played once with the custom file and once after clearing it. The sound's name is passed both
    // times, so clearing the file is enough to fall back to the named sound.
    model.previewSound();
    model.clearCustomFile();
    EXPECT_TRUE(model.customFileName().isEmpty());
    model.previewSound();
    // The outer parentheses are needed: the preprocessor does not treat braces as grouping and
    // would split the macro's arguments at the comma inside them.
    EXPECT_EQ(played, (QStringList{"Hero|" + wav, "Hero|"}));
}

TEST_F(ChargePane, TheTestButtonAddsOnePingAndTheSoundsAreTheFourteen) {
    model.testNotification();
    EXPECT_EQ(settings->chargeTestPing(), 1);
    EXPECT_EQ(model.soundNames().size(), 14);
    EXPECT_EQ(model.soundNames().first(), QStringLiteral("Hero"));
    // The names offered are checked against the table of the sound player, so that the picker
    // cannot offer one that the player does not know.
    for (const QString& name : model.soundNames())
        EXPECT_TRUE(SystemSound::isKnown(name)) << name.toStdString();
}

// Fixture for the music pane's model, which is built without settings and gets them in the
// constructor's body. By then all members exist, so the pointer handed over is valid.
class MusicPane : public test::SettingsFixture {
protected:
    MusicPane() {
        setCurrentAppLang(AppLang::en);
        model.setSettings(settings.get());
    }

    std::unique_ptr<Settings> settings = live();
    MusicPaneModel model;
};

TEST_F(MusicPane, PickersListTheCasesInOrderAndWriteTheChosenOne) {
    // The position in each list is the index that the setters below take, so putting the entries
    // in another order changes what a choice writes. With four styles the valid indexes are 0 to
    // 3: 3 is the square, 4 the first one refused.
    EXPECT_EQ(model.artworkStyles(), (QStringList{"Vinyl", "Cover art", "Circle", "Square"}));
    EXPECT_EQ(model.visualizers().size(), 9);
    EXPECT_EQ(model.musicSources().size(), 4);
    EXPECT_EQ(model.musicSources().at(2), QStringLiteral("Apple Music"));
    EXPECT_EQ(model.musicSources().at(3), QStringLiteral("Spotify"));
    EXPECT_EQ(model.musicSourceIndex(), 0);

    model.setArtworkStyleIndex(3);
    EXPECT_EQ(settings->artworkStyle(), ArtworkStyle::square);
    model.setMusicSourceIndex(1);
    EXPECT_EQ(settings->musicSource(), MusicSource::automatic);
    // The last of the nine entries, index 8, is "none", so switching the visualiser off is an
    // ordinary choice in the list.
    model.setVisualizerIndex(8);
    EXPECT_EQ(settings->compactVisualizer(), VisualizerType::none);
    model.setGifQualityIndex(1);
    EXPECT_EQ(settings->gifQuality(), GifQuality::pixelPerfect);
    model.setArtworkStyleIndex(4); // out of range: nothing
    model.setArtworkStyleIndex(-1);
    EXPECT_EQ(settings->artworkStyle(), ArtworkStyle::square);
}

TEST_F(MusicPane, RowsFollowTheirSettings) {
    settings->setArtworkStyle(ArtworkStyle::vinyl);
    EXPECT_TRUE(model.showsSpinSpeed());
    settings->setArtworkStyle(ArtworkStyle::circle);
    EXPECT_FALSE(model.showsSpinSpeed());

    // All four combinations of the two switches. The label of the first colour follows the
    // gradient alone, the second colour needs a gradient without automatic colour, and the other
    // footer appears only with both on. With automatic and gradient both true there is thus
    // "color1", no second colour and the automatic footer.
    const struct {
        bool automatic, gradient;
        bool color2;
        const char* footer;
        const char* color1;
    } rows[] = {
        {false, false, false, "widgets.music.effectFooter", "widgets.music.effectColor"},
        {false, true, true, "widgets.music.effectFooter", "widgets.music.color1"},
        {true, false, false, "widgets.music.effectFooter", "widgets.music.effectColor"},
        {true, true, false, "widgets.music.effectFooterAuto", "widgets.music.color1"},
    };
    for (const auto& row : rows) {
        // A bool becomes 0 or 1 here, so "01" in a failure means automatic off and gradient on.
        SCOPED_TRACE(std::to_string(row.automatic) + std::to_string(row.gradient));
        settings->setEffectColorAuto(row.automatic);
        settings->setEffectGradient(row.gradient);
        EXPECT_EQ(model.showsColor2(), row.color2);
        EXPECT_EQ(model.effectFooter(), L(row.footer));
        EXPECT_EQ(model.color1Label(), L(row.color1));
    }

    settings->setCompactVisualizer(VisualizerType::gif);
    EXPECT_TRUE(model.showsGifRows());
    // The GIF visualiser is selected but has no file yet, so the preview falls back to the
    // equaliser view. The rows for choosing a GIF show all the same, or there would be no way to
    // pick one.
    EXPECT_EQ(model.previewVisualizer(), QStringLiteral("EqualizerView")) << "no GIF chosen";
    settings->setGifPath(home.writeFile("cat.gif", "GIF89a"));
    EXPECT_EQ(model.previewVisualizer(), QStringLiteral("GIFView"));
    settings->setCompactVisualizer(VisualizerType::none);
    EXPECT_TRUE(model.previewVisualizer().isEmpty());
    EXPECT_FALSE(model.showsGifRows());
}

TEST_F(MusicPane, ValueTexts) {
    // The multiplier is rounded to one decimal, the whole number is cut off towards zero: 2.96
    // gives "3.0x" but "2", and -12.7 gives "-12", not "-13". NaN and infinity, which have no
    // sensible text or integer value, are shown as zero in both.
    const struct {
        double value;
        const char* multiplier;
        const char* whole;
    } rows[] = {
        {1, "1.0x", "1"},         {0.3, "0.3x", "0"},          {2.96, "3.0x", "2"},
        {-12.7, "-12.7x", "-12"}, {std::nan(""), "0.0x", "0"}, {INFINITY, "0.0x", "0"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.value);
        EXPECT_EQ(MusicPaneModel::multiplierText(row.value), QString::fromLatin1(row.multiplier));
        EXPECT_EQ(MusicPaneModel::wholeText(row.value), QString::fromLatin1(row.whole));
    }
}

TEST_F(MusicPane, OnlyALocalGifFileIsChosenAndDeleteKeepsTheFile) {
    EXPECT_EQ(model.gifName(), L("widgets.music.notChosen"));
    EXPECT_FALSE(model.hasGif());
    const QString png = home.writeFile("a.png", "PNG");
    // Refused choices come first, while no GIF is set: another file type, then an address that is
    // not a local file even though its name ends in .gif.
    EXPECT_FALSE(model.chooseGif(QUrl::fromLocalFile(png)));
    EXPECT_FALSE(model.chooseGif(QUrl("https://example.org/a.gif")));
    const QString gif = home.writeFile("gifs/dancing cat.gif", "GIF89a");
    EXPECT_TRUE(model.chooseGif(QUrl::fromLocalFile(gif)));
    EXPECT_EQ(model.gifName(), QStringLiteral("dancing cat.gif"));
    // Clearing forgets the path and nothing more. The file belongs to the user and must stay on
    // disk.
    model.clearGif();
    EXPECT_TRUE(settings->gifPath().isEmpty());
    EXPECT_TRUE(QFile::exists(gif));
}

// Fixture that loads the real QML panes. The loader is declared after the settings and is
// therefore destroyed before them.
class PaneViews : public test::SettingsFixture {
protected:
    PaneViews() { setCurrentAppLang(AppLang::en); }

    std::unique_ptr<Settings> settings = live();
    test::QmlLoadTest qml;
};

TEST_F(PaneViews, TheAgentPaneLoadsAndShowsTheHookError) {
    // Valid JSON, but an array where an object is expected. It is refused like a broken file, with
    // a message of its own that is checked at the end.
    home.writeFile(".claude/settings.json", "[1, 2]");
    AgentPaneModel model({*settings, nullptr, home.path().toStdString(), "/x/Nimbrel"});
    auto* pane = qobject_cast<QQuickItem*>(
        qml.create(QUrl("qrc:/qt/qml/Nimbrel/Agent/AgentMonitorWidgetSettings.qml"),
                   {{"settings", QVariant::fromValue<QObject*>(settings.get())},
                    {"kind", 13},
                    {"model", QVariant::fromValue<QObject*>(&model)}}));
    ASSERT_TRUE(pane) << qml.warnings().join('\n').toStdString();
    pane->setSize({560, 900});
    QQuickItem* claude = findItem(pane, "hook-claude");
    ASSERT_TRUE(claude);
    QQuickItem* error = findItem(pane, "hookError");
    ASSERT_TRUE(error);
    // The visibility is read from the parent of the error text, because it is the row around the
    // text that is shown and hidden.
    EXPECT_FALSE(error->parentItem()->isVisible());

    // Both parts of a user's click are played by hand: first the new state of the switch, then the
    // signal that tells the pane about it.
    claude->setProperty("checked", true);
    QMetaObject::invokeMethod(claude, "toggled");
    EXPECT_TRUE(error->parentItem()->isVisible());
    // The rows are made anew from the model: the switch shows the file's state.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Looked up again because the old row has been deleted with the rebuilt list, and the earlier
    // pointer must not be used any more.
    claude = findItem(pane, "hook-claude");
    ASSERT_TRUE(claude);
    EXPECT_FALSE(claude->property("checked").toBool());
    // The refusal is logged once and is expected. Asking for exactly one entry makes any
    // additional warning from the QML fail the test.
    const QStringList expected = qml.takeWarnings();
    ASSERT_EQ(expected.size(), 1) << expected.join('\n').toStdString();
    EXPECT_TRUE(expected.first().contains(QStringLiteral("not a JSON object")));
}

TEST_F(PaneViews, TheEqualizerPaneLoadsWithAndWithoutItsController) {
    FakeAudioTap tap;
    EqualizerController controller{tap, clock, scheduler};
    // The casts give both entries the type QObject*; the loop could not deduce one element type
    // from a controller pointer and a bare nullptr. The second round shows that the pane copes
    // without a controller and still writes the setting.
    for (QObject* eq : {static_cast<QObject*>(&controller), static_cast<QObject*>(nullptr)}) {
        auto* pane = qobject_cast<QQuickItem*>(
            qml.create(QUrl("qrc:/qt/qml/Nimbrel/Equalizer/EqualizerWidgetSettings.qml"),
                       {{"settings", QVariant::fromValue<QObject*>(settings.get())},
                        {"kind", 16},
                        {"equalizer", QVariant::fromValue<QObject*>(eq)}}));
        ASSERT_TRUE(pane) << qml.warnings().join('\n').toStdString();
        pane->setSize({560, 700});
        QQuickItem* state = findItem(pane, "eqState");
        ASSERT_TRUE(state);
        EXPECT_EQ(state->property("text").toString(), L("eq.stateOff"));
        QQuickItem* enable = findItem(pane, "eqEnabled");
        ASSERT_TRUE(enable);
        enable->setProperty("checked", true);
        QMetaObject::invokeMethod(enable, "toggled");
        EXPECT_TRUE(settings->eqEnabled());
        // Set back so that the next round starts from off. Otherwise the setting would already be
        // true there and the check on the switch would prove nothing.
        settings->setEqEnabled(false);
    }
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join('\n').toStdString();
}

TEST_F(PaneViews, TheMusicPaneLoadsAndHidesTheVisualizerWithMusicOff) {
    // Chosen before the pane is made, because the row for the GIF file shows only with this
    // visualiser.
    settings->setCompactVisualizer(VisualizerType::gif);
    auto* pane = qobject_cast<QQuickItem*>(
        qml.create(QUrl("qrc:/qt/qml/Nimbrel/Music/Pane/MusicWidgetSettings.qml"),
                   {{"settings", QVariant::fromValue<QObject*>(settings.get())}, {"kind", 0}}));
    ASSERT_TRUE(pane) << qml.warnings().join('\n').toStdString();
    pane->setSize({560, 1200});
    QQuickItem* section = findItem(pane, "visualizerSection");
    QQuickItem* source = findItem(pane, "musicSource");
    QQuickItem* gifRow = findItem(pane, "gifFile");
    ASSERT_TRUE(section && source && gifRow);
    EXPECT_TRUE(section->isVisible());
    EXPECT_TRUE(gifRow->isVisible());
    EXPECT_TRUE(source->isEnabled());

    // The two react differently: the visualiser's section disappears, while the source picker
    // stays in place and is only disabled.
    settings->setMusicEnabled(false);
    EXPECT_FALSE(section->isVisible());
    EXPECT_FALSE(source->isEnabled());
    // Goes through further visualisers while their section is hidden. Nothing is compared here:
    // the point is that no binding logs a warning when the type changes, which the last check
    // covers.
    for (VisualizerType type :
         {VisualizerType::spectrograph, VisualizerType::waves, VisualizerType::clock,
          VisualizerType::battery, VisualizerType::pet, VisualizerType::none})
        settings->setCompactVisualizer(type);
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join('\n').toStdString();
}

// The software renderer draws no shader effect: the capsule goes without its shadow there
// but must show all the same (a layer with an effect would hide it whole).
TEST_F(PaneViews, TheCollapsedPreviewShowsUnderTheSoftwareRenderer) {
    auto* preview = qobject_cast<QQuickItem*>(
        qml.create(QUrl("qrc:/qt/qml/Nimbrel/Music/Pane/CollapsedMusicPreview.qml"),
                   {{"settings", QVariant::fromValue<QObject*>(settings.get())}}));
    ASSERT_TRUE(preview) << qml.warnings().join('\n').toStdString();
    const test::ItemGrab grab = test::grabItem(*preview, Qt::magenta);
    ASSERT_FALSE(grab.image.isNull());
    // The test means something only under this renderer. With another one it would pass without
    // showing that the capsule survives the lack of effects.
    ASSERT_EQ(grab.graphicsApi, QSGRendererInterface::Software);
    // Image pixels per unit of the item. The point (120, 35) is given in item units; on an image
    // twice as wide as the item it is read at pixel (240, 70).
    const qreal scale = grab.image.width() / preview->width();
    // Between the cover and the visualiser: the capsule's black, not the card's grey.
    const QColor capsule = grab.image.pixelColor(int(120 * scale), int(35 * scale));
    // The sum runs from 0 for black to 765 for white, so a little deviation is allowed. Where the
    // capsule is missing, the magenta behind it would give 510.
    EXPECT_LT(capsule.red() + capsule.green() + capsule.blue(), 20) << capsule.name().toStdString();
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join('\n').toStdString();
}

TEST_F(PaneViews, TheChargePaneHidesTheSoundRowsWithTheSoundOff) {
    // No preview function is passed, since this test does not play a sound.
    ChargePaneModel model(*settings, {});
    auto* pane = qobject_cast<QQuickItem*>(
        qml.create(QUrl("qrc:/qt/qml/Nimbrel/SystemControls/ChargeWidgetSettings.qml"),
                   {{"settings", QVariant::fromValue<QObject*>(settings.get())},
                    {"kind", 11},
                    {"model", QVariant::fromValue<QObject*>(&model)}}));
    ASSERT_TRUE(pane) << qml.warnings().join('\n').toStdString();
    pane->setSize({560, 800});
    QQuickItem* picker = findItem(pane, "chargeSoundName");
    ASSERT_TRUE(picker);
    EXPECT_TRUE(picker->isVisible());
    EXPECT_TRUE(picker->isEnabled());
    // The picker shows our own name for the stored sound; choosing keeps the stored name.
    settings->setChargeSoundName(QStringLiteral("Submarine"));
    EXPECT_EQ(picker->property("displayText").toString(), soundLabels({"Submarine"}).first());
    // Makes sure that the label really differs from the stored name; if the two were equal, the
    // check above could not tell which one is shown.
    EXPECT_NE(picker->property("displayText").toString(), QStringLiteral("Submarine"));
    // Raises the picker's signal as if the first entry had been chosen. The pane has to turn index
    // 0 into the stored name, not into the label on display.
    QMetaObject::invokeMethod(picker, "activated", Q_ARG(int, 0));
    EXPECT_EQ(settings->chargeSoundName(), QStringLiteral("Hero"));

    settings->setChargeSoundPath(home.writeFile("a.wav", "RIFF"));
    EXPECT_FALSE(picker->isEnabled()) << "a custom file wins over the named sound";
    // With the sound off the picker is hidden altogether, whereas a custom file only disables it.
    settings->setChargeSoundEnabled(false);
    EXPECT_FALSE(picker->isVisible());
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join('\n').toStdString();
}

} // namespace
} // namespace nimbrel
