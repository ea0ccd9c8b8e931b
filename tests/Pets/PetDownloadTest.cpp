// Pack downloads against the loopback fixture: retries, refusals and what is left on disk.
#include "app/Localization/CurrentLanguage.h"
#include "app/Pets/PetSpriteSlicer.h"
#include "app/Pets/PetStore.h"
#include "app/Pets/PetThumbnailCache.h"
#include "app/Pets/TarnwickNet.h"
#include "platform/Http/HttpClient.h"
#include "platform/Storage/ResourceLocator.h"
#include "platform/Storage/UserDefaults.h"
#include "platform/Time/ManualClock.h"
#include "platform/Time/ManualScheduler.h"
#include "tests/Pets/PetFixture.h"
#include "tests/support/HttpFixtureServer.h"

#include <QTcpServer>
#include <QTest>

using namespace nimbrel;
using namespace nimbrel::test;
using namespace std::chrono_literals;

namespace {

// Runs pack downloads from request to disk while the retry delays pass on a hand-moved clock. A
// test sets the server's answers with serve, builds a store with make, calls download and then
// settle, and compares the store's lists with the requests made and the folders under pets.
// GoogleTest builds a new fixture for each test, so stores share server, folder and defaults
// within one test but not across tests. Member order matters: waits, net and pets are built from
// members declared above them.
class PetDownload : public ::testing::Test {
protected:
    HttpFixtureServer server;
    ManualClock clock;
    ManualScheduler waits{clock};
    HttpClient http;
    ResourceLocator bundle{{QStringLiteral(":/nimbrel/resources")}};
    TarnwickNet net{http, waits, bundle};
    QTemporaryDir home;
    QString pets = home.filePath("pets");
    MemoryUserDefaults defaults;
    // The retry waits asked for, in order.
    std::vector<std::chrono::milliseconds> waited;

    // The store gets a plain pointer to net, so it must not outlive the fixture. A second store in
    // the same test meets whatever the first left in pets and defaults.
    std::unique_ptr<PetStore> make(QList<PetCatalogEntry> catalog) {
        return std::make_unique<PetStore>(PetStore::Deps{defaults, pets, catalog, &net});
    }
    PetCatalogEntry entry(const QString& slug) {
        return catalogEntry(slug, "creature", server.baseUrl().toString());
    }
    void serve(const QString& slug, HttpFixtureRoute json, HttpFixtureRoute sheet) {
        server.route("GET", ("/" + slug + "/pet.json").toUtf8(), std::move(json));
        server.route("GET", ("/" + slug + "/sheet.png").toUtf8(), std::move(sheet));
    }
    void serveGood(const QString& slug) {
        serve(slug, HttpFixtureRoute::ok(manifestJson(slug, slug.toUpper()), "application/json"),
              HttpFixtureRoute::ok(pngBytes(packSheet(2)), "image/png"));
    }
    // Runs the event loop and the retry waits until the store has no download in flight.
    void settle(PetStore& store, std::function<void()> beforeEachWait = {}) {
        // qWaitFor checks the condition and processes events in turn, for up to 10 s of real time.
        // Delays on the manual clock would not end by themselves, so the condition also moves that
        // clock.
        const bool done = QTest::qWaitFor(
            [&] {
                if (auto next = waits.nextDelay()) {
                    // The delay is noted and the hook run before the clock moves: advance sets off
                    // the retry, and by then the server must already hold the next answer.
                    waited.push_back(*next);
                    if (beforeEachWait)
                        beforeEachWait();
                    waits.advance(*next);
                }
                return store.downloading().isEmpty();
            },
            10000);
        EXPECT_TRUE(done);
    }
    int requestsFor(const QString& path) const {
        int n = 0;
        // The server's list grows over the whole test, so counts add up across cases that share a
        // path.
        for (const auto& r : server.requests())
            n += r.path() == path.toUtf8();
        return n;
    }
};

} // namespace

TEST_F(PetDownload, InstallsSlicesAndSelectsForItsRole) {
    serveGood("cat");
    auto store = make({entry("cat")});
    store->download("cat", true);
    // The slug is listed as soon as download returns, before the event loop has run.
    EXPECT_TRUE(store->downloading().contains("cat"));
    store->download("cat", true);
    settle(*store);
    EXPECT_EQ(requestsFor("/cat/pet.json"), 1) << "a second call while downloading starts none";
    EXPECT_TRUE(store->installed().contains("cat"));
    // The second argument picks the role: true fills the music selection and leaves selected()
    // empty.
    EXPECT_EQ(store->musicSelected(), "cat");
    EXPECT_EQ(store->selected(), "");
    ASSERT_NE(store->pack("cat"), nullptr);
    EXPECT_TRUE(QFile::exists(QDir(pets).filePath("cat/pet.json")));
    EXPECT_TRUE(QFile::exists(QDir(pets).filePath("cat/sheet.png")));
    store->download("cat", false);
    EXPECT_TRUE(store->downloading().isEmpty()) << "an installed pack is not fetched again";
}

