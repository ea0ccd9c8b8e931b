// The translator against a loopback fixture: the request's exact query (every value fully
// encoded), what each reply becomes, the 0.4 s rest before a request, and a superseded
// text whose slow reply must not land.
#include "app/Tools/Translator/TranslateController.h"
#include "app/Localization/CurrentLanguage.h"
#include "app/Tools/Translator/TransLang.h"
#include "platform/Time/ManualClock.h"
#include "platform/Time/ManualScheduler.h"
#include "tests/support/HttpFixtureServer.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

namespace nimbrel {
namespace {

using namespace std::chrono_literals;
using test::HttpFixtureRoute;

// Runs the translate controller against a local HTTP server and checks both ends: the request that
// leaves and the output, detected language, loading and failed states that follow. Each call to
// translate() starts a rest on the manual scheduler, and the request goes out only when a test
// advances that clock. The reply comes in real time, so tests then wait on the event loop for
// loading to end or for the client to fall idle. The last test covers the language table, which
// needs no network.
constexpr const char* kPath = "/translate_a/single";

// The members are declared in the order they depend on each other: the scheduler needs the clock,
// and the controller needs the client, the scheduler and the server's address.
class Translator : public ::testing::Test {
protected:
    Translator() : controller(http, scheduler, server.baseUrl()) {}

    // Sets the answer for requests that come from now on. A later call replaces the earlier one,
    // which lets a test change the server's behaviour between two translations.
    void reply(QByteArray body, int status = 200) {
        HttpFixtureRoute route = HttpFixtureRoute::ok(std::move(body), "application/json");
        route.status = status;
        server.route("GET", kPath, route);
    }
    // Calls translate and lets the rest pass, then waits for the answer.
    void translateNow(const QString& text) {
        controller.translate(text, QStringLiteral("auto"), QStringLiteral("vi"));
        scheduler.advance(TranslateController::kDebounce);
        // A failed ASSERT in a helper leaves only the helper, so after a timeout the calling test
        // still runs on to its own checks.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !controller.loading(); }, 60000));
    }

    test::HttpFixtureServer server;
    HttpClient http;
    ManualClock clock;
    ManualScheduler scheduler{clock};
    TranslateController controller;
};

TEST_F(Translator, SendsTheTrimmedTextWithEveryValueEncoded) {
    reply(R"([[["x",null]],null,"en"])");
    // The text holds characters that would break a query if sent raw: & would end the value, #
    // would start a fragment and + can be read as a space. Outer whitespace is trimmed, while the
    // inner spaces stay and become %20.
    controller.translate(QStringLiteral("  C++ & C# = 100% \n"), QStringLiteral("en"),
                         QStringLiteral("zh-CN"));
    scheduler.advance(TranslateController::kDebounce);
    ASSERT_TRUE(server.waitForRequests(1));
    const test::HttpFixtureRequest& request = server.requests().front();
    // The raw target is compared first, since a decoded value alone would not show how it was
    // encoded.
    EXPECT_EQ(request.target, QByteArray("/translate_a/single?client=gtx&sl=en&tl=zh-CN&dt=t"
                                         "&q=C%2B%2B%20%26%20C%23%20%3D%20100%25"));
    EXPECT_EQ(request.queryValue(QStringLiteral("q")), QStringLiteral("C++ & C# = 100%"));
    EXPECT_EQ(request.header("User-Agent"), QByteArray("Mozilla/5.0"));
}

// One reply and what it must lead to. The output and detected fields are read only when ok is
// true; a failure is checked against the earlier translation instead.
struct ReplyCase {
    const char* name;
    const char* body;
    int status;
    bool ok;
    const char* output;
    const char* detected;
};

// Lets GoogleTest print a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const ReplyCase& c, std::ostream* os) {
    *os << c.name;
}

class TranslatorReplies : public Translator, public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(TranslatorReplies, BecomeTranslationOrFailure) {
    // An earlier translation stays through a failure.
    reply(R"([[["trước",""]],null,"vi"])");
    // Without this first success, a failure that wrongly cleared the output could not be told from
    // one that kept it.
    translateNow(QStringLiteral("before"));
    ASSERT_EQ(controller.output(), QStringLiteral("trước"));

