// The journey's eggs and buddy pages through the models their views use: the egg cards and
// their two actions, the buddy's cooldowns, name, gift and reaction on a manual clock, the
// milestones card and the rank labels, and the egg's wobble.
#include "tests/Pokemon/StoreFixture.h"

#include "app/Localization/CurrentLanguage.h"
#include "app/Pokemon/Art/PokemonEggArt.h"
#include "app/Pokemon/Journey/PokemonBuddyMilestonesModel.h"
#include "app/Pokemon/Journey/PokemonBuddyRank.h"
#include "app/Pokemon/Journey/PokemonJourneyBuddyModel.h"
#include "app/Pokemon/Journey/PokemonJourneyEggsModel.h"
#include "app/Pokemon/Journey/PokemonJourneyModel.h"
#include "tests/PokemonKit/support/PokemonTestDoubles.h"

#include <QQuickItem>
#include <QQuickWindow>

#include <cmath>

using namespace nimbrel;
using namespace nimbrel::test;

namespace {

// The id source is static, so one source serves the calls from the tests that build a bare record.
// It outlives the returned records, and its state runs on from call to call instead of starting
// over.
PokemonProgress newProgress() {
    static SequentialUuidSource uuids;
    return PokemonProgress(uuids);
}

// Builds an egg of a normal variant, not a shiny one. The id is random, so tests read it back from
// the record they put the egg in rather than expect a fixed value.
PokemonEgg egg(qint64 speciesID, qint64 required, qint64 caught) {
    PokemonEgg e;
    e.id = QUuid::createUuid();
    e.pokemon = {speciesID, false};
    e.requiredCatches = required;
    e.caughtCount = caught;
    return e;
}

// GoogleTest builds a new fixture for each test, so a store, a journey and both page models start
// afresh every time. The language is set for the whole process: English for the expected texts,
// then Vietnamese again when the fixture goes.
struct Journey : StoreFixture {
    Journey() { setCurrentAppLang(AppLang::en); }
    ~Journey() override { setCurrentAppLang(AppLang::vi); }

    // The two page models get no store of their own. They reach it through the one journey they
    // share, which is also where the search, the nickname field, the picker flag and the reaction
    // live.
    void SetUp() override {
        store = makeStore();
        journey.setStore(store.get());
        eggs.setJourney(&journey);
        buddy.setJourney(&journey);
    }
    // Edits the record through the store's own commit, which succeeds even while the game is
    // switched off. A failed ASSERT here leaves this helper only; the test that called it runs on.
    void change(const std::function<void(PokemonProgress&)>& edit) {
        ASSERT_TRUE(store->commit([&](PokemonProgress& p) {
            edit(p);
            return true;
        }));
    }
    // Catches the variant at the store's manual time. Choosing a buddy needs this first, because a
    // variant that is not owned is refused.
    void own(PokemonIdentity pokemon) {
        change([&](PokemonProgress& p) {
            p.record(pokemon, true, store->now(), PokemonCalendar::utc());
        });
    }
    // A buddy with these hearts and berries, its gift clock started now.
    void makeBuddy(PokemonIdentity pokemon, qint64 hearts = 0, qint64 berries = 5) {
        // The order matters. Owning comes before choosing, or the choice is refused, and hearts
        // and berries are written last so that the test's numbers are the ones that stand.
        own(pokemon);
        buddy.choose(PokemonJourneyModel::identityValue(pokemon));
        change([&](PokemonProgress& p) {
            p.adventure.hearts[pokemon.id()] = hearts;
            p.adventure.berries = berries;
        });
    }
    // Moves the store's clock and the page's clock together.
    void wait(double seconds) {
        // The tests count in seconds and the fixture's clock in milliseconds. This fixture does
        // not activate the journey, so its once-a-second tick is not running; without the explicit
        // tick the page would go on judging cooldowns by the old time.
        advance(int(seconds * 1000));
        journey.tick();
    }
    PokemonJourneyBuddyInfo view() const { return buddy.view(); }

