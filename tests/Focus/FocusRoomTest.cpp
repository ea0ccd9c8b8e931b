// The focus room: its per-opening state (panels, the timer's three presentations, the task
// field, the clock bar) and the room view driving the shared models.
#include "app/Focus/FocusRoomModel.h"
#include "app/Focus/FocusScene.h"
#include "app/Focus/FocusSoundMixer.h"
#include "app/Focus/FocusTasksStore.h"
#include "app/Focus/FocusTimer.h"
#include "app/Localization/CurrentLanguage.h"
#include "app/Scenes/SceneStore.h"
#include "platform/Storage/UserDefaults.h"
#include "platform/Time/ManualScheduler.h"
#include "tests/SettingsWindow/FindItem.h"
#include "tests/support/HttpFixtureServer.h"
#include "tests/support/QmlLoadTest.h"

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <functional>

// Tests the focus room at two levels. The first group drives a bare room model under a hand-moved
// clock and checks which panel is open, how the timer is presented and how the clock bar is
// worded. The later groups load the real QML view over the same kind of model plus a timer, sound
// mixer, task store and sometimes a scene store, then fire item signals and check both the items
// and the models behind them. Time moves when a test advances the scheduler; the download test
// also waits on the real event loop for a local HTTP server.
Q_IMPORT_QML_PLUGIN(NimbrelFocusPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelPlatformPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelLocalizationPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelSettingsPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelMusicVisualsPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelDrawingPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelIslandPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelScenesPlugin)