    const ReplyCase& c = GetParam();
    reply(c.body, c.status);
    translateNow(QStringLiteral("Good morning"));
    EXPECT_EQ(controller.failed(), !c.ok);
    EXPECT_FALSE(controller.loading());
    EXPECT_EQ(controller.output(), QString::fromUtf8(c.ok ? c.output : "trước"));
    EXPECT_EQ(controller.detected(), QString::fromUtf8(c.ok ? c.detected : "vi"));
}

// A reply counts as a translation if at least one piece starts with non-empty text. Pieces are
// joined with nothing between them, so "A. " and "B" give "A. B"; those that are not arrays or
// have no text first are skipped. A detected language that is absent or not a string is left empty
// without failing the reply. A status such as 429 fails even with a well-formed body. The case
// names become test names, so they use letters only.
INSTANTIATE_TEST_SUITE_P(
    Table, TranslatorReplies,
    ::testing::Values(
        ReplyCase{"onePiece", R"([[["Chào buổi sáng","Good morning",null]],null,"en"])", 200, true,
                  "Chào buổi sáng", "en"},
        ReplyCase{"twoPiecesJoinedAsTheyAre", R"([[["A. ","a"],["B",null]],null,"en",7])", 200,
                  true, "A. B", "en"},
        ReplyCase{"pieceWithoutTextSkipped", R"([[[null,"x"],[],5,["B"]],null,"fr"])", 200, true,
                  "B", "fr"},
        ReplyCase{"twoElementsNoDetected", R"([[["S"]],null])", 200, true, "S", ""},
        ReplyCase{"detectedNotText", R"([[["S"]],null,3])", 200, true, "S", ""},
        ReplyCase{"nullPieces", R"([null,null,"en"])", 200, false, "", ""},
        ReplyCase{"emptyArray", "[]", 200, false, "", ""},
        ReplyCase{"object", R"({"sentences":[]})", 200, false, "", ""},
        ReplyCase{"piecesWithoutText", R"([[[null],[1,2]],null,"en"])", 200, false, "", ""},
        ReplyCase{"emptyPieceText", R"([[[""]],null,"en"])", 200, false, "", ""},
        ReplyCase{"notJson", "<html>busy</html>", 200, false, "", ""},
        ReplyCase{"tooManyRequests", R"([[["S"]],null,"en"])", 429, false, "", ""},
        ReplyCase{"serverError", "", 500, false, "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Translator, NextCallClearsTheFailureAtOnce) {
    reply("", 500);
    translateNow(QStringLiteral("x"));
    ASSERT_TRUE(controller.failed());
    // The clock is not advanced after this call: the failure must go and loading must begin before
    // the rest is over.
    controller.translate(QStringLiteral("y"), QStringLiteral("auto"), QStringLiteral("vi"));
    EXPECT_FALSE(controller.failed());
    EXPECT_TRUE(controller.loading());
}

TEST_F(Translator, BlankTextClearsTheResultAndSendsNothing) {
    reply(R"([[["S"]],null,"en"])");
    translateNow(QStringLiteral("x"));
    ASSERT_EQ(controller.output(), QStringLiteral("S"));
    server.clearRequests();
    controller.translate(QStringLiteral(" \n\t "), QStringLiteral("auto"), QStringLiteral("vi"));
    EXPECT_EQ(controller.output(), QString());
    EXPECT_EQ(controller.detected(), QString());
    EXPECT_FALSE(controller.loading());
    EXPECT_FALSE(controller.failed());
    // With no timer pending, nothing is left that could send a request later, so the test need not
    // wait to see that none comes.
    EXPECT_EQ(scheduler.pendingCount(), 0u);
}

TEST_F(Translator, CallsWithinTheRestSendOneRequestForTheLastText) {
    reply(R"([[["S"]],null,"en"])");
    for (const char* text : {"H", "He", "Hel"}) {
        controller.translate(QString::fromLatin1(text), QStringLiteral("auto"),
                             QStringLiteral("vi"));
        // Each call restarts the rest. Three advances of 399 ms add up to 1197 ms, well over the
        // 400 ms debounce, yet nothing is sent because no single rest is complete. The extra
        // millisecond below completes the last one.
        scheduler.advance(TranslateController::kDebounce - 1ms);
    }
    EXPECT_TRUE(server.requests().isEmpty());
    scheduler.advance(1ms);
    ASSERT_TRUE(server.waitForRequests(1));
    // Waiting for the client to fall idle gives a wrongly sent second request the time to arrive
    // before the requests are counted.
    ASSERT_TRUE(QTest::qWaitFor([&] { return http.idle(); }, 60000));
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests().front().queryValue(QStringLiteral("q")), QStringLiteral("Hel"));
}

TEST_F(Translator, SlowReplyForAnOlderTextLosesToTheNewerCall) {
    HttpFixtureRoute slow = HttpFixtureRoute::ok(R"([[["old"]],null,"en"])");
    // This delay runs in real time on the server, not on the manual clock, so advancing the
    // scheduler does not shorten it.
    slow.delay = 300ms;
    server.route("GET", kPath, slow);
    controller.translate(QStringLiteral("old"), QStringLiteral("auto"), QStringLiteral("vi"));
    scheduler.advance(TranslateController::kDebounce);
    // The old request must have reached the server before the route changes; otherwise it could be
    // given the new answer and the race would not take place.
    ASSERT_TRUE(server.waitForRequests(1));
    // The newer text is typed while the older request is still on its way.
    reply(R"([[["new"]],null,"en"])");
    controller.translate(QStringLiteral("new"), QStringLiteral("auto"), QStringLiteral("vi"));
    scheduler.advance(TranslateController::kDebounce);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !controller.loading(); }, 60000));
    EXPECT_EQ(controller.output(), QStringLiteral("new"));
    // The older text's slow answer comes in after it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return http.idle(); }, 60000));
    // Checked again once no request is open: an older reply that was let through would have
    // replaced the output by now.
    EXPECT_EQ(controller.output(), QStringLiteral("new"));
}

