/*
 * Drives the HTTP client over real loopback connections against a scripted server, and checks both
 * what the caller gets back and what arrived on the wire. A test registers routes, starts a
 * request with an Outcome's recorder as callback, and waits, which runs the Qt event loop until
 * the recorder has counted a call. Where a second callback is the danger, settle then drains
 * leftover events before the count is compared with one. Callbacks come from the event loop and
 * not from inside the starting call; cancel is the exception and reports at once.
 */
#include "platform/Http/HttpClient.h"
#include "platform/Time/ManualScheduler.h"
#include "tests/support/HttpFixtureServer.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace nimbrel {
// Readable failure messages.
void PrintTo(HttpError error, std::ostream* out) {
    *out << toString(error).toStdString();
}
} // namespace nimbrel

using namespace nimbrel;
using namespace nimbrel::test;
using namespace std::chrono_literals;

namespace {

// A hang guard for waits, not a timing expectation.
constexpr int kGuardMs = 5000;

// Counts callbacks and keeps the last response. The recorder captures this, so the object must
// stay where it is until its request has finished or its client is gone.
struct Outcome {
    int calls = 0;
    HttpResponse response;

    HttpClient::Callback recorder() {
        return [this](const HttpResponse& r) {
            ++calls;
            response = r;
        };
    }
    // Returns at once if a call was already recorded, and false when the guard time runs out. It
    // waits for more than zero calls, not exactly one, so a double callback ends the wait and is
    // left for the count check.
    bool wait() {
        return QTest::qWaitFor([this] { return calls > 0; }, kGuardMs);
    }
};

// Runs whatever the event loop still holds, so a stray second callback would show.
void settle() {
    // Handling one event can post another, so a single pass might leave a follow-up behind. This
    // does not wait for timers that fall due later.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
    }
}

// A byte string from a literal, embedded NULs included.
template <std::size_t N> QByteArray literalBytes(const char (&text)[N]) {
    // N includes the literal's closing NUL, hence N - 1. Passing the length matters: without it
    // QByteArray would stop at the first NUL inside the text.
    return QByteArray(text, N - 1);
}

QByteArray patternBytes(qsizetype size) {
    // Line breaks and dashes make boundary-like runs a careless multipart parser trips on.
    static const QByteArray seed = literalBytes("--\r\n\0\xff\x7f payload ");
    QByteArray out;
    out.reserve(size);
    // Each round through the seed is XORed with its round number: round 0 leaves it unchanged,
    // round 1 flips the lowest bit of each byte. The seed has 16 bytes and the number wraps at
    // 256, so the pattern repeats after 4096 bytes.
    for (qsizetype i = 0; out.size() < size; ++i)
        out += seed.at(i % seed.size()) ^ char(i / seed.size());
    return out;
}

// Members are destroyed in reverse order, so the client goes first, while the server it may still
// be connected to exists.
struct HttpClientTest : testing::Test {
    HttpFixtureServer server;
    HttpClient client;

    HttpRequest request(const QString& path) const {
        HttpRequest r;
        r.url = server.url(path);
        return r;
    }
    // Blocks until the answer is there. A missing answer is recorded as a failure but does not
    // stop the test, and the caller then sees calls at 0 and a default response.
    Outcome get(const HttpRequest& r) {
        Outcome outcome;
        client.get(r, outcome.recorder());
        EXPECT_TRUE(outcome.wait()) << "no answer for " << r.url.toString().toStdString();
        return outcome;
    }

    // A fatal failure here makes GoogleTest skip the test body, so no test runs against a server
    // without a port.
    void SetUp() override { ASSERT_TRUE(server.isListening()); }
};