TEST_F(PetDownload, RetriesBusyAnswersAndFailsOthersAtOnce) {
    const struct {
        const char* name;
        std::vector<int> statuses; // answers to the JSON request, in order
        bool installed;
        int requests;
        // Delays expected between attempts, the second double the first. A third 503 ends the
        // download, so there is no third delay, and a 404 asks for none.
        std::vector<std::chrono::milliseconds> waits;
    } cases[] = {
        {"503, 503, 200", {503, 503, 200}, true, 3, {900ms, 1800ms}},
        {"503 three times", {503, 503, 503}, false, 3, {900ms, 1800ms}},
        {"429 then 200", {429, 200}, true, 2, {900ms}},
        {"404", {404}, false, 1, {}},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new slug per case keeps the request count and the folder check clear of earlier cases.
        const QString slug = QStringLiteral("pet%1").arg(n++);
        auto answer = [&](size_t i) {
            return c.statuses[i] == 200
                       ? HttpFixtureRoute::ok(manifestJson(slug, "P"), "application/json")
                       : HttpFixtureRoute::withStatus(c.statuses[i]);
        };
        serve(slug, answer(0), HttpFixtureRoute::ok(pngBytes(packSheet(1)), "image/png"));
        waited.clear();
        auto store = make({entry(slug)});
        size_t next = 1;
        store->download(slug, false);
        // For 503, 503, 200: answer 0 is in place before the download, the 900 ms wait installs
        // answer 1, the 1800 ms wait answer 2, and the third request succeeds. The size check
        // keeps an extra wait from reading past the list.
        settle(*store, [&] {
            if (next < c.statuses.size())
                server.route("GET", ("/" + slug + "/pet.json").toUtf8(), answer(next++));
        });
        EXPECT_EQ(store->installed().contains(slug), c.installed);
        EXPECT_EQ(store->failed().contains(slug), !c.installed);
        EXPECT_EQ(requestsFor("/" + slug + "/pet.json"), c.requests);
        EXPECT_EQ(waited, c.waits);
        EXPECT_EQ(QDir(pets).exists(slug), c.installed);
    }
}

TEST_F(PetDownload, FailuresLeaveNoFolderAndCanBeRetried) {
    const QByteArray sheet = pngBytes(packSheet(1));
    // Each row spoils either the manifest or the sheet and keeps the other good. The last sheet is
    // a valid PNG, but its 8 × 8 pixels have an alpha of 10, too faint to count as solid.
    const struct {
        const char* name;
        HttpFixtureRoute json;
        HttpFixtureRoute sheet;
    } cases[] = {
        {"bad JSON", HttpFixtureRoute::ok("{not json"), HttpFixtureRoute::ok(sheet)},
        {"no sheet path", HttpFixtureRoute::ok(R"({"id":"x","displayName":"X"})"),
         HttpFixtureRoute::ok(sheet)},
        {"sheet in a sub-folder", HttpFixtureRoute::ok(manifestJson("x", "X", "img/sheet.png")),
         HttpFixtureRoute::ok(sheet)},
        {"sheet climbs out", HttpFixtureRoute::ok(manifestJson("x", "X", "../x.png")),
         HttpFixtureRoute::ok(sheet)},
        {"id differs from the slug", HttpFixtureRoute::ok(manifestJson("y", "X")),
         HttpFixtureRoute::ok(sheet)},
        {"empty id", HttpFixtureRoute::ok(manifestJson("", "X")), HttpFixtureRoute::ok(sheet)},
        {"sheet request fails after pet.json", HttpFixtureRoute::ok(manifestJson("x", "X")),
         HttpFixtureRoute::withStatus(404)},
        {"sheet is not a picture", HttpFixtureRoute::ok(manifestJson("x", "X")),
         HttpFixtureRoute::ok("GIF89a nonsense")},
        {"sheet has no solid pixel", HttpFixtureRoute::ok(manifestJson("x", "X")),
         HttpFixtureRoute::ok(pngBytes(paintedSheet({8, 8}, {{0, 0, 8, 8}}, 10)))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        serve("x", c.json, c.sheet);
        auto store = make({entry("x")});
        store->download("x", false);
        settle(*store);
        EXPECT_TRUE(store->failed().contains("x"));
        EXPECT_FALSE(store->installed().contains("x"));
        EXPECT_FALSE(QDir(pets).exists("x"));
        EXPECT_EQ(store->selected(), "");
        EXPECT_TRUE(QDir(home.path()).exists("pets")) << "the pets folder itself stays";
    }
    // Same slug and folder after nine failures, now with good answers: nothing left behind may
    // block a new store's install.
    serveGood("x");
    auto store = make({entry("x")});
    store->download("x", false);
    settle(*store);
    EXPECT_FALSE(store->failed().contains("x"));
    EXPECT_EQ(store->selected(), "x");
}

TEST_F(PetDownload, RefusedConnectionFailsWithoutRetry) {
    QTcpServer closed;
    // Listening without a port lets the system pick a free one. It is read before close, because
    // serverPort gives 0 afterwards; once closed, nothing accepts connections there.
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const QString base = QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort());
    closed.close();
    auto store = make({catalogEntry("cat", "creature", base)});
    store->download("cat", false);
    settle(*store);
    EXPECT_TRUE(store->failed().contains("cat"));
    EXPECT_TRUE(waited.empty());
}

