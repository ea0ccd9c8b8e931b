// The uploader against the loopback fixture host: the multipart body byte for byte, the
// declared types, the reply read as a link or an error, progress, limits and cancelling.
#include "app/FileTray/ImageUploader.h"
#include "tests/support/HttpFixtureServer.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest/QTest>

namespace nimbrel::test {
namespace {

// Upper limit for a wait. The waits return as soon as their condition holds, so only a failing
// test takes this long.
constexpr int kGuardMs = 5000;

// Collects what an upload reports. The value starts out as an error, so error() is filled even
// before an answer; tests must wait, or check calls, before they read it.
struct Result {
    int calls = 0;
    UploadResult value = UploadError{};
    // The callback keeps a pointer to this object, which must therefore stay in place until the
    // upload is over. Calls are counted rather than flagged, so that a second answer shows.
    Uploader::Done recorder() {
        return [this](const UploadResult& r) {
            ++calls;
            value = r;
        };
    }
    // Runs the event loop until an answer is there; false when the time is up.
    bool wait() {
        return QTest::qWaitFor([this] { return calls > 0; }, kGuardMs);
    }
    // Empty for an error, so a comparison with the expected link fails by itself.
    QString link() const {
        const auto* link = std::get_if<QString>(&value);
        return link ? *link : QString();
    }
    std::optional<UploadError> error() const {
        if (const auto* error = std::get_if<UploadError>(&value))
            return *error;
        return std::nullopt;
    }
};

class ImageUploaderTest : public ::testing::Test {
protected:
    // Returns the path of a new file in the temporary directory. The file is closed on return, so
    // its bytes are on disk before the upload reads them.
    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    QUrl endpoint() const { return server.url(QStringLiteral("/user/api.php")); }

