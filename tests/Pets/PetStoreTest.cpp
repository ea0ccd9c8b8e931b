// The pet store: what it finds on disk at start, selections and clip choices in the user
// defaults, removing packs, and the catalogue's tolerance of bad entries.
#include "app/Pets/PetStore.h"
#include "app/Localization/CurrentLanguage.h"
#include "platform/Storage/UserDefaults.h"
#include "tests/Pets/PetFixture.h"

#include <QSignalSpy>
#include <QTest>

using namespace nimbrel;
using namespace nimbrel::test;

namespace {

class PetStoreFixture : public ::testing::Test {
protected:
    QTemporaryDir home;
    QString pets = home.filePath("pets");
    MemoryUserDefaults defaults;

    std::unique_ptr<PetStore> make(QList<PetCatalogEntry> catalog = {}) {
        return std::make_unique<PetStore>(PetStore::Deps{defaults, pets, std::move(catalog)});
    }
    static void waitForPacks(PetStore& store, qsizetype count) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return store.packs().size() >= count; }, 60000));
    }
};

} // namespace

TEST_F(PetStoreFixture, NothingInstalledClearsTheSelection) {
    defaults.setValue("petSelectedSlug", "gone");
    auto store = make();
    EXPECT_TRUE(store->installed().isEmpty());
    EXPECT_EQ(store->selected(), "");
    EXPECT_EQ(defaults.textValue("petSelectedSlug"), "");
    EXPECT_EQ(store->selectedPack(), nullptr);
    EXPECT_EQ(store->musicSelectedPack(), nullptr);
    EXPECT_TRUE(QDir(pets).exists());
}

TEST_F(PetStoreFixture, FirstStartSelectsTheLowestIdAndSlicesOnlyWhatIsInUse) {
    writePack(pets, "b-cat", "b-cat", "A Cat");
    writePack(pets, "a-dog", "a-dog", "Dog");
    auto store = make();
    EXPECT_EQ(store->installed(), (QSet<QString>{"a-dog", "b-cat"}));
    EXPECT_EQ(store->selected(), "a-dog");
    EXPECT_EQ(store->selectedPack(), nullptr) << "slicing runs in the background";
    waitForPacks(*store, 1);
    ASSERT_NE(store->selectedPack(), nullptr);
    EXPECT_EQ(store->selectedPack()->id, "a-dog");
    EXPECT_EQ(store->pendingDirs(), QStringList{QDir(pets).filePath("b-cat")});

    store->loadPending();
    EXPECT_TRUE(store->pendingDirs().isEmpty());
    waitForPacks(*store, 2);
    EXPECT_EQ(store->packIds(), (QStringList{"b-cat", "a-dog"})) << "sorted by display name";
}

TEST_F(PetStoreFixture, PackWhoseIdIsNotItsFolderIsNotInstalled) {
    writePack(pets, "cat", "dog", "Cat");
    writePack(pets, "dot", "", "Nameless");
    auto store = make();
    EXPECT_TRUE(store->installed().isEmpty());
}

TEST_F(PetStoreFixture, StoredSelectionsAndClipChoicesAreRead) {
    writePack(pets, "cat", "cat", "Cat", 3);
    writePack(pets, "dog", "dog", "Dog");
    defaults.setValue("petSelectedSlug", "cat");
    defaults.setValue("petMusicSelectedSlug", "dog");
    defaults.setValue("petClipChoice", QVariantMap{{"cat", 7}});
    defaults.setValue("petMusicClipChoice", QVariantMap{{"dog", 1}, {"cat", "two"}});
    auto store = make();
    EXPECT_TRUE(store->pendingDirs().isEmpty()) << "both packs are in use";
    waitForPacks(*store, 2);
    EXPECT_EQ(store->clipIndex("cat", false), 7);
    EXPECT_TRUE(store->musicClipChoice().isEmpty()) << "one bad value drops the whole map";
    const PetPack* cat = store->pack("cat");
    ASSERT_NE(cat, nullptr);
    EXPECT_EQ(store->frames(*cat, false).front().cacheKey(), cat->clips[2].front().cacheKey())
        << "index 7 of 3 clips plays the last";
    store->setClip(-1, "cat", false);
    EXPECT_EQ(store->frames(*cat, false).front().cacheKey(), cat->clips[0].front().cacheKey());
    EXPECT_EQ(store->clipIndex("cat", false), -1);
    EXPECT_EQ(defaults.mapValue("petClipChoice"), (QVariantMap{{"cat", qlonglong(-1)}}));
}

TEST_F(PetStoreFixture, MusicPetFallsBackToTheIslandPet) {
    writePack(pets, "cat", "cat", "Cat");
    defaults.setValue("petMusicSelectedSlug", "uninstalled");
    auto store = make();
    waitForPacks(*store, 1);
    ASSERT_NE(store->musicSelectedPack(), nullptr);
    EXPECT_EQ(store->musicSelectedPack()->id, "cat");
    EXPECT_EQ(store->musicSelected(), "uninstalled");
}