TEST_F(HttpClientTest, GetDeliversStatusBodyAndHeadersAndSendsOurHeaders) {
    HttpFixtureRoute route = HttpFixtureRoute::ok("hello, world", "text/plain; charset=utf-8");
    route.headers.emplaceBack("X-Reply", "yes");
    server.route("GET", "/data", route);

    HttpRequest r = request("/data");
    r.headers.emplaceBack("X-Api-Key", "k-123");
    const Outcome first = get(r);
    EXPECT_EQ(first.calls, 1);
    EXPECT_TRUE(first.response.ok());
    EXPECT_EQ(first.response.error, HttpError::None);
    EXPECT_EQ(first.response.status, 200);
    EXPECT_EQ(first.response.body, "hello, world");
    // Asked for in lower case although the route sends "X-Reply": header names are matched without
    // regard to case.
    EXPECT_EQ(first.response.header("x-reply"), "yes");
    EXPECT_EQ(first.response.header("Content-Type"), "text/plain; charset=utf-8");

    ASSERT_EQ(server.requests().size(), 1);
    const HttpFixtureRequest& sent = server.requests()[0];
    EXPECT_EQ(sent.method, "GET");
    EXPECT_EQ(sent.target, "/data");
    EXPECT_EQ(sent.header("X-Api-Key"), "k-123");
    // Just the prefix is compared, so the test does not depend on the version that follows it.
    EXPECT_TRUE(sent.header("User-Agent").startsWith("Nimbrel/"))
        << sent.header("User-Agent").constData();

    // A second request rides the same kept-alive connection.
    const Outcome second = get(request("/data"));
    EXPECT_EQ(second.response.body, "hello, world");
    EXPECT_EQ(server.requests().size(), 2);
    EXPECT_EQ(server.acceptedConnections(), 1);
}

// The error tells whether an answer arrived, the status what the server said. A 404 therefore has
// error None, keeps its body for the caller to read, and still makes ok() false. 204 shows that
// success needs no body.
TEST_F(HttpClientTest, NonSuccessStatusesAreReportedNotErrors) {
    struct Case {
        int status;
        QByteArray body;
        bool ok;
    };
    const std::vector<Case> cases = {
        {404, "{\"error\":\"no such city\"}", false},
        {400, "bad", false},
        {401, "who?", false},
        {429, "slow down", false},
        {500, "oops", false},
        {503, "later", false},
        {204, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        const QString path = QStringLiteral("/status/%1").arg(c.status);
        server.route("GET", path.toUtf8(), HttpFixtureRoute::withStatus(c.status, c.body));
        const Outcome outcome = get(request(path));
        EXPECT_EQ(outcome.calls, 1);
        EXPECT_EQ(outcome.response.error, HttpError::None)
            << outcome.response.errorText.toStdString();
        EXPECT_EQ(outcome.response.status, c.status);
        EXPECT_EQ(outcome.response.body, c.body);
        EXPECT_EQ(outcome.response.ok(), c.ok);
    }
}

TEST_F(HttpClientTest, DeadlineCoversTheWholeRequestAndCallbackRunsOnce) {
    // The slow stream keeps bytes flowing, so only a total deadline (not an inactivity
    // timeout) ends it.
    HttpFixtureRoute delayed = HttpFixtureRoute::ok("late");
    delayed.delay = 3s;
    HttpFixtureRoute slowStream = HttpFixtureRoute::ok(QByteArray(200, 'x'));
    // 200 bytes in pieces of 2 make 100 pieces, and at 30 ms apart they take about 3 seconds, far
    // beyond the 250 ms deadline, with no long pause between them.
    slowStream.chunkSize = 2;
    slowStream.chunkInterval = 30ms;
    const std::vector<std::pair<const char*, HttpFixtureRoute>> cases = {
        {"/delayed", delayed},
        {"/slow-stream", slowStream},
    };
    for (const auto& [path, route] : cases) {
        SCOPED_TRACE(path);
        server.route("GET", path, route);
        HttpRequest r = request(QString::fromLatin1(path));
        r.timeout = 250ms;
        // Accepted minus open is the number of connections closed so far. Taking it before the
        // request lets the wait below demand one more, whatever the previous case left behind.
        const int closedBefore = server.acceptedConnections() - server.openConnections();
        const Outcome outcome = get(r);
        EXPECT_EQ(outcome.response.error, HttpError::Timeout);
        // A timeout throws away what had already come in. The slow stream has delivered some bytes
        // by then, yet neither a status nor a partial body is passed on.
        EXPECT_EQ(outcome.response.status, 0);
        EXPECT_TRUE(outcome.response.body.isEmpty());
        // The request was really abandoned, not just reported.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return server.acceptedConnections() - server.openConnections() > closedBefore; },
            kGuardMs));
        settle();
        EXPECT_EQ(outcome.calls, 1);
        EXPECT_EQ(server.completedResponses(), 0);
    }
}

