// The albums page and the daily journal: the album order, the open card with its hint and
// buttons, each button's save, the journal's lines, and the day recap written as a PNG.
#include "tests/Pokemon/StoreFixture.h"

#include "PokemonKit/PokemonAlbumRules.h"
#include "app/Localization/CurrentLanguage.h"
#include "app/Pokemon/Controls/PokemonViewLogic.h"
#include "app/Pokemon/Journey/PokemonAlbumModel.h"
#include "app/Pokemon/Journey/PokemonTodayModel.h"
#include "tests/PokemonKit/support/PokemonTestDoubles.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>

using namespace nimbrel;
using namespace nimbrel::test;

namespace {

using A = PokemonAlbum;

// Drives the album rules, the album page model and the journal model against a store backed by a
// save file. Tests change progress through the store or a model action, then read the model again,
// and use saved() to prove the change reached the file. The interface language is shared by the
// whole process, so the constructor selects English for the literal texts below and the destructor
// sets Vietnamese again for whatever runs next. A test may switch language halfway without
// cleaning up after itself.
struct Albums : StoreFixture {
    Albums() { setCurrentAppLang(AppLang::en); }
    ~Albums() override { setCurrentAppLang(AppLang::vi); }

    // Works on a bare progress object, so the ordering cases need no save file. An id listed twice
    // is recorded twice.
    static void catchAll(PokemonProgress& p, const QList<qint64>& ids, PokemonDate when) {
        for (const qint64 id : ids)
            p.record({id, false}, true, when, PokemonCalendar::utc());
    }
    // Goes through commit and stamps the catches with the store's own clock, so they count for the
    // store's today. The ASSERT ends only this helper: on failure the calling test still carries
    // on.
    void catchAll(PokemonStore& store, const QList<qint64>& ids) {
        ASSERT_TRUE(store.commit([&](PokemonProgress& p) {
            catchAll(p, ids, store.now());
            return true;
        }));
    }
    // Builds the card afresh and returns a copy of its buttons, so a result taken before an action
    // goes stale and must be fetched again after it.
    static PokemonAlbumActions actions(const PokemonAlbumModel& model, A album) {
        return model.card(int(album)).actions;
    }
    static PokemonAlbumHint hint(const PokemonAlbumModel& model, A album) {
        return model.card(int(album)).hint;
    }
    // The record as a new store reads it back from the save file.
    PokemonProgress saved() { return makeStore()->progress(); }
};

// Checks the ranking one rule at a time: tracked first, then complete but unclaimed, then
// incomplete, then locked, then claimed. The incomplete albums keep their fresh order among
// themselves, which is why each expected list is the fresh one with one or two albums moved.
TEST_F(Albums, OrderFollowsWhatThePlayerCanDoNext) {
    const PokemonCatalog catalog = makeStore()->catalog();
    // One fixed moment for every case, so neither the catches nor the claims depend on the real
    // clock.
    const PokemonDate when(800'000'000);
    struct Case {
        const char* name;
        std::function<void(PokemonProgress&)> setup;
        QList<A> expected;
    };
    const QList<Case> cases{
        // The eevee album waits for generations not open yet: it sinks below the others.
        {"fresh",
         [](PokemonProgress&) {},
         {A::starters, A::forest, A::ocean, A::mountain, A::volcano, A::cave, A::meadow, A::eevee}},
        {"complete unclaimed comes first",
         [&](PokemonProgress& p) { catchAll(p, species(A::cave), when); },
         {A::cave, A::starters, A::forest, A::ocean, A::mountain, A::volcano, A::meadow, A::eevee}},
        {"tracked before complete",
         [&](PokemonProgress& p) {
             // Cave is complete and would lead on its own, as in the case above. Tracking the
             // still incomplete meadow must push it down to second place.
             catchAll(p, species(A::cave), when);
             p.trackAlbum(A::meadow);
         },
         {A::meadow, A::cave, A::starters, A::forest, A::ocean, A::mountain, A::volcano, A::eevee}},
        {"claimed goes last, after the locked album",
         [&](PokemonProgress& p) {
             catchAll(p, species(A::starters), when);
             // The claim follows the catches because it needs the complete album. A failed ASSERT
             // leaves only this lambda, so the order check below still runs and reports the case
             // by name.
             ASSERT_TRUE(p.claimAlbum(A::starters, when, PokemonCalendar::utc()));
         },
         {A::forest, A::ocean, A::mountain, A::volcano, A::cave, A::meadow, A::eevee, A::starters}},
        {"tracked and claimed still leads",
         [&](PokemonProgress& p) {
             catchAll(p, species(A::starters), when);
             ASSERT_TRUE(p.claimAlbum(A::starters, when, PokemonCalendar::utc()));
             // Being claimed alone would put starters last, as in the previous case. Tracking
             // lifts it back to the front, so the list ends up equal to the fresh one.
             p.trackAlbum(A::starters);
         },
         {A::starters, A::forest, A::ocean, A::mountain, A::volcano, A::cave, A::meadow, A::eevee}},
    };
    for (const Case& c : cases) {
        // Each case gets its own id source and progress, so nothing caught or claimed leaks into
        // the next. The source is declared first because the progress is built on it and must be
        // destroyed before it.
        SequentialUuidSource uuids;
        PokemonProgress p(uuids);
        c.setup(p);
        EXPECT_EQ(PokemonAlbums::ordered(p, catalog), c.expected) << c.name;
    }
}

// No album is claimed here: the answer comes purely from what the island shows, not from the
// record of claims.
TEST_F(Albums, UsingRewardFollowsTheIslandDecoration) {
    SequentialUuidSource uuids;
    PokemonProgress p(uuids);
    EXPECT_FALSE(PokemonAlbums::usingReward(p, A::starters));
    EXPECT_FALSE(PokemonAlbums::usingReward(p, A::eevee));
    // Background and decoration are separate slots, coast belonging to starters and stars to
    // eevee, so both albums can be in use at the same time.
    p.expansion.background = PokemonBiome::coast;
    p.expansion.decoration = PokemonDecoration::stars;
    EXPECT_TRUE(PokemonAlbums::usingReward(p, A::starters));
    EXPECT_TRUE(PokemonAlbums::usingReward(p, A::eevee));
    EXPECT_FALSE(PokemonAlbums::usingReward(p, A::forest));
    // A terrain album's scene in use takes over from every background and decoration.
    p.goals.rewardAlbum = A::cave;
    // The coast and the stars are still set at this point. Starters and eevee turn false only
    // because the scene of the cave album outranks them.
    EXPECT_TRUE(PokemonAlbums::usingReward(p, A::cave));
    EXPECT_FALSE(PokemonAlbums::usingReward(p, A::ocean));
    EXPECT_FALSE(PokemonAlbums::usingReward(p, A::starters));
    EXPECT_FALSE(PokemonAlbums::usingReward(p, A::eevee));
}

TEST_F(Albums, OpenCardGridHintAndHeader) {
    auto store = makeStore();
    // Tracking comes before setStore because the open card is checked straight after the model
    // receives its store.
    ASSERT_TRUE(store->commit([](PokemonProgress& p) { return p.trackAlbum(A::eevee); }));
    catchAll(*store, {133});
    PokemonAlbumModel model;
    model.setStore(store.get());
    // The tracked album's card is first and open.
    EXPECT_EQ(model.expanded(), A::eevee);
    const auto first = model.albums().first();
    EXPECT_EQ(first.album, int(A::eevee));
    EXPECT_TRUE(first.open);
    EXPECT_TRUE(first.tracked);
    // The nine include species of generations that are still locked, such as 196 below, so the
    // total does not shrink to what can be caught now.
    EXPECT_EQ(first.count, QStringLiteral("1/9"));

    // Owned ✓, a generation-1 species to find ?, a generation-2 one 🔒.
    QHash<int, QString> marks;
    // Keyed by species id, so the checks do not depend on where a cell sits in the grid.
    for (const PokemonAlbumCell& cell : model.card(int(A::eevee)).cells)
        marks.insert(cell.speciesID, cell.mark);
    EXPECT_EQ(marks.value(133), QStringLiteral("✓"));
    EXPECT_EQ(marks.value(134), QStringLiteral("?"));
    EXPECT_EQ(marks.value(196), QStringLiteral("🔒"));

    // A stone evolution of an open generation: where it lives and how it evolves.
    model.toggleHint(134);
    PokemonAlbumHint h = hint(model, A::eevee);
    EXPECT_TRUE(h.shown);
    EXPECT_EQ(h.text, QStringLiteral("Can appear in"));
    // Must be an ASSERT, because first() on an empty list is invalid.
    ASSERT_EQ(h.terrains.size(), 1);
    EXPECT_EQ(h.terrains.first().title, QStringLiteral("Water"));
    // Only the start and end of the sentence are compared, which leaves the Candy amount free to
    // change without breaking this test.
    EXPECT_TRUE(h.evolution.startsWith(QStringLiteral("Or evolve Eevee: ")));
    EXPECT_TRUE(
        h.evolution.endsWith(QStringLiteral(" Candy + Evolution Stone; requires a spare copy.")));
    // A locked generation: the unlock text instead of terrains.
    model.toggleHint(196);
    h = hint(model, A::eevee);
    EXPECT_TRUE(h.locked);
    EXPECT_EQ(h.text, QStringLiteral("Unlock Gen 2. Album progress never expires."));
    // A first stage has no evolution line; a second tap hides the hint.
    model.toggleHint(133);
    EXPECT_EQ(hint(model, A::eevee).evolution, QString());
    model.toggleHint(133);
    EXPECT_FALSE(hint(model, A::eevee).shown);
    // A species of another album shows no hint in this card.
    model.toggleHint(10);
    EXPECT_FALSE(hint(model, A::eevee).shown);

    // The header closes the open card and forgets the hint; another header opens its card.
    model.toggleCard(int(A::eevee));
    EXPECT_FALSE(model.expanded());
    EXPECT_FALSE(model.hintID());
    model.toggleCard(int(A::forest));
    EXPECT_EQ(model.expanded(), A::forest);

    // The reward row: the forest album previews its cave background.
    const auto reward = model.card(int(A::forest)).reward;
    // This is the background won from the forest album, not the scene of the album called cave.
    // The two rewards are kept in different fields of the progress.
    EXPECT_EQ(reward.habitat, QStringLiteral("cave"));
    EXPECT_EQ(reward.title, QStringLiteral("Album medal + Cave background"));
    EXPECT_EQ(model.card(int(A::eevee)).reward.symbol, QStringLiteral("star.fill"));
}

TEST_F(Albums, CardTextsFollowTheInterfaceLanguage) {
    auto store = makeStore();
    PokemonAlbumModel model;
    model.setStore(store.get());
    // The card is opened before the hint is chosen, since toggling a card can drop the current
    // hint.
    model.toggleCard(int(A::eevee));
    model.toggleHint(196); // generation 2, locked
    const struct {
        AppLang lang;
        const char* track;
        const char* use;
        const char* locked;
        const char* today;
    } table[] = {
        {AppLang::vi, "Theo dõi", "Dùng quà", "Cần mở Gen 2. Tiến độ Album không hết hạn.",
         "Hôm nay"},
        {AppLang::en, "Track", "Use reward", "Unlock Gen 2. Album progress never expires.",
         "Today"},
        {AppLang::de, "Verfolgen", "Belohnung nutzen",
         "Schalte Gen 2 frei. Der Albumfortschritt verfällt nie.", "Heute"},
        {AppLang::es, "Seguir", "Usar recompensa",
         "Desbloquea la Gen 2. El progreso del álbum nunca caduca.", "Hoy"},
    };
    // The model is set up once and only the language changes between rows, so a text cached at
    // setStore or at the tap would show up here as a mismatch.
    for (const auto& row : table) {
        SCOPED_TRACE(int(row.lang));
        setCurrentAppLang(row.lang);
        const auto a = actions(model, A::eevee);
        EXPECT_EQ(a.trackText, QString::fromUtf8(row.track));
        EXPECT_EQ(a.useText, QString::fromUtf8(row.use));
        EXPECT_EQ(hint(model, A::eevee).text, QString::fromUtf8(row.locked));
        EXPECT_EQ(model.todayTitle(), QString::fromUtf8(row.today));
    }
}

TEST_F(Albums, WithoutTrackingTheFirstCardInOrderOpens) {
    auto store = makeStore();
    // The album is completed before the model sees the store, so volcano is already at the top
    // when the model picks a card to open.
    catchAll(*store, species(A::volcano));
    PokemonAlbumModel model;
    model.setStore(store.get());
    EXPECT_EQ(model.expanded(), A::volcano); // complete and unclaimed sorts first
}

// Walks one store through the whole life of an album, so each step relies on the state left by the
// one before. Checks through saved() open a second store on the same file and therefore fail if a
// change stays in memory only.
TEST_F(Albums, TrackHuntClaimAndUseSaveThroughTheStore) {
    auto store = makeStore();
    PokemonAlbumModel model;
    model.setStore(store.get());

    // Incomplete: track is prominent, the claim is shown but disabled.
    PokemonAlbumActions a = actions(model, A::meadow);
    EXPECT_TRUE(a.showTrack);
    EXPECT_TRUE(a.trackProminent);
    EXPECT_EQ(a.trackText, QStringLiteral("Track"));
    EXPECT_FALSE(a.claimed);
    EXPECT_FALSE(a.claimEnabled);
    EXPECT_EQ(a.claimText, QStringLiteral("Claim"));

    model.track(int(A::meadow));
    EXPECT_EQ(saved().goals.trackedAlbum, A::meadow);
    EXPECT_EQ(model.albums().first().album, int(A::meadow));
    a = actions(model, A::meadow);
    EXPECT_EQ(a.trackText, QStringLiteral("Untrack"));
    EXPECT_FALSE(a.trackProminent);
    // The same call is a toggle: the second one clears the tracked album, in the file as well.
    model.track(int(A::meadow));
    EXPECT_FALSE(saved().goals.trackedAlbum);

    // Hunt names the suggested terrain, tracks the album and selects the terrain.
    const auto suggested = store->progress().suggestedTerrain(A::ocean, store->catalog());
    ASSERT_TRUE(suggested);
    a = actions(model, A::ocean);
    EXPECT_TRUE(a.showHunt);
    EXPECT_EQ(a.huntText, QStringLiteral("Hunt in ") + terrainTitle(*suggested));
    model.hunt(int(A::ocean));
    EXPECT_EQ(saved().goals.trackedAlbum, A::ocean);
    EXPECT_EQ(saved().terrain, *suggested);
    EXPECT_EQ(model.expanded(), A::ocean);

    // Complete: only the claim, enabled; claiming saves the album and today's journal.
    catchAll(*store, species(A::starters));
    // The catches go into the store behind the model's back. The next card read must reflect them
    // without another setStore.
    a = actions(model, A::starters);
    EXPECT_FALSE(a.showTrack);
    EXPECT_FALSE(a.showHunt);
    EXPECT_TRUE(a.claimEnabled);
    model.claim(int(A::starters));
    EXPECT_TRUE(saved().expansion.albums.contains(A::starters));
    EXPECT_TRUE(store->progress()
                    .todaySummary(store->now(), store->calendar())
                    .albums.contains(A::starters));
    a = actions(model, A::starters);
    EXPECT_TRUE(a.claimed);
    EXPECT_EQ(model.albums().first().album,
              int(A::ocean)); // still tracked, still first
    // The claimed starters card has dropped to the end, so the seal symbol is looked for on the
    // last card.
    EXPECT_EQ(model.albums().last().symbol, QStringLiteral("checkmark.seal.fill"));

    // Use: the coast background goes up and the button reads "In use", disabled.
    EXPECT_EQ(a.useText, QStringLiteral("Use reward"));
    EXPECT_TRUE(a.useEnabled);
    model.useReward(int(A::starters));
    EXPECT_EQ(saved().expansion.background, PokemonBiome::coast);
    a = actions(model, A::starters);
    EXPECT_EQ(a.useText, QStringLiteral("In use"));
    EXPECT_FALSE(a.useEnabled);

    // A terrain album's scene replaces it.
    catchAll(*store, species(A::cave));
    model.claim(int(A::cave));
    model.useReward(int(A::cave));
    EXPECT_EQ(saved().goals.rewardAlbum, A::cave);
    // With the cave scene on show the coast background no longer counts as in use, so the starters
    // button becomes available again.
    EXPECT_TRUE(actions(model, A::starters).useEnabled);
    EXPECT_FALSE(actions(model, A::cave).useEnabled);
}

TEST_F(Albums, DisabledGameChangesNothingButTrackStillOpensTheCard) {
    auto store = makeStore();
    // Completed while the game is still enabled, so the claim below would succeed if the disabled
    // state did not stop it.
    catchAll(*store, species(A::starters));
    PokemonAlbumModel model;
    model.setStore(store.get());
    // Taken after the catches and just before disabling. Comparing raw bytes catches a change to
    // any saved field, not only those named below.
    const QByteArray before = fileBytes(file);
    store->setEnabled(false);
    model.track(int(A::cave));
    model.hunt(int(A::ocean));
    model.claim(int(A::starters));
    model.selectHintTerrain(int(PokemonTerrain::water));
    // Which card is open belongs to the page, not to the save. Track opened cave, then hunt opened
    // ocean, and the later calls leave it there.
    EXPECT_EQ(model.expanded(), A::ocean);
    EXPECT_EQ(fileBytes(file), before);
    EXPECT_FALSE(store->progress().goals.trackedAlbum);
    EXPECT_FALSE(store->progress().expansion.albums.contains(A::starters));
}

// --- The daily journal ----------------------------------------------------------------

PokemonDailySummary summaryOf(int speciesCount) {
    // Builds a day with ids 1 to speciesCount, each caught once except 25, caught three times. The
    // total must agree with that: 30 species give 30 + 2 = 32 catches, while 10 species give 10.
    PokemonDailySummary s;
    s.day = QStringLiteral("2026-01-01");
    for (int id = 1; id <= speciesCount; ++id)
        s.species.insert(id, id == 25 ? 3 : 1);
    s.catches = speciesCount + (speciesCount >= 25 ? 2 : 0);
    return s;
}

TEST_F(Albums, JournalLines) {
    const PokemonCatalog catalog = makeStore()->catalog();

    PokemonToday::Lines empty = PokemonToday::lines(summaryOf(0), catalog, false);
    EXPECT_EQ(empty.caught, QStringLiteral("0 caught"));
    EXPECT_EQ(empty.newSpecies, QStringLiteral("0 new species"));
    EXPECT_EQ(empty.shiny, QStringLiteral("0 Shiny"));
    EXPECT_EQ(empty.startHint, QStringLiteral("Catch a Pokémon to start today's journal."));
    EXPECT_TRUE(empty.items.isEmpty());
    EXPECT_TRUE(empty.albums.isEmpty());

    struct Case {
        int species;
        bool exporting;
        qsizetype items;
        QString note;
    };
    // The image is limited to 60 species and the page is not. 75 species exported give 60 items
    // and a note, 75 on the page give all 75, and exactly 60 exported fit without a note.
    for (const Case& c :
         {Case{75, true, 60, QStringLiteral("Showing 60/75 species in this image.")},
          Case{75, false, 75, QString()}, Case{60, true, 60, QString()}}) {
        const PokemonToday::Lines l =
            PokemonToday::lines(summaryOf(c.species), catalog, c.exporting);
        EXPECT_EQ(l.items.size(), c.items) << c.species << c.exporting;
        EXPECT_EQ(l.note, c.note) << c.species << c.exporting;
        EXPECT_EQ(l.items.first().speciesID, 1);
        // Ids start at 1 without gaps, so the last id shown equals the number of items. Keeping
        // the highest ids would end at 75 instead of 60.
        EXPECT_EQ(l.items.last().speciesID, c.items); // the lowest ids, ascending
        EXPECT_TRUE(l.startHint.isEmpty());
    }
    // Index 24 holds id 25, the one species the helper counts three times.
    EXPECT_EQ(PokemonToday::lines(summaryOf(30), catalog, false).items.at(24).caption,
              QStringLiteral("Pikachu ×3"));

    // Unknown species are "Pokémon"; albums are listed by raw value; Vietnamese texts.
    PokemonDailySummary s = summaryOf(0);
    s.species.insert(99999, 2);
    s.catches = 2;
    // Given as starters, cave, eevee but expected as cave, eevee, starters, so the insertion order
    // cannot pass by accident.
    s.albums = {A::starters, A::cave, A::eevee};
    setCurrentAppLang(AppLang::vi);
    const PokemonToday::Lines vi = PokemonToday::lines(s, catalog, true);
    EXPECT_EQ(vi.items.first().caption, QStringLiteral("Pokémon ×2"));
    EXPECT_EQ(vi.caught, QStringLiteral("2 đã bắt"));
    EXPECT_EQ(
        vi.albums,
        QStringLiteral("Album nhận quà: Bí ẩn hang động, Gia đình Eevee, Bộ ba khởi đầu Kanto"));
    // Every interface language reads its own table.
    const struct {
        AppLang lang;
        const char* title;
        const char* save;
        const char* caught;
    } table[] = {
        {AppLang::en, "Today's Pokémon", "Save image", "0 caught"},
        {AppLang::de, "Heutige Pokémon", "Bild speichern", "0 gefangen"},
        {AppLang::ru, "Pokémon за сегодня", "Сохранить изображение", "Поймано: 0"},
    };
    auto store = makeStore();
    PokemonTodayModel model;
    model.setStore(store.get());
    for (const auto& row : table) {
        SCOPED_TRACE(int(row.lang));
        setCurrentAppLang(row.lang);
        const auto view = model.view();
        EXPECT_EQ(view.title, QString::fromUtf8(row.title));
        EXPECT_EQ(view.saveText, QString::fromUtf8(row.save));
        EXPECT_EQ(view.caught, QString::fromUtf8(row.caught));
    }
}

TEST_F(Albums, JournalFollowsTodaysCatches) {
    auto store = makeStore();
    PokemonTodayModel model;
    model.setStore(store.get());
    // Catches are compared with this baseline, so the test does not assume that a new store starts
    // the day at zero.
    const qint64 before = store->progress().todaySummary(store->now(), store->calendar()).catches;
    // The same id twice is two catches of one species: the total rises by 2 and the species gets a
    // single entry marked ×2.
    catchAll(*store, {25, 25});
    const auto v = model.view();
    EXPECT_EQ(v.day, QStringLiteral("2026-01-01"));
    EXPECT_EQ(v.caught, QStringLiteral("%1 caught").arg(before + 2));
    bool found = false;
    for (const PokemonToday::Item& item : v.items)
        found |= item.caption == QStringLiteral("Pikachu ×2");
    EXPECT_TRUE(found);
}

// --- The day recap ----------------------------------------------------------------------

TEST_F(Albums, RecapIsA1200PixelPngNamedByTheDay) {
    auto store = makeStore();
    // The clock is set before the catches so that they and the file name share one day. Half an
    // hour before midnight UTC, a day worked out in a zone further east would already read
    // 2026-03-08.
    clock.setWall(QDateTime(QDate(2026, 3, 7), QTime(23, 30), QTimeZone::utc()));
    catchAll(*store, {1, 4, 7, 25});
    PokemonTodayModel model;
    model.setStore(store.get());
    // Exporting is the first of two steps: it renders the picture, keeps it pending and returns a
    // suggested file name. Nothing reaches the chosen path until saveTodayImage.
    EXPECT_EQ(model.exportTodayImage(), QStringLiteral("pokemon-2026-03-07.png"));
    ASSERT_TRUE(model.hasPendingImage()) << store->errorMessageText().toStdString();

    const QString target = home.path() + QStringLiteral("/recap.png");
    model.saveTodayImage(QUrl::fromLocalFile(target));
    EXPECT_FALSE(model.hasPendingImage());
    QImage png;
    ASSERT_TRUE(png.load(target, "PNG"));
    EXPECT_EQ(png.width(), 1200);
    EXPECT_GT(png.height(), 200);
    // The bound is in points and the picture has two pixels per point, hence the factor of 2.
    EXPECT_LT(png.height(), PokemonToday::kRecapMaxHeightPoints * 2);
    EXPECT_EQ(store->errorMessageText(), QString());
}

TEST_F(Albums, RecapFailuresReachTheStoresErrorAndLeaveNothingBehind) {
    auto store = makeStore();
    PokemonTodayModel model;
    model.setStore(store.get());

    // An unwritable folder: the save message, no file, no temporary.
    model.setRenderer([](PokemonStore&) {
        QImage image(1200, 400, QImage::Format_ARGB32);
        image.fill(Qt::darkBlue);
        return image;
    });
    // Each attempt needs a new export, because a failed save discards the pending picture just as
    // a successful one does.
    ASSERT_FALSE(model.exportTodayImage().isEmpty());
    // A regular file where the folder should be: no user, root included, can write there.
    const QString blocker = home.path() + QStringLiteral("/not-a-folder");
    writeBytes(blocker, "x");
    model.saveTodayImage(QUrl::fromLocalFile(blocker + QStringLiteral("/recap.png")));
    EXPECT_EQ(store->errorMessageText(), QStringLiteral("Could not save the recap."));
    EXPECT_EQ(fileBytes(blocker), QByteArray("x"));
    // Hidden files are listed too, since a leftover temporary could have a name that a plain
    // listing skips.
    EXPECT_EQ(QDir(home.path()).entryList({QStringLiteral("*nbtmp*")}, QDir::Files | QDir::Hidden),
              QStringList());
    EXPECT_FALSE(model.hasPendingImage());

    // Not a local file: refused the same way.
    store->setErrorMessage(std::nullopt);
    ASSERT_FALSE(model.exportTodayImage().isEmpty());
    model.saveTodayImage(QUrl(QStringLiteral("https://example.invalid/recap.png")));
    EXPECT_EQ(store->errorMessageText(), QStringLiteral("Could not save the recap."));

    // Cancelling says nothing and keeps nothing.
    store->setErrorMessage(std::nullopt);
    ASSERT_FALSE(model.exportTodayImage().isEmpty());
    // The error was cleared beforehand, so the empty message below shows that cancelling itself
    // reports nothing.
    model.cancelExport();
    EXPECT_FALSE(model.hasPendingImage());
    EXPECT_EQ(store->errorMessageText(), QString());

    // No picture, or one past the height bound: the render message, no dialog name.
    for (const QSize size : {QSize(), QSize(1200, PokemonToday::kRecapMaxHeightPoints * 2 + 1)}) {
        store->setErrorMessage(std::nullopt);
        // The size is captured by value, so the stored renderer does not refer to the loop
        // variable. The pixels are left unfilled, as only the dimensions matter here.
        model.setRenderer([size](PokemonStore&) {
            return size.isEmpty() ? QImage() : QImage(size, QImage::Format_ARGB32);
        });
        EXPECT_EQ(model.exportTodayImage(), QString());
        EXPECT_EQ(store->errorMessageText(), QStringLiteral("Could not render the recap."));
        EXPECT_FALSE(model.hasPendingImage());
    }
}

} // namespace
