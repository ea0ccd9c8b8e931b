// The eggs and buddy pages inside the journey screen: they load without a QML warning and
// their buttons act on the store the screen is given.
#include "tests/Pokemon/StoreFixture.h"

#include "app/Application/IslandQmlPlugins.h"
#include "app/Application/SettingsQmlPlugins.h"
#include "app/Localization/CurrentLanguage.h"
#include "app/Pokemon/Dex/PokemonDexNavigation.h"
#include "tests/SettingsWindow/FindItem.h"
#include "tests/support/QmlLoadTest.h"

#include <QQuickItem>

using namespace nimbrel;
using namespace nimbrel::test;

namespace {

// The tests load the whole journey screen from the built-in resources and reach both pages through
// its navigation, so the wiring between screen and page is covered too.
const QUrl kJourney(QStringLiteral("qrc:/qt/qml/Nimbrel/Pokemon/Journey/PokemonJourneyView.qml"));

// Collects the matches depth first, a parent before its children, without testing the root itself.
// It walks the visual tree because a Repeater's delegates are found there, and siblings keep their
// order, so the results can be matched to the eggs by index.
QList<QQuickItem*> findAll(QQuickItem* root, const QString& name) {
    QList<QQuickItem*> out;
    for (QQuickItem* child : root->childItems()) {
        if (child->objectName() == name)
            out.append(child);
        out.append(findAll(child, name));
    }
    return out;
}

// The screen gets a real store on the fixture's manual clock and a real navigation object, so a
// press goes the whole way from QML to the saved record. English is set before the screen loads,
// as the texts are compared in it.
struct JourneyPages : StoreFixture {
    JourneyPages() { setCurrentAppLang(AppLang::en); }
    ~JourneyPages() override { setCurrentAppLang(AppLang::vi); }

    void SetUp() override {
        store = makeStore();
        view = qobject_cast<QQuickItem*>(
            qml.create(kJourney, {{"store", QVariant::fromValue<QObject*>(store.get())},
                                  {"navigation", QVariant::fromValue<QObject*>(&navigation)},
                                  {"width", 420},
                                  {"height", 600}}));
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use the
        // view without checking it. The QML warnings are printed because a null view alone would
        // not tell why loading failed.
        ASSERT_TRUE(view) << qml.warnings().join('\n').toStdString();
    }
    void change(const std::function<void(PokemonProgress&)>& edit) {
        ASSERT_TRUE(store->commit([&](PokemonProgress& p) {
            edit(p);
            return true;
        }));
    }
    QQuickItem* item(const char* name) { return findItem(view, QString::fromLatin1(name)); }
    // Calling the signal directly would reach the handler even on a disabled button, so the
    // enabled state is asserted first, as a real tap would need it.
    static void click(QQuickItem* button) {
        ASSERT_TRUE(button);
        ASSERT_TRUE(button->isEnabled());
        QMetaObject::invokeMethod(button, "clicked");
    }

