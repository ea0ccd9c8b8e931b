/*
 * Follows artwork from a player's track to the colour on screen. The plain tests cover the steps
 * that need no network: finding a video id, decoding at a bounded size, averaging the colour. The
 * fetcher tests then take files and addresses through those steps against a local HTTP server,
 * where a failure has to give an empty image and the previous colour. The controller tests add
 * polling and animation: a late answer must not replace a newer track's, and the shown colour
 * moves on the scheduler's time, while requests take real time.
 */
#include "app/Music/Artwork.h"
#include "platform/Http/HttpClient.h"
#include "tests/Music/MusicFixture.h"
#include "tests/support/HttpFixtureServer.h"
#include "tests/support/PngWriter.h"
#include "tests/support/TempHome.h"

#include <QBuffer>
#include <QNetworkProxy>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace nimbrel {
namespace {

using test::HttpFixtureRoute;

QByteArray png(int width, int height, QColor color) {
    return test::solidPng({width, height}, color);
}

// Each accepted address has to give the same eleven characters, wherever the id stands in the path
// or query. The refused ones come close: another character in place of the dot, a parameter vv
// instead of v, and an id that is too short.
TEST(VideoId, PatternsTable) {
    const QString id = QStringLiteral("dQw4w9WgXcQ");
    struct Case {
        const char* url;
        bool matches;
    };
    const Case cases[] = {
        {"https://www.youtube.com/watch?v=dQw4w9WgXcQ", true},
        {"https://www.youtube.com/watch?feature=share&v=dQw4w9WgXcQ&t=3", true},
        {"https://youtu.be/dQw4w9WgXcQ?si=x", true},
        {"https://www.youtube.com/live/dQw4w9WgXcQ", true},
        {"https://www.youtube.com/embed/dQw4w9WgXcQ", true},
        {"https://www.youtube.com/shorts/dQw4w9WgXcQ", true},
        {"https://youtuXbe/dQw4w9WgXcQ", false}, // the host's dot is literal
        {"https://example.com/watch?vv=dQw4w9WgXcQ", false},
        {"https://www.youtube.com/watch?v=short", false},
        {"", false},
    };
    for (const Case& c : cases) {
        const auto found = Artwork::videoId(QString::fromUtf8(c.url), QStringLiteral("youtu.be"));
        EXPECT_EQ(found.has_value(), c.matches) << c.url;
        // Guarded so that an address wrongly accepted fails once, on the match, and not again on
        // the id.
        if (found && c.matches) {
            EXPECT_EQ(*found, id) << c.url;
        }
    }
    EXPECT_EQ(Artwork::thumbnailUrl(QUrl("https://thumbs.test"), id, "mqdefault").toString(),
              QStringLiteral("https://thumbs.test/vi/dQw4w9WgXcQ/mqdefault.jpg"));
}

// Red and blue columns one pixel wide: their mean is (0.5, 0, 0.5); a picture scaled by
// picking pixels would come out all red or all blue.
QImage stripes(int width, int height) {
    // In this format a pixel is one 32-bit QRgb, which is what allows a scan line to be written
    // through a QRgb pointer below.
    QImage image(width, height, QImage::Format_RGB32);
    const QRgb red = qRgb(255, 0, 0);
    const QRgb blue = qRgb(0, 0, 255);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            row[x] = (x % 2) ? blue : red;
    }
    return image;
}

QByteArray encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    // The buffer writes into bytes, so the picture is encoded in memory and no file is needed.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, 95);
    return bytes;
}

