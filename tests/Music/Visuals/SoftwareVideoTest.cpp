// The painted video of the software renderer: where each fill mode puts a frame, a frame
// pushed into the item's sink drawn in each mode, kept inside the island outline, and the
// frames it refuses or lets go.
#include "app/Media/VideoPicture.h"
#include "app/Music/Visuals/SoftwareVideoItem.h"
#include "app/Music/Visuals/VideoBackground.h"
#include "tests/support/PngWriter.h"
#include "tests/support/QmlLoadTest.h"

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QVideoFrame>
#include <QVideoFrameFormat>
#include <QVideoSink>

#include <cstring>

namespace nimbrel {
namespace {

using VideoFit::Mode;

TEST(VideoFit, PlacesTheFrameAsEachModeSays) {
    const struct {
        const char* name;
        QSize frame;
        QRectF view;
        Mode mode;
        double anchorY;
        QRectF source;
        QRectF target;
    } cases[] = {
        {"stretch",
         {200, 100},
         {0, 0, 100, 100},
         Mode::stretch,
         0.5,
         {0, 0, 200, 100},
         {0, 0, 100, 100}},
        {"fit, wide frame",
         {200, 100},
         {0, 0, 100, 100},
         Mode::preserveAspectFit,
         0.5,
         {0, 0, 200, 100},
         {0, 25, 100, 50}},
        {"fit, tall frame",
         {100, 200},
         {10, 0, 100, 100},
         Mode::preserveAspectFit,
         0.5,
         {0, 0, 100, 200},
         {35, 0, 50, 100}},
        {"crop, wide frame",
         {200, 100},
         {0, 0, 100, 100},
         Mode::preserveAspectCrop,
         0.5,
         {50, 0, 100, 100},
         {0, 0, 100, 100}},
        {"crop, tall frame, top",
         {100, 200},
         {0, 0, 100, 100},
         Mode::preserveAspectCrop,
         0,
         {0, 0, 100, 100},
         {0, 0, 100, 100}},
        {"crop, tall frame, bottom",
         {100, 200},
         {0, 0, 100, 100},
         Mode::preserveAspectCrop,
         1,
         {0, 100, 100, 100},
         {0, 0, 100, 100}},
        {"crop, anchor out of range",
         {100, 200},
         {0, 0, 100, 100},
         Mode::preserveAspectCrop,
         7,
         {0, 100, 100, 100},
         {0, 0, 100, 100}},
        {"empty frame", {0, 0}, {0, 0, 100, 100}, Mode::stretch, 0.5, {}, {}},
        {"empty view", {200, 100}, {0, 0, 0, 40}, Mode::preserveAspectFit, 0.5, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const VideoFit::Placement p = VideoFit::place(c.frame, c.view, c.mode, c.anchorY);
        EXPECT_EQ(p.source, c.source);
        EXPECT_EQ(p.target, c.target);
    }
}

// The 4:2:0 formats decoders hand over are converted by us: the same picture as Qt's own
// conversion on the processor (offscreen has no graphics API, so toImage() uses that).
TEST(VideoPicture, ConvertsTheDecodersFormatsAsQtDoes) {
    const struct {
        const char* name;
        QVideoFrameFormat::PixelFormat format;
    } cases[] = {{"YUV420P", QVideoFrameFormat::Format_YUV420P},
                 {"YV12", QVideoFrameFormat::Format_YV12},
                 {"NV12", QVideoFrameFormat::Format_NV12},
                 {"NV21", QVideoFrameFormat::Format_NV21}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QVideoFrame frame(QVideoFrameFormat(QSize(10, 6), c.format));
        ASSERT_TRUE(frame.map(QVideoFrame::WriteOnly));
        ASSERT_GE(frame.planeCount(), 2);
        // Every byte of every plane different, so a swapped plane or a wrong stride shows.
        for (int plane = 0; plane < frame.planeCount(); ++plane) {
            const int rows = plane == 0 ? 6 : 3;
            for (int y = 0; y < rows; ++y)
                for (int x = 0; x < frame.bytesPerLine(plane); ++x)
                    frame.bits(plane)[y * frame.bytesPerLine(plane) + x] =
                        uchar(16 + (plane * 71 + y * 37 + x * 13) % 224);
        }
        frame.unmap();
        const QImage ours = VideoPicture::fromFrame(frame).convertToFormat(QImage::Format_RGB32);
        const QImage qts = frame.toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(ours.size(), QSize(10, 6));
        ASSERT_EQ(qts.size(), QSize(10, 6));
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 10; ++x)
                EXPECT_EQ(QColor(ours.pixel(x, y)), QColor(qts.pixel(x, y))) << x << "," << y;
    }
}

// A frame of four upright bands, red, green, blue and white from the left, as a player
// hands it over.
QVideoFrame bandedFrame(QSize size) {
    QVideoFrame frame(QVideoFrameFormat(size, QVideoFrameFormat::Format_BGRA8888));
    if (!frame.map(QVideoFrame::WriteOnly))
        return {};
    const QRgb bands[] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 255)};
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<quint32*>(frame.bits(0) + y * frame.bytesPerLine(0));
        for (int x = 0; x < size.width(); ++x)
            line[x] = bands[x * 4 / size.width()];
    }
    frame.unmap();
    return frame;
}

class SoftwareVideo : public ::testing::Test {
protected:
    SoftwareVideo() {
        window.setColor(Qt::black);
        window.resize(200, 100);
        item.setParentItem(window.contentItem());
        item.setSize({200, 100});
        window.show();
    }
    ~SoftwareVideo() override { item.setParentItem(nullptr); }