    // Members are destroyed in reverse order, so the page models go first, then the journey, and
    // the store last. Keep the store on top, or the models would outlive what they point to.
    std::unique_ptr<PokemonStore> store;
    PokemonJourneyModel journey;
    PokemonJourneyEggsModel eggs;
    PokemonJourneyBuddyModel buddy;
};

// --- Eggs ----------------------------------------------------------------------------------

TEST(JourneyEggCards, TitleCaptionAndButtonFollowTheEggAndTheIncubator) {
    // This is a plain TEST without the fixture, so it sets the language by hand and puts
    // Vietnamese back at its end.
    setCurrentAppLang(AppLang::en);
    PokemonProgress p = newProgress();
    // The eggs cover the cases in bag order: untouched, part way in the incubator, ready with 10,
    // part way outside the incubator, ready with 5. The needed catches also decide the title: 5
    // gives a mystery egg, 7 and 10 give a rare one.
    p.adventure.eggs = {egg(1, 5, 0), egg(4, 5, 2), egg(7, 10, 10), egg(10, 7, 3), egg(13, 5, 5)};
    p.adventure.incubating = p.adventure.eggs[1].id;
    struct Row {
        QString title, caption, button;
        double fraction;
        bool ready, prominent, enabled;
    };
    // The fraction is caught over required, so 2 of 5 gives 0.4 and 3 of 7 gives 3/7. Just the egg
    // in the incubator that is not ready has a disabled button; ready eggs can be hatched from
    // outside the incubator.
    const Row rows[] = {
        {"Mystery egg", "0/5 Pokémon caught", "Incubate", 0.0, false, false, true},
        {"Mystery egg", "2/5 Pokémon caught", "Incubating", 0.4, false, false, false},
        {"Rare egg", "10/10 Pokémon caught", "Hatch", 1.0, true, true, true},
        {"Rare egg", "3/7 Pokémon caught", "Incubate", 3.0 / 7.0, false, false, true},
        {"Mystery egg", "5/5 Pokémon caught", "Hatch", 1.0, true, true, true},
    };
    const QList<PokemonJourneyEggs::EggCard> cards = PokemonJourneyEggs::cards(p);
    // The sizes must match before the loop, which indexes the rows by card; a longer list of cards
    // would read past the array.
    ASSERT_EQ(cards.size(), std::size(rows));
    for (qsizetype i = 0; i < cards.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cards[i].id, p.adventure.eggs[i].id);
        EXPECT_EQ(cards[i].title, rows[i].title);
        EXPECT_EQ(cards[i].caption, rows[i].caption);
        EXPECT_EQ(cards[i].buttonTitle, rows[i].button);
        EXPECT_DOUBLE_EQ(cards[i].fraction, rows[i].fraction);
        EXPECT_EQ(cards[i].ready, rows[i].ready);
        EXPECT_EQ(cards[i].prominent, rows[i].prominent);
        EXPECT_EQ(cards[i].enabled, rows[i].enabled);
    }
    // A ready egg in the incubator still offers hatching.
    p.adventure.incubating = p.adventure.eggs[4].id;
    // Readiness outranks the incubator: this egg has 5 of 5, so its button does not turn into the
    // disabled "Incubating" one, which would leave it impossible to hatch.
    EXPECT_EQ(PokemonJourneyEggs::cards(p)[4].button, PokemonJourneyEggs::EggButton::hatch);
    setCurrentAppLang(AppLang::vi);
}

TEST_F(Journey, EmptyBagShowsTheNoteAndTheHatchedCount) {
    // The bag and the incubator are emptied explicitly, so the test does not depend on what a new
    // store starts with. The count of 3 asks for the plural text; the hatching test below covers
    // the singular.
    change([](PokemonProgress& p) {
        p.adventure.eggs.clear();
        p.adventure.incubating.reset();
        p.adventure.hatched = 3;
    });
    const auto header = eggs.header();
    EXPECT_TRUE(header.empty);
    EXPECT_EQ(header.hatched, QStringLiteral("3 eggs hatched"));
    EXPECT_EQ(header.emptyText, QStringLiteral("Send an expedition to find more eggs."));
    EXPECT_TRUE(eggs.eggs().isEmpty());
}