// Artwork is decoded at the size the views draw it, whatever its own size, with the colour
// of the whole picture; a format that can only decode whole is refused past its limit.
TEST(ArtworkDecode, BoundedToTheDrawnSizeWithTheColourOfTheWhole) {
    // The expected sizes follow from a longest side of 512 with the proportions kept: 4000 by 3000
    // is scaled by 0.128 to 512 by 384. A picture already smaller, such as 300 by 200, is not
    // enlarged. The two BMP rows lie on either side of the limit for formats that decode whole.
    struct Case {
        const char* name;
        QByteArray bytes;
        QSize expected; // 0 × 0: refused
    };
    const Case cases[] = {
        {"a huge JPEG scales while decoding", encoded(stripes(4000, 3000), "JPEG"), {512, 384}},
        {"a huge PNG scales while decoding", encoded(stripes(3000, 4000), "PNG"), {384, 512}},
        {"a BMP within the limit", encoded(stripes(2000, 1000), "BMP"), {512, 256}},
        {"a BMP past the limit", encoded(stripes(4000, 3000), "BMP"), {0, 0}},
        {"a small PNG as it is", encoded(stripes(300, 200), "PNG"), {300, 200}},
        {"not an image", QByteArray("plain text"), {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage image = Artwork::decodeForDisplay(c.bytes);
        // A refused picture is a null image, whose size is 0 by 0, so the same comparison serves
        // both outcomes; the colour is then skipped.
        EXPECT_EQ(image.size(), c.expected);
        if (image.isNull())
            continue;
        const QColor color = Artwork::averageColor(image);
        // The tolerance leaves room for JPEG losses and scaling, yet is far from the 0 or 1 that
        // picked pixels would give.
        EXPECT_NEAR(color.redF(), 0.5, 0.04);
        EXPECT_NEAR(color.greenF(), 0, 0.04);
        EXPECT_NEAR(color.blueF(), 0.5, 0.04);
    }
    // A thumbnail narrower than asked for is a placeholder, told by its own width.
    EXPECT_TRUE(Artwork::decodeForDisplay(encoded(stripes(120, 90), "JPEG"), 200).isNull());
    EXPECT_FALSE(Artwork::decodeForDisplay(encoded(stripes(1280, 720), "JPEG"), 200).isNull());
}

// The lift multiplies all channels alike and so keeps the hue. The dim colour has a mean of about
// (0.102, 0.2, 0.051); bringing its brightest channel from 0.2 to 0.4 doubles the others too,
// giving (0.204, 0.4, 0.102). Black has no brightest channel to scale and stays black, and a mean
// of 0.5 is already bright enough.
TEST(AverageColor, MeanWithBrightestChannelLifted) {
    struct Case {
        const char* name;
        QImage image;
        double r, g, b;
    };
    QImage halves(2, 1, QImage::Format_RGB32);
    halves.setPixelColor(0, 0, Qt::black);
    halves.setPixelColor(1, 0, QColor(255, 255, 255));
    QImage dim(4, 4, QImage::Format_RGB32);
    dim.fill(QColor(26, 51, 13)); // about (0.1, 0.2, 0.05)
    QImage black(3, 3, QImage::Format_RGB32);
    black.fill(Qt::black);
    QImage red(3, 3, QImage::Format_RGB32);
    red.fill(QColor(255, 0, 0));
    const Case cases[] = {
        {"black stays black", black, 0, 0, 0},
        {"dim is lifted to 0.4", dim, 0.204, 0.4, 0.102},
        {"red", red, 1, 0, 0},
        {"exact mean of two pixels", halves, 0.5, 0.5, 0.5},
        {"no image gives white", QImage(), 1, 1, 1},
    };
    for (const Case& c : cases) {
        const QColor color = Artwork::averageColor(c.image);
        EXPECT_NEAR(color.redF(), c.r, 0.002) << c.name;
        EXPECT_NEAR(color.greenF(), c.g, 0.002) << c.name;
        EXPECT_NEAR(color.blueF(), c.b, 0.002) << c.name;
    }
}

// Runs a fetcher against a local server. The order of the members matters: the fetcher takes the
// HTTP client and the server's address when it is built, so both have to exist by then and outlive
// it.
class ArtworkFetchTest : public ::testing::Test {
protected:
    // Turns the callback into a return value by running the event loop until the result is in, for
    // at most a minute. A fetch that never answers fails the expectation, and the test goes on
    // with an empty result instead of reading a missing one.
    ArtworkResult fetch(const NowPlaying& track) {
        std::optional<ArtworkResult> result;
        fetcher.fetch(track, previous, [&](ArtworkResult r) { result = std::move(r); });
        EXPECT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 60000));
        return result.value_or(ArtworkResult{});
    }
    static NowPlaying track(QString artUrl, QString url = {}, PlayerKind kind = PlayerKind::other) {
        NowPlaying np;
        np.title = QStringLiteral("T");
        np.artUrl = std::move(artUrl);
        np.url = std::move(url);
        np.kind = kind;
        return np;
    }

    test::TempHome home;
    test::HttpFixtureServer server;
    HttpClient http;
    // The server takes the place of the thumbnail host, so thumbnail requests stay on this
    // machine, while short links are still recognised by their usual host.
    ArtworkFetcher fetcher{http, ArtworkHosts{server.baseUrl(), QStringLiteral("youtu.be")}};
    // Unlike any colour the tests serve, so a result carrying it shows that the fetch kept the old
    // colour.
    QColor previous = QColor(10, 20, 30);
};

