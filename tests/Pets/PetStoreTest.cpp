// The pet store: what it finds on disk at start, selections and clip choices in the user
// defaults, removing packs, and the catalogue's tolerance of bad entries.
#include "app/Pets/PetStore.h"
#include "app/Localization/CurrentLanguage.h"
#include "platform/Storage/UserDefaults.h"
#include "tests/Pets/PetFixture.h"
#include "tests/support/LogCapture.h"

#include <sys/stat.h>

#include <QSignalSpy>
#include <QTest>

using namespace nimbrel;
using namespace nimbrel::test;

namespace {

// Gives each test its own home folder and in-memory defaults. The pets folder sits one level below
// home, so tests can check that nothing beside it is touched, and it is not created here: the
// store does that. home must be declared before pets, whose initialiser uses it.
class PetStoreFixture : public ::testing::Test {
protected:
    QTemporaryDir home;
    QString pets = home.filePath("pets");
    MemoryUserDefaults defaults;

    // The store reads the folder and the defaults while it is constructed, so packs and stored
    // choices must be in place before this call. It writes its changes back into the fixture's
    // defaults, where tests look for them.
    std::unique_ptr<PetStore> make(QList<PetCatalogEntry> catalog = {}) {
        return std::make_unique<PetStore>(PetStore::Deps{defaults, pets, std::move(catalog)});
    }
    // Runs the event loop until enough packs have been sliced in the background. The minute is
    // only an upper bound. A timeout is recorded but does not stop the test, so callers assert a
    // pack pointer before using it.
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
    // A choice whose folder is gone is cleared in the defaults too, unlike a pack that is present
    // but unusable, which stays chosen.
    EXPECT_EQ(defaults.textValue("petSelectedSlug"), "");
    EXPECT_EQ(store->selectedPack(), nullptr);
    EXPECT_EQ(store->musicSelectedPack(), nullptr);
    EXPECT_TRUE(QDir(pets).exists());
}

TEST_F(PetStoreFixture, FirstStartSelectsTheLowestIdAndSlicesOnlyWhatIsInUse) {
    // The two orders disagree on purpose: a-dog is the lowest id, while "A Cat" comes first by
    // display name. The default choice goes by id and the list by name.
    writePack(pets, "b-cat", "b-cat", "A Cat");
    writePack(pets, "a-dog", "a-dog", "Dog");
    auto store = make();
    EXPECT_EQ(store->installed(), (QSet<QString>{"a-dog", "b-cat"}));
    EXPECT_EQ(store->selected(), "a-dog");
    EXPECT_EQ(store->selectedPack(), nullptr) << "slicing runs in the background";
    waitForPacks(*store, 1);
    ASSERT_NE(store->selectedPack(), nullptr);
    EXPECT_EQ(store->selectedPack()->id, "a-dog");
    // Only the chosen pack was sliced; the other waits by folder until loadPending() is called.
    // That empties the pending list at once, while the packs themselves arrive later.
    EXPECT_EQ(store->pendingDirs(), QStringList{QDir(pets).filePath("b-cat")});

    store->loadPending();
    EXPECT_TRUE(store->pendingDirs().isEmpty());
    waitForPacks(*store, 2);
    EXPECT_EQ(store->packIds(), (QStringList{"b-cat", "a-dog"})) << "sorted by display name";
}

TEST_F(PetStoreFixture, PackWhoseIdIsNotItsFolderIsRefusedWithItsReason) {
    writePack(pets, "cat", "dog", "Cat");
    writePack(pets, "dot", "", "Nameless");
    auto store = make();
    // installed() lists folders, including those of refused packs. The reasons are there without
    // waiting, because manifests are checked during construction and only sheets are left to the
    // background.
    EXPECT_EQ(store->installed(), (QSet<QString>{"cat", "dot"}));
    EXPECT_EQ(store->refused().value("cat"), PetRefusal::manifestOtherId);
    EXPECT_EQ(store->refused().value("dot"), PetRefusal::manifestOtherId);
    EXPECT_EQ(store->selected(), "") << "no usable pack to fall back on";
    EXPECT_TRUE(store->pendingDirs().isEmpty());
}

namespace {

// The CRC-32 that PNG chunks use, computed bit by bit: it starts from all ones, takes the lowest
// bit first and is inverted at the end.
quint32 crc32(const QByteArray& bytes) {
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        // Without the cast a byte of 0x80 or more could be sign-extended where char is signed, and
        // would disturb the upper 24 bits.
        crc ^= quint8(byte);
        // The subtraction gives a mask of all ones when the lowest bit is set and zero otherwise,
        // so the polynomial is applied without a branch.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A small PNG whose header claims `side` × `side` pixels.
QByteArray pngClaiming(int side) {
    // Starts from a valid PNG and overwrites width and height in big-endian order: 60000 is
    // 0xEA60, written as 00 00 EA 60. The pixel data stays tiny, so only the header makes the
    // claim.
    QByteArray png = pngBytes(packSheet(1));
    // The header chunk: length (8), type (12), width (16), height (20), …, its CRC (29).
    for (int at : {16, 20})
        for (int i = 0; i < 4; ++i)
            png[at + i] = char((quint32(side) >> (8 * (3 - i))) & 0xFF);
    // The checksum covers the chunk's type and data, 4 + 13 = 17 bytes from offset 12. Left stale,
    // it would make the file count as damaged rather than too large.
    const quint32 crc = crc32(png.mid(12, 17));
    for (int i = 0; i < 4; ++i)
        png[29 + i] = char((crc >> (8 * (3 - i))) & 0xFF);
    return png;
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// The good file has to go first, as mkfifo fails on an existing path. Opening a FIFO to read
// normally blocks until a writer comes, so a store that simply opened it would hang.
void makeFifo(const QString& path) {
    QFile::remove(path);
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
}

// QFile::link does not replace an existing file, hence the removal. /dev/zero never ends, so
// reading it to the end would never finish.
void linkToDevZero(const QString& path) {
    QFile::remove(path);
    ASSERT_TRUE(QFile::link("/dev/zero", path));
}

// One way to break a pack. spoil runs on a complete, good pack before the store is built, so the
// damage it does is the only fault; told is the exact English text expected for the reason.
struct BrokenPack {
    const char* name;
    // Spoils the good pack "broken" in the folder given.
    std::function<void(const QString& dir)> spoil;
    PetRefusal refusal;
    const char* told;
};

} // namespace

// The chosen pack cannot be used: the choice stays (also in the defaults), no pet shows,
// and the pane and the browser have the reason to show, in the interface language.
TEST_F(PetStoreFixture, AChosenPackThatCannotBeUsedStaysChosenAndSaysWhy) {
    // The language is shared by the whole process and the expected texts are English, so the old
    // one is kept and set again at the end.
    const AppLang language = currentAppLang();
    setCurrentAppLang(AppLang::en);
    // All required fields are right and the text is only about 10 KB, well under the manifest
    // limit, so the 5000 nested arrays are the sole reason for refusal.
    const QByteArray deep = "{\"id\": \"broken\", \"displayName\": \"B\", "
                            "\"spritesheetPath\": \"sheet.png\", \"x\": " +
                            QByteArray(5000, '[') + QByteArray(5000, ']') + "}";
    const QByteArray png = pngBytes(packSheet(2));
    // Some cases would fail more than one check, and the expected reason then fixes the order: 300
    // KB of garbage is not JSON either, but the size is reported because it is checked before
    // parsing.
    const BrokenPack cases[] = {
        {"pet.json missing", [](const QString& d) { QFile::remove(d + "/pet.json"); },
         PetRefusal::manifestUnreadable, "Cannot be used: its pet.json cannot be read."},
        {"pet.json a FIFO", [](const QString& d) { makeFifo(d + "/pet.json"); },
         PetRefusal::manifestUnreadable, "Cannot be used: its pet.json cannot be read."},
        {"pet.json /dev/zero", [](const QString& d) { linkToDevZero(d + "/pet.json"); },
         PetRefusal::manifestUnreadable, "Cannot be used: its pet.json cannot be read."},
        {"pet.json of another pack",
         [](const QString& d) { writeFile(d + "/pet.json", manifestJson("other", "Other")); },
         PetRefusal::manifestOtherId,
         "Cannot be used: its pet.json names a different pack than its folder."},
        {"pet.json 300 KB of garbage",
         [](const QString& d) { writeFile(d + "/pet.json", QByteArray(300 * 1024, '#')); },
         PetRefusal::manifestTooLarge, "Cannot be used: its pet.json is larger than 256 KB."},
        {"pet.json nested too deep",
         [&deep](const QString& d) { writeFile(d + "/pet.json", deep); },
         PetRefusal::manifestInvalid,
         "Cannot be used: its pet.json is not a valid pack description."},
        {"sheet claiming 60000 x 60000 pixels",
         [](const QString& d) { writeFile(d + "/sheet.png", pngClaiming(60000)); },
         PetRefusal::sheetTooLarge,
         "Too large to use: its sprite sheet is over 4096 × 4096 pixels or 16 MB."},
        {"sheet outside the pack",
         [](const QString& d) {
             // The path leads to a real, good sheet in the neighbouring pack, so it is refused for
             // lying outside and not for being missing.
             writeFile(d + "/pet.json", manifestJson("broken", "Broken", "../a-cat/sheet.png"));
         },
         PetRefusal::sheetOutside,
         "Cannot be used: its sprite sheet lies outside the pack folder."},
        {"sheet a FIFO", [](const QString& d) { makeFifo(d + "/sheet.png"); },
         PetRefusal::sheetUnreadable,
         "Cannot be used: its sprite sheet is missing or not a regular file."},
        {"sheet /dev/zero", [](const QString& d) { linkToDevZero(d + "/sheet.png"); },
         PetRefusal::sheetUnreadable,
         "Cannot be used: its sprite sheet is missing or not a regular file."},
        {"sheet not a PNG",
         [](const QString& d) { writeFile(d + "/sheet.png", "GIF89a, or so it says"); },
         PetRefusal::sheetDamaged,
         "Cannot be used: its sprite sheet is not a readable image (damaged or in another "
         "format)."},
        {"sheet truncated",
         [&png](const QString& d) { writeFile(d + "/sheet.png", png.left(png.size() / 2)); },
         PetRefusal::sheetDamaged,
         "Cannot be used: its sprite sheet is not a readable image (damaged or in another "
         "format)."},
        {"sheet without a solid pixel",
         [](const QString& d) {
             // With no rectangles the picture decodes properly but has nothing to cut, which
             // separates an empty sheet from a damaged one.
             ASSERT_TRUE(paintedSheet({8, 8}, {}).save(d + "/sheet.png"));
         },
         PetRefusal::sheetEmpty, "Cannot be used: its sprite sheet has no visible frame."},
    };
    int n = 0;
    for (const BrokenPack& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case gets a root of its own (pets-1, pets-2, ...), so no pack from an earlier case
        // is found.
        const QString root = home.filePath(QStringLiteral("pets-%1").arg(++n));
        // A good pack with a lower id is the tempting fallback; the checks below show that the
        // store does not switch to it.
        writePack(root, "a-cat", "a-cat", "Cat");
        const QString dir = writePack(root, "broken", "broken", "Broken");
        c.spoil(dir);
        MemoryUserDefaults stored;
        stored.setValue("petSelectedSlug", "broken");
        // Capturing has to start before the store exists, since manifest refusals are already
        // logged in its constructor.
        test::LogCapture log({QStringLiteral("nimbrel.pets")}, QtInfoMsg);
        PetStore store(PetStore::Deps{stored, root, {}});
        // The sheet is read in the background: its verdict comes with the next change.
        const int revision = store.revision();
        // Manifest refusals end the wait at once, sheet refusals through the revision. The good
        // pack is not in use and so is not sliced, which keeps it from changing the revision
        // first.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return store.refused().contains("broken") || store.revision() > revision; },
            60000));
        EXPECT_EQ(store.refused().value("broken"), c.refusal);
        EXPECT_EQ(store.selected(), "broken");
        EXPECT_EQ(stored.textValue("petSelectedSlug"), "broken");
        EXPECT_EQ(store.selectedPack(), nullptr) << "the island shows no pet";
        EXPECT_EQ(store.refusalText("broken"), c.told);
        EXPECT_EQ(store.refusalNotes(), QStringList{QStringLiteral("broken: ") + c.told});
        EXPECT_EQ(log.count(QStringLiteral("broken refused")), 1)
            << log.texts().join('\n').toStdString();
    }
    setCurrentAppLang(language);
}

TEST_F(PetStoreFixture, StoredSelectionsAndClipChoicesAreRead) {
    writePack(pets, "cat", "cat", "Cat", 3);
    writePack(pets, "dog", "dog", "Dog");
    defaults.setValue("petSelectedSlug", "cat");
    defaults.setValue("petMusicSelectedSlug", "dog");
    // Index 7 is beyond the three clips of this pack. It is kept and returned as stored; only
    // frames() brings it into range.
    defaults.setValue("petClipChoice", QVariantMap{{"cat", 7}});
    defaults.setValue("petMusicClipChoice", QVariantMap{{"dog", 1}, {"cat", "two"}});
    auto store = make();
    EXPECT_TRUE(store->pendingDirs().isEmpty()) << "both packs are in use";
    waitForPacks(*store, 2);
    EXPECT_EQ(store->clipIndex("cat", false), 7);
    EXPECT_TRUE(store->musicClipChoice().isEmpty()) << "one bad value drops the whole map";
    const PetPack* cat = store->pack("cat");
    ASSERT_NE(cat, nullptr);
    // Equal cache keys mean the very same image data, so this identifies the clip and also shows
    // that its frames are handed out without copying pixels.
    EXPECT_EQ(store->frames(*cat, false).front().cacheKey(), cat->clips[2].front().cacheKey())
        << "index 7 of 3 clips plays the last";
    store->setClip(-1, "cat", false);
    EXPECT_EQ(store->frames(*cat, false).front().cacheKey(), cat->clips[0].front().cacheKey());
    EXPECT_EQ(store->clipIndex("cat", false), -1);
    // The -1 is stored as it is, although it plays the first clip.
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
    // The second argument picks the role: true is the music pet, false the island's. Installed
    // packs are chosen immediately, so no wait is needed.
    store->select("dog", true);
    EXPECT_EQ(store->musicSelected(), "dog");
    EXPECT_EQ(store->selected(), "cat");
    EXPECT_EQ(defaults.textValue("petMusicSelectedSlug"), "dog");
    store->select("dog", false);
    EXPECT_EQ(defaults.textValue("petSelectedSlug"), "dog");
    // Neither installed nor in the catalogue, so there is nothing to choose or fetch, and the call
    // changes nothing.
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
    // Giving each pack a role puts both in use, so both are sliced at the start without
    // loadPending().
    defaults.setValue("petSelectedSlug", "dots");
    defaults.setValue("petMusicSelectedSlug", "cat");
    // Installed already: nothing is fetched, the address only names where it came from.
    auto store = make({catalogEntry("dots", "creature", "http://127.0.0.1:9")});
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return store->pack("cat") && store->refused().contains("dots"); }, 60000));
    EXPECT_EQ(store->refused().value("dots"), PetRefusal::clipFrames);
    EXPECT_EQ(store->pack("dots"), nullptr);
    // The music pet is loaded by now but does not stand in for the island's; the fallback works
    // only the other way round.
    EXPECT_EQ(store->selectedPack(), nullptr);
    EXPECT_TRUE(store->installed().contains("dots"));
    EXPECT_EQ(store->refusalText("dots"),
              "Too large to use: one of its animations has more than 256 frames.");
    EXPECT_EQ(store->refusalText("cat"), "");
    // With a catalogue entry the note is headed DOTS, neither the slug nor the manifest's "Dots";
    // without an entry the slug is used.
    EXPECT_EQ(store->refusalNotes(),
              QStringList{"DOTS: Too large to use: one of its animations has more than 256 "
                          "frames."});

    // Choosing cat first matters: dots is still the stored choice, so selecting it straight away
    // could not show that it is turned down.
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
    // cat held both roles. The island moves on to the remaining pack, while the music choice is
    // emptied and so follows the island.
    EXPECT_EQ(store->selected(), "dog");
    EXPECT_EQ(store->musicSelected(), "");
    EXPECT_EQ(store->packIds(), QStringList{"dog"});

    // Names it never listed reach nothing outside the pets folder, nor the folder itself.
    QDir(home.path()).mkpath("keep");
    // Joined to the pets folder, an empty name and "." mean that folder itself, ".." means home
    // and "../keep" a folder that really exists, so deleting by path alone would destroy
    // something.
    for (const QString& bad : {QString(), QStringLiteral(".."), QStringLiteral("../keep"),
                               QStringLiteral("."), QStringLiteral("unknown")})
        store->remove(bad);
    EXPECT_TRUE(QDir(pets).exists("dog"));
    EXPECT_TRUE(QDir(home.path()).exists("keep"));
    EXPECT_EQ(store->installed(), QSet<QString>{"dog"});
}

