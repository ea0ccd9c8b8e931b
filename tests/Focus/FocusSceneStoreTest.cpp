// The focus room's scene store against the loopback fixture: the selection that only the user
// or the first landed download sets, one download per scene, failures and retries, and the
// scene library's cards.
#include "app/Focus/FocusScene.h"
#include "app/Localization/CurrentLanguage.h"
#include "app/Localization/L10n.h"
#include "app/Scenes/OwnScenes.h"
#include "app/Scenes/SceneStore.h"
#include "platform/Storage/UserDefaults.h"
#include "tests/support/HttpFixtureServer.h"
#include "tests/support/SceneFixture.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace nimbrel {
namespace {

using test::HttpFixtureRoute;
using test::sceneVideoBytes;
using Status = SceneCards::Status;

// The server path of a scene's clip, matching the base "/focus" that make() gives the store. A
// route registered under it answers that scene's download; with another spelling the store's
// request would find no route.
QByteArray path(const char* slug) {
    return QByteArray("/focus/releases/download/focus-4k-v1/vid-") + slug + ".mp4";
}

// Everything a store works on lives here and outlasts it, since the tests hold their stores as
// locals. Two stores made in one test share the folder and the defaults, which is how a restart is
// modelled.
class FocusSceneStoreTest : public ::testing::Test {
protected:
    std::unique_ptr<SceneStore> make() {
        SceneStore::Options options;
        options.folder = folder();
        options.base = server.url(QStringLiteral("/focus"));
        // The cap is low so that a test can pass it cheaply: the 80 KiB clip of the failure test
        // is over it, while the 8192-byte clips land.
        options.maxBytes = 64 * 1024;
        options.timeout = std::chrono::milliseconds(5000);
        return std::make_unique<SceneStore>(FocusScenes::library(), http, defaults, options);
    }
    QString folder() const { return dir.path() + QStringLiteral("/focus-scenes"); }
    // The name on disk ends like the name on the server: "moon-cat" gives vid-moon-cat.mp4 in
    // both.
    QString file(const char* slug) const {
        return folder() + QStringLiteral("/vid-%1.mp4").arg(QLatin1String(slug));
    }
    // Runs the event loop until the scene is no longer downloading, landed or failed alike, so
    // callers must check the outcome themselves. False means it was still running after 5 seconds.
    // Before a select() it returns true at once and proves nothing.
    bool settle(SceneStore& store, const char* slug) {
        return QTest::qWaitFor([&] { return !store.isDownloading(QString::fromLatin1(slug)); },
                               5000);
    }
    // Reads the defaults directly, past the store, so a test can tell what was written from what
    // the store reports.
    QVariant stored() const { return defaults.value(FocusScenes::kSelectionKey); }