TEST_F(ArtworkFetchTest, LocalFileOnlyWhenRegularAndSmall) {
    const QString good = home.writeFile("art/cover.png", png(8, 8, QColor(255, 0, 0)));
    ArtworkResult r = fetch(track(QUrl::fromLocalFile(good).toString()));
    ASSERT_FALSE(r.image.isNull());
    EXPECT_EQ(r.color, QColor::fromRgbF(1, 0, 0));

    // One byte past the limit, the smallest size that has to be refused.
    const QString big = home.writeFile("art/big.png", QByteArray(Artwork::kMaxBytes + 1, 'x'));
    const QString fifo = home.path() + "/art/fifo";
    // Opening a FIFO for reading normally blocks until somebody writes to it, so a fetcher that
    // did not check the kind of file first could hang here.
    ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    // The last of the three is the directory itself.
    for (const QString& path : {big, fifo, home.path() + "/art"}) {
        r = fetch(track(QUrl::fromLocalFile(path).toString()));
        EXPECT_TRUE(r.image.isNull()) << path.toStdString();
        EXPECT_EQ(r.color, previous) << path.toStdString();
    }
}

TEST_F(ArtworkFetchTest, DownloadedArtUrlWithCap) {
    server.route("GET", "/cover.png", HttpFixtureRoute::ok(png(4, 4, Qt::blue), "image/png"));
    EXPECT_FALSE(fetch(track(server.url("/cover.png").toString())).image.isNull());

    // Ten bytes more than a download may have; the result has to be the same as for a failed one,
    // with the old colour kept.
    server.route("GET", "/huge.png",
                 HttpFixtureRoute::ok(QByteArray(Artwork::kMaxBytes + 10, 'x'), "image/png"));
    const ArtworkResult r = fetch(track(server.url("/huge.png").toString()));
    EXPECT_TRUE(r.image.isNull());
    EXPECT_EQ(r.color, previous);
}