// Simulated time moves solely through advance, so the deadline can be pinned to the millisecond:
// nothing at 1499 ms, a timeout at 1500 ms. The route's 3 second delay is real time and keeps the
// server from answering first.
TEST(HttpClientDeadline, FiresFromTheGivenSchedulerAtTheTimeout) {
    HttpFixtureServer server;
    HttpFixtureRoute route = HttpFixtureRoute::ok("late");
    route.delay = 3s;
    server.route("GET", "/wait", route);
    ManualClock clock;
    ManualScheduler scheduler(clock);
    HttpClient client(scheduler);

    HttpRequest r;
    r.url = server.url(QStringLiteral("/wait"));
    r.timeout = 1500ms;
    Outcome outcome;
    client.get(r, outcome.recorder());
    // Makes sure the request is really under way, so the timeout hits one that is waiting for its
    // answer.
    ASSERT_TRUE(server.waitForRequests(1));

    scheduler.advance(1499ms);
    // Without this, a callback queued too early would go unnoticed and the zero below would prove
    // nothing.
    settle();
    EXPECT_EQ(outcome.calls, 0);
    scheduler.advance(1ms);
    ASSERT_TRUE(outcome.wait());
    EXPECT_EQ(outcome.response.error, HttpError::Timeout);
    // The finished request must leave no timer behind in the scheduler.
    EXPECT_EQ(scheduler.pendingCount(), 0u);
}

TEST_F(HttpClientTest, AnswerOverTheCapIsTooLarge) {
    constexpr qint64 cap = 256 * 1024;
    // One byte over the limit, 262145 against 262144. Its counterpart "/at-cap" below has exactly
    // 262144 and is accepted, so the cap is inclusive.
    HttpFixtureRoute exactLength = HttpFixtureRoute::ok(QByteArray(cap + 1, 'a'));
    HttpFixtureRoute lyingLength = HttpFixtureRoute::ok("tiny");
    // Four bytes follow a declared length of 100 MiB. The header alone must be enough to refuse;
    // waiting for the data would end in a different error.
    lyingLength.declaredContentLength = 100LL * 1024 * 1024;
    // No length to check up front, and far more data than the cap, trickled out: the
    // client must stop reading at the cap instead of waiting for the end.
    HttpFixtureRoute unbounded = HttpFixtureRoute::ok(QByteArray(8 * 1024 * 1024, 'u'));
    unbounded.omitContentLength = true;
    // Four pieces of 64 KiB just reach the cap and the fifth exceeds it. The whole body would be
    // 128 pieces over roughly 2.5 seconds, which leaves ample time to see the client stop early.
    unbounded.chunkSize = 64 * 1024;
    unbounded.chunkInterval = 20ms;

    struct Case {
        const char* path;
        HttpFixtureRoute route;
        HttpError error;
        qsizetype bodySize;
    };
    const std::vector<Case> cases = {
        {"/exact-length", exactLength, HttpError::TooLarge, 0},
        {"/lying-length", lyingLength, HttpError::TooLarge, 0},
        {"/unbounded", unbounded, HttpError::TooLarge, 0},
        {"/at-cap", HttpFixtureRoute::ok(QByteArray(cap, 'c')), HttpError::None, cap},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        server.route("GET", c.path, c.route);
        HttpRequest r = request(QString::fromLatin1(c.path));
        r.maxResponseBytes = cap;
        const int completedBefore = server.completedResponses();
        const Outcome outcome = get(r);
        EXPECT_EQ(outcome.calls, 1);
        EXPECT_EQ(outcome.response.error, c.error) << outcome.response.errorText.toStdString();
        EXPECT_EQ(outcome.response.body.size(), c.bodySize);
        // The path is a plain C string, so it is wrapped to compare characters, not addresses. An
        // unchanged count means the server never got to finish sending.
        if (c.path == std::string("/unbounded")) {
            EXPECT_EQ(server.completedResponses(), completedBefore) << "read to the end first";
        }
    }
}

