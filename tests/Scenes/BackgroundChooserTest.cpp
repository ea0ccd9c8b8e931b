// The background chooser of the General pane: what each background shows, the opacity's
// limits and text, and the scene cells following the store.
#include "app/Scenes/BackgroundChooser.h"
#include "app/Scenes/IslandSceneStore.h"
#include "tests/Settings/SettingsFixture.h"
#include "tests/support/HttpFixtureServer.h"

#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace nimbrel {
namespace {

class Chooser : public test::SettingsFixture {
protected:
    Chooser() {
        IslandSceneStore::Options options;
        options.folder = dir.path();
        options.base = server.url(QStringLiteral("/"));
        options.maxBytes = 1024;
        options.timeout = std::chrono::milliseconds(5000);
        store = std::make_unique<IslandSceneStore>(http, defaults, options);
        chooser.setSettings(settings.get());
        chooser.setStore(store.get());
    }
    QVariantMap cell(const QString& slug) const {
        for (const QVariant& v : chooser.scenes())
            if (v.toMap().value("slug").toString() == slug)
                return v.toMap();
        return {};
    }

    QTemporaryDir dir;
    test::HttpFixtureServer server;
    HttpClient http;
    std::unique_ptr<Settings> settings = pristine();
    std::unique_ptr<IslandSceneStore> store;
    BackgroundChooser chooser;
};

TEST_F(Chooser, EachBackgroundShowsItsOptions) {
    EXPECT_EQ(chooser.kinds().size(), 8);
    struct Case {
        IslandBackground kind;
        bool scenes, opacity;
    };
    for (const Case& c : {Case{IslandBackground::solid, false, true},
                          Case{IslandBackground::liquidGlass, false, false},
                          Case{IslandBackground::video, true, true}}) {
        chooser.choose(int(c.kind));
        EXPECT_EQ(settings->islandBackground(), c.kind);
        EXPECT_EQ(chooser.showsScenes(), c.scenes) << int(c.kind);
        EXPECT_EQ(chooser.showsOpacity(), c.opacity) << int(c.kind);
    }
    EXPECT_EQ(chooser.blurbKey(), QStringLiteral("bgpicker.blurb.video"));
    chooser.choose(99);
    EXPECT_EQ(settings->islandBackground(), IslandBackground::video)
        << "an unknown kind is ignored";
}

TEST_F(Chooser, OpacityStaysInItsRange) {
    struct Case {
        double set, stored;
        const char* text;
    };
    for (const Case& c :
         {Case{0.1, 0.4, "40%"}, Case{1.0, 1.0, "100%"}, Case{0.555, 0.555, "55%"}}) {
        chooser.setOpacity(c.set);
        EXPECT_DOUBLE_EQ(settings->opacity(), c.stored);
        EXPECT_EQ(chooser.opacityText(), QLatin1String(c.text));
    }
    EXPECT_EQ(BackgroundChooser::percentText(0.999), QStringLiteral("99%"));
    EXPECT_EQ(BackgroundChooser::percentText(1.0), QStringLiteral("100%"));
}

TEST_F(Chooser, SceneCellsFollowTheStore) {
    EXPECT_EQ(chooser.scenes().size(), IslandScenes::catalog().size());
    EXPECT_TRUE(cell(QStringLiteral("2b-midnight-bloom")).value("selected").toBool());

    chooser.selectScene(QStringLiteral("moon")); // the fixture answers 404
    QVariantMap moon = cell(QStringLiteral("moon"));
    EXPECT_TRUE(moon.value("downloading").toBool());
    EXPECT_EQ(moon.value("percent").toString(), QStringLiteral("0%"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return store->isFailed(QStringLiteral("moon")); }, 5000));
    moon = cell(QStringLiteral("moon"));
    EXPECT_TRUE(moon.value("failed").toBool());
    EXPECT_FALSE(moon.value("selected").toBool());

    chooser.selectScene(QStringLiteral("moon"));
    moon = cell(QStringLiteral("moon"));
    EXPECT_TRUE(moon.value("downloading").toBool()) << "a retry shows its progress again";
    EXPECT_FALSE(moon.value("failed").toBool());
}

} // namespace
} // namespace nimbrel
