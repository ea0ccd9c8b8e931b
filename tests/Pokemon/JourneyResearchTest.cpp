// The journey's research page: the journal's cards and buttons, the goal tasks and the legend
// trails as rows over the record, their actions through a store on a manual clock, and the
// page itself inside the journey screen.
#include "tests/Pokemon/StoreFixture.h"

#include "app/Application/IslandQmlPlugins.h"
#include "app/Localization/CurrentLanguage.h"
#include "app/Localization/L10n.h"
#include "app/Pokemon/Art/PokemonArt.h"
#include "app/Pokemon/Journey/PokemonJourneyResearchLogic.h"
#include "app/Pokemon/Journey/PokemonJourneyResearchModel.h"
#include "tests/SettingsWindow/FindItem.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/QmlLoadTest.h"

#include <QQuickItem>
#include <QSignalSpy>

using namespace nimbrel;
using namespace nimbrel::test;

namespace {

// The expected texts in most tests are English, so the constructor selects it. The destructor sets
// Vietnamese again, so a language a test switched to midway doesn't carry over into tests that run
// later in the same process.
struct JourneyResearch : StoreFixture {
    JourneyResearch() { setCurrentAppLang(AppLang::en); }
    ~JourneyResearch() override { setCurrentAppLang(AppLang::vi); }