namespace nimbrel {
namespace {

using namespace std::chrono_literals;
using Panel = FocusRoomModel::Panel;

// Bare model with no view. The members build on one another in order: the scheduler needs the
// clock, and the room needs both plus the flag its callback reads.
class FocusRoomState : public ::testing::Test {
protected:
    ManualClock clock;
    ManualScheduler scheduler{clock};
    bool clock24Hour = false;
    // The callback reads the flag at call time, so a test can flip clock24Hour after the room is
    // built and the next timeText() follows it.
    FocusRoomModel room{clock, scheduler, [this] {
                            return clock24Hour;
                        }};
};

// Each step starts from the state the previous one left. Pressing the open panel's button closes
// it, while pressing another button swaps panels directly: with tasks open, pressing scenes gives
// scenes, with no closed state between.
TEST_F(FocusRoomState, RailButtonsOpenCloseAndReplacePanels) {
    struct Step {
        Panel pressed;
        Panel open;
    };
    const Step steps[] = {
        {Panel::sound, Panel::sound},   {Panel::sound, Panel::none},  {Panel::tasks, Panel::tasks},
        {Panel::scenes, Panel::scenes}, {Panel::timer, Panel::timer}, {Panel::timer, Panel::none},
        {Panel::scenes, Panel::scenes}, {Panel::scenes, Panel::none},
    };
    for (const Step& step : steps) {
        room.togglePanel(step.pressed);
        EXPECT_EQ(room.panel(), step.open);
    }
}

TEST_F(FocusRoomState, OpensOnTheSceneLibraryOnlyWithoutAPlayableScene) {
    // The argument says whether a playable scene exists. With true the room stays without a panel;
    // with false it opens the scene library so that one can be picked.
    room.appear(true);
    EXPECT_EQ(room.panel(), Panel::none);
    FocusRoomModel fresh{clock, scheduler};
    fresh.appear(false);
    EXPECT_EQ(fresh.panel(), Panel::scenes);
    EXPECT_TRUE(fresh.scenesOpen());
}

// Two independent facts are at work here: compact or not, and hidden or not. Card means neither,
// pill means compact and shown, and hiding keeps the compact flag, which is why the timer comes
// back as a pill rather than a card.
TEST_F(FocusRoomState, TheTimerMovesBetweenCardPillAndOff) {
    EXPECT_TRUE(room.showsCard());
    room.togglePanel(Panel::sound);
    room.minimize(); // closes the panel too
    EXPECT_EQ(room.panel(), Panel::none);
    EXPECT_TRUE(room.showsPill());
    EXPECT_FALSE(room.showsCard());
    room.hideTimer();
    EXPECT_FALSE(room.showsPill());
    EXPECT_FALSE(room.showsCard());
    // Only the timer's rail button brings it back, as the pill (still compact).
    room.togglePanel(Panel::tasks);
    // Opening an unrelated panel must leave the timer hidden, so this is checked before the
    // timer's own button is pressed.
    EXPECT_TRUE(room.clockHidden());
    room.togglePanel(Panel::timer);
    EXPECT_FALSE(room.clockHidden());
    EXPECT_TRUE(room.showsPill());
    EXPECT_EQ(room.panel(), Panel::timer);
    // Expanding drops the compact state, the one step in this sequence that leads back to the
    // card.
    room.expandCard();
    EXPECT_TRUE(room.showsCard());
}

TEST_F(FocusRoomState, TakingTheTaskTextEmptiesTheField) {
    room.setNewTask("  Draft outline ");
    // The text comes back untrimmed, spaces included. Trimming happens later on the way into the
    // task list, as the view test for tasks shows.
    EXPECT_EQ(room.takeNewTask(), "  Draft outline ");
    EXPECT_EQ(room.newTask(), "");
}

TEST_F(FocusRoomState, TheClockBarFollowsTheClockEverySecond) {
    // The wall time is built as local time and then converted to UTC, so the room reads 14:05
    // whatever time zone the machine runs in.
    clock.setWall(QDateTime(QDate(2026, 3, 2), QTime(14, 5), Qt::LocalTime).toUTC());
    int ticks = 0;
    QObject::connect(&room, &FocusRoomModel::nowChanged, [&] { ++ticks; });
    scheduler.advance(3s);
    // One advance of three seconds must give three notifications, one for each second crossed, not
    // a single one at the end.
    EXPECT_EQ(ticks, 3);
}

// The room's clock is one of the program's clocks: the interface language and the one
// 24-hour setting, whatever the system's locale says.
TEST_F(FocusRoomState, TheClockBarFollowsTheLanguageAndTheHourSetting) {
    clock.setWall(QDateTime(QDate(2026, 3, 2), QTime(14, 5), Qt::LocalTime).toUTC());
    // The rows vary language and hour setting separately. English at 14:05 reads "2:05 PM" or
    // "14:05" by the flag alone, with the same date text, and Vietnamese has its own afternoon
    // marker, "CH".
    const struct {
        AppLang lang;
        bool h24;
        const char16_t* time;
        const char16_t* date;
    } rows[] = {
        {AppLang::en, false, u"2:05 PM", u"Monday, March 2"},
        {AppLang::en, true, u"14:05", u"Monday, March 2"},
        {AppLang::de, true, u"14:05", u"Montag, 2. März"},
        {AppLang::vi, false, u"2:05 CH", u"Thứ Hai, 2 tháng 3"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.lang.rawValue().toStdString());
        setCurrentAppLang(row.lang);
        clock24Hour = row.h24;
        EXPECT_EQ(room.timeText(), QString::fromUtf16(row.time));
        EXPECT_EQ(room.dateText(), QString::fromUtf16(row.date));
    }
    // Without a callback the room falls back to 24-hour time. Vietnamese makes this visible, since
    // the row above gave "2:05 CH" for the same moment with the flag off.
    setCurrentAppLang(AppLang::vi);
    FocusRoomModel withoutSetting(clock, scheduler);
    EXPECT_EQ(withoutSetting.timeText(), "14:05");
}

// The music controller as the capsule reads it.
class FakeNowPlaying final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString title MEMBER title NOTIFY nowChanged)
    Q_PROPERTY(QString artist MEMBER artist NOTIFY nowChanged)
    Q_PROPERTY(QString album MEMBER album NOTIFY nowChanged)
    Q_PROPERTY(QString trackKey MEMBER title NOTIFY nowChanged)
    Q_PROPERTY(bool isPlaying MEMBER isPlaying NOTIFY nowChanged)
    Q_PROPERTY(bool isBrowser MEMBER isBrowser NOTIFY nowChanged)
    Q_PROPERTY(bool supportsSkip MEMBER supportsSkip NOTIFY nowChanged)
    Q_PROPERTY(QVariant artworkImage READ artworkImage CONSTANT)
public:
    // Writing these members directly tells the view nothing. A test that bypasses set() must emit
    // nowChanged itself before bindings are read again.
    QString title, artist, album;
    bool isPlaying = false, isBrowser = false, supportsSkip = true;
    QStringList calls;
    QVariant artworkImage() const { return {}; }
    // All three fields change before the single signal, so bindings never see a new title beside
    // the old artist.
    void set(QString t, QString a, QString al) {
        title = std::move(t), artist = std::move(a), album = std::move(al);
        emit nowChanged();
    }
    Q_INVOKABLE void playPause() { calls << "playPause"; }
    Q_INVOKABLE void nextTrack() { calls << "next"; }
    Q_INVOKABLE void previousTrack() { calls << "previous"; }
    Q_INVOKABLE void openNowPlayingTab() { calls << "tab"; }
signals:
    void nowChanged();
};

