/*
 * Checks how timed lyrics are parsed, chosen and fetched, first with pure functions on fixed input
 * and then over HTTP. The parsing, choice and credit tests call static functions of LyricsFetcher
 * and need no server. The fixture then sends the same fetcher to a loopback server that stands for
 * both lyric services, so one request list shows the order in which they are asked. The lookup
 * goes from the exact request to the search and then to the Netease search and lyric requests, and
 * stops early when an answer settles it.
 */
#include "app/Music/LyricsFetcher.h"
#include "platform/Http/HttpClient.h"
#include "tests/support/HttpFixtureServer.h"

#include <QTest>

#include <gtest/gtest.h>

namespace nimbrel {
namespace {

using test::HttpFixtureRoute;

// Times are minutes times 60 plus seconds, so 123:45.678 gives 7380 + 45.678 = 7425.678. A second
// colon may stand for the decimal point, seconds above 59 are taken as they are, and four minute
// digits are refused. Tags count at the start of a line alone: a later one stays in the text.
// Several leading tags repeat the line once for each time.
TEST(ParseLRC, LinesTable) {
    struct Case {
        const char* lrc;
        LyricLines expected;
    };
    const Case cases[] = {
        {"[00:12.34][01:02.5]Hello", {{12.34, "Hello"}, {62.5, "Hello"}}},
        {"[1:02:50]Hi", {{62.5, "Hi"}}},
        {"[00:12.34]", {{12.34, ""}}},
        {"Hello [00:12.34]", {}},
        {"[00:12.34] a [00:15.00] b", {{12.34, "a [00:15.00] b"}}},
        {"[1234:00]x", {}},
        {"[123:45.678]x", {{7425.678, "x"}}},
        {"[ar:Someone]", {}},
        {"[00:75]late", {{75, "late"}}},
        {"[00:01]\t tabs and spaces \t", {{1, "tabs and spaces"}}},
    };
    for (const Case& c : cases) {
        const LyricLines lines = LyricsFetcher::parseLRC(QString::fromUtf8(c.lrc));
        // A wrong count must end the test here, because the loop below indexes both lists with the
        // same i.
        ASSERT_EQ(lines.size(), c.expected.size()) << c.lrc;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            EXPECT_NEAR(lines[i].time, c.expected[i].time, 1e-9) << c.lrc;
            EXPECT_EQ(lines[i].text, c.expected[i].text) << c.lrc;
        }
    }
}

// The two lines at 10 seconds must keep their input order, a before b, which an unstable sort
// would not promise. The input mixes CRLF, U+2028 and a lone CR, and no empty line may come out of
// the CRLF pair.
TEST(ParseLRC, SortsStablyAcrossLineBreakKinds) {
    const LyricLines lines =
        LyricsFetcher::parseLRC(QStringLiteral("[00:20]c\r\n[00:10]a\u2028[00:10]b\r[00:05]first"));
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0].text, QStringLiteral("first"));
    EXPECT_EQ(lines[1].text, QStringLiteral("a"));
    EXPECT_EQ(lines[2].text, QStringLiteral("b"));
    EXPECT_EQ(lines[3].text, QStringLiteral("c"));
}

