// The scene download cache against a loopback fixture: progress, selection and prefetch,
// and every way a download can go wrong leaving nothing in place.
#include "app/Scenes/IslandScene.h"
#include "app/Scenes/SceneStore.h"
#include "platform/Storage/UserDefaults.h"
#include "tests/support/HttpFixtureServer.h"
#include "tests/support/SceneFixture.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace nimbrel {
namespace {

using test::HttpFixtureRoute;

// Runs SceneStore against a temporary folder, in-memory defaults and a loopback server, and checks
// what ends up on disk, in the selection and in the request list. A test prepares routes, files or
// defaults first, makes its store, asks for a scene, waits with settle() and then looks at the
// outcome. A second fixture adds clips that come with the program and may leave out the host, and
// the last test checks the video recognition by itself.
QByteArray videoBytes(int size = 4096) {
    return test::sceneVideoBytes(size);
}

// The path the store is expected to ask for, below the /scenes/ base that make() gives it. A route
// registered under any other path would not be met by the store's request.
QByteArray path(const char* slug) {
    return QByteArray("/scenes/island-v1/vid-") + slug + ".mov";
}

class IslandSceneStoreTest : public ::testing::Test {
protected:
    // Each call starts a new store on the same folder and defaults, so whatever a test wants the
    // store to find at its start must be written before this call. The folder itself need not
    // exist yet.
    std::unique_ptr<SceneStore> make() {
        SceneStore::Options options;
        options.folder = dir.path() + QStringLiteral("/island-scenes");
        options.base = server.url(QStringLiteral("/scenes/"));
        // The cap of 65536 bytes lies above the clips that should land, 8192 bytes at most, and
        // below the 81920 bytes of the oversized ones.
        options.maxBytes = 64 * 1024;
        options.timeout = std::chrono::milliseconds(5000);
        return std::make_unique<SceneStore>(IslandScenes::library(), http, defaults, options);
    }
    // The place where a finished scene must land. The .mov name is the same for a bundled .mp4
    // clip, since the name comes from the slug and not from the source.
    QString file(const char* slug) const {
        return dir.path() + QStringLiteral("/island-scenes/vid-%1.mov").arg(QLatin1String(slug));
    }
    // True means only that the scene is no longer downloading: it may have landed, failed or not
    // started at all, so callers check the outcome themselves. It has to come after the call that
    // starts the download, or it returns at once.
    bool settle(SceneStore& store, const QString& slug) {
        return QTest::qWaitFor([&] { return !store.isDownloading(slug); }, 5000);
    }
    // Hidden files are listed too, so that a temporary with a leading dot would not go unnoticed.
    // A folder that does not exist gives an empty list.
    QStringList folderEntries() const {
        return QDir(dir.path() + QStringLiteral("/island-scenes"))
            .entryList(QDir::Files | QDir::Hidden);
    }