// Every request for another host goes to the fixture as the proxy, so the test sees what
// would have left the machine; requests for this machine's loopback bypass any proxy.
TEST_F(ArtworkFetchTest, PlainHttpArtworkOfAnotherHostIsNeverFetched) {
    // The application proxy is a setting of the whole program, so it is kept here and put back
    // before the loopback requests at the end.
    const QNetworkProxy before = QNetworkProxy::applicationProxy();
    QNetworkProxy::setApplicationProxy(QNetworkProxy(
        QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), quint16(server.baseUrl().port())));
    // The image is empty in all three rows, so the requests are what tells an address that was
    // refused from one that was tried. An https address shows up as the CONNECT that asks the
    // proxy for a tunnel; the plain ones must leave nothing, with the scheme in capitals too.
    const struct {
        const char* artUrl;
        QByteArray requestLine; // what reaches the proxy; empty: nothing
    } rows[] = {
        {"http://art.example/cover.png", {}},
        {"HTTP://192.0.2.7/cover.png", {}},
        {"https://art.example/cover.png", "CONNECT art.example:443"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.artUrl);
        // Drops what earlier rows left, since the whole list is compared below.
        server.clearRequests();
        const ArtworkResult r = fetch(track(QString::fromLatin1(row.artUrl)));
        EXPECT_TRUE(r.image.isNull()) << "the placeholder";
        EXPECT_EQ(r.color, previous);
        QList<QByteArray> seen;
        for (const auto& request : server.requests())
            seen << request.method + ' ' + request.target;
        EXPECT_EQ(seen, row.requestLine.isEmpty() ? QList<QByteArray>{}
                                                  : QList<QByteArray>{row.requestLine});
    }
    QNetworkProxy::setApplicationProxy(before);

    // A player serving its artwork from this machine is asked as before.
    server.route("GET", "/local.png", HttpFixtureRoute::ok(png(4, 4, Qt::blue), "image/png"));
    QUrl local = server.url("/local.png");
    EXPECT_FALSE(fetch(track(local.toString())).image.isNull());
    // The same server by name: localhost has to count as this machine just as its address does.
    local.setHost(QStringLiteral("localhost"));
    EXPECT_FALSE(fetch(track(local.toString())).image.isNull());
}

TEST_F(ArtworkFetchTest, ThumbnailFallsBackToTheSmallerName) {
    const QString page = QStringLiteral("https://www.youtube.com/watch?v=dQw4w9WgXcQ");
    // Too narrow: a placeholder, so the second name is tried.
    server.route("GET", "/vi/dQw4w9WgXcQ/maxresdefault.jpg",
                 HttpFixtureRoute::ok(png(120, 90, Qt::gray), "image/jpeg"));
    server.route("GET", "/vi/dQw4w9WgXcQ/mqdefault.jpg",
                 HttpFixtureRoute::ok(png(320, 180, Qt::green), "image/jpeg"));
    // The track has no artwork address of its own, so the picture has to come from the video id in
    // the browser's page.
    ArtworkResult r = fetch(track({}, page, PlayerKind::browser));
    ASSERT_FALSE(r.image.isNull());
    // A width of 320 can only be the second name's picture, as the first one is 120 wide.
    EXPECT_EQ(r.image.width(), 320);
    EXPECT_EQ(r.tabUrl, page);

    // Now neither name gives a usable picture, one being too narrow and the other not found, so
    // the old colour stays.
    server.route("GET", "/vi/dQw4w9WgXcQ/mqdefault.jpg", HttpFixtureRoute::withStatus(404));
    r = fetch(track({}, page, PlayerKind::browser));
    EXPECT_TRUE(r.image.isNull());
    EXPECT_EQ(r.color, previous);

    // Not a video page: no request, but the page is still remembered.
    server.clearRequests();
    r = fetch(track({}, QStringLiteral("https://example.com/page"), PlayerKind::browser));
    EXPECT_TRUE(r.image.isNull());
    EXPECT_EQ(r.tabUrl, QStringLiteral("https://example.com/page"));
    EXPECT_TRUE(server.requests().isEmpty());
}

class ArtworkControllerTest : public test::MusicFixture {};