TEST_F(PetStoreFixture, SelectingAnInstalledPackPersistsPerRole) {
    writePack(pets, "cat", "cat", "Cat");
    writePack(pets, "dog", "dog", "Dog");
    auto store = make();
    store->select("dog", true);
    EXPECT_EQ(store->musicSelected(), "dog");
    EXPECT_EQ(store->selected(), "cat");
    EXPECT_EQ(defaults.textValue("petMusicSelectedSlug"), "dog");
    store->select("dog", false);
    EXPECT_EQ(defaults.textValue("petSelectedSlug"), "dog");
    store->select("not-in-catalogue", false);
    EXPECT_EQ(store->selected(), "dog");
    EXPECT_TRUE(store->downloading().isEmpty());
}

// A pack installed earlier whose sheet cuts into too many frames: refused with its reason,
// never a pet, and its folder left for the user to delete.
TEST_F(PetStoreFixture, AnInstalledPackPastTheSlicingLimitsIsRefusedWithItsReason) {
    const AppLang language = currentAppLang();
    setCurrentAppLang(AppLang::en);
    writePack(pets, "cat", "cat", "Cat");
    const QString dots = writePack(pets, "dots", "dots", "Dots");
    ASSERT_TRUE(dottedSheet(2048, 2048).save(QDir(dots).filePath("sheet.png")));
    defaults.setValue("petSelectedSlug", "dots");
    defaults.setValue("petMusicSelectedSlug", "cat");
    // Installed already: nothing is fetched, the address only names where it came from.
    auto store = make({catalogEntry("dots", "creature", "http://127.0.0.1:9")});
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return store->pack("cat") && store->refused().contains("dots"); }, 60000));
    EXPECT_EQ(store->refused().value("dots"), PetRefusal::clipFrames);
    EXPECT_EQ(store->pack("dots"), nullptr);
    EXPECT_EQ(store->selectedPack(), nullptr);
    EXPECT_TRUE(store->installed().contains("dots"));
    EXPECT_EQ(store->refusalText("dots"),
              "Too large to use: one of its animations has more than 256 frames.");
    EXPECT_EQ(store->refusalText("cat"), "");
    EXPECT_EQ(store->refusalNotes(),
              QStringList{"DOTS: Too large to use: one of its animations has more than 256 "
                          "frames."});

    store->select("cat", false);
    store->select("dots", false);
    EXPECT_EQ(store->selected(), "cat") << "a refused pack is not chosen";
    store->remove("dots");
    EXPECT_FALSE(QDir(pets).exists("dots"));
    EXPECT_TRUE(store->refusalNotes().isEmpty());
    setCurrentAppLang(language);
}

TEST_F(PetStoreFixture, RemoveDeletesOnlyFoldersItListed) {
    writePack(pets, "cat", "cat", "Cat");
    writePack(pets, "dog", "dog", "Dog");
    defaults.setValue("petMusicSelectedSlug", "cat");
    auto store = make();
    store->loadPending();
    waitForPacks(*store, 2);

    store->remove("cat");
    EXPECT_FALSE(QDir(pets).exists("cat"));
    EXPECT_EQ(store->selected(), "dog");
    EXPECT_EQ(store->musicSelected(), "");
    EXPECT_EQ(store->packIds(), QStringList{"dog"});

    // Names it never listed reach nothing outside the pets folder, nor the folder itself.
    QDir(home.path()).mkpath("keep");
    for (const QString& bad : {QString(), QStringLiteral(".."), QStringLiteral("../keep"),
                               QStringLiteral("."), QStringLiteral("unknown")})
        store->remove(bad);
    EXPECT_TRUE(QDir(pets).exists("dog"));
    EXPECT_TRUE(QDir(home.path()).exists("keep"));
    EXPECT_EQ(store->installed(), QSet<QString>{"dog"});
}

TEST(PetCatalog, SkipsMalformedEntriesAndKeepsTheRest) {
    const QByteArray json = R"([
        {"slug":"cat","name":"Cat","kind":"creature","by":"a","sheet":"https://x/curated/s.png","json":"https://x/j"},
        {"slug":"frog","name":"Frog","by":"a","sheet":"s","json":"j"},
        {"slug":"..","name":"Up","kind":"object","by":"a","sheet":"s","json":"j"},
        {"slug":"","name":"None","kind":"object","by":"a","sheet":"s","json":"j"},
        "not an object",
        {"slug":"cup","name":"Cup","kind":"object","by":"b","sheet":"https://x/s.png","json":"https://x/j","extra":1}
    ])";
    const auto entries = PetCatalog::parse(json);
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].slug, "cat");
    EXPECT_EQ(entries[1].slug, "cup");
    EXPECT_TRUE(PetCatalog::parse("{}").isEmpty());

    MemoryUserDefaults defaults;
    QTemporaryDir dir;
    PetStore store({defaults, dir.path(), entries});
    EXPECT_EQ(store.curated(), QList<PetCatalogEntry>{entries[0]});
    EXPECT_EQ(store.entry("cup")->by, "b");
    EXPECT_FALSE(store.entry("frog"));
}

TEST(PetCatalog, BundledCatalogueListsTheBundledPacks) {
    const auto entries = PetCatalog::bundled();
    ASSERT_GE(entries.size(), 6);
    for (const auto& e : entries) {
        EXPECT_TRUE(e.sheet.startsWith("bundle:pets/curated/" + e.slug + "/"));
        EXPECT_TRUE(QStringList({"character", "creature", "object"}).contains(e.kind));
    }
}