    QTemporaryDir dir;
    HttpFixtureServer server;
    HttpClient http;
    // Its initializer calls endpoint(), which asks the server for its address; the server and the
    // client must therefore be declared before it.
    ImageUploader uploader{http, endpoint()};
};

TEST_F(ImageUploaderTest, SendsTheTwoFieldFormByteForByte) {
    // The length is given because these are raw bytes. They include a line break followed by two
    // dashes, which looks like the start of a boundary and must pass through unchanged.
    const QByteArray png("\x89PNG\r\n\x1a\nfake image bytes\r\n--not a boundary", 42);
    const QString path = write(QStringLiteral("Ảnh \"chụp\".png"), png);
    server.route("POST", "/user/api.php", HttpFixtureRoute::ok("https://files.example/x1.png\n"));
    Result result;
    uploader.upload(path, {}, result.recorder());
    ASSERT_TRUE(result.wait());
    EXPECT_EQ(result.link(), "https://files.example/x1.png");

    ASSERT_EQ(server.requests().size(), 1);
    const HttpFixtureRequest& sent = server.requests()[0];
    EXPECT_EQ(sent.method, "POST");
    const QByteArray contentType = sent.header("Content-Type");
    // The boundary differs from run to run, so only its form is checked here; the text captured is
    // then used to build the expected body.
    const QRegularExpression form(QStringLiteral(
        "^multipart/form-data; boundary=(Boundary-[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-"
        "[0-9A-F]{4}-[0-9A-F]{12})$"));
    const auto match = form.match(QString::fromLatin1(contentType));
    ASSERT_TRUE(match.hasMatch()) << contentType.toStdString();
    const QByteArray b = match.captured(1).toLatin1();
    // Each part is a boundary line, its headers, an empty line and the content; the last boundary
    // ends in two more dashes. In the file name the quotes become %22, as a bare quote would end
    // the value, while the accented letters stay plain UTF-8.
    const QByteArray expected =
        "--" + b + "\r\n" + "Content-Disposition: form-data; name=\"reqtype\"\r\n\r\n" +
        "fileupload\r\n" + "--" + b + "\r\n" +
        "Content-Disposition: form-data; name=\"fileToUpload\"; filename=\"" +
        QStringLiteral("Ảnh %22chụp%22.png").toUtf8() + "\"\r\n" +
        "Content-Type: image/png\r\n\r\n" + png + "\r\n" + "--" + b + "--\r\n";
    EXPECT_EQ(sent.body, expected);
}

// The type comes from the name alone, so no file is needed. Case does not matter, and a missing or
// unknown extension gives the general binary type.
TEST_F(ImageUploaderTest, DeclaresTheTypeOfTheExtension) {
    const struct {
        const char* name;
        QByteArray type;
    } cases[] = {
        {"shot.png", "image/png"},
        {"photo.JPG", "image/jpeg"},
        {"no-extension", "application/octet-stream"},
        {"data.unknownext", "application/octet-stream"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ImageUploader::mimeType(QString::fromUtf8(c.name)), c.type) << c.name;
}

// What the host answers, and what the uploader makes of it.
struct ReplyCase {
    const char* name;
    HttpFixtureRoute route;
    QString link; // empty: an error
    // This and the description are compared only in rows without a link.
    UploadError::Kind kind = UploadError::Kind::emptyBody;
    QString description;
};

class ImageUploaderReply : public ImageUploaderTest,
                           public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(ImageUploaderReply, IsJudged) {
    const ReplyCase& c = GetParam();
    server.route("POST", "/user/api.php", c.route);
    Result result;
    uploader.upload(write(QStringLiteral("a.png"), "x"), {}, result.recorder());
    ASSERT_TRUE(result.wait());
    if (!c.link.isEmpty()) {
        EXPECT_EQ(result.link(), c.link);
        return;
    }
    // Stops here if a link came back, since the lines below read the error without checking again.
    ASSERT_TRUE(result.error()) << "got a link: " << result.link().toStdString();
    EXPECT_EQ(result.error()->kind, c.kind);
    EXPECT_EQ(result.error()->description(), c.description);
}

const ReplyCase kReplies[] = {
    {"link and line feed",
     HttpFixtureRoute::ok("https://files.example/ab.png\n"),
     "https://files.example/ab.png",
     {},
     {}},
    {"plain http link",
     HttpFixtureRoute::ok("  http://files.example/ab.png  "),
     "http://files.example/ab.png",
     {},
     {}},
    {"not found whatever the body",
     HttpFixtureRoute::withStatus(404, "https://files.example/x"),
     {},
     UploadError::Kind::http,
     "HTTP 404"},
    {"server error", HttpFixtureRoute::withStatus(503), {}, UploadError::Kind::http, "HTTP 503"},
    {"200 with an error text",
     HttpFixtureRoute::ok("File too large"),
     {},
     UploadError::Kind::emptyBody,
     QStringLiteral("Máy chủ trả về: File too large")},
    {"empty 200",
     HttpFixtureRoute::ok(""),
     {},
     UploadError::Kind::emptyBody,
     QStringLiteral("Máy chủ trả về: ")},
    {"a second line",
     HttpFixtureRoute::ok("https://files.example/a\nhttps://evil.example/b"),
     {},
     UploadError::Kind::emptyBody,
     QStringLiteral("Máy chủ trả về: https://files.example/a\nhttps://evil.example/b")},
    {"scheme in capitals",
     HttpFixtureRoute::ok("HTTPS://files.example/a"),
     {},
     UploadError::Kind::emptyBody,
     QStringLiteral("Máy chủ trả về: HTTPS://files.example/a")},
    {"http but no link",
     HttpFixtureRoute::ok("httpd is down"),
     {},
     UploadError::Kind::emptyBody,
     QStringLiteral("Máy chủ trả về: httpd is down")},
    {"another scheme",
     HttpFixtureRoute::ok("javascript:alert(1)"),
     {},
     UploadError::Kind::emptyBody,
     QStringLiteral("Máy chủ trả về: javascript:alert(1)")},
};

INSTANTIATE_TEST_SUITE_P(Table, ImageUploaderReply, ::testing::ValuesIn(kReplies),
                         [](const auto& info) {
                             // Turned into a permitted test name: "empty 200" becomes empty_200.
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return name;
                         });

TEST_F(ImageUploaderTest, ReportsProgressUpToTheWholeBody) {
    server.route("POST", "/user/api.php", HttpFixtureRoute::ok("https://files.example/big"));
    std::vector<double> progress;
    Result result;
    // The body is over 614,400 bytes, which leaves room for more than one progress report. The
    // callback refers to the local vector, which lives until after the wait.
    uploader.upload(
        write(QStringLiteral("big.jpg"), QByteArray(600 * 1024, 'j')),
        [&](double f) { progress.push_back(f); }, result.recorder());
    ASSERT_TRUE(result.wait());
    ASSERT_FALSE(progress.empty());
    // Equal neighbours are allowed; only a step backwards fails.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_DOUBLE_EQ(progress.back(), 1.0);
}

TEST_F(ImageUploaderTest, UnreadableAndOversizedFilesFailBeforeAnythingIsSent) {
    // The file written below has 11 bytes, one more than this limit. The other limits keep their
    // defaults.
    ImageUploader small(http, endpoint(), ImageUploader::Limits{.maxFileBytes = 10});
    Result missing;
    Result large;
    const UploadTicket ticket =
        small.upload(dir.filePath(QStringLiteral("gone.png")), {}, missing.recorder());
    small.upload(write(QStringLiteral("large.png"), QByteArray(11, 'x')), {}, large.recorder());
    // Even a failure known at once is delivered later, from the event loop, so a caller has its
    // ticket before the callback runs. The ticket is not 0 although the upload is bound to fail.
    EXPECT_EQ(missing.calls, 0) << "never inside upload()";
    EXPECT_NE(ticket, 0u);
    ASSERT_TRUE(missing.wait());
    ASSERT_TRUE(large.wait());
    EXPECT_EQ(missing.error()->kind, UploadError::Kind::file);
    EXPECT_EQ(large.error()->kind, UploadError::Kind::file);
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(ImageUploaderTest, CancelAnswersAtOnceAndOnlyOnce) {
    HttpFixtureRoute late = HttpFixtureRoute::ok("https://late.example/x");
    // Holds the answer back, so that the cancel falls between the request's arrival and the reply.
    late.delay = std::chrono::milliseconds(300);
    server.route("POST", "/user/api.php", late);
    Result result;
    const UploadTicket ticket =
        uploader.upload(write(QStringLiteral("a.png"), "x"), {}, result.recorder());
    ASSERT_TRUE(server.waitForRequests(1));
    uploader.cancel(ticket);
    // No event loop has run since the cancel, so the callback was called from within cancel()
    // itself.
    EXPECT_EQ(result.calls, 1);
    EXPECT_EQ(result.error()->kind, UploadError::Kind::cancelled);
    uploader.cancel(ticket); // already over
    // The dropped connection closes; nothing more arrives meanwhile.
    EXPECT_TRUE(QTest::qWaitFor([this] { return server.openConnections() == 0; }, kGuardMs));
    // Handles whatever is still queued, so that a late second answer would be counted by the check
    // below.
    QCoreApplication::processEvents();
    EXPECT_EQ(result.calls, 1);
}

// The time grows in line with the size: the base time, plus the size divided by the slowest speed.
// A hundred times that speed adds 100 seconds. Default limits fit here because the fixture's
// uploader was given none.
TEST_F(ImageUploaderTest, LargeFilesGetMoreTime) {
    const ImageUploader::Limits limits;
    EXPECT_EQ(uploader.timeoutFor(0), limits.baseTimeout);
    EXPECT_EQ(uploader.timeoutFor(limits.slowestBytesPerSecond * 100),
              limits.baseTimeout + std::chrono::seconds(100));
}

TEST(ImageUploaderEndpoint, OnlyALoopbackHostReplacesTheFileHost) {
    // The variable belongs to the whole process, so its value is kept and put back after the loop.
    // The checks inside use EXPECT, which carries on after a failure, so the last line is still
    // reached.
    const QByteArray saved = qgetenv("NIMBREL_FILE_HOST");
    const struct {
        const char* value;
        const char* expected;
    } cases[] = {
        {"", "https://catbox.moe/user/api.php"},
        {"http://127.0.0.1:8123", "http://127.0.0.1:8123/user/api.php"},
        {"https://evil.example", "https://catbox.moe/user/api.php"},
        {"http://10.0.0.1:80", "https://catbox.moe/user/api.php"},
    };
    for (const auto& c : cases) {
        qputenv("NIMBREL_FILE_HOST", c.value);
        EXPECT_EQ(ImageUploader::defaultEndpoint().toString(), QString::fromLatin1(c.expected))
            << c.value;
    }
    qputenv("NIMBREL_FILE_HOST", saved);
}

} // namespace
} // namespace nimbrel::test