// Loads the real view over real models, with fakes for the player and the audio output. The
// language is a process-wide setting that the model tests leave on Vietnamese, so the constructor
// puts it back to English before texts are compared.
class FocusRoomView : public ::testing::Test {
protected:
    FocusRoomView() { setCurrentAppLang(AppLang::en); }

    // Repeater rows are found among the visual descendants.
    static QQuickItem* child(QQuickItem* root, const char* name) {
        QQuickItem* found = root ? test::findItem(root, QLatin1String(name)) : nullptr;
        // A missing item is recorded as a failure by name and null is returned. EXPECT is needed
        // because ASSERT cannot be used in a function that returns a value. A null root takes the
        // same path, so nested lookups report the miss too.
        EXPECT_TRUE(found) << name;
        return found;
    }
    static void click(QObject* item) {
        ASSERT_TRUE(item);
        // Emits the item's clicked signal by name rather than sending a mouse event. The handler
        // runs at once, and position, overlap and visibility play no part in it.
        QMetaObject::invokeMethod(item, "clicked");
    }
    QQuickItem* makeRoom(SceneStore* store = nullptr) {
        // Pointers are wrapped as plain QObject*, the form in which initial properties are handed
        // to QML.
        QVariantMap properties{{"room", QVariant::fromValue<QObject*>(&room)},
                               {"timer", QVariant::fromValue<QObject*>(&timer)},
                               {"mixer", QVariant::fromValue<QObject*>(&mixer)},
                               {"tasks", QVariant::fromValue<QObject*>(&tasks)},
                               {"music", QVariant::fromValue<QObject*>(&music)}};
        // The store property is left out altogether when there is none, so the view keeps its own
        // default and shows no scene button.
        if (store)
            properties.insert("store", QVariant::fromValue<QObject*>(store));
        auto* item = qobject_cast<QQuickItem*>(
            qml.create(QUrl("qrc:/qt/qml/Nimbrel/Focus/FocusModeView.qml"), properties));
        EXPECT_TRUE(item) << qml.warnings().join(u'\n').toStdString();
        if (item)
            item->setSize({1280, 800});
        return item;
    }

    // Plays nothing; refuses to open while `refuses` is set (no audio output).
    class SilentOutput final : public AmbientOutput {
    public:
        explicit SilentOutput(const bool& refuses) : m_refuses(refuses) {}
        bool start(AmbientSource&, QString* error) override {
            // The refusal is looked up on every start, and the error text is set only when the
            // start fails.
            if (m_refuses)
                *error = QStringLiteral("no audio output");
            return !m_refuses;
        }
        void pause() override {}

