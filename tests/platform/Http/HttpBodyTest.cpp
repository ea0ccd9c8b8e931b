// Bodies as servers really send them, byte for byte from the fixture: compressed, chunked,
// compressed far beyond the cap, damaged or cut short. A broken answer is an error of its
// own kind, never an empty success.
#include "platform/Http/HttpClient.h"
#include "tests/support/HttpFixtureServer.h"

#include <gtest/gtest.h>

#include <QtTest/QTest>

#include <zlib.h>

#include <functional>
#include <ostream>

using namespace nimbrel;
using namespace nimbrel::test;

namespace {

// The limit applies to the decoded size. Fifty megabytes of zeros shrink to some fifty kilobytes
// on the wire, well under this cap, and must still be refused.
constexpr qint64 kCap = 1024 * 1024;

// `data` compressed: gzip (windowBits 31), zlib-wrapped deflate (15) or raw deflate (-15).
QByteArray compress(const QByteArray& data, int windowBits) {
    // Zero-filling leaves the allocator pointers null, which makes zlib use its own allocator.
    // deflateInit2 reads them, so they must be set before the call.
    z_stream z{};
    EXPECT_EQ(deflateInit2(&z, 9, Z_DEFLATED, windowBits, 9, Z_DEFAULT_STRATEGY), Z_OK);
    // deflateBound gives the worst-case size for the parameters just set, so it has to follow
    // deflateInit2. With that much room a single Z_FINISH call completes the stream and returns
    // Z_STREAM_END.
    QByteArray out(int(deflateBound(&z, uLong(data.size()))), Qt::Uninitialized);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    z.avail_in = uInt(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
    // The buffer was sized for the worst case. total_out is what was really written.
    out.resize(qsizetype(z.total_out));
    deflateEnd(&z);
    return out;
}

QByteArray gzip(const QByteArray& data) {
    return compress(data, 31);
}

// A gigabyte of zeros in about a megabyte: one gzip member of 8 MiB repeated (concatenated
// members are one valid gzip stream).
QByteArray gzipBomb() {
    // Compressing one member and repeating it keeps this cheap: 128 times 8 MiB is 1 GiB once
    // decoded, but just 8 MiB pass through deflate here.
    const QByteArray member = gzip(QByteArray(8 * 1024 * 1024, '\0'));
    return member.repeated(128);
}

// Content-Length counts the bytes as sent, so for a compressed body it is the compressed size. It
// is taken from the body given, which keeps the HTTP framing correct even for a damaged or
// shortened stream.
QByteArray answer(const QByteArray& headers, const QByteArray& body) {
    return "HTTP/1.1 200 OK\r\n" + headers + "Content-Length: " + QByteArray::number(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

QByteArray coded(const QByteArray& coding, const QByteArray& body) {
    return answer("Content-Encoding: " + coding + "\r\n", body);
}

// The caller supplies the chunk framing, including the closing zero chunk. There is no
// Content-Length, so the client cannot know the size in advance.
QByteArray chunked(const QByteArray& headers, const QByteArray& chunks) {
    return "HTTP/1.1 200 OK\r\n" + headers +
           "Transfer-Encoding: chunked\r\nConnection: close\r\n\r\n" + chunks;
}

const QByteArray kText = "Tiếng Việt, and some plain English, twice. " +
                         QByteArray("Tiếng Việt, and some plain English, twice. ");

// Inverts eight bytes in the middle of its own copy, leaving the gzip header and trailer alone.
// The input needs at least 15 bytes: with 14 the loop would run from index 7 to 14, one past the
// end.
QByteArray damaged(QByteArray coded) {
    for (qsizetype i = coded.size() / 2; i < coded.size() / 2 + 8; ++i)
        coded[i] = char(~coded[i]);
    return coded;
}

// One complete server answer, status line and headers included, and what the client must make of
// it.
struct BodyCase {
    const char* name;
    // Made when the case runs: listing the tests must not compress fifty megabytes.
    std::function<QByteArray()> raw;
    HttpError error;
    QByteArray body; // when error is None
};

// GoogleTest picks this overload up when it prints a parameter, so a failure shows the case name
// instead of a byte dump of the struct.
void PrintTo(const BodyCase& c, std::ostream* os) {
    *os << c.name;
}

class HttpBodies : public testing::TestWithParam<BodyCase> {};

TEST_P(HttpBodies, ArriveDecodedOrAsTheirError) {
    const BodyCase& c = GetParam();
    HttpFixtureServer server;
    ASSERT_TRUE(server.isListening());
    server.route("GET", "/x", HttpFixtureRoute::rawAnswer(c.raw()));
    HttpClient client;
    HttpRequest request;
    request.url = server.url(QStringLiteral("/x"));
    request.maxResponseBytes = kCap;
    request.timeout = std::chrono::seconds(20);
    int calls = 0;
    HttpResponse response;
    client.get(request, [&](const HttpResponse& r) {
        ++calls;
        response = r;
    });
    // The wait outlasts the request's own 20 second timeout, so a stalled request is reported as a
    // wrong error rather than as a missing callback.
    ASSERT_TRUE(QTest::qWaitFor([&] { return calls > 0; }, 60000));
    EXPECT_EQ(response.error, c.error) << response.errorText.toStdString();
    if (c.error == HttpError::None) {
        EXPECT_EQ(response.status, 200);
        EXPECT_EQ(response.body, c.body);
    } else {
        // Bytes decoded before the failure must not leak out as a partial body.
        EXPECT_TRUE(response.body.isEmpty());
        EXPECT_FALSE(response.errorText.isEmpty());
    }
    // The client offers just these two codings, which is why an answer in "br" counts as a
    // decoding error. value(0) yields an empty request if none arrived, so the check fails without
    // reading out of range.
    EXPECT_EQ(server.requests().value(0).header("Accept-Encoding"), "gzip, deflate");
}

// The lambda at the end turns the case names into test names, so they must be unique and purely
// alphanumeric. GzipCutShort keeps 20 bytes, the 10-byte header and a little data, under a
// matching Content-Length: HTTP sees a complete answer, and the failure is one of decoding, not of
// the network.
INSTANTIATE_TEST_SUITE_P(
    Answers, HttpBodies,
    testing::Values(
        BodyCase{"Plain", [] { return answer({}, kText); }, HttpError::None, kText},
        BodyCase{"Gzip", [] { return coded("gzip", gzip(kText)); }, HttpError::None, kText},
        BodyCase{"Deflate", [] { return coded("deflate", compress(kText, 15)); }, HttpError::None,
                 kText},
        BodyCase{"RawDeflate", [] { return coded("deflate", compress(kText, -15)); },
                 HttpError::None, kText},
        BodyCase{"TwoGzipMembers", [] { return coded("gzip", gzip("Tiếng ") + gzip("Việt")); },
                 HttpError::None, "Tiếng Việt"},
        BodyCase{"ChunkedGzip",
                 [] {
                     // A chunk's length line is hexadecimal and counts compressed bytes: 80 bytes
                     // are announced as "50". The zero chunk then ends the body.
                     const QByteArray z = gzip(kText);
                     return chunked("Content-Encoding: gzip\r\n", QByteArray::number(z.size(), 16) +
                                                                      "\r\n" + z + "\r\n0\r\n\r\n");
                 },
                 HttpError::None, kText},
        // Small on the wire, far over the cap once decoded.
        BodyCase{"FiftyMegabytesOfZeros",
                 [] { return coded("gzip", gzip(QByteArray(50 * 1024 * 1024, '\0'))); },
                 HttpError::TooLarge,
                 {}},
        BodyCase{"GigabyteBomb", [] { return coded("gzip", gzipBomb()); }, HttpError::TooLarge, {}},
        BodyCase{"DamagedGzip",
                 [] { return coded("gzip", damaged(gzip(QByteArray(4096, 'x') + kText))); },
                 HttpError::Decoding,
                 {}},
        BodyCase{"GzipCutShort",
                 [] { return coded("gzip", gzip(kText).left(20)); },
                 HttpError::Decoding,
                 {}},
        BodyCase{"NotGzipAtAll", [] { return coded("gzip", kText); }, HttpError::Decoding, {}},
        BodyCase{"UnknownCoding", [] { return coded("br", kText); }, HttpError::Decoding, {}}),
    [](const testing::TestParamInfo<BodyCase>& info) { return std::string(info.param.name); });

} // namespace