// Three ways to lose a connection: closed instead of answered, ended after 10 of 1000 declared
// bytes, and refused from the start. The short body must not be mistaken for a complete one, so it
// is not handed over.
TEST_F(HttpClientTest, BrokenConnectionsAreNetworkErrors) {
    HttpFixtureRoute dropped;
    dropped.dropConnection = true;
    HttpFixtureRoute truncated = HttpFixtureRoute::ok("only entry");
    truncated.declaredContentLength = 1000;
    server.route("GET", "/dropped", dropped);
    server.route("GET", "/truncated", truncated);

    QUrl refused;
    {
        // The server lives just long enough to supply an address with a real port. Once the scope
        // ends nobody listens there, and connecting is refused.
        HttpFixtureServer closed;
        refused = closed.url(QStringLiteral("/gone"));
    }
    const std::vector<QUrl> urls = {server.url(QStringLiteral("/dropped")),
                                    server.url(QStringLiteral("/truncated")), refused};
    for (const QUrl& url : urls) {
        SCOPED_TRACE(url.toString().toStdString());
        HttpRequest r;
        r.url = url;
        const Outcome outcome = get(r);
        EXPECT_EQ(outcome.calls, 1);
        EXPECT_EQ(outcome.response.error, HttpError::Network);
        EXPECT_FALSE(outcome.response.errorText.isEmpty());
        EXPECT_TRUE(outcome.response.body.isEmpty());
        EXPECT_FALSE(outcome.response.ok());
    }
}

TEST_F(HttpClientTest, FollowsUpToFiveRedirects) {
    // Hops 0 to 5 each point to the next, alternating 307 and 302. Starting at /hop1 takes five
    // redirects to reach /hop6, the most that is allowed, while starting at /hop0 takes six.
    for (int hop = 0; hop < 6; ++hop) {
        server.route(
            "GET", "/hop" + QByteArray::number(hop),
            HttpFixtureRoute::redirect(hop % 2 ? 302 : 307, "/hop" + QByteArray::number(hop + 1)));
    }
    server.route("GET", "/hop6", HttpFixtureRoute::ok("arrived"));

    const Outcome five = get(request(QStringLiteral("/hop1")));
    EXPECT_EQ(five.response.error, HttpError::None);
    EXPECT_EQ(five.response.status, 200);
    EXPECT_EQ(five.response.body, "arrived");
    EXPECT_EQ(server.requests().last().target, "/hop6");

    const Outcome six = get(request(QStringLiteral("/hop0")));
    EXPECT_EQ(six.response.error, HttpError::Network);
}

TEST_F(HttpClientTest, RejectsAnythingButAbsoluteHttpAddressesWithoutSendingOrCallingBack) {
    // An empty address, one without a scheme, three with schemes other than HTTP, and one with the
    // right scheme but no host.
    const std::vector<QUrl> urls = {
        QUrl(),
        QUrl(QStringLiteral("/relative/path")),
        QUrl(QStringLiteral("file:///etc/passwd")),
        QUrl(QStringLiteral("ftp://127.0.0.1/file")),
        QUrl(QStringLiteral("data:text/plain,hi")),
        QUrl(QStringLiteral("http://")),
    };
    for (const QUrl& url : urls) {
        SCOPED_TRACE(url.toString().toStdString());
        HttpRequest r;
        r.url = url;
        Outcome viaGet;
        Outcome viaPost;
        client.get(r, viaGet.recorder());
        client.post(r, "x", "text/plain", viaPost.recorder());
        // Never inside the call: callers may not be ready for it yet.
        EXPECT_EQ(viaGet.calls + viaPost.calls, 0);
        ASSERT_TRUE(viaGet.wait());
        ASSERT_TRUE(viaPost.wait());
        // Both callbacks have run by now, so anything still queued would be a second report for
        // the same request.
        settle();
        EXPECT_EQ(viaGet.calls, 1);
        EXPECT_EQ(viaPost.calls, 1);
        EXPECT_EQ(viaGet.response.error, HttpError::InvalidUrl);
        EXPECT_EQ(viaPost.response.error, HttpError::InvalidUrl);
    }
    EXPECT_EQ(server.acceptedConnections(), 0);
}