    private:
        // A reference, not a copy: flipping the fixture's flag in the middle of a test changes the
        // outcome of the next start.
        const bool& m_refuses;
    };

    // Declaration order matters, as members are destroyed in reverse. The QML loader comes last
    // and goes first, while the models it was given still exist.
    ManualClock clock;
    ManualScheduler scheduler{clock};
    MemoryUserDefaults defaults;
    FocusTimer timer{scheduler};
    // Must be declared before the mixer, whose output keeps a reference to it.
    bool outputRefuses = false;
    FocusSoundMixer mixer{defaults, std::make_unique<SilentOutput>(outputRefuses)};
    FocusTasksStore tasks{defaults};
    FocusRoomModel room{clock, scheduler};
    FakeNowPlaying music;
    // Scene stores outlive the views bound to them.
    QTemporaryDir dir;
    test::HttpFixtureServer server;
    HttpClient http;
    std::vector<std::unique_ptr<SceneStore>> stores;
    test::QmlLoadTest qml;
};

// The capsule stays hidden while the title is empty. The second line shows the artist and falls
// back to the album: an empty artist gives "Coastlines", and "Ana" replaces it once set.
TEST_F(FocusRoomView, TheMusicCapsuleShowsOnlyATitledTrackAndDrivesThePlayer) {
    QQuickItem* stage = makeRoom();
    ASSERT_TRUE(stage);
    QQuickItem* player = child(stage, "musicPlayer");
    EXPECT_FALSE(player->isVisible());
    music.set("Night Drive", "", "Coastlines");
    EXPECT_TRUE(player->isVisible());
    EXPECT_EQ(child(player, "trackArtist")->property("text").toString(), "Coastlines");
    music.set("Night Drive", "Ana", "Coastlines");
    EXPECT_EQ(child(player, "trackArtist")->property("text").toString(), "Ana");
    for (const char* name : {"previousTrack", "playPauseTrack", "nextTrack"})
        click(child(player, name));
    // The list compares order as well as content, so a button wired to the wrong call would show
    // up here.
    EXPECT_EQ(music.calls, (QStringList{"previous", "playPause", "next"}));
    music.supportsSkip = false;
    emit music.nowChanged();
    EXPECT_FALSE(child(player, "nextTrack")->isVisible());
}

// The card and the pill show the same timer: 25:00 less the 60 seconds advanced reads 24:00 on the
// card, and still 24:00 on the pill after minimizing.
TEST_F(FocusRoomView, CardPillAndClockBarFollowThePresentation) {
    QQuickItem* stage = makeRoom();
    ASSERT_TRUE(stage);
    EXPECT_TRUE(child(stage, "card")->isVisible());
    EXPECT_EQ(child(stage, "clock")->property("text").toString(), "25:00");
    click(child(stage, "cardStartPause"));
    scheduler.advance(60s);
    EXPECT_EQ(child(stage, "clock")->property("text").toString(), "24:00");
    click(child(stage, "minimize"));
    EXPECT_TRUE(room.compact());
    EXPECT_EQ(child(stage, "pillClock")->property("text").toString(), "24:00");
    click(child(stage, "pillTurnOff"));
    EXPECT_TRUE(room.clockHidden());
    EXPECT_TRUE(timer.running()); // hiding the timer never stops it
    click(child(stage, "railTimer"));
    EXPECT_TRUE(room.timerOpen());
    EXPECT_TRUE(room.showsPill());
}

