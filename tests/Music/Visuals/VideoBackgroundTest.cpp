// The looping video background: where the video layer sits, when a file is (re)loaded,
// when it fades in, and the bundled scene and poster lookups.
#include "app/Music/Visuals/VideoBackground.h"
#include "platform/Time/ManualScheduler.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace nimbrel {
namespace {

// One row of the table below: the layer is the expected rectangle in the view's coordinates. An
// anchorY of 0 keeps the top of the video and 1 the bottom.
struct FrameCase {
    const char* name;
    QSizeF view;
    double anchorY;
    bool fill;
    QRectF layer;
};

TEST(VideoLayerRect, CoversTheViewKeepingTheAnchoredBand) {
    // The width of a 16:9 picture that is 400 high, as in the tall rows.
    const double wide = 100 * 16.0 / 9.0 * 4; // 711.1…
    // A view of 400 by 100 needs a layer 400 * 9 / 16 = 225 high, which is 125 too much. The
    // anchor shares that out: y is 0, -125 or -62.5 for anchors 0, 1 and 0.5. In the row 0.5 high,
    // the width of 10 is itself above 16/9, so the layer spans the width and is 5.625 high.
    const FrameCase cases[] = {
        {"wide view, top kept", {400, 100}, 0, true, {0, 0, 400, 225}},
        {"wide view, bottom kept", {400, 100}, 1, true, {0, -125, 400, 225}},
        {"wide view, centred", {400, 100}, 0.5, true, {0, -62.5, 400, 225}},
        {"exactly 16:9", {160, 90}, 0.3, true, {0, 0, 160, 90}},
        {"tall view: full height, centred across",
         {100, 400},
         0,
         true,
         {(100 - wide) / 2, 0, wide, 400}},
        {"tall view ignores the anchor", {100, 400}, 1, true, {(100 - wide) / 2, 0, wide, 400}},
        {"a view at most 1 high compares its width itself", {10, 0.5}, 0, true, {0, 0, 10, 5.625}},
        {"fit: the bounds", {400, 100}, 1, false, {0, 0, 400, 100}},
    };
    for (const FrameCase& c : cases) {
        const QRectF r = VideoFrame::layerRect(c.view, c.anchorY, c.fill);
        EXPECT_NEAR(r.x(), c.layer.x(), 1e-9) << c.name;
        EXPECT_NEAR(r.y(), c.layer.y(), 1e-9) << c.name;
        EXPECT_NEAR(r.width(), c.layer.width(), 1e-9) << c.name;
        EXPECT_NEAR(r.height(), c.layer.height(), 1e-9) << c.name;
    }
    // The same tall view checked against a figure worked out by hand, (100 - 711.1) / 2, so the
    // test does not rest on its own formula alone.
    EXPECT_NEAR(VideoFrame::layerRect({100, 400}, 0, true).x(), -305.6, 0.05);
}

// Each member is initialised from the one above it, so the order of declaration must stay. The
// temporary folder is the only root the locator is given.
struct VideoFixture : ::testing::Test {
    QTemporaryDir root;
    ResourceLocator locator{{root.path()}};
    VideoAssets assets{locator};

    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = root.filePath(name);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    static QByteArray jpg() {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        // The format has to be named, as a buffer has no file name whose suffix could tell it.
        image.save(&buffer, "JPG");
        return bytes;
    }
};

TEST_F(VideoFixture, ReloadsOnlyWhenThePathChanges) {
    VideoBackground host(assets);
    QSignalSpy sources(&host, &VideoBackground::sourceChanged);
    host.setViewSize({400, 100});
    host.setFileUrl(QUrl::fromLocalFile("/scenes/rain.mp4"));
    EXPECT_EQ(host.loads(), 1);
    EXPECT_EQ(host.state(), VideoBackground::State::Loading) << "hidden until a frame shows";

    host.setPlaying(true);
    host.setPlaying(false);
    host.setAnchorY(1);
    host.setFill(false);
    // The query makes this a different URL with the same local path, so comparing whole URLs would
    // load the file again.
    host.setFileUrl(QUrl(QStringLiteral("file:///scenes/rain.mp4?again")));
    EXPECT_EQ(host.loads(), 1) << "play, pause, anchor, fill and the same path never reload";
    // With fill off the layer is simply the view. Had setFill been ignored, the anchor of 1 would
    // give a y of -125 and a height of 225.
    EXPECT_EQ(host.layerRect(), QRectF(0, 0, 400, 100));

    host.firstFrameShown(QUrl::fromLocalFile("/scenes/rain.mp4"));
    EXPECT_EQ(host.state(), VideoBackground::State::Shown);
    host.setPlaying(true);
    EXPECT_EQ(host.state(), VideoBackground::State::Shown) << "resuming does not fade in again";

    // Kept before the change, since the host matches each frame report to the source it is playing
    // now.
    const QUrl old = host.source();
    host.setFileUrl(QUrl::fromLocalFile("/scenes/snow.mp4"));
    EXPECT_EQ(host.loads(), 2);
    EXPECT_EQ(host.state(), VideoBackground::State::Loading);
    host.firstFrameShown(old);
    EXPECT_EQ(host.state(), VideoBackground::State::Loading)
        << "a late frame of the old file does not show the new one";
    EXPECT_EQ(sources.count(), 2);
}

TEST_F(VideoFixture, WithNothingToPlayItStaysEmpty) {
    VideoBackground host(assets);
    host.setFileUrl(QUrl::fromLocalFile("/scenes/rain.mp4"));
    host.setFileUrl(QUrl());
    EXPECT_EQ(host.state(), VideoBackground::State::Empty) << "no file and no resource";
    EXPECT_TRUE(host.source().isEmpty());
    host.setResource(QStringLiteral("missing"));
    EXPECT_EQ(host.state(), VideoBackground::State::Empty);
    // Here the reported URL and the host's source are both empty and so equal; the match alone
    // must not count as a frame shown.
    host.firstFrameShown(QUrl());
    EXPECT_EQ(host.state(), VideoBackground::State::Empty);
}

TEST_F(VideoFixture, ABundledSceneIsFoundByName) {
    // The lookup goes by name and adds the suffix itself. The content is not examined, so plain
    // text will do.
    const QString path = write(QStringLiteral("intro.mov"), "not really a video");
    VideoBackground host(assets);
    host.setResource(QStringLiteral("intro"));
    EXPECT_EQ(host.source(), QUrl::fromLocalFile(path));
    host.setFileUrl(QUrl::fromLocalFile("/scenes/rain.mp4"));
    EXPECT_EQ(host.source(), QUrl::fromLocalFile("/scenes/rain.mp4")) << "a file comes first";
}

TEST_F(VideoFixture, LookupsHappenOncePerNameMissesIncluded) {
    write(QStringLiteral("poster-rain.jpg"), jpg());
    write(QStringLiteral("poster-bad.jpg"), "garbage");
    EXPECT_FALSE(assets.poster(QStringLiteral("poster-none")));
    // The file now exists, yet the earlier miss still answers. A poster added while the program
    // runs is not noticed under a name already asked for.
    write(QStringLiteral("poster-none.jpg"), jpg());
    EXPECT_FALSE(assets.poster(QStringLiteral("poster-none"))) << "a miss is remembered";
    EXPECT_EQ(assets.lookups(), 1);

    ASSERT_TRUE(assets.poster(QStringLiteral("poster-rain")));
    EXPECT_EQ(assets.poster(QStringLiteral("poster-rain"))->size(), QSize(8, 8));
    // poster() and posterUrl() share one remembered result per name, so this call adds no lookup.
    EXPECT_EQ(assets.posterUrl(QStringLiteral("poster-rain")),
              QUrl::fromLocalFile(root.filePath("poster-rain.jpg")));
    EXPECT_FALSE(assets.poster(QStringLiteral("poster-bad"))) << "not an image";
    EXPECT_FALSE(assets.posterUrl(QStringLiteral("poster-bad")));
    // One lookup each for poster-none, poster-rain and poster-bad, however often they were asked
    // for. The missing scene below adds the fourth.
    EXPECT_EQ(assets.lookups(), 3);

    EXPECT_FALSE(assets.videoUrl(QStringLiteral("scene")));
    EXPECT_FALSE(assets.videoUrl(QStringLiteral("scene")));
    EXPECT_EQ(assets.lookups(), 4);
}

// A player whose video sink never started shows no frame and reports nothing: the host
// loads the file again a few times, then gives up as for a file that cannot be played.
struct VideoRetryFixture : VideoFixture {
    // The scheduler is built on this clock, so the clock must be declared first. Time moves only
    // when a test advances it, which lets the deadlines pass without waiting.
    ManualClock clock;
    ManualScheduler scheduler{clock};
    const QUrl rain = QUrl::fromLocalFile("/scenes/rain.mp4");
};

TEST_F(VideoRetryFixture, LoadsAgainWhenNoFrameShowsThenGivesUp) {
    VideoBackground host(assets, scheduler);
    QSignalSpy failed(&host, &VideoBackground::failed);
    host.setFileUrl(rain);
    ASSERT_EQ(host.loads(), 1);
    // setFileUrl made load 1, so the loop starts at 2. The deadline and the pause are advanced
    // separately to see the empty state between them, in which the old player is gone and the next
    // load has not begun.
    for (int load = 2; load <= VideoBackground::kMaxLoads; ++load) {
        scheduler.advance(VideoBackground::kFirstFrameDeadline);
        EXPECT_EQ(host.state(), VideoBackground::State::Empty) << "the stuck player goes";
        EXPECT_TRUE(host.source().isEmpty());
        scheduler.advance(VideoBackground::kReloadPause);
        EXPECT_EQ(host.loads(), load);
        EXPECT_EQ(host.source(), rain);
        EXPECT_EQ(host.state(), VideoBackground::State::Loading);
    }
    EXPECT_EQ(failed.count(), 0);
    // This is the deadline of the last permitted load: it reports the failure instead of planning
    // another try.
    scheduler.advance(VideoBackground::kFirstFrameDeadline);
    EXPECT_EQ(failed.count(), 1);
    scheduler.advance(std::chrono::minutes(1));
    EXPECT_EQ(host.loads(), VideoBackground::kMaxLoads) << "no more loads once given up";
    EXPECT_EQ(failed.count(), 1);
}

TEST_F(VideoRetryFixture, AFrameInTimeEndsTheWatchAndAPlayerErrorFailsAtOnce) {
    VideoBackground host(assets, scheduler);
    QSignalSpy failed(&host, &VideoBackground::failed);
    host.setFileUrl(rain);
    scheduler.advance(VideoBackground::kFirstFrameDeadline);
    scheduler.advance(VideoBackground::kReloadPause);
    ASSERT_EQ(host.loads(), 2);
    host.firstFrameShown(rain);
    EXPECT_EQ(host.state(), VideoBackground::State::Shown) << "prerolled: fades in";
    // With a frame shown and one in the sink the watch is over. If it were still running, the
    // minute that follows would bring a third load.
    host.frameReachedSink();
    scheduler.advance(std::chrono::minutes(1));
    EXPECT_EQ(host.loads(), 2);
    EXPECT_EQ(failed.count(), 0);

    // An error carries the URL it belongs to, so a late one from an earlier file cannot fail the
    // current file. The matching error below fails without the clock moving.
    host.playerFailed(QUrl::fromLocalFile("/scenes/old.mp4"));
    EXPECT_EQ(failed.count(), 0) << "an error of a file no longer played";
    host.playerFailed(rain);
    EXPECT_EQ(failed.count(), 1);
}

TEST_F(VideoRetryFixture, AViewInAWindowLoadsOnlyOnceTheWindowHasDrawn) {
    // The window is never shown, so it draws nothing by itself; the test emits frameSwapped by
    // hand to decide when a frame has been drawn.
    QQuickWindow window;
    QQuickItem view;
    view.setParentItem(window.contentItem());
    VideoBackground host(assets, scheduler);
    host.setView(&view);
    host.setFileUrl(rain);
    // Runs whatever is already due, so a load that did not wait for the window would show up in
    // the count.
    scheduler.runDue();
    EXPECT_EQ(host.loads(), 0) << "the window's first frame holds the main thread";
    EXPECT_TRUE(host.source().isEmpty());
    emit window.frameSwapped();
    // Anything the signal has queued must run before the count is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(host.loads(), 1);
    EXPECT_EQ(host.source(), rain);

    // Moved to another window, the loaded player stays; a load still to come waits for
    // the new window's frame.
    QQuickWindow other;
    view.setParentItem(other.contentItem());
    EXPECT_EQ(host.source(), rain);
    // The old source goes at once, but the new file is not loaded until the window the view is in
    // now has drawn.
    host.setFileUrl(QUrl::fromLocalFile("/scenes/snow.mp4"));
    EXPECT_TRUE(host.source().isEmpty());
    emit window.frameSwapped();
    QCoreApplication::processEvents();
    EXPECT_TRUE(host.source().isEmpty()) << "a frame of the old window";
    emit other.frameSwapped();
    QCoreApplication::processEvents();
    EXPECT_EQ(host.loads(), 2);
    EXPECT_EQ(host.source(), QUrl::fromLocalFile("/scenes/snow.mp4"));

    // A view outside any window has nothing to wait for.
    view.setParentItem(nullptr);
    // Running the due work is enough here, with no frame signal from either window.
    host.setFileUrl(rain);
    scheduler.runDue();
    EXPECT_EQ(host.source(), rain);
    EXPECT_EQ(host.loads(), 3);
}

} // namespace
} // namespace nimbrel