TEST_F(Journey, IncubatingMovesTheIncubatorAndSavesIt) {
    change([](PokemonProgress& p) {
        p.adventure.eggs = {egg(1, 5, 2), egg(4, 10, 0)};
        p.adventure.incubating = p.adventure.eggs[0].id;
    });
    // The ids are copied out before the press, since they are random and the record they come from
    // changes with it.
    const QUuid first = store->progress().adventure.eggs[0].id;
    const QUuid second = store->progress().adventure.eggs[1].id;
    // The button sends its egg's id as text without braces. The same press incubates or hatches
    // depending on the egg, and here 0 of 10 catches means incubating.
    eggs.press(second.toString(QUuid::WithoutBraces));
    EXPECT_EQ(store->progress().adventure.incubating, second);
    // A second store built over the same file reads the new incubator id, so the press reached the
    // file and not just the first store's memory.
    EXPECT_EQ(makeStore()->progress().adventure.incubating, second); // saved
    // The former incubator egg offers incubating again and keeps its progress.
    const auto cards = eggs.eggs();
    // The cards keep the bag's order when the incubator moves, so index 0 is still the first egg.
    EXPECT_EQ(cards[0].buttonTitle, QStringLiteral("Incubate"));
    EXPECT_EQ(cards[0].caption, QStringLiteral("2/5 Pokémon caught"));
    EXPECT_FALSE(cards[1].enabled);

    // With the game switched off nothing changes.
    store->setEnabled(false);
    // If this press were accepted, the incubator would go back to the first egg, so an unchanged
    // id proves the refusal.
    eggs.press(first.toString(QUuid::WithoutBraces));
    EXPECT_EQ(store->progress().adventure.incubating, second);
}

TEST_F(Journey, HatchingAReadyEggCelebratesItsPokemon) {
    // Two eggs stay behind after the hatching, which makes it visible which of them the incubator
    // takes next. The hatched count starts at 0 so that one hatching gives exactly 1.
    change([](PokemonProgress& p) {
        p.adventure.eggs = {egg(25, 5, 5), egg(4, 10, 3), egg(7, 5, 1)};
        p.adventure.incubating = p.adventure.eggs[0].id;
        p.adventure.hatched = 0;
    });
    const QUuid ready = store->progress().adventure.eggs[0].id;
    const QUuid next = store->progress().adventure.eggs[1].id;

    // A button of an egg that is not ready never hatches it.
    eggs.hatch(next);
    EXPECT_FALSE(store->celebration());

    eggs.press(ready.toString(QUuid::WithoutBraces));
    // Taken after the press, so it reads the record as the hatching left it.
    const PokemonAdventure& adventure = store->progress().adventure;
    EXPECT_EQ(adventure.eggs.size(), 2);
    EXPECT_EQ(adventure.hatched, 1);
    // The freed incubator goes to the first egg left in the bag, the one with 3 of 10, and not to
    // the one behind it.
    EXPECT_EQ(adventure.incubating, next);
    // The extra parentheses are needed: without them the preprocessor would split the braces at
    // the comma and pass the macro too many arguments.
    EXPECT_EQ(store->celebration(), (PokemonIdentity{25, false}));
    EXPECT_TRUE(store->celebrationFromEgg());
    EXPECT_GE(store->progress().ownedCount({25, false}), 1);
    EXPECT_EQ(eggs.header().hatched, QStringLiteral("1 egg hatched"));
}

TEST_F(Journey, HatchingIsRefusedWhileTheGameIsOff) {
    // The egg has 5 of 5 catches and hatching needs no incubator, so the switched-off game is the
    // one thing left that can stop it.
    change([](PokemonProgress& p) {
        p.adventure.eggs = {egg(25, 5, 5)};
        p.adventure.incubating.reset();
    });
    store->setEnabled(false);
    eggs.press(store->progress().adventure.eggs[0].id.toString(QUuid::WithoutBraces));
    EXPECT_EQ(store->progress().adventure.eggs.size(), 1);
    EXPECT_FALSE(store->celebration());
}