TEST(LyricChoice, LrclibTable) {
    // A null pointer leaves syncedLyrics absent, while "" makes it present but empty; the choice
    // has to pass over both.
    auto rec = [](const char* synced, std::optional<double> duration) {
        LrcRecord r;
        if (synced)
            r.syncedLyrics = QString::fromUtf8(synced);
        r.duration = duration;
        return r;
    };
    struct Case {
        const char* name;
        QList<LrcRecord> records;
        double duration;
        std::optional<qsizetype> expected;
    };
    // With 200 s wanted, 203.9 is 3.9 s off and 196.5 is 3.5 s off, so index 1 wins. 196 and 204
    // are both exactly 4 s off and the earlier stays; 204.1 is 4.1 s off and gives nothing. A
    // wanted duration of 0 switches the distance test off, so even a record of 999 s is taken.
    const Case cases[] = {
        {"closest within 4 s", {rec("[00:01]a", 203.9), rec("[00:01]b", 196.5)}, 200, 1},
        {"tie goes to the earlier reply", {rec("[00:01]a", 196), rec("[00:01]b", 204)}, 200, 0},
        {"4 s is inside, beyond is not", {rec("[00:01]a", 204.1)}, 200, std::nullopt},
        {"no duration of ours: first synced",
         {rec("", 10), rec(nullptr, 10), rec("[00:01]c", 999)},
         0,
         2},
        {"only empty or absent synced", {rec("", 200), rec(nullptr, 200)}, 200, std::nullopt},
        {"a record without duration never qualifies",
         {rec("[00:01]a", std::nullopt)},
         200,
         std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LyricsFetcher::chooseLrclib(c.records, c.duration), c.expected) << c.name;
}

// These durations are in milliseconds while the wanted one is in seconds: 203'900 is 3.9 s away
// from 200 and 196'500 is 3.5 s away. The 4 s limit and the tie rule give the same answers as in
// the table above.
TEST(LyricChoice, NeteaseTable) {
    auto song = [](qint64 id, const char* name, std::optional<double> dt) {
        return NeteaseSong{
            id, name ? std::optional<QString>(QString::fromUtf8(name)) : std::nullopt, dt};
    };
    EXPECT_EQ(
        LyricsFetcher::chooseNetease({song(1, "x", 203'900), song(2, "y", 196'500)}, "t", 200), 1);
    EXPECT_EQ(
        LyricsFetcher::chooseNetease({song(1, "x", 196'000), song(2, "y", 204'000)}, "t", 200), 0);
    EXPECT_EQ(LyricsFetcher::chooseNetease({song(1, "x", std::nullopt)}, "t", 200), std::nullopt);
    // Without a duration of ours the title decides, ignoring case. The song without a name can't
    // match and is skipped.
    EXPECT_EQ(LyricsFetcher::chooseNetease({song(1, nullptr, 1), song(2, "SONG", 1)}, "song", 0),
              1);
}

// The credit line goes first and the rest is counted afterwards: five lines with one credit leave
// four and are kept, four lines with one credit leave three and the whole list is rejected.
TEST(LyricCredits, DroppedAndShortListsRejected) {
    const LyricLines four = {
        {1, QStringLiteral("作词 : A")}, {2, "a"}, {3, "b"}, {4, "c"}, {5, "d"}};
    EXPECT_EQ(LyricsFetcher::withoutCredits(four).size(), 4);
    const LyricLines three = {{1, QStringLiteral("作曲 : A")}, {2, "a"}, {3, "b"}, {4, "c"}};
    EXPECT_TRUE(LyricsFetcher::withoutCredits(three).isEmpty());
}

// The services behind a loopback server; every request is checked as it went out.
class LyricServicesTest : public ::testing::Test {
protected:
    // Both services get the same base URL, and the last value is what goes out as the Referer
    // header. The fetcher is built from server and http, so those two members must stay declared
    // before it.
    LyricServicesTest()
        : fetcher(http, LyricServices{server.baseUrl(), server.baseUrl(), "https://neteasy.test"}) {
    }

    // Turns a callback into a return value by running the event loop until the callback has come.
    // After 60 s the test is marked as failed and a default T is returned, so the caller still
    // gets a usable value.
    template <typename T> T await(std::function<void(std::function<void(T)>)> start) {
        // The outer optional records that an answer came, not what it was. With T itself an
        // optional, an answer of "no record" still ends the wait.
        std::optional<T> result;
        start([&](T value) { result = std::move(value); });
        EXPECT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 60000));
        return result.value_or(T{});
    }
    LyricLines lookup(const LyricQuery& q) {
        return await<LyricLines>([&](auto done) { fetcher.lookup(q, done); });
    }
    // Paths come without the query string, which keeps checks of the request order short; the
    // parameters are checked through target instead.
    QList<QByteArray> paths() const {
        QList<QByteArray> out;
        for (const auto& r : server.requests())
            out.append(r.path());
        return out;
    }

    test::HttpFixtureServer server;
    HttpClient http;
    LyricsFetcher fetcher;
};

// The duration is rounded to whole seconds, 215.5 to 216 and 215.4 to 215, but 0.9 is left out
// rather than sent as 1. An empty artist is still sent as an empty parameter, while an empty album
// is dropped. A space becomes %20, and & and + are escaped so that they can't split or alter the
// query.
TEST_F(LyricServicesTest, ExactLookupRequestTable) {
    struct Case {
        LyricQuery query;
        const char* target;
    };
    const Case cases[] = {
        {{"Song A", "", "", 215.5}, "/api/get?track_name=Song%20A&artist_name=&duration=216"},
        {{"Song", "Art", "Alb", 215.4},
         "/api/get?track_name=Song&artist_name=Art&album_name=Alb&duration=215"},
        {{"S&T", "A+B", "", 0.9}, "/api/get?track_name=S%26T&artist_name=A%2BB"},
    };
    for (const Case& c : cases) {
        // Each row must start from an empty list, since the checks below expect one request and
        // read index 0.
        server.clearRequests();
        await<std::optional<LrcRecord>>([&](auto done) { fetcher.getExact(c.query, done); });
        ASSERT_EQ(server.requests().size(), 1);
        EXPECT_EQ(server.requests()[0].target, QByteArray(c.target));
        EXPECT_EQ(server.requests()[0].header("User-Agent"), QByteArray("Nimbrel (Linux)"));
    }
}