TEST_F(FocusRoomView, PresetsSetTheTimerAndMarkTheActiveOne) {
    QQuickItem* stage = makeRoom();
    ASSERT_TRUE(stage);
    click(child(stage, "railTimer"));
    EXPECT_TRUE(child(stage, "timerPanel")->isVisible());
    QQuickItem* second = child(stage, "preset1");
    click(second);
    EXPECT_EQ(timer.focusMinutes(), 50);
    EXPECT_EQ(timer.restMinutes(), 10);
    EXPECT_TRUE(second->property("active").toBool());
    EXPECT_FALSE(child(stage, "preset0")->property("active").toBool());
    // The active mark follows the timer's durations, not the last click, so changing them from
    // outside clears it.
    timer.setDurations(30, 7); // no preset matches
    EXPECT_FALSE(second->property("active").toBool());
}

// The rail's name tags float where an open panel sits (the first one right over its title):
// they show only while every panel is closed.
TEST_F(FocusRoomView, RailTagsStayOffAnOpenPanel) {
    QQuickItem* stage = makeRoom();
    ASSERT_TRUE(stage);
    const char* buttons[] = {"railSound", "railTasks", "railTimer", "railExit"};
    auto tagsShown = [&](bool shown) {
        for (const char* name : buttons)
            EXPECT_EQ(child(stage, name)->property("tagShown").toBool(), shown) << name;
    };
    tagsShown(true);
    click(child(stage, "railSound"));
    ASSERT_TRUE(room.soundOpen());
    tagsShown(false);
    // Goes from sound straight to tasks. The tags must stay off through the swap, and the second
    // click on the same button is what closes the panel.
    click(child(stage, "railTasks"));
    tagsShown(false);
    click(child(stage, "railTasks"));
    ASSERT_FALSE(room.tasksOpen());
    tagsShown(true);
}

// Switching a sound on sets it to 0.6 and switching it off sets 0.0. A volume of 0.001 is above
// zero yet shown as off, so the next toggle must turn the sound on to 0.6 instead of taking it
// down to zero.
TEST_F(FocusRoomView, SoundRowsToggleAndFollowTheMixer) {
    QQuickItem* stage = makeRoom();
    ASSERT_TRUE(stage);
    click(child(stage, "railSound"));
    QQuickItem* rain = child(stage, "sound-rain");
    ASSERT_TRUE(rain);
    EXPECT_FALSE(rain->property("on").toBool());
    click(child(rain, "toggle"));
    EXPECT_DOUBLE_EQ(mixer.volume("rain"), 0.6);
    EXPECT_TRUE(rain->property("on").toBool());
    mixer.setVolume("rain", 0.001); // the floor counts as off
    EXPECT_FALSE(rain->property("on").toBool());
    click(child(rain, "toggle"));
    EXPECT_DOUBLE_EQ(mixer.volume("rain"), 0.6);
    click(child(rain, "toggle"));
    EXPECT_DOUBLE_EQ(mixer.volume("rain"), 0.0);
}

TEST_F(FocusRoomView, WithoutAnAudioOutputTheSoundPanelSaysSo) {
    // Set before the view exists, yet the note must stay hidden until a sound is switched on: the
    // output is first asked for at that point, not when the room or the panel opens.
    outputRefuses = true;
    QQuickItem* stage = makeRoom();
    ASSERT_TRUE(stage);
    click(child(stage, "railSound"));
    QQuickItem* note = child(stage, "noOutput");
    ASSERT_TRUE(note);
    EXPECT_FALSE(note->isVisible()) << "nothing asked for the output yet";
    click(child(child(stage, "sound-rain"), "toggle"));
    EXPECT_TRUE(note->isVisible());
    EXPECT_DOUBLE_EQ(mixer.volume("rain"), 0.6) << "the sound stays on, silent";

    mixer.setVolume("rain", 0.7);
    mixer.setVolume("rain", 0.8);
    // The single warning covers the toggle and both volume changes, all made while the output was
    // refusing.
    EXPECT_EQ(qml.takeWarnings().size(), 1) << "told once, not at every move";

    outputRefuses = false;
    // Switching on a second sound asks for the output again. Now that it opens, the mixer runs and
    // the note goes away by itself.
    click(child(child(stage, "sound-wind"), "toggle"));
    EXPECT_TRUE(mixer.running());
    EXPECT_FALSE(note->isVisible());
}