    // The QML loader is declared after the store and the navigation and is therefore destroyed
    // before them, while the objects handed to the screen still exist.
    std::unique_ptr<PokemonStore> store;
    PokemonDexNavigation navigation;
    QmlLoadTest qml;
    QQuickItem* view = nullptr;
};

TEST_F(JourneyPages, EggsPageIncubatesAndHatches) {
    change([](PokemonProgress& p) {
        PokemonEgg ready;
        ready.id = QUuid::createUuid();
        ready.pokemon = {25, false};
        ready.requiredCatches = 5;
        ready.caughtCount = 5;
        // The copy takes over the ready egg's id as well, so it needs a new one; the incubator and
        // the buttons tell eggs apart by id.
        PokemonEgg waiting = ready;
        waiting.id = QUuid::createUuid();
        waiting.pokemon = {4, false};
        waiting.caughtCount = 1;
        p.adventure.eggs = {ready, waiting};
        p.adventure.incubating.reset();
    });
    navigation.setJourneyPage(PokemonJourneyPage::eggs);
    ASSERT_TRUE(item("eggsTitle"));
    EXPECT_EQ(item("eggsTitle")->property("text").toString(), QStringLiteral("Island incubator"));
    EXPECT_FALSE(item("eggsEmpty")->isVisible());
    QList<QQuickItem*> buttons = findAll(view, "eggButton");
    ASSERT_EQ(buttons.size(), 2);
    EXPECT_EQ(buttons[0]->property("text").toString(), QStringLiteral("Hatch"));
    EXPECT_TRUE(buttons[0]->property("prominent").toBool());
    EXPECT_EQ(buttons[1]->property("text").toString(), QStringLiteral("Incubate"));
    // The ready egg wobbles, the other stands still.
    const QList<QQuickItem*> arts = findAll(view, "eggArt");
    ASSERT_EQ(arts.size(), 2);
    EXPECT_TRUE(arts[0]->property("ready").toBool());
    EXPECT_FALSE(arts[1]->property("ready").toBool());

    click(buttons[1]);
    EXPECT_EQ(store->progress().adventure.incubating, store->progress().adventure.eggs[1].id);
    // The buttons are looked up again because the list may rebuild its delegates when the eggs
    // change, which would leave the old pointers dangling.
    buttons = findAll(view, "eggButton");
    EXPECT_EQ(buttons[1]->property("text").toString(), QStringLiteral("Incubating"));
    EXPECT_FALSE(buttons[1]->isEnabled());

    // The other egg now occupies the incubator, and the ready one can be hatched all the same.
    click(buttons[0]);
    EXPECT_EQ(store->celebration(), (PokemonIdentity{25, false}));
    EXPECT_TRUE(store->celebrationFromEgg());
    EXPECT_EQ(findAll(view, "eggButton").size(), 1);
    // Checked last, so that warnings raised by the presses count as well as those from loading.
    EXPECT_TRUE(qml.noWarnings());
}

TEST_F(JourneyPages, BuddyPageChoosesPetsAndShowsItsMilestones) {
    change([&](PokemonProgress& p) {
        // The variant must be owned, or the page would refuse it as a buddy.
        p.record({1, false}, true, store->now(), PokemonCalendar::utc());
        p.adventure.buddy.reset();
        p.adventure.berries = 3;
    });
    navigation.setJourneyPage(PokemonJourneyPage::buddy);
    ASSERT_TRUE(item("buddyChooseTitle"));
    EXPECT_TRUE(item("buddyChooseTitle")->isVisible());
    QQuickItem* picker = item("buddyPicker");
    ASSERT_TRUE(picker);
    const QVariant bulbasaur = QVariantMap{{"speciesID", 1}, {"shiny", false}};
    // The picker's signal is emitted by hand with the map the page expects, which tests the page's
    // handler apart from the cells. A real cell is tapped further down.
    QMetaObject::invokeMethod(picker, "picked", Q_ARG(QVariant, bulbasaur));
    EXPECT_EQ(store->progress().adventure.buddy, (PokemonIdentity{1, false}));
    EXPECT_FALSE(item("buddyChooseTitle")->isVisible());
    EXPECT_EQ(item("buddyName")->property("text").toString(), QStringLiteral("Bulbasaur"));
    EXPECT_EQ(item("milestoneRank")->property("text").toString(), QStringLiteral("New buddy"));
    // The new buddy has no hearts and its gift clock has just started, so both conditions for the
    // gift are missing.
    EXPECT_FALSE(item("buddyClaim")->isEnabled());

    click(item("buddyPet"));
    EXPECT_EQ(store->progress().buddyHearts({1, false}), 1);
    EXPECT_FALSE(item("buddyPet")->isEnabled());
    EXPECT_TRUE(item("buddyReaction")->isVisible());
    EXPECT_EQ(item("buddySprite")->property("state").toString(), QStringLiteral("bump"));
    EXPECT_EQ(item("buddyHearts")->property("text").toString(),
              QStringLiteral("♥ 1 friendship points"));
    EXPECT_EQ(item("milestoneNext")->property("text").toString(),
              QStringLiteral("1/5 ♥ · Good buddy"));
    // The reaction lasts 1.4 s. After that the symbol hides and the sprite leaves its bump state,
    // ready to play it again.
    advance(1400);
    EXPECT_FALSE(item("buddyReaction")->isVisible());
    EXPECT_TRUE(item("buddySprite")->property("state").toString().isEmpty());

    // The typed name goes to the journey's nickname and is saved by its button.
    QQuickItem* field = item("buddyNickname");
    ASSERT_TRUE(field);
    field->setProperty("text", QStringLiteral("Leafy"));
    // Setting the text from code does not emit this signal, which Qt keeps for edits by the user.
    // Without it the journey would not hear of the new name.
    QMetaObject::invokeMethod(field, "textEdited");
    click(item("buddySaveName"));
    EXPECT_EQ(store->progress().adventure.nicknames.value("1"), QStringLiteral("Leafy"));
    EXPECT_EQ(item("buddyName")->property("text").toString(), QStringLiteral("Leafy"));

    click(item("buddyChange"));
    EXPECT_TRUE(item("buddyChooseTitle")->isVisible());
    // A tap on the picker's cell hands its variant to the page.
    QQuickItem* cell = item("pickerCell1");
    ASSERT_TRUE(cell);
    QMetaObject::invokeMethod(cell, "clicked");
    // The buddy is the same one as before, so the hidden title in the next check is what shows
    // that the tap arrived.
    EXPECT_EQ(store->progress().adventure.buddy, (PokemonIdentity{1, false}));
    EXPECT_FALSE(item("buddyChooseTitle")->isVisible());
    EXPECT_TRUE(qml.noWarnings());
}

} // namespace