// The value contains characters with a meaning of their own in a query. A bare '+' is read as a
// space by many servers, and the literal "%20" would decode to a space unless its '%' is escaped
// too, giving "%2520".
TEST_F(HttpClientTest, QueryValuesArriveExactlyAsGiven) {
    const QString tricky = QStringLiteral("C++ & =/?#%20;");
    const QString unicode = QStringLiteral("Zürich 東京 ☀️");
    const QString trickyKey = QStringLiteral("a&b=c+d");
    server.setDefaultRoute(HttpFixtureRoute::ok("ok"));

    HttpRequest r;
    QUrl base = server.url(QStringLiteral("/search"));
    // A query already present in the address must survive. It stays in front of the added items,
    // as the expected list shows.
    base.setQuery(QStringLiteral("v=2"));
    r.url = HttpClient::withQuery(base, {{QStringLiteral("q"), tricky},
                                         {QStringLiteral("city"), unicode},
                                         {trickyKey, QStringLiteral("k")},
                                         {QStringLiteral("empty"), QString()}});
    const Outcome outcome = get(r);
    ASSERT_EQ(outcome.response.status, 200);

    ASSERT_EQ(server.requests().size(), 1);
    const HttpFixtureRequest& sent = server.requests()[0];
    EXPECT_EQ(sent.path(), "/search");
    const QByteArray raw = sent.rawQuery();
    // Only unreserved characters, '%' escapes and our own separators on the wire.
    const QByteArray allowed =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~%&=";
    QByteArray stray;
    for (const char ch : raw) {
        if (!allowed.contains(ch))
            stray += ch;
    }
    EXPECT_TRUE(stray.isEmpty()) << "raw '" << stray.constData() << "' in " << raw.constData();
    EXPECT_TRUE(raw.contains("C%2B%2B%20%26%20%3D%2F%3F%23%2520%3B")) << raw.constData();
    // Order is kept, and the null string arrives as an empty value under its key instead of
    // dropping the item; Qt compares null and empty strings as equal.
    const QList<std::pair<QString, QString>> expected = {{QStringLiteral("v"), QStringLiteral("2")},
                                                         {QStringLiteral("q"), tricky},
                                                         {QStringLiteral("city"), unicode},
                                                         {trickyKey, QStringLiteral("k")},
                                                         {QStringLiteral("empty"), QString()}};
    EXPECT_EQ(sent.queryItems(), expected);
}

TEST_F(HttpClientTest, PostSendsBodyAndContentType) {
    server.route("POST", "/translate", HttpFixtureRoute::ok("{\"ok\":true}", "application/json"));
    const QByteArray body = literalBytes("{\"text\":\"a\\u0000b\"}\r\n\0\xff");

    Outcome outcome;
    client.post(request(QStringLiteral("/translate")), body, "application/json; charset=utf-8",
                outcome.recorder());
    ASSERT_TRUE(outcome.wait());
    EXPECT_TRUE(outcome.response.ok());
    EXPECT_EQ(outcome.response.body, "{\"ok\":true}");

    ASSERT_EQ(server.requests().size(), 1);
    const HttpFixtureRequest& sent = server.requests()[0];
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.header("Content-Type"), "application/json; charset=utf-8");
    EXPECT_EQ(sent.body, body);
}

// One request mixes the three kinds of entry: a plain field, a file read from disk and a file
// given as bytes. The server's parsed view is then compared with what was put in.
TEST_F(HttpClientTest, MultipartUploadStreamsFileIntactAndReportsProgressToTheEnd) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("shot.png"));
    // 716813 bytes, an odd size, so reading the file in blocks ends with a short one.
    const QByteArray contents = patternBytes(700 * 1024 + 13);
    {
        // The inner scope closes the file and so flushes its buffer before the upload opens it.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(contents), contents.size());
    }
    server.route("POST", "/upload", HttpFixtureRoute::ok("https://files.example/abc"));

    std::vector<std::pair<qint64, qint64>> progress;
    Outcome outcome;
    const QList<HttpFormEntry> entries = {
        HttpFormEntry::field(QStringLiteral("title"), QStringLiteral("Holiday ☀").toUtf8()),
        HttpFormEntry::fileFromDisk(QStringLiteral("upload"), QStringLiteral("shot \"1\".png"),
                                    "image/png", path),
        HttpFormEntry::fileBytes(QStringLiteral("note"), QStringLiteral("note.txt"), {}, "abc"),
    };
    client.postMultipart(
        request(QStringLiteral("/upload")), entries,
        [&](qint64 sent, qint64 total) {
            EXPECT_EQ(outcome.calls, 0) << "progress after the callback";
            progress.emplace_back(sent, total);
        },
        outcome.recorder());
    ASSERT_TRUE(outcome.wait());
    EXPECT_TRUE(outcome.response.ok()) << outcome.response.errorText.toStdString();
    EXPECT_EQ(outcome.response.body, "https://files.example/abc");

    ASSERT_EQ(server.requests().size(), 1);
    const HttpFixtureRequest& sent = server.requests()[0];
    EXPECT_TRUE(sent.header("Content-Type").startsWith("multipart/form-data; boundary="));
    const QList<HttpFixtureFormEntry> received = sent.formEntries();
    ASSERT_EQ(received.size(), 3);
    EXPECT_EQ(received[0].name, QStringLiteral("title"));
    // A field is told apart from a file by having no file name at all, which is different from an
    // empty one.
    EXPECT_FALSE(received[0].hasFileName);
    EXPECT_EQ(received[0].body, QStringLiteral("Holiday ☀").toUtf8());
    EXPECT_EQ(received[1].name, QStringLiteral("upload"));
    // A quote in a file name must not end the quoted parameter.
    EXPECT_EQ(received[1].fileName, QStringLiteral("shot %221%22.png"));
    EXPECT_EQ(received[1].contentType, "image/png");
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both buffers of 700 KB on failure.
    EXPECT_TRUE(received[1].body == contents) << "file arrived changed, " << received[1].body.size()
                                              << " of " << contents.size() << " bytes";
    EXPECT_EQ(received[2].fileName, QStringLiteral("note.txt"));
    // The entry was given an empty content type, and this is the type that takes its place.
    EXPECT_EQ(received[2].contentType, "application/octet-stream");
    EXPECT_EQ(received[2].body, "abc");

    ASSERT_FALSE(progress.empty());
    // Progress counts the whole multipart body, boundaries and entry headers included, so the
    // total is the Content-Length and not the size of the file. It has to be right from the first
    // report, must not run backwards, and has to be reached at the end.
    const qint64 total = sent.header("Content-Length").toLongLong();
    for (std::size_t i = 0; i < progress.size(); ++i) {
        EXPECT_EQ(progress[i].second, total);
        if (i > 0) {
            EXPECT_GE(progress[i].first, progress[i - 1].first);
        }
    }
    EXPECT_EQ(progress.back().first, total);
}