TEST_F(PetDownload, OversizedSheetIsRefused) {
    serve("big", HttpFixtureRoute::ok(manifestJson("big", "Big")),
          HttpFixtureRoute::ok(QByteArray(PetSpriteSlicer::kMaxSheetBytes + 1, 'x')));
    auto store = make({entry("big")});
    store->download("big", false);
    settle(*store);
    EXPECT_TRUE(store->failed().contains("big"));
    EXPECT_FALSE(QDir(pets).exists("big"));
}

TEST_F(PetDownload, APackPastTheSlicingLimitsFailsWithItsReason) {
    // The language is global and the text below is compared in English. It is put back at the end,
    // so keep to EXPECT here: a failed ASSERT would return early and leave English set for later
    // tests.
    const AppLang language = currentAppLang();
    setCurrentAppLang(AppLang::en);
    // The picture is 4096 × 4096 pixels, and each of its 2048 rows of dots is a clip of 2048
    // frames, far past 256.
    serve("dots", HttpFixtureRoute::ok(manifestJson("dots", "Dots")),
          HttpFixtureRoute::ok(pngBytes(dottedSheet(2048, 2048)), "image/png"));
    auto store = make({entry("dots")});
    store->download("dots", false);
    settle(*store);
    EXPECT_TRUE(store->failed().contains("dots"));
    EXPECT_EQ(store->refused().value("dots"), PetRefusal::clipFrames);
    EXPECT_EQ(store->refusalText("dots"),
              "Too large to use: one of its animations has more than 256 frames.");
    EXPECT_FALSE(QDir(pets).exists("dots"));
    EXPECT_EQ(store->selected(), "");
    EXPECT_TRUE(store->refusalNotes().isEmpty()) << "not installed";
    setCurrentAppLang(language);
}

TEST_F(PetDownload, BundledPacksInstallThroughTheSamePath) {
    auto store = make(PetCatalog::bundled());
    const QString slug = store->catalog().front().slug;
    // Nothing has been downloaded yet, so selecting the pack has to bring about its install as
    // well.
    store->select(slug, false);
    settle(*store);
    EXPECT_TRUE(store->installed().contains(slug));
    EXPECT_EQ(store->selected(), slug);
    ASSERT_NE(store->selectedPack(), nullptr);
    EXPECT_GE(store->selectedPack()->clips.size(), 3);
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(PetDownload, ThumbnailsComeFromSlicedPacksOrOneFetchEach) {
    writePack(pets, "cat", "cat", "Cat");
    // This manifest could not install a pack, which shows that a thumbnail needs the sheet alone.
    serve("frog", HttpFixtureRoute::ok("{}"), HttpFixtureRoute::ok(pngBytes(packSheet(2))));
    serve("junk", HttpFixtureRoute::ok("{}"), HttpFixtureRoute::ok("not a picture"));
    auto store = make({entry("cat"), entry("frog"), entry("junk")});
    // pack gives null until slicing is done, and the cat check below needs the sliced pack.
    ASSERT_TRUE(QTest::qWaitFor([&] { return store->pack("cat") != nullptr; }, 60000));
    PetThumbnailCache thumbs(*store, &net);

    thumbs.load("cat", entry("cat").sheet);
    EXPECT_TRUE(thumbs.isCached("cat")) << "served from the sliced pack at once";
    // A thumbnail taken from a ready pack leaves version alone; it rises when a fetch ends.
    EXPECT_EQ(thumbs.version(), 0);

    thumbs.load("frog", entry("frog").sheet);
    thumbs.load("frog", entry("frog").sheet);
    thumbs.load("junk", entry("junk").sheet);
    // frog and junk add one each: a failed fetch counts too, and the repeated frog load adds
    // nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return thumbs.version() == 2; }, 60000));
    EXPECT_EQ(requestsFor("/frog/sheet.png"), 1);
    // One frame is kept although the clip has three, cut to its 8 × 8 rectangle without the gap
    // around it.
    ASSERT_EQ(thumbs.thumb("frog").frameCount(), 1);
    EXPECT_EQ(thumbs.thumb("frog").frames.front().size(), QSize(8, 8));
    EXPECT_TRUE(thumbs.isFailed("junk"));
    thumbs.load("junk", entry("junk").sheet);
    EXPECT_EQ(requestsFor("/junk/sheet.png"), 1) << "a failed slug is not tried again";
}