// --- Buddy ---------------------------------------------------------------------------------

TEST_F(Journey, WithoutABuddyThePageChoosesOneAndFillsTheNickname) {
    // No buddy has been chosen in this new store, so the page is in choosing mode without the
    // picker being asked for.
    EXPECT_TRUE(view().choosing);
    EXPECT_EQ(view().chooseTitle, QStringLiteral("Choose your island buddy"));

    // A variant not owned is refused and the page stays in choosing mode.
    buddy.choose(PokemonJourneyModel::identityValue({25, false}));
    EXPECT_FALSE(store->progress().adventure.buddy);

    own({25, false});
    // Nicknames are stored under the variant's id. "25" is the normal Pikachu; the shiny one has a
    // name of its own under "25-shiny".
    change([](PokemonProgress& p) { p.adventure.nicknames.insert("25", "Sparky"); });
    // The picker is opened by hand so that the next checks can show the choice closing it and
    // copying the stored name into the nickname field.
    journey.setPickingBuddy(true);
    buddy.choose(PokemonJourneyModel::identityValue({25, false}));
    EXPECT_EQ(store->progress().adventure.buddy, (PokemonIdentity{25, false}));
    EXPECT_FALSE(journey.pickingBuddy());
    EXPECT_EQ(journey.nickname(), QStringLiteral("Sparky"));
    const auto v = view();
    EXPECT_FALSE(v.choosing);
    EXPECT_EQ(v.name, QStringLiteral("Sparky"));
    EXPECT_EQ(v.rankTitle, QStringLiteral("New buddy"));

    // Changing the buddy opens the picker with an empty search; the same choice returns.
    journey.setSearch("pika");
    buddy.changeBuddy();
    EXPECT_TRUE(journey.pickingBuddy());
    // A search left over from before would open the picker already filtered and could hide the
    // variant the user wants.
    EXPECT_TRUE(journey.search().isEmpty());
    EXPECT_TRUE(view().choosing);
    // Choosing the present buddy again must still close the picker; if it were skipped as no
    // change, the page would be stuck in choosing mode.
    buddy.choose(PokemonJourneyModel::identityValue({25, false}));
    EXPECT_FALSE(view().choosing);
}