// A download several times larger than the step at which its write-back is started lands
// byte for byte, and the file's content check sees the whole body.
TEST_F(HttpClientTest, LargeDownloadLandsIntactInItsFile) {
    const QByteArray body = patternBytes(9 * 1024 * 1024 + 123);
    server.route("GET", "/big", HttpFixtureRoute::ok(body, "application/octet-stream"));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    HttpDownload target;
    target.destination = dir.filePath(QStringLiteral("big.bin"));
    // Stays at -1 if the check is never called, which is then distinguishable from a check that
    // saw an empty file.
    qint64 checked = -1;
    // readAll starts at the current position, so the size matches just when the client hands the
    // file over rewound to its beginning. Returning true accepts the download.
    target.accept = [&](QIODevice& file) {
        checked = file.readAll().size();
        return true;
    };
    HttpRequest r = request(QStringLiteral("/big"));
    r.maxResponseBytes = 16 * 1024 * 1024;
    Outcome outcome;
    client.download(r, target, {}, outcome.recorder());
    // Moving and checking nine megabytes may take longer than the usual guard on a slow machine,
    // so this waits up to a minute instead of using wait().
    ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.calls > 0; }, 60000));
    EXPECT_TRUE(outcome.response.ok()) << outcome.response.errorText.toStdString();
    EXPECT_EQ(checked, body.size());
    QFile file(target.destination);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll() == body);
}

TEST_F(HttpClientTest, MultipartWithUnreadableFileFailsWithoutSending) {
    QTemporaryDir dir;
    // A file that does not exist, and a directory, which exists but cannot be read as a file.
    const std::vector<QString> paths = {dir.filePath(QStringLiteral("missing.bin")), dir.path()};
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        Outcome outcome;
        client.postMultipart(request(QStringLiteral("/upload")),
                             {HttpFormEntry::fileFromDisk(QStringLiteral("f"), {}, {}, path)}, {},
                             outcome.recorder());
        // Even a failure known at once is delivered later through the event loop, as for rejected
        // addresses, so callers meet a single order of events.
        EXPECT_EQ(outcome.calls, 0);
        ASSERT_TRUE(outcome.wait());
        EXPECT_EQ(outcome.response.error, HttpError::LocalFile);
    }
    settle();
    EXPECT_EQ(server.acceptedConnections(), 0);
}