TEST_F(FocusRoomView, TasksAreAddedTickedAndCleared) {
    QQuickItem* stage = makeRoom();
    ASSERT_TRUE(stage);
    click(child(stage, "railTasks"));
    QQuickItem* panel = child(stage, "tasksPanel");
    EXPECT_TRUE(child(panel, "emptyState")->isVisible());
    EXPECT_FALSE(child(panel, "clearDone")->isVisible());

    // Blank text adds no task, but the field is emptied all the same, because the text is taken
    // out before it is judged.
    room.setNewTask("   ");
    click(child(panel, "addTask"));
    EXPECT_TRUE(tasks.tasks().empty());
    EXPECT_EQ(room.newTask(), "");

    room.setNewTask(" Outline the talk ");
    click(child(panel, "addTask"));
    ASSERT_EQ(tasks.tasks().size(), 1u);
    // The surrounding spaces are gone from the stored title, although the model hands the text
    // over untouched.
    EXPECT_EQ(tasks.tasks()[0].title, "Outline the talk");
    EXPECT_FALSE(child(panel, "emptyState")->isVisible());

    QQuickItem* row = child(panel, "task0");
    click(child(row, "check"));
    EXPECT_TRUE(tasks.tasks()[0].done);
    // The clear button appears once a task is done, and clearing removes that one task, leaving
    // the list empty again.
    EXPECT_TRUE(child(panel, "clearDone")->isVisible());
    click(child(panel, "clearDone"));
    EXPECT_TRUE(tasks.tasks().empty());
}

class FocusRoomScenes : public FocusRoomView {
protected:
    SceneStore* makeStore() {
        SceneStore::Options options;
        // Scenes go into the test's temporary folder and are fetched from the local fixture
        // server, so no test here depends on an outside host.
        options.folder = dir.path() + "/focus-scenes";
        options.base = server.url("/focus/");
        options.maxBytes = 64 * 1024;
        options.timeout = std::chrono::milliseconds(5000);
        stores.push_back(
            std::make_unique<SceneStore>(FocusScenes::library(), http, defaults, options));
        // The vector owns the stores through unique_ptr, so this raw pointer stays valid when a
        // later makeStore() makes the vector grow.
        return stores.back().get();
    }
};

TEST_F(FocusRoomScenes, WithoutAStoreTheRoomHasNoSceneButton) {
    QQuickItem* stage = makeRoom();
    ASSERT_TRUE(stage);
    EXPECT_FALSE(child(stage, "railScenes")->isVisible());
    EXPECT_TRUE(child(stage, "fallback")->isVisible());
}

TEST_F(FocusRoomScenes, TheBackdropIsTheGradientThenThePosterOfTheChosenScene) {
    auto empty = makeStore();
    QQuickItem* first = makeRoom(empty);
    ASSERT_TRUE(first);
    // With nothing chosen the gradient is the whole backdrop, and neither poster nor video is in
    // use.
    EXPECT_TRUE(child(first, "fallback")->isVisible());
    EXPECT_FALSE(child(first, "poster")->isVisible());
    EXPECT_FALSE(child(first, "video")->property("active").toBool());

    // Chosen, not on disk: the softened poster stands in; nothing plays.
    defaults.setValue(FocusScenes::kSelectionKey, QStringLiteral("moon-cat"));
    auto store = makeStore();
    QQuickItem* stage = makeRoom(store);
    ASSERT_TRUE(stage);
    EXPECT_FALSE(child(stage, "fallback")->isVisible());
    EXPECT_TRUE(child(stage, "poster")->isVisible());
    EXPECT_EQ(child(stage, "poster")->property("slug").toString(), "moon-cat");
    EXPECT_FALSE(child(stage, "video")->property("active").toBool());
}