TEST(TransLangTable, NamesAndUnknownCodes) {
    // Names follow the current language, which is shared state that other tests change as well, so
    // it is set here explicitly.
    setCurrentAppLang(AppLang::en);
    ASSERT_EQ(TransLang::all().size(), 12);
    EXPECT_EQ(TransLang::all().front().code, QStringLiteral("auto"));
    EXPECT_EQ(TransLang::by(QStringLiteral("auto")).localizedName(),
              QStringLiteral("Detect language"));
    EXPECT_EQ(TransLang::by(QStringLiteral("vi")).flag, QStringLiteral("🇻🇳"));
    EXPECT_EQ(TransLang::by(QStringLiteral("en")).flag, QStringLiteral("🇬🇧"));
    // An unknown code still gives a usable entry: the code serves as its name and a globe as its
    // flag, so callers need no null check.
    const TransLang unknown = TransLang::by(QStringLiteral("pt-BR"));
    EXPECT_EQ(unknown.code, QStringLiteral("pt-BR"));
    EXPECT_EQ(unknown.name, QStringLiteral("pt-BR"));
    EXPECT_EQ(unknown.flag, QStringLiteral("🌐"));
    EXPECT_EQ(unknown.localizedName(), QStringLiteral("pt-BR"));
    // The same entry now gives a Vietnamese name: it is looked up when asked for, not fixed when
    // the table is built.
    setCurrentAppLang(AppLang::vi);
    EXPECT_EQ(TransLang::by(QStringLiteral("auto")).localizedName(),
              QStringLiteral("Tự nhận diện"));
    TransLangs langs;
    // The argument decides whether "auto" is offered: without it, 12 languages become 11. With it,
    // "auto" comes first, and its label is the flag, two spaces and the localized name.
    EXPECT_EQ(langs.entries(false).size(), 11);
    EXPECT_EQ(langs.entries(true).front().toMap().value(QStringLiteral("text")).toString(),
              QStringLiteral("🌐  Tự nhận diện"));
}

} // namespace
} // namespace nimbrel