// Track A's answer is held back while track B is polled, so the answers arrive in the opposite
// order to the requests.
TEST_F(ArtworkControllerTest, OnlyTheLastTracksArtworkIsApplied) {
    auto slow = HttpFixtureRoute::ok(png(4, 4, QColor(255, 0, 0)), "image/png");
    // Long enough for B's artwork to be asked for and answered before A's comes in.
    slow.delay = std::chrono::milliseconds(300);
    server.route("GET", "/a.png", slow);
    server.route("GET", "/b.png", HttpFixtureRoute::ok(png(4, 4, QColor(0, 0, 255)), "image/png"));
    PlayerState a = test::player(test::kMpv, "Playing", "A");
    a.artUrl = server.url("/a.png").toString();
    PlayerState b = test::player(test::kMpv, "Playing", "B");
    b.artUrl = server.url("/b.png").toString();
    startWith({a});
    bus.players = {b};
    nextPoll();
    // B's artwork shows, and A's slower answer has come in too without replacing it.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            // All three are needed: two requests show that both tracks were asked for, an idle
            // client that A's late answer is no longer under way, and the colour that B's is in
            // place. With the colour alone, the wait could end before A's answer had its chance to
            // do damage.
            return http.idle() && server.requests().size() >= 2 &&
                   controller().artworkColor() == QColor::fromRgbF(0, 0, 1);
        },
        60000));
    EXPECT_EQ(controller().artworkColor(), QColor::fromRgbF(0, 0, 1));

    // A track without a title clears the artwork and keeps the colour.
    bus.players = {};
    nextPoll();
    EXPECT_TRUE(controller().artwork().isNull());
    EXPECT_EQ(controller().artworkColor(), QColor::fromRgbF(0, 0, 1));
}

// A new track's colour reaches the views with a spring (0.4 s, critically damped): the
// shown colour starts where it was, passes between the two without overshooting, lands on
// the new one, and then the beat it moved on stops.
TEST_F(ArtworkControllerTest, TheShownColourGlidesToTheNewOneAndThenRests) {
    server.route("GET", "/b.png", HttpFixtureRoute::ok(png(4, 4, QColor(0, 0, 255)), "image/png"));
    PlayerState b = test::player(test::kMpv, "Playing", "B");
    b.artUrl = server.url("/b.png").toString();
    startWith({b});
    const QColor target = QColor::fromRgbF(0, 0, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller().artworkColor() == target; }, 60000));
    // The property gives the colour being shown, while the C++ getter used above already gives the
    // one it is heading for. Comparing the two is how the test sees the glide.
    const auto shown = [&] {
        return controller().property("artworkColor").value<QColor>();
    };
    EXPECT_EQ(shown(), QColor(Qt::black)) << "no beat has passed yet";
    EXPECT_TRUE(controller().artworkColorMoving());

    // Attached after the target is known, so it counts the changes made by the beats that follow.
    QSignalSpy changes(&controller(), &MusicController::artworkColorChanged);
    scheduler.advance(std::chrono::milliseconds(100));
    const QColor between = shown();
    // Wide bounds: they show that the colour is on its way, without fixing the exact curve at 100
    // ms.
    EXPECT_GT(between.blueF(), 0.1);
    EXPECT_LT(between.blueF(), 0.9);
    // Black and blue both have no red, so none may appear on the way between them.
    EXPECT_EQ(between.redF(), 0);
    scheduler.advance(std::chrono::milliseconds(100));
    EXPECT_GT(shown().blueF(), between.blueF());
    // Five times the spring's 0.4 s, after which the colour has to equal the target exactly and
    // not merely come near it.
    scheduler.advance(std::chrono::seconds(2));
    EXPECT_EQ(shown(), target);
    EXPECT_FALSE(controller().artworkColorMoving());
    EXPECT_FALSE(FrameTicker::of(scheduler).isTicking()) << "nothing runs at rest";
    // Time was advanced three times and the colour moved each time, so at least three changes have
    // to be announced.
    EXPECT_GE(changes.size(), 3);
    // The spring itself: critically damped, so never past its target.
    for (double t = 0; t < 1.5; t += 0.01)
        EXPECT_LE(ColorSpring::position(MusicController::kArtworkColorResponse,
                                        MusicController::kArtworkColorDamping, t),
                  1.0 + 1e-9);
}

} // namespace
} // namespace nimbrel