// An instrumental track is a final answer, so nothing is asked after the exact request. A 404 is
// not one, and the search follows.
TEST_F(LyricServicesTest, ChainStopsAtInstrumentalAndGoesOnAfter404) {
    server.route("GET", "/api/get",
                 HttpFixtureRoute::ok(R"({"instrumental":true,"syncedLyrics":null})"));
    EXPECT_TRUE(lookup({"Song", "Artist", "", 200}).isEmpty());
    EXPECT_EQ(paths(), QList<QByteArray>{"/api/get"});

    server.clearRequests();
    server.route("GET", "/api/get", HttpFixtureRoute::withStatus(404));
    // The search request carries no duration; the fetcher compares it on the reply, where 201 is 1
    // s from 200 and so within the limit.
    server.route("GET", "/api/search",
                 HttpFixtureRoute::ok(R"([{"syncedLyrics":"[00:01]found","duration":201}])"));
    const LyricLines found = lookup({"Song", "Artist", "", 200});
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].text, QStringLiteral("found"));
    EXPECT_EQ(paths(), (QList<QByteArray>{"/api/get", "/api/search"}));
    EXPECT_EQ(server.requests()[1].target,
              QByteArray("/api/search?track_name=Song&artist_name=Artist"));
}

// The exact request still goes out with the title alone, but neither service is searched.
TEST_F(LyricServicesTest, NoSearchesWithoutArtistOrDuration) {
    EXPECT_TRUE(lookup({"Song", "", "", 0}).isEmpty());
    EXPECT_EQ(paths(), QList<QByteArray>{"/api/get"});
}

TEST_F(LyricServicesTest, NeteaseSearchAndLyricRequests) {
    // No route is set for the first service, so its two requests bring nothing and this search
    // comes third. The first song lasts 300 s and is too far from 200; the second lasts 200.5 s
    // and is chosen. Its id is above 4294967295, so it would not survive 32 bits on its way into
    // the lyric request.
    server.route("POST", "/api/cloudsearch/pc",
                 HttpFixtureRoute::ok(R"({"result":{"songs":[{"id":7,"name":"x","dt":300000},
                                      {"id":9007199254,"name":"Song","dt":200500}]}})"));
    // Five lines with one credit leave four, the fewest that are still accepted.
    server.route(
        "GET", "/api/song/lyric",
        HttpFixtureRoute::ok(
            R"({"lrc":{"lyric":"[00:00]制作人 : X\n[00:01]a\n[00:02]b\n[00:03]c\n[00:04]d"}})"));
    const LyricLines lines = lookup({"Song", "The Artist", "", 200});
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0].text, QStringLiteral("a"));

    const auto& requests = server.requests();
    ASSERT_EQ(requests.size(), 4);
    const auto& search = requests[2];
    EXPECT_EQ(search.method, QByteArray("POST"));
    EXPECT_EQ(search.body, QByteArray("s=Song%20The%20Artist&type=1&limit=8&offset=0"));
    EXPECT_EQ(search.header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
    EXPECT_EQ(search.header("Referer"), QByteArray("https://neteasy.test"));
    EXPECT_EQ(search.header("User-Agent"),
              QByteArray("Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7)"));
    EXPECT_EQ(requests[3].target, QByteArray("/api/song/lyric?id=9007199254&lv=-1&kv=-1&tv=-1"));
    EXPECT_EQ(requests[3].header("Referer"), QByteArray("https://neteasy.test"));
}

// This calls the Netease step directly, so the first service plays no part.
TEST_F(LyricServicesTest, MalformedOrOversizedRepliesCountAsNothing) {
    struct Case {
        const char* name;
        HttpFixtureRoute search;
    };
    const Case cases[] = {
        {"song without an integer id",
         HttpFixtureRoute::ok(R"({"result":{"songs":[{"id":"x"}]}})")},
        {"not JSON", HttpFixtureRoute::ok("<html>")},
        {"server error", HttpFixtureRoute::withStatus(500, R"({"result":{"songs":[{"id":1}]}})")},
        {"over the size cap",
         HttpFixtureRoute::ok(QByteArray(LyricsFetcher::kMaxResponseBytes + 1024, ' '))},
    };
    for (const Case& c : cases) {
        server.route("POST", "/api/cloudsearch/pc", c.search);
        const LyricLines lines = await<LyricLines>([&](auto done) {
            fetcher.neteaseSynced({"Song", "A", "", 0}, done);
        });
        EXPECT_TRUE(lines.isEmpty()) << c.name;
    }
    // The request list is not cleared between rows, so this one pass shows that no row went on to
    // ask for lyrics.
    for (const auto& r : server.requests())
        EXPECT_NE(r.path(), QByteArray("/api/song/lyric"));
}

} // namespace
} // namespace nimbrel
