/*
 * Checks the bundled species and mega catalogues against what the game rules take for granted. It
 * decodes them through a store, on a worker and from damaged bytes, and compares the results. It
 * then looks up the species named by albums, gyms and legends, and follows sprite keys from the
 * record through an active mega form. Most tests share the store fixture; the one for damaged
 * input needs just the decoder.
 */
#include "tests/Pokemon/StoreFixture.h"

#include "PokemonKit/PokemonExpansion.h"
#include "PokemonKit/PokemonTerrain.h"
#include "app/Pokemon/Store/PokemonCatalogues.h"

using namespace nimbrel;
using namespace nimbrel::test;

namespace {

using Catalogue = StoreFixture;

TEST_F(Catalogue, BundledCataloguesDecodeWithEverySpeciesOnce) {
    auto store = makeStore();
    ASSERT_EQ(store->catalog().size(), 1025);
    std::set<qint64> ids;
    for (const PokemonSpecies& s : store->catalog()) {
        // insert reports false for an id already in the set, so a duplicate fails here with its
        // number.
        EXPECT_TRUE(ids.insert(s.id).second) << s.id;
        EXPECT_FALSE(s.types.isEmpty()) << s.id;
        EXPECT_EQ(s.stats.size(), 6) << s.id;
    }
    EXPECT_FALSE(store->megaCatalog().isEmpty());
    std::set<QString> stones;
    for (const PokemonMegaStone& stone : store->megaCatalog()) {
        EXPECT_TRUE(stones.insert(stone.id).second) << stone.id.toStdString();
        // A stone refers to its species by id, so the two catalogues must agree or a mega form
        // would have no base species.
        EXPECT_TRUE(store->species(stone.speciesID)) << stone.id.toStdString();
    }
    EXPECT_EQ(store->catalogCount(), store->catalog().size());
}

TEST_F(Catalogue, CataloguesDecodedOnTheWorkerAreTheOnesTheStoreDecodes) {
    // The application decodes the bundled catalogues on a worker at start; the store made
    // from that result holds what a store decoding the bytes itself holds.
    bundledPokemonCatalogues::preload();
    bundledPokemonCatalogues::preload(); // a second start is ignored
    // The result is handed over to the caller, which then moves it into the store; early must not
    // be read after that.
    PokemonCatalogues early = bundledPokemonCatalogues::take();
    auto reference = makeStore();
    PokemonStore store(PokemonStore::Deps{
        clock, scheduler, random, file, {}, {}, QTimeZone::utc(), std::move(early)});
    // The sizes must match before the loop, since one index runs over both lists. The ids are
    // compared by position, so the order has to agree as well.
    ASSERT_EQ(store.catalog().size(), reference->catalog().size());
    for (qsizetype i = 0; i < store.catalog().size(); ++i)
        EXPECT_EQ(store.catalog()[i].id, reference->catalog()[i].id) << i;
    EXPECT_EQ(store.megaCatalog().size(), reference->megaCatalog().size());
    // Taken once; later calls decode again rather than hand out nothing.
    EXPECT_EQ(bundledPokemonCatalogues::take().species.size(), reference->catalog().size());
}

TEST(PokemonCatalogues, OneThatDoesNotDecodeComesBackEmptyAndTheOtherStays) {
    // The real bundled bytes serve as the good halves, so an empty result in a mixed case can come
    // only from the broken half.
    const QByteArray species = PokemonStore::bundledCatalog();
    const QByteArray mega = PokemonStore::bundledMegaCatalog();
    const struct {
        const char* name;
        QByteArray species, mega;
        bool speciesEmpty, megaEmpty;
    } cases[] = {
        {"both good", species, mega, false, false},
        {"species broken", "{not json", mega, true, false},
        {"mega broken", species, "[1, 2", false, true},
        {"both empty", {}, {}, true, true},
    };
    for (const auto& c : cases) {
        // The two inputs are decoded independently: a cut-off mega list such as "[1, 2" leaves the
        // species complete, and the other way round. Failure shows as an empty list, with no
        // exception or error value.
        const PokemonCatalogues out = decodePokemonCatalogues(c.species, c.mega);
        EXPECT_EQ(out.species.isEmpty(), c.speciesEmpty) << c.name;
        EXPECT_EQ(out.mega.isEmpty(), c.megaEmpty) << c.name;
    }
}

TEST_F(Catalogue, TheRulesFixedSpeciesAreThereWithTheirTypesAndFlags) {
    auto store = makeStore();
    // The albums' species exist; each terrain album's species live on that terrain.
    const std::pair<PokemonAlbum, std::optional<PokemonTerrain>> albums[] = {
        {PokemonAlbum::starters, std::nullopt},
        {PokemonAlbum::eevee, std::nullopt},
        {PokemonAlbum::forest, PokemonTerrain::forest},
        {PokemonAlbum::ocean, PokemonTerrain::water},
        {PokemonAlbum::mountain, PokemonTerrain::mountain},
        {PokemonAlbum::volcano, PokemonTerrain::volcano},
        {PokemonAlbum::cave, PokemonTerrain::cave},
        {PokemonAlbum::meadow, PokemonTerrain::meadow},
    };
    // Albums without a terrain are checked only for species that exist and are not legendary; the
    // others must also match their terrain by the same rule the game code uses.
    for (const auto& [album, terrain] : albums) {
        for (qint64 id : species(album)) {
            const PokemonSpecies* s = store->species(id);
            // The lookup gives null for an unknown id, so the test stops before the pointer is
            // used.
            ASSERT_TRUE(s) << id;
            EXPECT_FALSE(s->legendary) << id;
            if (terrain) {
                EXPECT_TRUE(matches(*terrain, *s)) << id;
            }
        }
    }
    // Each gym's opponents share its type.
    const std::pair<PokemonGym, const char*> gyms[] = {{PokemonGym::rock, "rock"},
                                                       {PokemonGym::water, "water"},
                                                       {PokemonGym::electric, "electric"}};
    for (const auto& [gym, type] : gyms) {
        for (qint64 id : opponents(gym)) {
            const PokemonSpecies* s = store->species(id);
            ASSERT_TRUE(s) << id;
            // A species may have two types; it is enough that the gym's type is among them.
            EXPECT_TRUE(s->types.contains(QLatin1String(type))) << id;
        }
    }
    // The three legends of the trails.
    const std::pair<PokemonLegend, const char*> legends[] = {{PokemonLegend::articuno, "ice"},
                                                             {PokemonLegend::zapdos, "electric"},
                                                             {PokemonLegend::moltres, "fire"}};
    for (const auto& [legend, type] : legends) {
        // The enum's raw value is itself the species id, so renumbering the legends would point
        // them at other species.
        const PokemonSpecies* s = store->species(rawValue(legend));
        ASSERT_TRUE(s);
        EXPECT_TRUE(s->legendary);
        EXPECT_EQ(s->generation, 1);
        EXPECT_TRUE(s->types.contains(QLatin1String(type)));
        EXPECT_TRUE(s->types.contains(QLatin1String("flying")));
    }
}

TEST_F(Catalogue, SpriteKeysFollowTheCatalogueAndTheActiveMegaForm) {
    auto store = makeStore();
    EXPECT_EQ(store->spriteKey({25, false}, true), QStringLiteral("25"));
    // An id missing from the catalogue still gives a key, built from the number and the shiny
    // suffix, so building the key needs no species entry.
    EXPECT_EQ(store->spriteKey({99999, true}, false), QStringLiteral("99999-shiny"));
    const PokemonMegaStone& stone = store->megaCatalog().first();
    // The species is recorded and the stone collected before the form is set. The lambda returns
    // the result of setMega, and the ASSERT on commit keeps the key checks from running on a
    // record without the form.
    ASSERT_TRUE(store->commit([&](PokemonProgress& p) {
        p.record({stone.speciesID, true}, true, store->now(), PokemonCalendar::utc());
        p.collectStone(stone.id);
        return p.setMega(stone, {stone.speciesID, true});
    }));
    // With the flag true the key uses the sprite id of the active mega form; with false it stays
    // with the species id. The shiny suffix is added in both cases.
    EXPECT_EQ(store->spriteKey({stone.speciesID, true}, true),
              QString::number(stone.spriteID) + QStringLiteral("-shiny"));
    EXPECT_EQ(store->spriteKey({stone.speciesID, true}, false),
              QString::number(stone.speciesID) + QStringLiteral("-shiny"));
    // The form was set on the shiny identity, so the normal one of the same species has none.
    EXPECT_EQ(store->megaForm({stone.speciesID, false}), std::nullopt);
    // An active entry naming a stone the catalogue lacks gives no form.
    PokemonProgress odd = store->progress();
    // Written straight into the map, past setMega, to get a record whose stone id has no catalogue
    // entry. The key "25" stands for the normal identity looked up below.
    odd.activeMega.insert(QStringLiteral("25"), QStringLiteral("no-such-stone"));
    store->publishProgress(odd);
    EXPECT_EQ(store->megaForm({25, false}), std::nullopt);
}

} // namespace