    QTemporaryDir dir;
    MemoryUserDefaults defaults;
    test::HttpFixtureServer server;
    HttpClient http;
};

TEST_F(FocusSceneStoreTest, FirstLaunchHasNothingAndFindsFilesPlacedByHand) {
    {
        // This store goes at the end of the block, so the one made below starts afresh and has to
        // find the files by itself.
        auto store = make();
        EXPECT_EQ(store->sceneCount(), 143 + OwnScenes::all().size()) << "ours, then the host's";
        EXPECT_TRUE(store->downloaded().isEmpty());
        EXPECT_EQ(store->selected(), QString());
        EXPECT_TRUE(store->selectedUrl().isEmpty());
        // An invalid QVariant means the key is absent, which an empty string stored at start would
        // not give.
        EXPECT_FALSE(stored().isValid()) << "nothing written at start";
    }
    // Only a catalogue slug under its own name counts.
    for (const char* name :
         {"vid-moon-cat.mp4", "vid-moon-cat.mov", "vid-not-a-scene.mp4", "moon-cat.mp4"}) {
        // QFile creates a file but not its folder, so this open relies on the first store having
        // made the folder. The files stay empty: the store goes by the name, not by what is
        // inside.
        QFile f(folder() + QLatin1Char('/') + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Written before the next store is made, the way a launch finds the choice of the last run.
    defaults.setValue(FocusScenes::kSelectionKey, QStringLiteral("moon-cat"));
    auto store = make();
    // One of the four names counts: the others have the wrong extension, a slug outside the
    // catalogue and no "vid-" prefix.
    EXPECT_EQ(store->downloaded(), QStringList{QStringLiteral("moon-cat")});
    EXPECT_EQ(store->selectedUrl(), QUrl::fromLocalFile(file("moon-cat")));
}

TEST_F(FocusSceneStoreTest, AStoredSlugOutsideTheCatalogueCountsAsNone) {
    QDir().mkpath(dir.path() + QStringLiteral("/elsewhere"));
    // A slug becomes part of a file name and of a URL. The first of these carries path separators,
    // the second a "?" that would begin a query.
    for (const QString& slug : {QStringLiteral("../elsewhere/x"), QStringLiteral("moon?x")}) {
        defaults.setValue(FocusScenes::kSelectionKey, slug);
        auto store = make();
        EXPECT_EQ(store->selected(), QString());
        // Choosing the slug by hand must be refused just as the stored one is, with no download
        // begun.
        store->select(slug);
        EXPECT_TRUE(store->progress().isEmpty());
    }
    // A request started by mistake would still be on its way here. The client has to be idle
    // before an empty request list means anything.
    ASSERT_TRUE(QTest::qWaitFor([&] { return http.idle(); }, 60000));
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(FocusSceneStoreTest, AnAbsentSceneDownloadsOnceAndBecomesTheChoiceWhenNothingIsChosen) {
    HttpFixtureRoute slow = HttpFixtureRoute::ok(sceneVideoBytes(8192), "video/mp4");
    // 8192 bytes in pieces of 2048 are four chunks with pauses between them, so the download lasts
    // long enough to report progress more than once.
    slow.chunkSize = 2048;
    slow.chunkInterval = std::chrono::milliseconds(20);
    server.route("GET", path("moon-cat"), slow);
    auto store = make();
    QSignalSpy progress(store.get(), &SceneStore::progressChanged);

    store->select(QStringLiteral("moon-cat"));
    // Checked before the event loop runs, so select() itself has to set this. In the cards a
    // negative progress means no download, which makes 0 a started one.
    EXPECT_EQ(store->progressOf(QStringLiteral("moon-cat")), 0.0) << "0 at once";
    EXPECT_EQ(store->selected(), QString()) << "not before it lands";
    store->select(QStringLiteral("moon-cat")); // while it runs
    ASSERT_TRUE(settle(*store, "moon-cat"));

    EXPECT_EQ(server.requests().size(), 1) << "one download per scene";
    EXPECT_GT(progress.count(), 2) << "progress reported along the way";
    // A finished download leaves the progress map instead of staying there at 1.0.
    EXPECT_TRUE(store->progress().isEmpty());
    EXPECT_EQ(store->selected(), QStringLiteral("moon-cat"));
    EXPECT_EQ(stored().toString(), QStringLiteral("moon-cat"));
    EXPECT_EQ(store->selectedUrl(), QUrl::fromLocalFile(file("moon-cat")));
    QFile landed(file("moon-cat"));
    ASSERT_TRUE(landed.open(QIODevice::ReadOnly));
    EXPECT_EQ(landed.readAll(), sceneVideoBytes(8192));
    // Hidden files are listed too, so that a temporary with a leading dot would show up.
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("vid-moon-cat.mp4")})
        << "no temporary left";
}

// The first download lands with nothing chosen and becomes the choice. The second finds moon-cat
// chosen and only adds its file, even though it was the latest tap.
TEST_F(FocusSceneStoreTest, ALandedDownloadNeverReplacesTheUsersChoice) {
    server.route("GET", path("moon-cat"), HttpFixtureRoute::ok(sceneVideoBytes()));
    server.route("GET", path("fireflies"), HttpFixtureRoute::ok(sceneVideoBytes()));
    auto store = make();
    store->select(QStringLiteral("moon-cat"));
    ASSERT_TRUE(settle(*store, "moon-cat"));
    store->select(QStringLiteral("fireflies"));
    ASSERT_TRUE(settle(*store, "fireflies"));
    EXPECT_TRUE(store->isDownloaded(QStringLiteral("fireflies")));
    EXPECT_EQ(store->selected(), QStringLiteral("moon-cat"));

    store->select(QStringLiteral("fireflies")); // on disk now: at once
    EXPECT_EQ(store->selected(), QStringLiteral("fireflies"));
    EXPECT_EQ(stored().toString(), QStringLiteral("fireflies"));
    // One request per scene: the third select() used the file on disk.
    EXPECT_EQ(server.requests().size(), 2);
}

// Three ways to fail, each on its own scene: an error status, a good status with a web page in
// place of a video, and a body of 81920 bytes against a cap of 65536. The same store goes through
// all of them, so failures also have to stay apart by slug.
TEST_F(FocusSceneStoreTest, FailedDownloadsLeaveNothingAndATapRetries) {
    struct Case {
        const char* what;
        const char* slug;
        HttpFixtureRoute route;
        SceneFailure why;
    };
    const Case cases[] = {
        {"404", "moon-cat", HttpFixtureRoute::withStatus(404, "not here"), SceneFailure::other},
        {"a captive portal's page", "fireflies",
         HttpFixtureRoute::ok("<html><body>Sign in</body></html>", "text/html"),
         SceneFailure::other},
        {"over the size cap", "coffee-shop", HttpFixtureRoute::ok(sceneVideoBytes(80 * 1024)),
         SceneFailure::tooLarge},
    };
    auto store = make();
    // Fixes the answer to "online", so the expected reasons do not depend on the network of the
    // machine running the tests.
    store->setOnlineCheck([] { return true; });
    for (const Case& c : cases) {
        server.route("GET", path(c.slug), c.route);
        store->select(QString::fromLatin1(c.slug));
        // The slug differs in each round, so this waits for the current download and not for an
        // earlier one.
        ASSERT_TRUE(settle(*store, c.slug)) << c.what;
        EXPECT_TRUE(store->isFailed(QString::fromLatin1(c.slug))) << c.what;
        EXPECT_EQ(store->failureOf(QString::fromLatin1(c.slug)), c.why) << c.what;
        EXPECT_FALSE(QFile::exists(file(c.slug))) << c.what;
    }
    // Listed over the whole folder after all the rounds, this also catches partial files whose
    // names the loop could not know.
    EXPECT_TRUE(QDir(folder()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    // A failed download must not become the choice, although nothing else was chosen.
    EXPECT_EQ(store->selected(), QString());

    // Takes the place of the 404 route, so the same scene can now succeed.
    server.route("GET", path("moon-cat"), HttpFixtureRoute::ok(sceneVideoBytes()));
    store->select(QStringLiteral("moon-cat"));
    // No event has run since select(), so the old failure is dropped when the retry starts and not
    // when it ends.
    EXPECT_FALSE(store->isFailed(QStringLiteral("moon-cat"))) << "the failure clears at once";
    EXPECT_EQ(store->failureOf(QStringLiteral("moon-cat")), SceneFailure::none);
    ASSERT_TRUE(settle(*store, "moon-cat"));
    EXPECT_EQ(store->selected(), QStringLiteral("moon-cat"));
}

TEST_F(FocusSceneStoreTest, AFileThatDoesNotPlayFallsBackToThePoster) {
    // No store has run yet, so the test has to make the folder itself before it can put a file
    // there.
    QDir().mkpath(folder());
    // An empty file is enough to count as downloaded. Only playing it shows that it is no video,
    // and the player reports that through playbackFailed().
    QFile(file("moon-cat")).open(QIODevice::WriteOnly);
    defaults.setValue(FocusScenes::kSelectionKey, QStringLiteral("moon-cat"));
    auto store = make();
    // Without this check the empty URL expected further down could come from a store that never
    // found the file.
    ASSERT_FALSE(store->selectedUrl().isEmpty());
    QSignalSpy state(store.get(), &SceneStore::selectionStateChanged);
    store->playbackFailed(QStringLiteral("moon-cat"));
    EXPECT_TRUE(store->selectedUrl().isEmpty());
    // The URL goes but the slug stays, so the room can still show this scene's poster.
    EXPECT_EQ(store->selected(), QStringLiteral("moon-cat")) << "the choice stays";
    EXPECT_EQ(state.count(), 1);
}

// A host that does not answer: offline when the machine has no network, else a plain
// failure; the card's hint says which, in the interface language.
TEST_F(FocusSceneStoreTest, TheCardSaysWhyADownloadFailed) {
    // The interface language is shared by the whole process, so it is put back at the end for the
    // tests that follow.
    const AppLang before = currentAppLang();
    setCurrentAppLang(AppLang::en);
    QUrl closed;
    {
        // The server lives just long enough to hand out an address. Once it is gone nothing
        // listens there, and a download ends in a network error instead of a status.
        test::HttpFixtureServer gone;
        closed = gone.url(QStringLiteral("/focus"));
    }
    SceneStore::Options options;
    options.folder = folder();
    options.base = closed;
    options.maxBytes = 64 * 1024;
    options.timeout = std::chrono::milliseconds(5000);
    // Built by hand because make() would point it at the running server.
    SceneStore store(FocusScenes::library(), http, defaults, options);
    SceneCards* cards = store.cards();
    // Card rows follow the order of slugs(), so a slug's index there is its row in the model.
    const int row = int(FocusScenes::slugs().indexOf(QStringLiteral("moon-cat")));
    // Asks the model anew at each call, so it shows the hint as it stands after the latest
    // attempt.
    const auto hint = [&] {
        return cards->data(cards->index(row), SceneCards::FailureHintRole).toString();
    };
    EXPECT_EQ(hint(), QString()) << "nothing failed yet";

    const struct {
        bool online;
        SceneFailure why;
        const char* hint;
    } rows[] = {
        {false, SceneFailure::offline, "Offline — click to try again"},
        {true, SceneFailure::other, "Download failed — click to try again"},
    };
    // This row hides the int of the same name, but hint() still reads the card's row, which it
    // captured above. The second round taps a scene that has already failed, so it is a retry as
    // well.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.online);
        store.setOnlineCheck([online = row.online] { return online; });
        store.select(QStringLiteral("moon-cat"));
        ASSERT_TRUE(settle(store, "moon-cat"));
        EXPECT_EQ(store.failureOf(QStringLiteral("moon-cat")), row.why);
        EXPECT_EQ(hint(), QString::fromUtf8(row.hint));
    }
    setCurrentAppLang(before);
}

// What a failed answer says, whether the machine is online or not.
TEST(SceneFailure, TheAnswerAndTheNetworkTellWhy) {
    // With no error the status decides: 200 is no failure, 404 is a plain one. An answer that is
    // too large or rejected keeps its reason even offline, since the host did reply. The other
    // errors become offline when there is no network; online, an unknown host is named and a
    // timeout is a plain failure.
    const struct {
        HttpError error;
        int status;
        bool online;
        SceneFailure why;
    } rows[] = {
        {HttpError::None, 200, true, SceneFailure::none},
        {HttpError::None, 404, true, SceneFailure::other},
        {HttpError::TooLarge, 0, false, SceneFailure::tooLarge},
        {HttpError::NoSuchHost, 0, true, SceneFailure::hostNotFound},
        {HttpError::NoSuchHost, 0, false, SceneFailure::offline},
        {HttpError::Network, 0, false, SceneFailure::offline},
        {HttpError::Timeout, 0, false, SceneFailure::offline},
        {HttpError::Timeout, 0, true, SceneFailure::other},
        {HttpError::Rejected, 200, false, SceneFailure::other},
    };
    for (const auto& row : rows) {
        HttpResponse response;
        response.error = row.error;
        response.status = row.status;
        EXPECT_EQ(SceneDownloadCache::failureFrom(response, row.online), row.why)
            << toString(row.error).toStdString() << ' ' << row.status << ' ' << row.online;
    }
    // Every reason a card can show. A new one belongs here too, or its text goes unchecked.
    const SceneFailure all[] = {SceneFailure::offline, SceneFailure::hostNotFound,
                                SceneFailure::tooLarge, SceneFailure::other};
    for (const SceneFailure failure : all) {
        const QString key = SceneCards::failureHintKey(failure);
        // A lookup that gave the key back would put the bare key on the card.
        EXPECT_NE(L(key), key) << "a text of the tables: " << key.toStdString();
    }
    // No failure has no text, so its key is empty and there is nothing to look up.
    EXPECT_TRUE(SceneCards::failureHintKey(SceneFailure::none).isEmpty());
}

TEST(FocusSceneCard, StatusAndPercent) {
    using S = SceneSource;
    // A progress below 0 means no download is running; 0.0 is one that has just begun.
    struct Case {
        bool ready;
        double progress;
        bool failed;
        SceneSource source;
        Status status;
    };
    // The order of the checks shows where several apply. A running download wins over an old
    // failure, as in progress 0.5 with failed set, and a failure wins over a file on disk. Only a
    // scene with none of these is told apart by its source: notReady with a host, none when
    // bundled, posterOnly without either.
    const Case cases[] = {
        {false, -1, false, S::host, Status::notReady},
        {true, -1, false, S::host, Status::none},
        {false, 0.0, false, S::host, Status::downloading},
        {false, 0.5, true, S::host, Status::downloading},
        {false, -1, true, S::host, Status::failed},
        {true, -1, true, S::host, Status::failed},
        // Ours install at a tap; without a host the rest are posters. Neither is marked.
        {false, -1, false, S::bundled, Status::none},
        {false, -1, true, S::bundled, Status::failed},
        {false, -1, false, S::none, Status::posterOnly},
        {true, -1, false, S::none, Status::none},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SceneCards::statusOf(c.ready, c.progress, c.failed, c.source), c.status)
            << c.ready << ' ' << c.progress << ' ' << c.failed << ' ' << int(c.source);
    // The percentage is cut, not rounded: 42.7 shows as 42%. So 100% does not appear before the
    // download is complete.
    EXPECT_EQ(SceneCards::percentText(0.427), QStringLiteral("42%"));
    EXPECT_EQ(SceneCards::percentText(0.0), QStringLiteral("0%"));
    EXPECT_EQ(SceneCards::percentText(1.0), QStringLiteral("100%"));
}

TEST(FocusSceneCard, NamesComeFromTheInterfaceLanguageElseTheCatalogue) {
    const AppLang before = currentAppLang();
    setCurrentAppLang(AppLang::en);
    // The catalogue's own name is given in another language, so the English result can only come
    // from the language tables.
    EXPECT_EQ(SceneCards::displayName(
                  {QStringLiteral("2b-midnight-bloom"), QStringLiteral("Hoa Nửa Đêm")}),
              QStringLiteral("Midnight Bloom"));
    // A slug without an entry in the tables falls back to the name passed in, not to a bare key.
    EXPECT_EQ(
        SceneCards::displayName({QStringLiteral("no-such-scene"), QStringLiteral("Own name")}),
        QStringLiteral("Own name"));
    setCurrentAppLang(before);
}

TEST_F(FocusSceneStoreTest, CardsFollowTheStore) {
    HttpFixtureRoute slow = HttpFixtureRoute::ok(sceneVideoBytes(8192));
    slow.chunkSize = 4096;
    slow.chunkInterval = std::chrono::milliseconds(30);
    server.route("GET", path("moon-cat"), slow);
    auto store = make();
    SceneCards* cards = store->cards();
    // Watches the model while the download changes it and reports broken model rules as Qt
    // warnings. In this mode they do not fail the test.
    QAbstractItemModelTester tester(cards, QAbstractItemModelTester::FailureReportingMode::Warning);
    ASSERT_EQ(cards->rowCount(), store->sceneCount());
    const int row = int(FocusScenes::slugs().indexOf(QStringLiteral("moon-cat")));
    auto at = [&](int role) {
        return cards->data(cards->index(row), role);
    };
    EXPECT_EQ(at(SceneCards::StatusRole).value<Status>(), Status::notReady);

    // Made before select(), so it catches the change announced when the download starts.
    QSignalSpy changed(cards, &QAbstractItemModel::dataChanged);
    store->select(QStringLiteral("moon-cat"));
    // Read before the event loop runs: the card has to change with the tap, not with the first
    // bytes.
    EXPECT_EQ(at(SceneCards::StatusRole).value<Status>(), Status::downloading);
    EXPECT_EQ(at(SceneCards::PercentRole).toString(), QStringLiteral("0%"));
    EXPECT_GT(changed.count(), 0);
    ASSERT_TRUE(settle(*store, "moon-cat"));
    // A scene on disk needs no mark, so the status goes back to none; ReadyRole below tells it
    // apart from one that was never fetched.
    EXPECT_EQ(at(SceneCards::StatusRole).value<Status>(), Status::none);
    EXPECT_TRUE(at(SceneCards::SelectedRole).toBool());
    EXPECT_TRUE(at(SceneCards::ReadyRole).toBool());
    EXPECT_LT(at(SceneCards::ProgressRole).toDouble(), 0);
}

// A build without a scene host: our scenes install from the program's files when tapped and
// become the choice; the others are posters that a tap simply chooses.
TEST_F(FocusSceneStoreTest, WithoutAHostOursInstallAndTheRestArePosters) {
    // The program's files stand in a folder of their own, so the store has to copy the clip into
    // its scene folder before it counts as installed.
    QTemporaryDir bundles;
    QFile clip(bundles.filePath("rain.mp4"));
    ASSERT_TRUE(clip.open(QIODevice::WriteOnly));
    clip.write(sceneVideoBytes(5000));
    // Closing writes out what QFile still buffers; otherwise the store could copy a clip that is
    // cut short.
    clip.close();
    // The base is left unset, and that is what makes this a store without a host.
    SceneStore::Options options;
    options.folder = folder();
    options.maxBytes = 64 * 1024;
    // The one scene with a bundled file. The rest have neither source and so become posters.
    options.bundled = {{QStringLiteral("nimbrel-night-rain"), clip.fileName()}};
    SceneStore store(FocusScenes::library(), http, defaults, options);
    SceneCards* cards = store.cards();
    auto status = [&](const QString& slug) {
        return cards
            ->data(cards->index(int(FocusScenes::slugs().indexOf(slug))), SceneCards::StatusRole)
            .value<Status>();
    };
    EXPECT_EQ(status(QStringLiteral("nimbrel-night-rain")), Status::none);
    EXPECT_EQ(status(QStringLiteral("moon-cat")), Status::posterOnly);

    store.select(QStringLiteral("moon-cat"));
    EXPECT_EQ(store.selected(), QStringLiteral("moon-cat")) << "its poster behind the room";
    // The choice has no file behind it, so there is nothing to play and the URL stays empty.
    EXPECT_TRUE(store.selectedUrl().isEmpty());
    EXPECT_EQ(status(QStringLiteral("moon-cat")), Status::posterOnly);

    // The latest tap is the choice: a poster tapped while ours installs stays chosen.
    store.select(QStringLiteral("nimbrel-night-rain"));
    store.select(QStringLiteral("moon-cat"));
    // Installing counts as downloading, so settle() works for it too.
    ASSERT_TRUE(settle(store, "nimbrel-night-rain"));
    EXPECT_EQ(store.selected(), QStringLiteral("moon-cat"));
    store.playbackFailed(QStringLiteral("nimbrel-night-rain")); // counts as not on disk again

    // Nothing is tapped after this one, so the install replaces moon-cat as the choice when it
    // lands. A download from a host would have left the earlier choice alone.
    store.select(QStringLiteral("nimbrel-night-rain"));
    ASSERT_TRUE(settle(store, "nimbrel-night-rain"));
    EXPECT_EQ(store.selected(), QStringLiteral("nimbrel-night-rain"))
        << "the scene just chosen, though another was";
    EXPECT_EQ(store.selectedUrl(), QUrl::fromLocalFile(file("nimbrel-night-rain")));
    EXPECT_EQ(status(QStringLiteral("nimbrel-night-rain")), Status::none);
    EXPECT_TRUE(store.failed().isEmpty());
    EXPECT_TRUE(server.requests().isEmpty());
}

} // namespace
} // namespace nimbrel
