// The player's view models on a real controller over a scripted bus: the seek bar's drag
// reaches the player once, the lyric panel keeps its rows by line, and the player's
// switches follow the settings.
#include "tests/Music/MusicFixture.h"

#include "app/Music/Player/PlayerModels.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

namespace nimbrel::test {
namespace {

// Seven timed lines, one every ten seconds from 0:10; the fourth has no words.
const char* kSong = R"({"syncedLyrics":"[00:10.00]one\n[00:20.00]two\n[00:30.00]three\n[00:40.00]\n[00:50.00]five\n[01:00.00]six\n[01:10.00]seven"})";

class PlayerModelsTest : public MusicFixture {
protected:
    // A paused track at `position` seconds, with the song's lyrics loaded.
    void playWithLyrics(double position) {
        server.route("GET", "/api/get", HttpFixtureRoute::ok(kSong, "application/json"));
        track = player(kMpv, "Paused", "Song");
        track.positionUs = qint64(position * 1e6);
        startWith({track});
        ASSERT_TRUE(QTest::qWaitFor([&] { return controller().lyrics().size() == 7; }, 60000));
    }
    void moveTo(double position) {
        track.positionUs = qint64(position * 1e6);
        bus.players = {track};
        nextPoll();
    }

    PlayerState track;
};

TEST_F(PlayerModelsTest, SeekBarDragSendsOneClampedSeek) {
    track = player(kMpv, "Paused", "Song"); // 200 s
    track.positionUs = 50'000'000;
    startWith({track});

    SeekBarModel bar;
    bar.setMusic(&controller());
    bar.setDuration(controller().duration());
    bar.setCanSeek(controller().canSeek());
    bar.setBarWidth(100);
    EXPECT_EQ(bar.elapsedText(), QStringLiteral("0:50"));
    EXPECT_EQ(bar.durationText(), QStringLiteral("3:20"));
    EXPECT_DOUBLE_EQ(bar.fraction(), 0.25);

    // The drag moves the bar and the label at once but sends nothing.
    bar.dragTo(30);
    bar.dragTo(80);
    EXPECT_TRUE(bar.active());
    EXPECT_DOUBLE_EQ(bar.fraction(), 0.8);
    EXPECT_EQ(bar.elapsedText(), QStringLiteral("2:40"));
    EXPECT_TRUE(bus.positionsSet.isEmpty());

    // Released past the end: one seek to the clamped end (the controller keeps a second
    // clear of the end), and the bar follows the player again, held at the sought place.
    bar.endDrag(140);
    ASSERT_EQ(bus.positionsSet.size(), 1);
    EXPECT_EQ(std::get<2>(bus.positionsSet[0]), 199'000'000);
    EXPECT_FALSE(bar.dragging());
    EXPECT_FALSE(bar.active());
    EXPECT_EQ(bar.elapsedText(), QStringLiteral("3:19"));
}

TEST_F(PlayerModelsTest, SeekBarOfAPlayerThatCannotSeekNeverReacts) {
    track = player(kMpv, "Playing", "Song");
    track.canSeek = false;
    track.positionUs = 20'000'000;
    startWith({track});
    ASSERT_FALSE(controller().canSeek());

    SeekBarModel bar;
    bar.setMusic(&controller());
    bar.setDuration(controller().duration());
    bar.setCanSeek(false);
    bar.setPlaying(true);
    bar.setBarWidth(100);
    bar.setHover(true);
    bar.dragTo(50);
    bar.endDrag(50);
    EXPECT_FALSE(bar.hover());
    EXPECT_FALSE(bar.active());
    EXPECT_TRUE(bus.positionsSet.isEmpty());
    EXPECT_TRUE(bus.seeks.isEmpty());
    EXPECT_DOUBLE_EQ(bar.fraction(), 0.1); // progress still shows

    // A playing bar ticks twice a second; its label moves with the clock.
    EXPECT_EQ(bar.period(), 500);
    clock.advance(std::chrono::seconds(3));
    bar.tick();
    EXPECT_EQ(bar.elapsedText(), QStringLiteral("0:23"));
}

TEST_F(PlayerModelsTest, LyricPanelMovesOnByOneRow) {
    playWithLyrics(30.5); // line 2 ("three")
    LyricPanelModel panel;
    QAbstractItemModelTester tester(&panel);
    panel.setCurrentRowHeight(22);
    panel.setSideRowHeight(16);
    panel.setAvailableHeight(200);
    panel.setMusic(&controller());
    EXPECT_EQ(panel.anchor(), 2);
    EXPECT_EQ(panel.rowIndices(), (QList<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(panel.currentText(), QStringLiteral("three"));

    QSignalSpy removed(&panel, &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(&panel, &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(&panel, &QAbstractItemModel::modelReset);
    moveTo(40.5); // line 3, an instrumental gap
    EXPECT_EQ(panel.anchor(), 3);
    EXPECT_EQ(panel.rowIndices(), (QList<int>{1, 2, 3, 4, 5}));
    // Line 0 left at the top, line 5 came in below; the rest stayed and were restyled.
    ASSERT_EQ(removed.size(), 1);
    EXPECT_EQ(removed[0][1].toInt(), 0);
    ASSERT_EQ(inserted.size(), 1);
    EXPECT_EQ(inserted[0][1].toInt(), 4);
    EXPECT_EQ(reset.size(), 0);
    EXPECT_EQ(panel.currentText(), QStringLiteral("\u266A"));
    const QModelIndex was = panel.index(1); // line 2, no longer current
    EXPECT_EQ(panel.data(was, LyricPanelModel::PlaceRole).toInt(), -1);
    EXPECT_DOUBLE_EQ(panel.data(was, LyricPanelModel::OpacityRole).toDouble(), 0.3);
}

TEST_F(PlayerModelsTest, LyricPanelFitsItsHeight) {
    playWithLyrics(5); // before the first line
    LyricPanelModel panel;
    panel.setCurrentRowHeight(22);
    panel.setSideRowHeight(16);
    panel.setMusic(&controller());

    const struct {
        const char* name;
        bool compact;
        double height;
        QList<int> rows;
    } cases[] = {
        {"five rows fit", false, 200, {-3, -2, -1, 0, 1}},
        {"compact: three at most", true, 200, {-2, -1, 0}},
        {"three fit", false, 70, {-2, -1, 0}},
        {"the current row alone", false, 30, {-1}},
    };
    for (const auto& c : cases) {
        panel.setCompact(c.compact);
        panel.setAvailableHeight(c.height);
        EXPECT_EQ(panel.rowIndices(), c.rows) << c.name;
    }
    // No current line: a note in the centre, blanks above, the first lines below.
    panel.setCompact(false);
    panel.setAvailableHeight(200);
    QStringList texts;
    for (int row = 0; row < panel.rowCount(); ++row)
        texts << panel.data(panel.index(row), LyricPanelModel::TextRole).toString();
    EXPECT_EQ(texts, (QStringList{" ", " ", "\u266A", "one", "two"}));
}

TEST_F(PlayerModelsTest, LyricTitleLineFollowsTheCurrentLine) {
    playWithLyrics(5);
    LyricLineModel line;
    line.setMusic(&controller());
    EXPECT_FALSE(line.hasLine());
    EXPECT_EQ(line.period(), 3600 * 1000); // paused: no ticking to speak of

    QSignalSpy changed(&line, &LyricLineModel::changed);
    moveTo(20.5);
    EXPECT_TRUE(line.hasLine());
    EXPECT_EQ(line.line(), QStringLiteral("two"));
    moveTo(20.7); // the same line: nothing to animate
    EXPECT_EQ(changed.size(), 1);

    settings->setLyricsEnabled(false);
    line.tick();
    EXPECT_FALSE(line.hasLine());
}

TEST_F(PlayerModelsTest, PlayerFollowsTheSettingsAndTheLyrics) {
    track = player(kMpv, "Playing", "Song");
    track.artist.clear();
    startWith({track});
    settings->setLyricsPanel(true);

    MusicPlayerModel model;
    model.setSettings(settings.get());
    model.setMusic(&controller());
    // The panel is on, but there are no lyrics: artwork and names, a dimmed button that
    // does nothing.
    EXPECT_FALSE(model.panelShown());
    EXPECT_FALSE(model.lyricButtonEnabled());
    model.toggleLyricsPanel();
    EXPECT_TRUE(settings->lyricsPanel());
    EXPECT_DOUBLE_EQ(model.lyricButtonOpacity(), PlayerMath::kLyricButtonDimmedOpacity);
    // Once the services answered with nothing (here they answer 404), the button's help
    // says so.
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller().lyricsNotFound(); }, 60000));
    EXPECT_EQ(model.lyricButtonHelpKey(), QStringLiteral("mediaui.lyricsNotFound"));
    EXPECT_FALSE(model.lyricButtonEnabled());
    EXPECT_EQ(model.artistLine(), controller().app());
    EXPECT_EQ(model.albumLine(), QStringLiteral("Album"));
    EXPECT_TRUE(model.artwork().isNull());

    // Effect colours reach the title only with coloured text on.
    EXPECT_TRUE(model.titleColors().isEmpty());
    settings->setEffectColorText(true);
    EXPECT_FALSE(model.titleColors().isEmpty());

    // The controls reach the player.
    model.playPause();
    ASSERT_FALSE(bus.sent.isEmpty());
    EXPECT_EQ(bus.sent.last().second, PlayerCommand::PlayPause);
}

TEST(DropFilesTest, TakesEachLocalFileOnce) {
    const QList<QUrl> dropped{QUrl(QStringLiteral("file:///tmp/a.png")),
                              QUrl(QStringLiteral("https://example.org/b.png")),
                              QUrl(QStringLiteral("file:///tmp/a.png")),
                              QUrl(QStringLiteral("file:///tmp/c%20d.txt")), QUrl()};
    EXPECT_EQ(DropFiles::fileUrls(dropped),
              (QList<QUrl>{QUrl(QStringLiteral("file:///tmp/a.png")),
                           QUrl(QStringLiteral("file:///tmp/c%20d.txt"))}));
    EXPECT_TRUE(DropFiles::fileUrls({QUrl(QStringLiteral("https://example.org/"))}).isEmpty());
    EXPECT_DOUBLE_EQ(DropFiles::marchDistance({6, 5}), -11);
}

} // namespace
} // namespace nimbrel::test