    QImage push(const QVideoFrame& frame) {
        qobject_cast<QVideoSink*>(item.videoSink())->setVideoFrame(frame);
        return window.grabWindow();
    }

    QQuickWindow window;
    SoftwareVideoItem item;
};

TEST_F(SoftwareVideo, PaintsAPushedFrameInEachFillMode) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 60000));
    const QColor red(255, 0, 0), green(0, 255, 0), blue(0, 0, 255), white(Qt::white);
    const QColor black(Qt::black);
    const struct {
        SoftwareVideoItem::FillMode mode;
        QSize frame;
        QList<std::pair<QPoint, QColor>> pixels;
    } cases[] = {
        // All four bands across the whole item.
        {SoftwareVideoItem::Stretch,
         {80, 80},
         {{{20, 5}, red}, {{70, 95}, green}, {{130, 50}, blue}, {{190, 50}, white}}},
        // A square frame in a 2:1 item: centred, black either side.
        {SoftwareVideoItem::PreserveAspectFit,
         {80, 80},
         {{{20, 50}, black},
          {{60, 50}, red},
          {{110, 50}, blue},
          {{140, 50}, white},
          {{180, 50}, black}}},
        // A square frame covering a 2:1 item: its middle band of rows only, all columns.
        {SoftwareVideoItem::PreserveAspectCrop,
         {80, 80},
         {{{20, 2}, red}, {{70, 97}, green}, {{130, 50}, blue}, {{190, 50}, white}}},
        // A wide frame covering the item: the outer bands cut away.
        {SoftwareVideoItem::PreserveAspectCrop,
         {400, 100},
         {{{20, 50}, green}, {{95, 50}, green}, {{105, 50}, blue}, {{190, 50}, blue}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.mode));
        item.setFillMode(c.mode);
        const QImage grab = push(bandedFrame(c.frame));
        EXPECT_EQ(item.frameSize(), c.frame);
        for (const auto& [point, colour] : c.pixels) {
            const QColor seen = grab.pixelColor(point);
            EXPECT_LE(std::abs(seen.red() - colour.red()) +
                          std::abs(seen.green() - colour.green()) +
                          std::abs(seen.blue() - colour.blue()),
                      30)
                << point.x() << "," << point.y() << " is " << seen.name().toStdString();
        }
    }
}

TEST_F(SoftwareVideo, KeepsInsideTheIslandOutline) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 60000));
    item.setOutline(true);
    item.setTopRadius(10);
    item.setBottomRadius(24);
    const QImage grab = push(bandedFrame({80, 40}));
    // The side walls stand in by the top radius; the lower corners are round.
    for (const QPoint outside : {QPoint(3, 50), QPoint(196, 50), QPoint(12, 97), QPoint(188, 97)})
        EXPECT_EQ(grab.pixelColor(outside), QColor(Qt::black)) << outside.x() << "," << outside.y();
    EXPECT_EQ(grab.pixelColor(40, 50), QColor(255, 0, 0));
    EXPECT_EQ(grab.pixelColor(160, 50), QColor(255, 255, 255));
}

TEST_F(SoftwareVideo, LetsGoOfTheFrameWhenThePlayerStopsAndRefusesHugeFrames) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 60000));
    push(bandedFrame({80, 40}));
    ASSERT_FALSE(item.image().isNull());
    const QImage stopped = push(QVideoFrame());
    EXPECT_TRUE(item.image().isNull());
    EXPECT_EQ(test::countDifferingPixels(stopped, stopped.rect(), Qt::black), 0);

    push(bandedFrame({80, 40}));
    const QImage refused = push(bandedFrame({SoftwareVideoItem::kMaxFrameSide + 1, 4}));
    EXPECT_TRUE(item.image().isNull()) << "no picture is made of it";
    EXPECT_EQ(test::countDifferingPixels(refused, refused.rect(), Qt::black), 0)
        << "nor the one before left standing";
}

// The view that plays scene videos takes the painted output under the software renderer
// (offscreen is one), and its first-frame logic listens to that output's sink.
TEST(SoftwareVideoInViews, TheSceneVideoUsesThePaintedOutputUnderTheSoftwareRenderer) {
    test::QmlLoadTest qml;
    auto* view = qobject_cast<QQuickItem*>(
        qml.createFromSource("import QtQuick\nimport Nimbrel.Music.Visuals\n"
                             "VideoBGView { width: 160; height: 90; playing: false }"));
    ASSERT_TRUE(view) << qml.warnings().join(u'\n').toStdString();
    QQuickWindow window;
    window.resize(160, 90);
    view->setParentItem(window.contentItem());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 60000));
    ASSERT_EQ(window.rendererInterface()->graphicsApi(), QSGRendererInterface::Software);
    auto* painted = view->findChild<SoftwareVideoItem*>(QStringLiteral("paintedVideo"));
    ASSERT_TRUE(painted);
    EXPECT_TRUE(QTest::qWaitFor([&] { return painted->isVisible(); }));
    EXPECT_FALSE(view->findChild<QQuickItem*>(QStringLiteral("video"))->isVisible());
    auto* host = view->findChild<VideoBackground*>();
    ASSERT_TRUE(host);
    EXPECT_EQ(host->frameSink(), painted->videoSink());
    view->setParentItem(nullptr);
    EXPECT_TRUE(qml.noWarnings());
}

} // namespace
} // namespace nimbrel