TEST_F(HttpClientTest, CancelRunsCallbackOnceAndDropsTheConnection) {
    HttpFixtureRoute slow = HttpFixtureRoute::ok("too late");
    slow.delay = 3s;
    server.route("GET", "/slow", slow);
    server.route("GET", "/fast", HttpFixtureRoute::ok("quick"));

    Outcome outcome;
    const HttpRequestId id = client.get(request(QStringLiteral("/slow")), outcome.recorder());
    // Cancelling is meant to hit a request the server has already received, so that there is a
    // connection to drop.
    ASSERT_TRUE(server.waitForRequests(1));
    EXPECT_TRUE(client.isPending(id));

    client.cancel(id);
    // Checked with no event loop turn in between: cancel runs the callback before it returns.
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_EQ(outcome.response.error, HttpError::Cancelled);
    EXPECT_FALSE(client.isPending(id));
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.openConnections() == 0; }, kGuardMs));
    // The id is finished by now, and cancelling it again must do nothing.
    client.cancel(id);
    settle();
    EXPECT_EQ(outcome.calls, 1);

    // Once an answer is on its way, cancel is too late and changes nothing.
    Outcome done;
    const HttpRequestId fast = client.get(request(QStringLiteral("/fast")), done.recorder());
    ASSERT_TRUE(done.wait());
    client.cancel(fast);
    settle();
    EXPECT_EQ(done.calls, 1);
    EXPECT_EQ(done.response.body, "quick");
}

TEST_F(HttpClientTest, DestroyingTheClientAbortsWithoutCallbacks) {
    HttpFixtureRoute slow = HttpFixtureRoute::ok("too late");
    slow.delay = 3s;
    server.route("GET", "/slow", slow);

    auto owned = std::make_unique<HttpClient>();
    Outcome outcome;
    owned->get(request(QStringLiteral("/slow")), outcome.recorder());
    ASSERT_TRUE(server.waitForRequests(1));
    // Unlike cancel, destruction reports nothing. Whatever a callback captured may already be gone
    // when its owner tears the client down.
    owned.reset();
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.openConnections() == 0; }, kGuardMs));
    settle();
    EXPECT_EQ(outcome.calls, 0);
}

TEST_F(HttpClientTest, CallbackMayDestroyTheClient) {
    server.route("GET", "/data", HttpFixtureRoute::ok("x"));
    HttpFixtureRoute slow = HttpFixtureRoute::ok("too late");
    slow.delay = 3s;
    server.route("GET", "/slow", slow);

    // A plain pointer, because the callback deletes the client while the client is still calling
    // it. After the callback returns, the client must not touch its own members.
    auto* owned = new HttpClient;
    int calls = 0;
    Outcome other;
    // This one is still waiting when the client is deleted, so its callback must never run.
    owned->get(request(QStringLiteral("/slow")), other.recorder());
    owned->get(request(QStringLiteral("/data")), [&](const HttpResponse& r) {
        ++calls;
        EXPECT_EQ(r.body, "x");
        delete owned;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return calls > 0; }, kGuardMs));
    settle();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(other.calls, 0);
}

TEST_F(HttpClientTest, FailuresAreLoggedByHostAndPathWithoutQueryOrHeaders) {
    // The route redirects to itself until the redirect limit ends the request. Its target carries
    // the secret as well, so a log line quoting the redirected address would be caught, not just
    // one quoting the original.
    server.route("GET", "/loop", HttpFixtureRoute::redirect(302, "/loop?key=SECRET-Q"));
    HttpFixtureRoute slow = HttpFixtureRoute::ok("late");
    slow.delay = 3s;
    server.route("GET", "/slow", slow);

    // Captures from debug level upwards, so a secret in a low-level message counts as a leak too.
    test::LogCapture log({}, QtDebugMsg);
    for (const char* path : {"/loop", "/slow"}) {
        HttpRequest r;
        r.url = HttpClient::withQuery(server.url(QString::fromLatin1(path)),
                                      {{QStringLiteral("key"), QStringLiteral("SECRET-Q")}});
        r.headers.emplaceBack("Authorization", "Bearer SECRET-H");
        r.timeout = 250ms;
        const Outcome outcome = get(r);
        EXPECT_NE(outcome.response.error, HttpError::None);
    }
    const QString text = log.texts().join(QLatin1Char('\n'));
    const QString host = QStringLiteral("127.0.0.1:%1").arg(server.baseUrl().port());
    EXPECT_TRUE(text.contains(QStringLiteral("Http: GET %1/loop failed").arg(host)))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Http: GET %1/slow failed: Timeout").arg(host)))
        << text.toStdString();
    // The common prefix covers both secrets, the one in the query and the one in the Authorization
    // header.
    EXPECT_FALSE(text.contains(QStringLiteral("SECRET"))) << text.toStdString();
}

} // namespace