TEST_F(Journey, PetAndFeedFollowTheirCooldownsFromThePagesClock) {
    // Two berries allow two feedings: one to start the cooldown and one later to run out.
    makeBuddy({1, false}, 0, 2);
    struct Step {
        const char* what;
        double wait;
        bool petEnabled, feedEnabled;
    };
    // Pet every 30 minutes, feed every hour while berries last.
    EXPECT_TRUE(view().petEnabled);
    EXPECT_TRUE(view().feedEnabled);
    buddy.pet();
    buddy.feed();
    // The waits add up: 1799 s, 1800 s, 3599 s and 3600 s after the interactions. Each limit is
    // tried one second before and exactly on it, so a button comes back at the full time and not
    // after it.
    const Step steps[] = {
        {"right after", 0, false, false},  {"29:59 later", 1799, false, false},
        {"30:00 later", 1, true, false},   {"59:59 later", 1799, true, false},
        {"one hour later", 1, true, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        wait(step.wait);
        EXPECT_EQ(view().petEnabled, step.petEnabled);
        EXPECT_EQ(view().feedEnabled, step.feedEnabled);
    }
    // One petting gives 1 heart and one feeding gives 3, which makes 4. The loop above just looked
    // at the buttons.
    EXPECT_EQ(store->progress().buddyHearts({1, false}), 4);
    EXPECT_EQ(view().hearts, QStringLiteral("♥ 4 friendship points"));
    buddy.feed();
    EXPECT_EQ(view().feedTitle, QStringLiteral("Feed · 0 Berries"));
    // The hour lets the feeding cooldown run out, so the empty berry bag is the sole reason left
    // for the disabled button.
    wait(3600);
    EXPECT_FALSE(view().feedEnabled); // no berry left
    EXPECT_EQ(store->adventureNoticeText(),
              QStringLiteral("♥ Your Pokémon loved the treat! +3 hearts"));
}

TEST_F(Journey, AReactionLastsOnePointFourSecondsFromEachInteraction) {
    makeBuddy({1, false});
    // Set explicitly, so the sprite's bump does not depend on the model's default.
    journey.setReduceMotion(false);
    buddy.pet();
    EXPECT_TRUE(journey.showingReaction());
    EXPECT_TRUE(view().bump);
    EXPECT_EQ(store->adventureNoticeText(),
              QStringLiteral("♥ Your Pokémon jumps with joy! +1 heart"));
    // The test advances the clock without a tick here, because the reaction ends by a scheduled
    // callback and not by the page's once-a-second time.
    advance(1000);
    // This feeding comes 1.0 s after the petting and does not cancel the petting's reset. At 1.4 s
    // the reaction goes, although the feeding is then just 0.4 s old.
    buddy.feed();
    // The first reset still comes at its own time.
    advance(400);
    EXPECT_FALSE(journey.showingReaction());
    // With reduce motion the rank symbol shows but the sprite stays put.
    journey.setReduceMotion(true);
    // Half an hour ends the petting cooldown, or the next petting would be refused. It also lets
    // the feeding's pending reset pass, which could otherwise cut the next reaction short.
    wait(1800);
    buddy.pet();
    EXPECT_TRUE(view().reaction);
    EXPECT_FALSE(view().bump);
    advance(1400);
    EXPECT_FALSE(journey.showingReaction());
}

TEST_F(Journey, SavingANameTrimsItAndCutsItToTwentyFourCharacters) {
    makeBuddy({4, false});
    // Three emoji joined by zero-width joiners, shown as one picture but stored as 8 UTF-16 units.
    // It shows that the limit counts characters as a reader sees them: 24 families are kept, which
    // is 192 units. A cut by units would tear one apart.
    const QString family = QStringLiteral("👨‍👩‍👧");
    struct Row {
        const char* what;
        QString typed, stored, shown;
    };
    // Spaces at both ends go, and a name of spaces alone leaves nothing, so the page falls back to
    // the species name. A letter with its combining accent is two units but counts once, so 25 of
    // them are cut to 24.
    const Row rows[] = {
        {"plain", "  Ember  ", "Ember", "Ember"},
        {"only spaces", "   ", "", "Charmander"},
        {"thirty letters", QString(30, QLatin1Char('a')), QString(24, QLatin1Char('a')),
         QString(24, QLatin1Char('a'))},
        {"thirty emoji", family.repeated(30), family.repeated(24), family.repeated(24)},
        {"combining marks", QStringLiteral("e\u0301").repeated(25),
         QStringLiteral("e\u0301").repeated(24), QStringLiteral("e\u0301").repeated(24)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Saving takes no argument: it reads the journey's field, so the typed text must be there
        // first.
        journey.setNickname(row.typed);
        buddy.saveName();
        // A missing entry also reads as an empty string here, so the row of spaces accepts either
        // way of storing no name.
        EXPECT_EQ(store->progress().adventure.nicknames.value("4"), row.stored);
        EXPECT_EQ(view().name, row.shown);
        EXPECT_EQ(journey.nickname(), row.typed); // the field keeps what was typed
    }
}

TEST_F(Journey, TheGiftNeedsFiveHeartsAndItsTime) {
    // Four hearts are one short of the five the gift needs, so the time and the hearts can be
    // tested apart.
    makeBuddy({7, false}, 4);
    // The first choice started the clock four hours ahead.
    EXPECT_EQ(view().giftCountdown, QStringLiteral("4:00:00"));
    // Four hours are 14,400 s. Stopping 61 s early leaves one minute and one second, which is
    // written without an hour part or a leading zero.
    wait(14'400 - 61);
    EXPECT_EQ(view().giftCountdown, QStringLiteral("1:01"));
    wait(61);
    EXPECT_TRUE(view().giftCountdown.isEmpty());
    EXPECT_FALSE(view().claimEnabled); // 4 hearts
    // The time is up but the hearts are short. The claim is called past its disabled button, and
    // the absence of a notice shows that the model refuses it too.
    buddy.claimGift();
    EXPECT_FALSE(store->adventureNotice());

    change([](PokemonProgress& p) { p.adventure.hearts["7"] = 5; });
    EXPECT_TRUE(view().claimEnabled);
    const qint64 berries = store->progress().adventure.berries;
    buddy.claimGift();
    // The gift adds 2 berries, and the claim starts the next four hours at once, so the button is
    // disabled again although the hearts still suffice.
    EXPECT_EQ(store->progress().adventure.berries, berries + 2);
    EXPECT_EQ(store->adventureNoticeText(),
              QStringLiteral("Received balls and 2 Berries from your buddy."));
    EXPECT_FALSE(view().claimEnabled);
    EXPECT_EQ(view().giftCountdown, QStringLiteral("4:00:00"));

    // No gift time stored: never claimable, no countdown.
    change([](PokemonProgress& p) { p.adventure.buddyGiftAt.reset(); });
    EXPECT_FALSE(view().claimEnabled);
    EXPECT_TRUE(view().giftCountdown.isEmpty());
}

TEST(JourneyBuddyScene, TheSceneFollowsTheRewardAlbumElseTheBackdrop) {
    struct Row {
        std::optional<PokemonAlbum> album;
        PokemonBiome background;
        PokemonDecoration decoration;
        const char *habitat, *type, *symbol;
    };
    // Without a reward album the chosen background decides. With one the album wins: volcano gives
    // the mountain although the background is the coast. The decoration's symbol depends on
    // neither of them.
    const Row rows[] = {
        {std::nullopt, PokemonBiome::coast, PokemonDecoration::leaves, "sea", "water", "leaf.fill"},
        {std::nullopt, PokemonBiome::cave, PokemonDecoration::flowers, "cave", "ghost",
         "camera.macro"},
        {PokemonAlbum::volcano, PokemonBiome::coast, PokemonDecoration::stars, "mountain", "fire",
         "star.fill"},
        {PokemonAlbum::meadow, PokemonBiome::forest, PokemonDecoration::leaves, "grassland",
         "normal", "leaf.fill"},
    };
    for (const Row& row : rows) {
        PokemonProgress p = newProgress();
        p.goals.rewardAlbum = row.album;
        p.expansion.background = row.background;
        const auto [habitat, type] = PokemonJourneyBuddy::backdrop(p);
        EXPECT_EQ(habitat, row.habitat);
        EXPECT_EQ(type, row.type);
        EXPECT_EQ(PokemonJourneyBuddy::decorationSymbol(row.decoration), row.symbol);
    }
}

TEST(JourneyBuddyCountdown, WholeSecondsRoundedUp) {
    // Rounding up keeps "0:00" away while any time is left. The hour part is chosen after
    // rounding: 3599.5 s becomes 3600 and shows as "1:00:00". Negative time counts as zero.
    EXPECT_EQ(PokemonJourneyBuddy::countdown(0.2), QStringLiteral("0:01"));
    EXPECT_EQ(PokemonJourneyBuddy::countdown(59), QStringLiteral("0:59"));
    EXPECT_EQ(PokemonJourneyBuddy::countdown(3599), QStringLiteral("59:59"));
    EXPECT_EQ(PokemonJourneyBuddy::countdown(3599.5), QStringLiteral("1:00:00"));
    EXPECT_EQ(PokemonJourneyBuddy::countdown(3601), QStringLiteral("1:00:01"));
    EXPECT_EQ(PokemonJourneyBuddy::countdown(-5), QStringLiteral("0:00"));
}

// --- Milestones and ranks ------------------------------------------------------------------

TEST(BuddyRanks, TitlesAndSymbols) {
    struct Row {
        PokemonBuddyRank rank;
        const char *vi, *en, *icon;
    };
    const Row rows[] = {
        {PokemonBuddyRank::new_, "Mới quen", "New buddy", "heart.fill"},
        {PokemonBuddyRank::good, "Bạn tốt", "Good buddy", "heart.fill"},
        {PokemonBuddyRank::great, "Thân thiết", "Great buddy", "heart.circle.fill"},
        {PokemonBuddyRank::best, "Bạn tri kỷ", "Best buddy", "rosette"},
    };
    for (const Row& row : rows) {
        // The title is looked up at the call, so the language is switched twice within each row.
        // The symbol is the same in both languages and is checked once.
        setCurrentAppLang(AppLang::vi);
        EXPECT_EQ(PokemonBuddyRanks::title(row.rank), QString::fromUtf8(row.vi));
        setCurrentAppLang(AppLang::en);
        EXPECT_EQ(PokemonBuddyRanks::title(row.rank), QString::fromUtf8(row.en));
        EXPECT_EQ(PokemonBuddyRanks::icon(row.rank), row.icon);
    }
    setCurrentAppLang(AppLang::vi);
}

TEST(BuddyMilestoneCard, RankTrackAndClaimFollowTheHearts) {
    setCurrentAppLang(AppLang::en);
    const PokemonIdentity pikachu{25, false};
    struct Row {
        qint64 hearts;
        std::set<qint64> paid;
        const char *rank, *icon, *claim;
        bool hasNext;
        double fraction;
        const char* next;
    };
    // The fraction runs between the present rank's threshold and the next one: 65 hearts give (65
    // - 30) / (100 - 30) = 0.5, and a rank just reached starts at 0. The text beside it shows the
    // total, 65/100. The offered claim is the lowest milestone reached and not yet paid, so 30
    // hearts with nothing paid offer 5 first.
    const Row rows[] = {
        {0, {}, "New buddy", "heart.fill", "", true, 0.0, "0/5 ♥ · Good buddy"},
        {5,
         {},
         "Good buddy",
         "heart.fill",
         "Claim milestone 5 ♥",
         true,
         0.0,
         "5/30 ♥ · Great buddy"},
        {30,
         {},
         "Great buddy",
         "heart.circle.fill",
         "Claim milestone 5 ♥",
         true,
         0.0,
         "30/100 ♥ · Best buddy"},
        {65,
         {5},
         "Great buddy",
         "heart.circle.fill",
         "Claim milestone 30 ♥",
         true,
         0.5,
         "65/100 ♥ · Best buddy"},
        {120, {5, 30, 100}, "Best buddy", "rosette", "", false, 0.0, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.hearts);
        PokemonProgress p = newProgress();
        p.adventure.hearts[pikachu.id()] = row.hearts;
        p.goals.buddyRewards[pikachu.id()] = row.paid;
        const PokemonBuddyMilestones::Card c = PokemonBuddyMilestones::card(p, pikachu);
        EXPECT_EQ(c.rankTitle, QString::fromUtf8(row.rank));
        EXPECT_EQ(c.rankIcon, row.icon);
        EXPECT_EQ(c.claimTitle, QString::fromUtf8(row.claim));
        // An empty claim text in the row stands for no reward, so the title and the reward must
        // appear and vanish together.
        EXPECT_EQ(c.reward.has_value(), *row.claim != '\0');
        EXPECT_EQ(c.hasNext, row.hasNext);
        EXPECT_DOUBLE_EQ(c.fraction, row.fraction);
        EXPECT_EQ(c.nextText, QString::fromUtf8(row.next));
        EXPECT_FALSE(c.note.isEmpty());
    }
    // A new record, since the loop's records are gone. The language is left at Vietnamese, the
    // state that the other tests also return to.
    PokemonProgress p = newProgress();
    p.adventure.hearts[pikachu.id()] = 5;
    setCurrentAppLang(AppLang::vi);
    EXPECT_EQ(PokemonBuddyMilestones::card(p, pikachu).claimTitle,
              QStringLiteral("Nhận quà mốc 5 ♥"));
}

TEST_F(Journey, MilestonesAreClaimedLowestFirst) {
    // Thirty hearts reach two milestones, 5 and 30, so there are exactly two claims to make.
    makeBuddy({25, false}, 30);
    PokemonBuddyMilestonesModel card;
    card.setStore(store.get());
    card.setPokemon(PokemonJourneyModel::identityValue({25, false}));
    EXPECT_EQ(card.view().claimTitle, QStringLiteral("Claim milestone 5 ♥"));
    // The starting number is read first and the later checks are relative to it, because the store
    // may begin with balls. The two claims add 2 great balls each, 4 in total.
    const qint64 great = store->progress().ballInventory.value("great");
    card.claim();
    EXPECT_EQ(store->progress().ballInventory.value("great"), great + 2);
    EXPECT_EQ(card.view().claimTitle, QStringLiteral("Claim milestone 30 ♥"));
    card.claim();
    EXPECT_FALSE(card.view().hasReward);
    card.claim(); // nothing left: refused, nothing saved
    EXPECT_EQ(store->progress().ballInventory.value("great"), great + 4);

    store->setEnabled(false);
    // This edit goes through although the game is off, and 100 hearts bring a third milestone
    // within reach. The claim after it is refused, so the reward is still on offer.
    change([](PokemonProgress& p) { p.adventure.hearts["25"] = 100; });
    card.claim();
    EXPECT_TRUE(card.view().hasReward);
}

// --- The egg's wobble ----------------------------------------------------------------------

TEST(EggWobble, OnlyAReadyEggWithMotionAllowedTurns) {
    // At 0.2 s the angle is 5 · sin(1.4), about 4.9°. That is far from zero, so the two zero
    // results come from the flags and not from the moment chosen.
    const double t = 0.2;
    EXPECT_DOUBLE_EQ(PokemonEggDrawing::wobbleAngle(true, false, t), 5 * std::sin(7 * t));
    EXPECT_EQ(PokemonEggDrawing::wobbleAngle(false, false, t), 0);
    EXPECT_EQ(PokemonEggDrawing::wobbleAngle(true, true, t), 0);
    // Its period is 2π/7 s and it never leans past 5°.
    EXPECT_NEAR(PokemonEggDrawing::wobbleAngle(true, false, t + 2 * M_PI / 7),
                PokemonEggDrawing::wobbleAngle(true, false, t), 1e-9);
    // One second is longer than the period of about 0.9 s, so the steps cover a full swing to both
    // sides.
    for (double s = 0; s < 1; s += 0.01)
        EXPECT_LE(std::abs(PokemonEggDrawing::wobbleAngle(true, false, s)), 5.0);
}

TEST_F(Journey, TheEggTakesFramesOnlyWhileItWobblesOnScreen) {
    // The frame source is shared beyond this test, so it is lent the fixture's manual clock and
    // scheduler and must be reset before those are destroyed. The checks below are EXPECTs, which
    // do not return early, so the reset at the end is reached even when one fails.
    PokemonEggDrawing::frames().set(&clock, &scheduler);
    QQuickWindow window;
    window.resize(60, 60);
    // Declared after the window so that it is destroyed first. The item is a child of the window's
    // content item, which would otherwise delete an object that lives on the stack.
    PokemonEggArtItem art(window.contentItem());
    art.setSize({43, 53});
    window.show();
    EXPECT_FALSE(art.property("ticking").toBool()); // not ready
    EXPECT_EQ(art.angle(), 0);
    art.setReady(true);
    EXPECT_TRUE(art.property("ticking").toBool());
    // The manual clock stands still between this reading and the item's own, so both angles come
    // from the same moment and can be compared exactly.
    const double t = FrameSource::referenceSeconds(clock.now());
    EXPECT_DOUBLE_EQ(art.angle(), 5 * std::sin(7 * t));
    art.setReduceMotion(true);
    EXPECT_FALSE(art.property("ticking").toBool());
    EXPECT_EQ(art.angle(), 0);
    art.setReduceMotion(false);
    // The egg is still ready and motion is allowed again, so the hidden window alone must stop the
    // frames.
    window.hide();
    EXPECT_FALSE(art.property("ticking").toBool());
    PokemonEggDrawing::frames().set(nullptr, nullptr);
}

} // namespace