TEST_F(FocusRoomScenes, TheLibraryListsEveryCardAndATapDownloadsOrRetries) {
    // The exact path the store builds for this scene from its base address; the 404 makes the
    // download fail in a predictable way.
    server.route("GET", "/focus/releases/download/focus-4k-v1/vid-alone-under-neon-sakura.mp4",
                 test::HttpFixtureRoute::withStatus(404));
    auto store = makeStore();
    QQuickItem* stage = makeRoom(store);
    ASSERT_TRUE(stage);
    click(child(stage, "railScenes"));
    EXPECT_TRUE(room.scenesOpen());
    QQuickItem* panel = child(stage, "scenesPanel");
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->property("title").toString(), "All scenes (149)") << "ours and the host's";

    // Our scenes come first: the list scrolls to the host's first one.
    QQuickItem* list = nullptr;
    // Walks the visual tree to the list by class name, which avoids needing Qt's private list
    // header. It is a std::function because the lambda has to call itself.
    std::function<void(QQuickItem*)> find = [&](QQuickItem* item) {
        if (item->inherits("QQuickListView"))
            list = item;
        for (QQuickItem* below : item->childItems())
            find(below);
    };
    find(panel);
    ASSERT_TRUE(list);
    // A ListView creates rows only around its visible part, so the card may not exist as an item
    // until the list is moved to its index.
    QMetaObject::invokeMethod(
        list, "positionViewAtIndex",
        Q_ARG(int, int(FocusScenes::slugs().indexOf(QStringLiteral("alone-under-neon-sakura")))),
        Q_ARG(int, 0 /* ListView.Beginning */));
    QQuickItem* card = child(stage, "scene-alone-under-neon-sakura");
    ASSERT_TRUE(card);
    EXPECT_EQ(child(card, "name")->property("text").toString(), "Neon Sakura");
    EXPECT_TRUE(child(card, "notReady")->isVisible());
    EXPECT_FALSE(child(card, "downloading")->isVisible());

    QMetaObject::invokeMethod(card, "tapped");
    EXPECT_TRUE(child(card, "downloading")->isVisible());
    EXPECT_FALSE(child(card, "notReady")->isVisible());
    // Checked before the event loop runs again, so the answer cannot have arrived and the progress
    // is still at its start.
    EXPECT_EQ(child(card, "percent")->property("text").toString(), "0%");
    // The wait spins the event loop, which lets the server answer and the store take in the
    // result. The 60 seconds are a ceiling for slow machines; it returns as soon as the failure is
    // noted.
    ASSERT_TRUE(QTest::qWaitFor([&] { return store->isFailed("alone-under-neon-sakura"); }, 60000));
    EXPECT_TRUE(child(card, "failed")->isVisible());
    EXPECT_EQ(child(card, "failureHint")->property("text").toString(),
              "Download failed — click to try again");
    EXPECT_FALSE(child(card, "downloading")->isVisible());
    // A failed download must not become the chosen scene.
    EXPECT_EQ(store->selected(), "");

    QMetaObject::invokeMethod(card, "tapped"); // a failed card can be tapped again
    EXPECT_TRUE(child(card, "downloading")->isVisible());
    // Waits for the second attempt to end, whichever way it ends; the counts below then show that
    // it failed as well.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !store->isDownloading("alone-under-neon-sakura"); }, 60000));
    // Two taps, two requests: the store does not retry by itself, and nothing else in the room
    // asks this server for anything.
    EXPECT_EQ(server.requests().size(), 2);
    EXPECT_EQ(qml.takeWarnings().size(), 2) << "each failed download logged";
    click(child(stage, "railScenes"));
    EXPECT_EQ(room.panel(), Panel::none);
}

} // namespace
} // namespace nimbrel

#include "FocusRoomTest.moc"