TEST(PetCatalog, SkipsMalformedEntriesAndKeepsTheRest) {
    // Only cat and cup survive: frog has no kind, ".." and the empty slug cannot name a folder of
    // their own, and the string is no object. The unknown key in cup is ignored.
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
    // An object at the top level instead of an array gives an empty list, not an error.
    EXPECT_TRUE(PetCatalog::parse("{}").isEmpty());

    MemoryUserDefaults defaults;
    QTemporaryDir dir;
    PetStore store({defaults, dir.path(), entries});
    // Of the two entries, only cat has "curated" in its sheet address.
    EXPECT_EQ(store.curated(), QList<PetCatalogEntry>{entries[0]});
    EXPECT_EQ(store.entry("cup")->by, "b");
    EXPECT_FALSE(store.entry("frog"));
}

TEST(PetCatalog, BundledCatalogueListsTheBundledPacks) {
    const auto entries = PetCatalog::bundled();
    ASSERT_GE(entries.size(), 6);
    for (const auto& e : entries) {
        // The closing slash makes the slug match a whole folder name, so an entry cannot pass with
        // a folder whose name merely begins with it.
        EXPECT_TRUE(e.sheet.startsWith("bundle:pets/curated/" + e.slug + "/"));
        EXPECT_TRUE(QStringList({"character", "creature", "object"}).contains(e.kind));
    }
}