    // The store's record with a change, published as if saved (the setup of a test).
    static void edit(PokemonStore& store, const std::function<void(PokemonProgress&)>& change) {
        // The change is made on a copy and the whole record is then handed over at once, so a test
        // can alter several fields without the store showing a half-made edit.
        PokemonProgress p = store.progress();
        change(p);
        store.publishProgress(std::move(p));
    }
    // Gives a reference into the record's list, so a change passed to edit() can write to the card
    // directly. The reference holds only while that list isn't resized. An absent kind fails the
    // test and falls back to the first card, which needs a list that isn't empty.
    static PokemonResearchCard& card(PokemonProgress& p, PokemonResearch kind) {
        // Iterating a non-const QList detaches it from the copies that share its data, so writing
        // to the found card leaves the record this one was copied from as it was.
        for (PokemonResearchCard& c : p.adventure.research)
            if (c.kind == kind)
                return c;
        ADD_FAILURE() << "no card of the kind";
        return p.adventure.research.first();
    }
    // The reading counterpart of card(): it takes a const record and returns a copy, so the result
    // stays valid whatever happens to the record. An absent kind fails the test and yields a
    // default card.
    static PokemonResearchCard cardOf(const PokemonProgress& p, PokemonResearch kind) {
        for (const PokemonResearchCard& c : p.adventure.research)
            if (c.kind == kind)
                return c;
        ADD_FAILURE() << "no card of the kind";
        return {};
    }
    static void claimAllCards(QList<PokemonResearchCard>& cards) {
        for (PokemonResearchCard& c : cards) {
            // Progress is raised to the target of the kind as well, so the card is both reached
            // and claimed, for example 5 of 5 for catches.
            c.progress = target(c.kind);
            c.claimed = true;
        }
    }
    // Gives the journey model the two objects that the page models act through. Both must outlive
    // it: tests declare the store before the journey, and the navigation belongs to the fixture.
    void attach(PokemonJourneyModel& journey, PokemonStore& store) {
        journey.setStore(&store);
        journey.setNavigation(&navigation);
    }
    PokemonDexNavigation navigation;
};

// --- Journal -----------------------------------------------------------------------------

TEST_F(JourneyResearch, CardRowsShowProgressAndWhetherTheyCanBeClaimed) {
    const QColor accent = PokemonIslandStyle::accent();
    const QColor secondary = PokemonIslandStyle::secondary();
    // Claiming needs the target reached and the card not yet claimed: catches at 5 of 5 can be
    // claimed, at 4 of 5 it can't. The button text and the symbol depend on the claimed flag
    // alone, so the types card at 1 of 3 still reads "Claimed" and shows the seal.
    const struct {
        PokemonResearch kind;
        qint64 progress;
        bool claimed;
        const char* count;
        double fraction;
        const char* button;
        bool enabled;
        const char* symbol;
    } table[] = {
        {PokemonResearch::catches, 5, false, "5/5", 1.0, "Claim", true, "doc.text.magnifyingglass"},
        {PokemonResearch::catches, 4, false, "4/5", 0.8, "Claim", false,
         "doc.text.magnifyingglass"},
        {PokemonResearch::types, 1, true, "1/3", 1.0 / 3, "Claimed", false, "checkmark.seal.fill"},
        {PokemonResearch::expedition, 0, false, "0/1", 0.0, "Claim", false,
         "doc.text.magnifyingglass"},
        {PokemonResearch::expedition, 1, true, "1/1", 1.0, "Claimed", false, "checkmark.seal.fill"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.count);
        const auto out = PokemonResearchPane::cardRow({row.kind, row.progress, row.claimed});
        EXPECT_EQ(out.count, QString::fromUtf8(row.count));
        EXPECT_DOUBLE_EQ(out.fraction, row.fraction);
        EXPECT_EQ(out.button, QString::fromUtf8(row.button));
        EXPECT_EQ(out.claimEnabled, row.enabled);
        EXPECT_EQ(out.symbol, QString::fromUtf8(row.symbol));
        // The colour follows the same flag as the symbol: accent for the seal of a claimed card,
        // secondary for the document of an open one.
        EXPECT_EQ(out.symbolColor, row.claimed ? accent : secondary);
    }
    EXPECT_EQ(PokemonResearchPane::cardRow({PokemonResearch::friendship, 0, false}).title,
              QStringLiteral("Feed or pet your buddy 3 times"));
}

// Covers both halves of the journal's footer: when a round can be finished, and when the rare
// encounter is offered or merely shown.
TEST_F(JourneyResearch, FinishWaitsForEveryCardAndTheRareEncounter) {
    QList<PokemonResearchCard> claimed = PokemonResearchCard::freshSet();
    claimAllCards(claimed);
    // QList copies share their data until one is written to, so opening the third card here leaves
    // the fully claimed list intact for the other rows.
    QList<PokemonResearchCard> oneOpen = claimed;
    oneOpen[2].claimed = false;
    const std::optional<PokemonIdentity> rare = PokemonIdentity{143, false};
    // Finishing needs no open card and no rare encounter waiting. An empty list has no open card,
    // so it can be finished. The special button appears as soon as a rare encounter exists, but is
    // enabled only while no other encounter is on screen.
    const struct {
        const char* name;
        QList<PokemonResearchCard> cards;
        std::optional<PokemonIdentity> special;
        bool encounterShown;
        bool finish, showSpecial, specialEnabled;
    } table[] = {
        {"all claimed", claimed, std::nullopt, false, true, false, false},
        {"one open", oneOpen, std::nullopt, false, false, false, false},
        {"no cards", {}, std::nullopt, false, true, false, false},
        {"rare encounter waiting", claimed, rare, false, false, true, true},
        {"a wild encounter is out", claimed, rare, true, false, true, false},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        PokemonAdventure adventure;
        adventure.research = row.cards;
        adventure.specialEncounter = row.special;
        // The round and the stamps get different numbers, so the title "#3" and the line "7 stamps
        // collected" can't pass with the two values swapped.
        adventure.researchRound = 3;
        adventure.stamps = 7;
        const auto j = PokemonResearchPane::journal(adventure, row.encounterShown);
        EXPECT_EQ(j.finishEnabled, row.finish);
        EXPECT_EQ(j.showSpecial, row.showSpecial);
        EXPECT_EQ(j.specialEnabled, row.specialEnabled);
        EXPECT_EQ(j.cards.size(), row.cards.size());
        EXPECT_EQ(j.title, QStringLiteral("Research journal #3"));
        EXPECT_EQ(j.stamps, QStringLiteral("7 stamps collected"));
    }
}

// One model is asked again after each language switch, so this also checks that texts are looked
// up on each call and not kept from an earlier language.
TEST_F(JourneyResearch, PageTextsFollowTheLanguage) {
    const struct {
        AppLang lang;
        const char* legends;
        const char* research;
        const char* heading;
        const char* hatch;
        const char* status;
    } table[] = {
        {AppLang::vi, "Hành trình huyền thoại", "Nghiên cứu dài hạn", "Việc nên làm",
         "Ấp nở 1 trứng", "Sưu tầm 3 hệ"},
        {AppLang::en, "Legendary journeys", "Long-term research", "Your next steps",
         "Hatch one Egg", "Collect 3 types"},
        {AppLang::fr, "Voyages légendaires", "Recherche à long terme", "Vos prochaines étapes",
         "Faites éclore un œuf", "Collectez 3 types"},
        {AppLang::de, "Legendäre Reisen", "Langzeitforschung", "Deine nächsten Schritte",
         "Brüte ein Ei aus", "Sammle 3 Typen"},
    };
    auto store = makeStore();
    const PokemonCatalog& catalog = store->catalog();
    // No journey is attached, so the group titles have to come out without a store behind the
    // model.
    PokemonJourneyResearchModel model;
    for (const auto& row : table) {
        SCOPED_TRACE(int(row.lang));
        setCurrentAppLang(row.lang);
        const auto j = model.journal();
        EXPECT_EQ(j.legendGroup, QString::fromUtf8(row.legends));
        EXPECT_EQ(j.researchGroup, QString::fromUtf8(row.research));
        EXPECT_EQ(PokemonGoalPane::heading(), QString::fromUtf8(row.heading));
        EXPECT_EQ(PokemonGoalPane::taskTitle({PokemonGoalKind::hatch, PokemonTerrain::all, 1, 0}),
                  QString::fromUtf8(row.hatch));
        // The species may be null because only the status is checked here. The new record's trail
        // is at its first stage, hence the text about 3 types in each language.
        const auto legend = PokemonGoalPane::legendRow(store->progress(), catalog,
                                                       PokemonLegend::articuno, nullptr, false);
        EXPECT_EQ(legend.status, QString::fromUtf8(row.status));
    }
}

// Follows a claim from the page model through the journey to the store, then into the file and
// back into the row the page shows.
TEST_F(JourneyResearch, ClaimingACardPaysThroughTheStoreAndIsSaved) {
    auto store = makeStore();
    PokemonJourneyModel journey;
    attach(journey, *store);
    PokemonJourneyResearchModel model;
    model.setJourney(&journey);
    edit(*store, [](PokemonProgress& p) { card(p, PokemonResearch::catches).progress = 5; });
    // A copy, so the claims that follow can't change it, and the rewards below are measured as
    // differences from it.
    const PokemonProgress before = store->progress();

    // Not yet complete: refused, nothing written.
    model.claim(int(PokemonResearch::types));
    EXPECT_EQ(store->progress(), before);

    model.claim(int(PokemonResearch::catches));
    const PokemonProgress& after = store->progress();
    EXPECT_TRUE(cardOf(after, PokemonResearch::catches).claimed);
    // The catches card pays one stamp, one berry and two great balls. Comparing with the earlier
    // amounts keeps the check independent of what a new record starts with.
    EXPECT_EQ(after.adventure.stamps, before.adventure.stamps + 1);
    EXPECT_EQ(after.adventure.berries, before.adventure.berries + 1);
    EXPECT_EQ(after.quantity(PokemonBall::great), before.quantity(PokemonBall::great) + 2);
    EXPECT_FALSE(store->adventureNotice());
    // What the row shows now, and what the file holds.
    const auto first = model.journal().cards.first();
    EXPECT_EQ(first.button, QStringLiteral("Claimed"));
    EXPECT_FALSE(first.claimEnabled);
    // A second store reads the record anew, so this fails if the claim changed only the first
    // store's memory.
    const PokemonProgress saved = makeStore()->progress();
    EXPECT_TRUE(cardOf(saved, PokemonResearch::catches).claimed);
    EXPECT_EQ(saved.adventure.stamps, after.adventure.stamps);
}

// Three different obstacles must have the same outcome: no signal, an unchanged record and an
// unchanged file. The card is claimable in each case, so the refusal comes from the obstacle and
// not from missing progress.
TEST_F(JourneyResearch, ClaimIsRefusedWhileTheGameIsOffTheStorageIsBadOrTheSaveFails) {
    enum class Case { gameOff, badStorage, saveFails };
    for (const Case c : {Case::gameOff, Case::badStorage, Case::saveFails}) {
        SCOPED_TRACE(int(c));
        // Each case starts from an empty folder. Otherwise the broken file or the record of one
        // case would be loaded by the next.
        QDir(folder).removeRecursively();
        // The cut-off JSON has to be in place before the store is made, so that the store finds it
        // when it loads.
        if (c == Case::badStorage)
            writeBytes(file, "{\"version\": 10");
        auto store = makeStore();
        PokemonJourneyModel journey;
        attach(journey, *store);
        PokemonJourneyResearchModel model;
        model.setJourney(&journey);
        edit(*store, [](PokemonProgress& p) { card(p, PokemonResearch::catches).progress = 5; });
        store->setEnabled(c != Case::gameOff);
        // The record, the file bytes and the signal spy are taken after the setup. The edit and
        // the switch above would otherwise count as changes made by the claim.
        const PokemonProgress before = store->progress();
        const QByteArray bytes = fileBytes(file);
        QSignalSpy published(store.get(), &PokemonStore::progressChanged);
        {
            // The optional applies the size limit only in the failing-save case, and the enclosing
            // block ends it right after the claim, so the checks and the later cases run without
            // it.
            std::optional<FileSizeLimit> full;
            if (c == Case::saveFails)
                full.emplace(16);
            model.claim(int(PokemonResearch::catches));
        }
        // No signal at all means that a claim that can't be saved isn't published first and taken
        // back afterwards.
        EXPECT_EQ(published.count(), 0);
        EXPECT_EQ(store->progress(), before);
        EXPECT_EQ(fileBytes(file), bytes);
    }
}

// Runs the round from its last claimed card to the rare encounter: finishing opens the next round
// and leaves a rare encounter waiting, and starting that encounter uses it up.
TEST_F(JourneyResearch, FinishedRoundGivesARareEncounterToStartFromThePane) {
    auto store = makeStore();
    PokemonJourneyModel journey;
    attach(journey, *store);
    PokemonJourneyResearchModel model;
    model.setJourney(&journey);
    edit(*store, [](PokemonProgress& p) { claimAllCards(p.adventure.research); });
    ASSERT_TRUE(model.journal().finishEnabled);

    model.finishRound();
    EXPECT_EQ(store->progress().adventure.researchRound, 2);
    EXPECT_EQ(store->adventureNotice(), L(QStringLiteral("pokemon.journey.researchReward")));
    ASSERT_TRUE(store->progress().adventure.specialEncounter);
    // Copied before the encounter starts, because starting it takes the waiting encounter off the
    // page and there would be nothing left to compare with.
    const PokemonIdentity rare = *store->progress().adventure.specialEncounter;
    PokemonResearchPane::Journal j = model.journal();
    EXPECT_TRUE(j.showSpecial);
    EXPECT_TRUE(j.specialEnabled);
    // A waiting rare encounter blocks the next finish, so a round can't be finished twice in a row
    // without starting it.
    EXPECT_FALSE(j.finishEnabled);

    model.beginSpecialEncounter();
    ASSERT_TRUE(store->encounter());
    EXPECT_EQ(store->encounter()->pokemon, rare);
    j = model.journal();
    EXPECT_FALSE(j.showSpecial);
}

// --- Goal tasks --------------------------------------------------------------------------

TEST_F(JourneyResearch, TaskRowsTitlesAndButtons) {
    using K = PokemonGoalKind;
    // A task lists its kind, terrain, target, progress and claimed flag. The title can be pressed
    // while progress is below the target. The claim button is enabled and prominent once the
    // target is reached and the reward not yet taken. The count isn't capped, so progress 4 of 3
    // reads "4/3", and a focus task has an empty title.
    const struct {
        PokemonGoalTask task;
        bool vi;
        const char* title;
        const char* count;
        bool titleEnabled, prominent, claimEnabled;
        const char* button;
    } table[] = {
        {{K::catches, PokemonTerrain::all, 3, 3, false},
         false,
         "Catch 3 Pokémon",
         "3/3",
         false,
         true,
         true,
         "Claim"},
        {{K::catches, PokemonTerrain::all, 3, 1, false},
         false,
         "Catch 3 Pokémon",
         "1/3",
         true,
         false,
         false,
         "Claim"},
        {{K::hatch, PokemonTerrain::all, 1, 1, true},
         false,
         "Hatch one Egg",
         "1/1",
         false,
         false,
         false,
         "Claimed"},
        {{K::terrain, PokemonTerrain::all, 3, 0, false},
         false,
         "Catch any 3 Pokémon",
         "0/3",
         true,
         false,
         false,
         "Claim"},
        {{K::terrain, PokemonTerrain::forest, 3, 4, false},
         false,
         "Catch 3 Pokémon matching Forest",
         "4/3",
         false,
         true,
         true,
         "Claim"},
        {{K::terrain, PokemonTerrain::water, 3, 0, false},
         true,
         "Bắt 3 Pokémon hợp địa hình Nước",
         "0/3",
         true,
         false,
         false,
         "Nhận quà"},
        {{K::focus, PokemonTerrain::all, 1, 0, false},
         false,
         "",
         "0/1",
         true,
         false,
         false,
         "Claim"},
        {{K::trip, PokemonTerrain::all, 1, 0, false},
         false,
         "Claim one expedition reward",
         "0/1",
         true,
         false,
         false,
         "Claim"},
        {{K::buddy, PokemonTerrain::all, 1, 0, false},
         true,
         "Chơi hoặc cho Buddy ăn",
         "0/1",
         true,
         false,
         false,
         "Nhận quà"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.title);
        // Set for each row, since the table mixes both languages and the row's texts are built in
        // the current one.
        setCurrentAppLang(row.vi ? AppLang::vi : AppLang::en);
        const auto out = PokemonGoalPane::taskRow(row.task);
        EXPECT_EQ(out.title, QString::fromUtf8(row.title));
        EXPECT_EQ(out.count, QString::fromUtf8(row.count));
        EXPECT_EQ(out.titleEnabled, row.titleEnabled);
        EXPECT_EQ(out.claimProminent, row.prominent);
        EXPECT_EQ(out.claimEnabled, row.claimEnabled);
        EXPECT_EQ(out.button, QString::fromUtf8(row.button));
    }
    // Above the target the track gets the plain quotient; a target of 0 reads as empty.
    EXPECT_DOUBLE_EQ(PokemonGoalPane::taskRow({K::catches, PokemonTerrain::all, 3, 4}).fraction,
                     4.0 / 3);
    EXPECT_DOUBLE_EQ(PokemonGoalPane::taskRow({K::catches, PokemonTerrain::all, 0, 0}).fraction,
                     0.0);
}

// A task counts as open until its reward is claimed, not merely until its target is reached.
TEST_F(JourneyResearch, ANewSetIsOfferedOnlyWhenNoTaskIsOpen) {
    using K = PokemonGoalKind;
    const PokemonGoalTask done{K::catches, PokemonTerrain::all, 3, 3, true};
    const PokemonGoalTask open{K::hatch, PokemonTerrain::all, 1, 0, false};
    // Reached at 1 of 1 but unclaimed: offering a new set now would drop a reward the player can
    // still take.
    const PokemonGoalTask focus{K::focus, PokemonTerrain::all, 1, 1, false};
    // With no tasks there is none open, so an empty list offers a new set too.
    EXPECT_TRUE(PokemonGoalPane::offersNewTasks({}));
    EXPECT_TRUE(PokemonGoalPane::offersNewTasks({done, done}));
    EXPECT_FALSE(PokemonGoalPane::offersNewTasks({done, open}));
    EXPECT_FALSE(PokemonGoalPane::offersNewTasks({focus}));
}

// Pressing a title acts on the task of the given kind: hatch, trip and buddy change the page,
// terrain changes the record, and catches changes neither.
TEST_F(JourneyResearch, TaskTitlesLeadToTheirTerrainOrPage) {
    auto store = makeStore();
    PokemonJourneyModel journey;
    attach(journey, *store);
    PokemonJourneyGoalsModel goals;
    goals.setJourney(&journey);
    navigation.setJourneyPage(PokemonJourneyPage::research);
    // The search and the notice get values before the presses, so that a page change that cleared
    // them would be noticed below.
    journey.setSearch(QStringLiteral("pika"));
    store->setAdventureNotice(QStringLiteral("notice"));

    using K = PokemonGoalKind;
    const struct {
        K kind;
        PokemonJourneyPage page;
    } pages[] = {{K::hatch, PokemonJourneyPage::eggs},
                 {K::trip, PokemonJourneyPage::trips},
                 {K::buddy, PokemonJourneyPage::buddy}};
    for (const auto& row : pages) {
        edit(*store, [&](PokemonProgress& p) {
            p.goals.tasks = {{row.kind, PokemonTerrain::all, 1, 0, false}};
        });
        // Back to the research page before each press, so the page found afterwards was reached by
        // this press and not left from the row before.
        navigation.setJourneyPage(PokemonJourneyPage::research);
        goals.pressTitle(int(row.kind));
        EXPECT_EQ(navigation.journeyPage(), row.page);
    }
    // Only the page changes: the picker's search and the notice stay.
    EXPECT_EQ(journey.search(), QStringLiteral("pika"));
    EXPECT_EQ(store->adventureNotice(), QStringLiteral("notice"));

    // A terrain task chooses its terrain (saved); a catches task leads nowhere.
    edit(*store, [&](PokemonProgress& p) {
        // Starting from "all" makes the later change to forest visible, and lets the catches press
        // in between prove that it leaves the terrain alone.
        p.terrain = PokemonTerrain::all;
        p.goals.tasks = {{K::terrain, PokemonTerrain::forest, 3, 0, false},
                         {K::catches, PokemonTerrain::all, 3, 0, false}};
    });
    navigation.setJourneyPage(PokemonJourneyPage::research);
    goals.pressTitle(int(K::catches));
    EXPECT_EQ(navigation.journeyPage(), PokemonJourneyPage::research);
    EXPECT_EQ(store->progress().terrain, PokemonTerrain::all);
    goals.pressTitle(int(K::terrain));
    EXPECT_EQ(store->progress().terrain, PokemonTerrain::forest);
    EXPECT_EQ(navigation.journeyPage(), PokemonJourneyPage::research);
}

// Takes a set through its whole life: partly claimed, fully claimed, replaced by a new one, and
// then untouched while the game is off.
TEST_F(JourneyResearch, ClaimingEveryTaskOpensANewSet) {
    auto store = makeStore();
    PokemonJourneyModel journey;
    attach(journey, *store);
    PokemonJourneyGoalsModel goals;
    goals.setJourney(&journey);
    using K = PokemonGoalKind;
    edit(*store, [](PokemonProgress& p) {
        p.goals.tasks = {{K::catches, PokemonTerrain::all, 3, 3, false},
                         {K::hatch, PokemonTerrain::all, 1, 0, false}};
    });
    const PokemonProgress before = store->progress();
    EXPECT_FALSE(goals.tasks().showNewTasks);
    goals.requestNewTasks(); // refused while a task is open
    EXPECT_EQ(store->progress(), before);

    goals.claim(int(K::catches));
    const PokemonProgress& after = store->progress();
    EXPECT_TRUE(after.goals.tasks[0].claimed);
    // The catches task pays two great balls, one razz berry, one pinap berry and one of the
    // general berries, which are counted apart from the named ones.
    EXPECT_EQ(after.quantity(PokemonBall::great), before.quantity(PokemonBall::great) + 2);
    EXPECT_EQ(after.berryCount(PokemonBerry::razz), before.berryCount(PokemonBerry::razz) + 1);
    EXPECT_EQ(after.berryCount(PokemonBerry::pinap), before.berryCount(PokemonBerry::pinap) + 1);
    EXPECT_EQ(after.adventure.berries, before.adventure.berries + 1);
    goals.claim(int(K::hatch)); // not reached
    EXPECT_FALSE(store->progress().goals.tasks[1].claimed);
    EXPECT_FALSE(goals.tasks().showNewTasks);

    edit(*store, [](PokemonProgress& p) {
        // The second task is completed directly in the record, without its reward, since only the
        // state with no open task matters for the next step.
        p.goals.tasks[1].progress = 1;
        p.goals.tasks[1].claimed = true;
    });
    PokemonGoalPane::Tasks t = goals.tasks();
    EXPECT_TRUE(t.showNewTasks);
    EXPECT_EQ(t.newTasksTitle, QStringLiteral("Get new tasks"));
    goals.requestNewTasks();
    const QList<PokemonGoalTask>& fresh = store->progress().goals.tasks;
    ASSERT_FALSE(fresh.isEmpty());
    // A single claimed task here would mean that the old set had been kept or mixed into the new
    // one.
    EXPECT_TRUE(std::none_of(fresh.begin(), fresh.end(),
                             [](const PokemonGoalTask& task) { return task.claimed; }));
    t = goals.tasks();
    EXPECT_FALSE(t.showNewTasks);
    EXPECT_EQ(t.rows.size(), fresh.size());

    // The game switched off: the rule-based buttons do nothing.
    edit(*store, [](PokemonProgress& p) { p.goals.tasks[0].progress = 3; });
    store->setEnabled(false);
    // Taken after the switch, so the comparison shows only what the claim does.
    const PokemonProgress off = store->progress();
    // The kind is read from the record because the test doesn't assume which tasks the new set
    // holds.
    goals.claim(int(store->progress().goals.tasks[0].kind));
    EXPECT_EQ(store->progress(), off);
}

// --- Legend trails -----------------------------------------------------------------------

TEST_F(JourneyResearch, LegendRowsFollowTheTrail) {
    auto store = makeStore();
    const PokemonCatalog& catalog = store->catalog();
    const PokemonSpecies* articuno = nullptr;
    // Walks the catalog by reference, so the address kept from the loop points into the catalog
    // itself and stays valid for as long as the store does.
    for (const PokemonSpecies& s : catalog)
        if (s.id == 144)
            articuno = &s;
    ASSERT_TRUE(articuno);
    // A trail lists its stage, its encounters so far and whether it is completed. Stages 0 to 2
    // show progress towards a goal and stage 3 shows the encounter. With no encounter yet it is
    // free; after one it costs 5 berries, so 4 disable the button and 5 enable it. A wild
    // encounter on screen or a completed trail disables it whatever the berries.
    const struct {
        const char* name;
        PokemonLegendTrail trail;
        qint64 berries;
        bool encounterShown;
        const char* status;
        const char* button;
        bool enabled;
    } table[] = {
        {"stage 0", {0, 0, false}, 0, false, "Collect 3 types", "0/3 →", false},
        {"stage 1", {1, 0, false}, 0, false, "Finish 2 expeditions", "0/2 →", false},
        {"stage 2", {2, 0, false}, 0, false, "Earn 3 research stamps", "0/3 →", false},
        {"first encounter free",
         {3, 0, false},
         0,
         false,
         "Ready to encounter · first visit free",
         "Encounter",
         true},
        {"retry without berries",
         {3, 1, false},
         4,
         false,
         "Ready to encounter · first visit free",
         "Retry · 5 Berries",
         false},
        {"retry with berries",
         {3, 1, false},
         5,
         false,
         "Ready to encounter · first visit free",
         "Retry · 5 Berries",
         true},
        {"wild encounter out",
         {3, 0, false},
         9,
         true,
         "Ready to encounter · first visit free",
         "Encounter",
         false},
        {"completed", {3, 1, true}, 9, false, "Completed", "Retry · 5 Berries", false},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        // Each row changes its own copy of the record, so neither the trail nor the berries of one
        // row reach the next.
        PokemonProgress p = store->progress();
        p.expansion.trails[trailKey(PokemonLegend::articuno)] = row.trail;
        p.adventure.berries = row.berries;
        const auto out = PokemonGoalPane::legendRow(p, catalog, PokemonLegend::articuno, articuno,
                                                    row.encounterShown);
        EXPECT_EQ(out.name, QStringLiteral("Articuno"));
        EXPECT_EQ(out.status, QString::fromUtf8(row.status));
        EXPECT_EQ(out.button, QString::fromUtf8(row.button));
        EXPECT_EQ(out.buttonEnabled, row.enabled);
    }
    // A reached stage goal enables the step; a missing species is named "Pokémon".
    PokemonProgress p = store->progress();
    // One stamp more than the goal of 3: the button still reads "3/3", so the count of a trail is
    // capped at its goal, unlike the count of a task.
    p.adventure.stamps = 4;
    p.expansion.trails[trailKey(PokemonLegend::moltres)] = {2, 0, false};
    setCurrentAppLang(AppLang::vi);
    const auto out = PokemonGoalPane::legendRow(p, catalog, PokemonLegend::moltres, nullptr, false);
    EXPECT_EQ(out.button, QStringLiteral("3/3 →"));
    EXPECT_TRUE(out.buttonEnabled);
    EXPECT_EQ(out.name, QStringLiteral("Pokémon"));
    EXPECT_EQ(out.status, QStringLiteral("Nhận 3 dấu nghiên cứu"));
}

// One button serves the whole trail: it takes the next step while a stage goal is met, and starts
// the encounter once the last stage is reached. The steps build on each other, so their order
// matters.
TEST_F(JourneyResearch, LegendButtonsAdvanceTheTrailThenStartTheEncounter) {
    auto store = makeStore();
    PokemonJourneyModel journey;
    attach(journey, *store);
    PokemonJourneyGoalsModel goals;
    goals.setJourney(&journey);
    const int articuno = int(PokemonLegend::articuno);

    // Stage 2 with 3 stamps: the step is taken and saved.
    edit(*store, [](PokemonProgress& p) {
        p.adventure.stamps = 3;
        p.expansion.trails[trailKey(PokemonLegend::articuno)] = {2, 0, false};
    });
    goals.pressLegend(articuno);
    EXPECT_EQ(store->progress().trail(PokemonLegend::articuno).stage, 3);
    // Articuno's row comes first in the list, which the later checks in this test rely on as well.
    EXPECT_EQ(goals.legends().first().button, QStringLiteral("Encounter"));

    // The first encounter is free, a retry costs 5 berries.
    edit(*store, [](PokemonProgress& p) { p.adventure.berries = 6; });
    goals.pressLegend(articuno);
    ASSERT_TRUE(store->encounter());
    EXPECT_EQ(store->encounter()->pokemon, (PokemonIdentity{144, false}));
    // Still 6, although a retry would have been affordable: the first encounter takes no berries.
    EXPECT_EQ(store->progress().adventure.berries, 6);
    EXPECT_FALSE(goals.legends().first().buttonEnabled);

    // While the encounter is on screen the button stays disabled. Dismissing it frees the button,
    // which now offers a paid retry because the first start was counted.
    store->dismissEncounter();
    const auto row = goals.legends().first();
    EXPECT_EQ(row.button, QStringLiteral("Retry · 5 Berries"));
    EXPECT_TRUE(row.buttonEnabled);
    goals.pressLegend(articuno);
    ASSERT_TRUE(store->encounter());
    // 6 berries less the price of 5 leaves 1, and the second start is counted on the trail too.
    EXPECT_EQ(store->progress().adventure.berries, 1);
    EXPECT_EQ(store->progress().trail(PokemonLegend::articuno).encounters, 2);
}

// --- The page inside the journey screen --------------------------------------------------

TEST_F(JourneyResearch, PageShowsTheGroupsCollapsedAndClaimsFromTheJournal) {
    auto store = makeStore();
    edit(*store, [](PokemonProgress& p) { card(p, PokemonResearch::catches).progress = 5; });
    // The page is chosen before the view is created, so the screen opens on research and the
    // groups are seen in their initial state.
    navigation.setJourneyPage(PokemonJourneyPage::research);
    // Declared after the store, so it is destroyed first on leaving the test, while the store and
    // the fixture's navigation that the view was given still exist.
    QmlLoadTest qml;
    auto* root = qobject_cast<QQuickItem*>(qml.create(
        QUrl(QStringLiteral("qrc:/qt/qml/Nimbrel/Pokemon/Journey/PokemonJourneyView.qml")),
        {{"store", QVariant::fromValue<QObject*>(store.get())},
         {"navigation", QVariant::fromValue<QObject*>(&navigation)},
         {"width", 460},
         {"height", 900}}));
    ASSERT_TRUE(root) << qml.warnings().join('\n').toStdString();
    auto* heading = findItem(root, QStringLiteral("goalHeading"));
    ASSERT_TRUE(heading);
    EXPECT_EQ(heading->property("text").toString(), QStringLiteral("Your next steps"));
    auto* journal = findItem(root, QStringLiteral("researchJournal"));
    auto* legends = findItem(root, QStringLiteral("legendGoals"));
    ASSERT_TRUE(journal && legends);
    // The collapsed groups exist as items but are hidden, so they can be found before they are
    // opened.
    EXPECT_FALSE(journal->isVisible());
    EXPECT_FALSE(legends->isVisible());

    // The signal is raised directly on the item, so the test needs no pointer events or positions.
    // Opening one group must leave the other closed.
    QMetaObject::invokeMethod(findItem(root, QStringLiteral("researchGroup")), "toggled");
    EXPECT_TRUE(journal->isVisible());
    EXPECT_FALSE(legends->isVisible());
    // Searched below the journal, where the first claim button belongs to the catches card that
    // was filled to 5 of 5 above.
    auto* claim = findItem(journal, QStringLiteral("researchClaim"));
    ASSERT_TRUE(claim) << qml.warnings().join('\n').toStdString();
    EXPECT_TRUE(claim->isEnabled());
    const qint64 stamps = store->progress().adventure.stamps;
    QMetaObject::invokeMethod(claim, "clicked");
    EXPECT_EQ(store->progress().adventure.stamps, stamps + 1);
    // Looked up again, because the claim changes the cards and the view may have built new buttons
    // for them. The old pointer must not be used after that.
    claim = findItem(journal, QStringLiteral("researchClaim"));
    EXPECT_FALSE(claim->isEnabled());
    EXPECT_EQ(claim->property("text").toString(), QStringLiteral("Claimed"));
    // Only one card is claimed, so the round stays open, and with no rare encounter waiting its
    // button stays hidden.
    EXPECT_FALSE(findItem(journal, QStringLiteral("finishResearchButton"))->isEnabled());
    EXPECT_FALSE(findItem(journal, QStringLiteral("specialEncounterButton"))->isVisible());

    QMetaObject::invokeMethod(findItem(root, QStringLiteral("legendGroup")), "toggled");
    EXPECT_TRUE(legends->isVisible());
    EXPECT_EQ(findItem(legends, QStringLiteral("legendStatus"))->property("text").toString(),
              QStringLiteral("Collect 3 types"));
    // Checked last, so that it also covers warnings from bindings evaluated while the groups
    // opened and the claim went through.
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join('\n').toStdString();
}

} // namespace