    // Declared first and so removed last, after the client and the server are gone.
    QTemporaryDir dir;
    MemoryUserDefaults defaults;
    test::HttpFixtureServer server;
    HttpClient http;
};

TEST_F(IslandSceneStoreTest, StartsOnTheDefaultSceneWithoutWritingIt) {
    auto store = make();
    EXPECT_EQ(store->selected(), QStringLiteral("2b-midnight-bloom"));
    // The default is only an answer of the store; it must not be written to the defaults as though
    // the user had chosen it.
    EXPECT_FALSE(defaults.value(IslandScenes::kSelectionKey).isValid());
    EXPECT_TRUE(store->downloaded().isEmpty());
    // Selected but not on disk, so there is no file to play.
    EXPECT_TRUE(store->selectedUrl().isEmpty());
}

TEST_F(IslandSceneStoreTest, FindsScenesPlacedByHandAndIgnoresOtherFiles) {
    QDir().mkpath(dir.path() + QStringLiteral("/island-scenes"));
    // The files are left empty, so a scene already in the folder is found by its name alone. The
    // second name has the right form but no scene in the catalogue, and the third lacks the vid-
    // prefix; only the first may count.
    for (const char* name : {"vid-moon.mov", "vid-not-a-scene.mov", "moon.mov"}) {
        QFile f(dir.path() + QStringLiteral("/island-scenes/") + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    defaults.setValue(IslandScenes::kSelectionKey, QStringLiteral("moon"));
    auto store = make();
    EXPECT_EQ(store->downloaded(), QStringList{QStringLiteral("moon")});
    EXPECT_EQ(store->selectedUrl(), QUrl::fromLocalFile(file("moon")));
    EXPECT_DOUBLE_EQ(store->selectedAnchorY(), 0.49);
}

TEST_F(IslandSceneStoreTest, LeavesADownloadACrashCutShortUntilAskedToRemoveIt) {
    // The start-up makes the store before the island's first frame and asks for the
    // clean-up after it, so making it must not look through the folder.
    QDir().mkpath(dir.path() + QStringLiteral("/island-scenes"));
    const QString cutShort = file("moon") + QStringLiteral(".nbtmp-a1B2c3");
    // Carries the same temporary suffix, but what stands before it is not the file name of a
    // scene. It tells a clean-up by suffix alone from one that also checks the catalogue.
    const QString other = dir.path() + QStringLiteral("/island-scenes/notes.txt.nbtmp-a1B2c3");
    for (const QString& name : {cutShort, other}) {
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("partial");
    }
    auto store = make();
    EXPECT_TRUE(QFileInfo::exists(cutShort));
    EXPECT_TRUE(store->downloaded().isEmpty()) << "a temporary is no scene";
    store->removeStaleTemporaries();
    EXPECT_FALSE(QFileInfo::exists(cutShort));
    EXPECT_TRUE(QFileInfo::exists(other)) << "only the catalogue's own files' temporaries go";
}

TEST_F(IslandSceneStoreTest, SelectingAnAbsentSceneDownloadsItThenSelectsIt) {
    HttpFixtureRoute slow = HttpFixtureRoute::ok(videoBytes(8192), "video/quicktime");
    // 8192 bytes in pieces of 2048 make four pieces, 20 ms apart. That keeps the download running
    // long enough for several progress reports, of which more than two are expected below.
    slow.chunkSize = 2048;
    slow.chunkInterval = std::chrono::milliseconds(20);
    server.route("GET", path("fireflies"), slow);
    auto store = make();
    QSignalSpy progress(store.get(), &SceneStore::progressChanged);

    store->select(QStringLiteral("fireflies"));
    EXPECT_EQ(store->progress().value(QStringLiteral("fireflies")), 0.0) << "0 at once";
    EXPECT_EQ(store->selected(), QStringLiteral("2b-midnight-bloom")) << "not before it lands";
    // A second tap while the download runs must join it instead of starting another; the request
    // count below shows this.
    store->select(QStringLiteral("fireflies"));
    ASSERT_TRUE(settle(*store, QStringLiteral("fireflies")));

    EXPECT_EQ(server.requests().size(), 1) << "one download per scene";
    EXPECT_GT(progress.count(), 2) << "progress reported along the way";
    EXPECT_TRUE(store->progress().isEmpty());
    EXPECT_EQ(store->selected(), QStringLiteral("fireflies"));
    // The choice is stored once the file has landed, so the next start begins with this scene.
    EXPECT_EQ(defaults.value(IslandScenes::kSelectionKey).toString(), QStringLiteral("fireflies"));
    QFile landed(file("fireflies"));
    ASSERT_TRUE(landed.open(QIODevice::ReadOnly));
    EXPECT_EQ(landed.readAll(), videoBytes(8192));
    EXPECT_EQ(folderEntries(), QStringList{QStringLiteral("vid-fireflies.mov")})
        << "no temporary left";

    // A downloaded scene is selected at once.
    store->select(QStringLiteral("2b-midnight-bloom"));
    ASSERT_TRUE(settle(*store, QStringLiteral("2b-midnight-bloom")));
    store->select(QStringLiteral("fireflies"));
    EXPECT_EQ(store->selected(), QStringLiteral("fireflies"));
}

TEST_F(IslandSceneStoreTest, PrefetchLeavesTheSelectionAloneUnlessTheUserChoosesIt) {
    server.route("GET", path("moon"), HttpFixtureRoute::ok(videoBytes()));
    server.route("GET", path("flowers"), HttpFixtureRoute::ok(videoBytes()));
    auto store = make();
    // ensureReady fetches without choosing: the file lands and the default scene stays selected.
    store->ensureReady(QStringLiteral("moon"));
    ASSERT_TRUE(settle(*store, QStringLiteral("moon")));
    EXPECT_TRUE(store->isDownloaded(QStringLiteral("moon")));
    EXPECT_EQ(store->selected(), QStringLiteral("2b-midnight-bloom"));

    // Nothing waits between these two calls, so the choice falls while the prefetch is still
    // running. The store has to remember it and select the scene when that download lands.
    store->ensureReady(QStringLiteral("flowers"));
    store->select(QStringLiteral("flowers")); // while the prefetch runs
    ASSERT_TRUE(settle(*store, QStringLiteral("flowers")));
    EXPECT_EQ(store->selected(), QStringLiteral("flowers"));

    // An empty slug asks for nothing and must not leave an entry in the progress.
    store->ensureReady(QString());
    EXPECT_TRUE(store->progress().isEmpty());
}

TEST_F(IslandSceneStoreTest, BadDownloadsLeaveNothingInPlace) {
    struct Case {
        const char* what;
        const char* slug;
        HttpFixtureRoute route;
    };
    HttpFixtureRoute cut = HttpFixtureRoute::ok(videoBytes(2048));
    // Announces 4096 bytes and sends 2048, so the missing half is the only sign that the transfer
    // broke off.
    cut.declaredContentLength = 4096;
    HttpFixtureRoute huge = HttpFixtureRoute::ok(videoBytes(80 * 1024));
    HttpFixtureRoute hugeUnannounced = huge;
    // Without a length header the cap cannot be checked up front, so the store has to count the
    // bytes as they arrive.
    hugeUnannounced.omitContentLength = true;
    // Each case has its own slug, so a failure seen on one cannot be left over from another. The
    // portal's page comes with a success status and a complete body, so only its content gives it
    // away.
    const Case cases[] = {
        {"404", "moon", HttpFixtureRoute::withStatus(404, "not here")},
        {"a captive portal's page", "flowers",
         HttpFixtureRoute::ok("<html><body>Sign in to the network</body></html>", "text/html")},
        {"a body cut short", "fireworks", cut},
        {"over the size cap, announced", "corgi-fun", huge},
        {"over the size cap, streamed", "cute-frogs", hugeUnannounced},
    };
    auto store = make();
    for (const Case& c : cases) {
        server.route("GET", path(c.slug), c.route);
        store->select(QString::fromLatin1(c.slug));
        ASSERT_TRUE(settle(*store, QString::fromLatin1(c.slug))) << c.what;
        EXPECT_TRUE(store->isFailed(QString::fromLatin1(c.slug))) << c.what;
        EXPECT_FALSE(store->isDownloaded(QString::fromLatin1(c.slug))) << c.what;
        EXPECT_FALSE(QFile::exists(file(c.slug))) << c.what;
    }
    EXPECT_TRUE(store->progress().isEmpty());
    // Hidden files count here too, so after the five failures not even a temporary may remain.
    EXPECT_TRUE(folderEntries().isEmpty()) << folderEntries().join(u' ').toStdString();
    EXPECT_EQ(store->selected(), QStringLiteral("2b-midnight-bloom"));

    // A new try clears the failure and can succeed.
    server.route("GET", path("moon"), HttpFixtureRoute::ok(videoBytes()));
    store->select(QStringLiteral("moon"));
    // Checked before any waiting: the new try itself clears the failure, not its success.
    EXPECT_FALSE(store->isFailed(QStringLiteral("moon")));
    ASSERT_TRUE(settle(*store, QStringLiteral("moon")));
    EXPECT_EQ(store->selected(), QStringLiteral("moon"));
}

TEST_F(IslandSceneStoreTest, RefusesSlugsOutsideTheCatalogue) {
    // A stored selection gets the same check as a slug passed in: one that is not in the catalogue
    // falls back to the default scene.
    defaults.setValue(IslandScenes::kSelectionKey, QStringLiteral("../../../etc/passwd"));
    auto store = make();
    EXPECT_EQ(store->selected(), QStringLiteral("2b-midnight-bloom"));
    // One slug climbs out of the folder, one adds a query to a real name and one is well formed
    // but unknown. Each goes through all three calls that take a slug, as each of them has to
    // refuse it.
    for (const QString& slug : {QStringLiteral("../escape"), QStringLiteral("moon?x=1"),
                                QStringLiteral("not-in-the-list")}) {
        store->select(slug);
        store->ensureReady(slug);
        store->setSelected(slug);
    }
    // settle() would return at once for a refused slug, so the wait is for the whole client to be
    // idle. Only then does an empty request list mean that nothing was sent.
    ASSERT_TRUE(QTest::qWaitFor([&] { return http.idle(); }, 60000));
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_EQ(store->selected(), QStringLiteral("2b-midnight-bloom"));
    // A refused slug is not a failed download and must not be marked as one.
    EXPECT_TRUE(store->failed().isEmpty());
}

TEST_F(IslandSceneStoreTest, AFileThatDoesNotPlayIsFetchedAgainOnce) {
    server.route("GET", path("moon"), HttpFixtureRoute::ok(videoBytes()));
    auto store = make();
    store->select(QStringLiteral("moon"));
    ASSERT_TRUE(settle(*store, QStringLiteral("moon")));
    ASSERT_EQ(server.requests().size(), 1);

    // The report makes the store give up its file and start a new download within the call, which
    // is why the address is empty right away and settle() has something to wait for.
    store->playbackFailed(QStringLiteral("moon"));
    EXPECT_TRUE(store->selectedUrl().isEmpty()) << "the poster stands meanwhile";
    ASSERT_TRUE(settle(*store, QStringLiteral("moon")));
    EXPECT_EQ(server.requests().size(), 2);
    EXPECT_TRUE(store->isDownloaded(QStringLiteral("moon")));

    // The second report for the same scene must not start a third request, or a clip that this
    // machine cannot play would be fetched without end.
    store->playbackFailed(QStringLiteral("moon"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return http.idle(); }, 60000));
    EXPECT_EQ(server.requests().size(), 2) << "only once per run";
}

// A build without a scene host: the scenes that come with the program install from their
// own files through the same cache; every other scene is its poster, never fetched, never
// failed.
class SceneStoreWithoutHost : public IslandSceneStoreTest {
protected:
    SceneStoreWithoutHost() {
        writeBundle("night.mp4", videoBytes(6000));
        writeBundle("broken.mp4", "<html>not a clip</html>");
    }
    // A void helper because ASSERT_TRUE returns from the function it stands in, which a
    // constructor does not allow.
    void writeBundle(const char* name, const QByteArray& bytes) {
        QFile f(bundles.filePath(QLatin1String(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // An empty base means that there is no scene host; a test that wants one passes the server's
    // address. The bundled clips are given in both cases.
    std::unique_ptr<SceneStore> makeWithout(QUrl base = QUrl()) {
        SceneStore::Options options;
        options.folder = dir.path() + QStringLiteral("/island-scenes");
        options.base = std::move(base);
        options.maxBytes = 64 * 1024;
        options.timeout = std::chrono::milliseconds(5000);
        // One good clip and one that is really a web page, each under the slug of a scene in the
        // catalogue.
        options.bundled = {{QStringLiteral("nimbrel-night-rain"), bundles.filePath("night.mp4")},
                           {QStringLiteral("nimbrel-snowy-night"), bundles.filePath("broken.mp4")}};
        return std::make_unique<SceneStore>(IslandScenes::library(), http, defaults, options);
    }

    // Apart from the cache folder, so that folderEntries() and the downloaded list show only what
    // the store installed.
    QTemporaryDir bundles;
};

TEST_F(SceneStoreWithoutHost, OurScenesInstallThroughTheCacheAndTheRestAreTheirPosters) {
    auto store = makeWithout();
    EXPECT_EQ(store->selected(), QStringLiteral("nimbrel-night-rain"))
        << "the first scene that comes with the program";
    EXPECT_EQ(store->sourceOf(QStringLiteral("nimbrel-night-rain")), SceneSource::bundled);
    EXPECT_EQ(store->sourceOf(QStringLiteral("moon")), SceneSource::none);
    EXPECT_TRUE(store->addressOf(QStringLiteral("moon")).isEmpty()) << "no address to ask";

    // Installing ends later, like a download, and is waited for in the same way. The scene was
    // already selected by default, so its file becomes the one to play as soon as it lands.
    store->prepareBundled(QStringLiteral("nimbrel-night-rain"));
    ASSERT_TRUE(settle(*store, QStringLiteral("nimbrel-night-rain")));
    EXPECT_EQ(store->selectedUrl(), QUrl::fromLocalFile(file("nimbrel-night-rain")));
    QFile installed(file("nimbrel-night-rain"));
    ASSERT_TRUE(installed.open(QIODevice::ReadOnly));
    EXPECT_EQ(installed.readAll(), videoBytes(6000));

    // Every other scene: chosen, it shows its poster; nothing is fetched or marked failed.
    for (const QString& slug : {QStringLiteral("moon"), QStringLiteral("fireflies")}) {
        store->ensureReady(slug);
        EXPECT_FALSE(store->isDownloading(slug)) << slug.toStdString();
        // Selected at once although no file exists, unlike with a host, where the choice waits for
        // the download. prepareBundled must then do nothing, as these scenes have no clip with the
        // program.
        store->select(slug);
        EXPECT_EQ(store->selected(), slug);
        EXPECT_TRUE(store->showsPoster());
        store->prepareBundled(slug);
        EXPECT_FALSE(store->isDownloading(slug)) << slug.toStdString();
    }
    EXPECT_TRUE(store->failed().isEmpty());
    EXPECT_TRUE(store->progress().isEmpty());
    EXPECT_EQ(store->downloaded(), QStringList{QStringLiteral("nimbrel-night-rain")});
    EXPECT_TRUE(server.requests().isEmpty());

    // Ours is chosen again from disk at once.
    store->select(QStringLiteral("nimbrel-night-rain"));
    EXPECT_EQ(store->selected(), QStringLiteral("nimbrel-night-rain"));
}

TEST_F(SceneStoreWithoutHost, ABrokenClipOfOursFailsAndLeavesNothing) {
    auto store = makeWithout();
    // The clip is copied from a local file but has to pass the same check as a download: its
    // content is a web page, so it fails, leaves no file and does not take the selection.
    store->select(QStringLiteral("nimbrel-snowy-night"));
    ASSERT_TRUE(settle(*store, QStringLiteral("nimbrel-snowy-night")));
    EXPECT_TRUE(store->isFailed(QStringLiteral("nimbrel-snowy-night")));
    EXPECT_FALSE(QFile::exists(file("nimbrel-snowy-night")));
    EXPECT_TRUE(folderEntries().isEmpty()) << folderEntries().join(u' ').toStdString();
    EXPECT_EQ(store->selected(), QStringLiteral("nimbrel-night-rain"));
}

TEST_F(SceneStoreWithoutHost, WithAHostOurScenesStillComeFromTheProgram) {
    server.route("GET", path("moon"), HttpFixtureRoute::ok(videoBytes()));
    auto store = makeWithout(server.url(QStringLiteral("/scenes/")));
    // A host brings back the usual default; the first bundled scene is the default only without
    // one.
    EXPECT_EQ(store->selected(), QStringLiteral("2b-midnight-bloom")) << "the usual first scene";
    EXPECT_EQ(store->sourceOf(QStringLiteral("moon")), SceneSource::host);
    // Both scenes are asked for before either has landed, so an installation and a download run
    // side by side and each has to finish by itself.
    store->select(QStringLiteral("nimbrel-night-rain"));
    store->select(QStringLiteral("moon"));
    ASSERT_TRUE(settle(*store, QStringLiteral("nimbrel-night-rain")));
    ASSERT_TRUE(settle(*store, QStringLiteral("moon")));
    EXPECT_TRUE(store->isDownloaded(QStringLiteral("nimbrel-night-rain")));
    EXPECT_TRUE(store->isDownloaded(QStringLiteral("moon")));
    // One request for two scenes shows that the bundled one came from its own file. It is an
    // ASSERT because the next line reads the first entry of the list.
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests()[0].path(), path("moon"));
}

TEST(SceneFile, RecognisesIsoMediaOnly) {
    struct Case {
        QByteArray bytes;
        bool video;
    };
    // An ISO media file starts with a four-byte box size and the type ftyp. The third sample
    // announces 20 bytes but ends after 8, and the fourth gives a size of 4, less than the 8 bytes
    // of the header itself. The lengths are passed because the bytes contain zeros, and the
    // literals are split because the f of ftyp would otherwise be read as part of the hex escape.
    const Case cases[] = {
        {videoBytes(), true},
        {QByteArray("<!DOCTYPE html><html>"), false},
        {QByteArray("\x00\x00\x00\x14"
                    "ftyp",
                    8),
         false},
        {QByteArray("\x00\x00\x00\x04"
                    "ftypqt  \x00\x00",
                    14),
         false},
    };
    for (const Case& c : cases) {
        QBuffer buffer;
        buffer.setData(c.bytes);
        buffer.open(QIODevice::ReadOnly);
        EXPECT_EQ(SceneStore::looksLikeVideo(buffer), c.video) << c.bytes.toHex().constData();
    }
}

} // namespace
} // namespace nimbrel
