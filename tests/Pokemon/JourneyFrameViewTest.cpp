// The journey screen and the celebration load inside the Pokédex with no QML warning, and
// their buttons act through the store and the navigation the Pokédex was given.
#include "tests/Pokemon/StoreFixture.h"

#include "app/Application/IslandQmlPlugins.h"
#include "app/Application/SettingsQmlPlugins.h"
#include "app/Localization/CurrentLanguage.h"
#include "app/Pokemon/Dex/PokemonDexNavigation.h"
#include "tests/SettingsWindow/FindItem.h"
#include "tests/support/QmlLoadTest.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QProcess>
#include <QQuickItem>

using namespace nimbrel;
using namespace nimbrel::test;

namespace {

const QUrl kDexView(QStringLiteral("qrc:/qt/qml/Nimbrel/Pokemon/Dex/PokemonDexView.qml"));

struct JourneyFrameView : StoreFixture {
    JourneyFrameView() { setCurrentAppLang(AppLang::en); }
    ~JourneyFrameView() override { setCurrentAppLang(AppLang::vi); }
};

QQuickItem* find(QObject* root, const char* name) {
    return findItem(qobject_cast<QQuickItem*>(root), QString::fromLatin1(name));
}

// The object name of what a Loader shows.
QString shown(QObject* root, const char* loader) {
    QQuickItem* l = find(root, loader);
    QObject* item = l ? l->property("item").value<QObject*>() : nullptr;
    return item ? item->objectName() : QString();
}

TEST_F(JourneyFrameView, SwitcherNoticeAndCelebrationInsideThePokedex) {
    auto store = makeStore();
    PokemonDexNavigation navigation;
    navigation.setSection(PokemonDexSection::journey);
    QmlLoadTest qml;
    QObject* dex = qml.create(kDexView, {{"store", QVariant::fromValue<QObject*>(store.get())},
                                         {"navigation", QVariant::fromValue<QObject*>(&navigation)},
                                         {"width", 600},
                                         {"height", 400}});
    ASSERT_TRUE(dex) << qml.warnings().join('\n').toStdString();
    ASSERT_TRUE(find(dex, "journeySwitcher"));
    ASSERT_TRUE(find(dex, "journeyGoalBar"));
    for (const char* page : {"albums", "research", "buddy", "eggs", "trips"})
        EXPECT_TRUE(find(dex, (std::string("journeyPage_") + page).c_str())) << page;

    // A tap on the trips page shows it with its party bar and clears the notice.
    store->setAdventureNotice(QStringLiteral("Welcome back"));
    EXPECT_TRUE(find(dex, "journeyNotice")->isVisible());
    QMetaObject::invokeMethod(find(dex, "journeyPage_trips"), "tapped");
    EXPECT_EQ(navigation.journeyPage(), PokemonJourneyPage::trips);
    EXPECT_FALSE(store->adventureNotice());
    EXPECT_FALSE(find(dex, "journeyNotice")->isVisible());
    EXPECT_EQ(shown(dex, "journeyContent"), QStringLiteral("journeyScroll"));
    EXPECT_TRUE(find(dex, "journeyPartyBar")->isVisible());
    EXPECT_FALSE(find(dex, "departButton")->isEnabled()); // no party yet

    // The notice's close button.
    store->setAdventureNotice(QStringLiteral("Trip started"));
    QMetaObject::invokeMethod(find(dex, "closeNotice"), "tapped");
    EXPECT_FALSE(store->adventureNotice());

    // The albums page stands outside the scrolling column; no party bar there.
    QMetaObject::invokeMethod(find(dex, "journeyPage_albums"), "tapped");
    EXPECT_NE(shown(dex, "journeyContent"), QStringLiteral("journeyScroll"));
    EXPECT_FALSE(find(dex, "journeyPartyBar")->isVisible());

    // A celebration takes the main area until Continue.
    store->setCelebration(PokemonIdentity{25, true}, true);
    QQuickItem* name = find(dex, "celebrationName");
    ASSERT_TRUE(name);
    EXPECT_EQ(name->property("text").toString(), QStringLiteral("✦ Shiny Pikachu"));
    EXPECT_EQ(shown(dex, "dexMain"), QStringLiteral("celebrationView"));
    QMetaObject::invokeMethod(find(dex, "celebrationContinue"), "clicked");
    EXPECT_FALSE(store->celebrating());
    EXPECT_EQ(shown(dex, "dexMain"), QStringLiteral("journeyView"));
    EXPECT_EQ(navigation.journeyPage(), PokemonJourneyPage::albums);
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join('\n').toStdString();
}

TEST_F(JourneyFrameView, CelebrationCardBeforeAndAfterTheReveal) {
    auto store = makeStore();
    store->setCelebration(PokemonIdentity{2, false}, false);
    QmlLoadTest qml;
    QObject* view = qml.create(
        QUrl(QStringLiteral("qrc:/qt/qml/Nimbrel/Pokemon/Journey/PokemonCelebrationView.qml")),
        {{"store", QVariant::fromValue<QObject*>(store.get())}});
    ASSERT_TRUE(view) << qml.warnings().join('\n').toStdString();
    QObject* model = view->property("model").value<QObject*>();
    ASSERT_TRUE(model);
    if (model->property("revealed").toBool())
        GTEST_SKIP() << "the system asks for reduced motion";
    // An evolution: sparkles, not the egg, until the reveal.
    EXPECT_TRUE(find(view, "celebrationSparkles")->isVisible());
    EXPECT_FALSE(find(view, "celebrationEgg")->isVisible());
    EXPECT_DOUBLE_EQ(find(view, "celebrationSprite")->scale(), 0.2);
    advance(150);
    EXPECT_TRUE(model->property("revealed").toBool());
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join('\n').toStdString();
}

// Every member a journey view reads from its typed values is one they declare. qmllint knows
// the value types from the module's type description and names a misspelt member also where the
// engine says nothing (a negation or a condition reads a missing member as false).
TEST(JourneyViewsLint, ReadOnlyTheMembersTheirValuesDeclare) {
    const QString qmllint =
        QLibraryInfo::path(QLibraryInfo::BinariesPath) + QStringLiteral("/qmllint");
    if (!QFileInfo(qmllint).isExecutable())
        GTEST_SKIP() << "qmllint is not installed";
    const QDir imports(QCoreApplication::applicationDirPath() + QStringLiteral("/../qml"));
    const QDir module(imports.filePath(QStringLiteral("Nimbrel/Pokemon")));
    if (!module.exists(QStringLiteral("nimbrel_pokemon.qmltypes")))
        GTEST_SKIP() << "the module's type description is not beside the test";
    const QStringList views{"PokemonJourneyView.qml",     "PokemonGoalBar.qml",
                            "PokemonJourneyPicker.qml",   "PokemonJourneyTrips.qml",
                            "PokemonTripChoiceView.qml",  "PokemonJourneyEggs.qml",
                            "PokemonJourneyBuddy.qml",    "PokemonBuddyMilestonesView.qml",
                            "PokemonJourneyResearch.qml", "PokemonGoalTasksView.qml",
                            "PokemonLegendGoalsView.qml", "PokemonAlbumView.qml",
                            "PokemonTodayView.qml",       "PokemonCelebrationView.qml",
                            "JourneyContactSheet.qml"};
    // Wherever the module keeps them below its folder.
    QStringList files;
    for (const QString& view : views) {
        QDirIterator found(module.path(), {view}, QDir::Files, QDirIterator::Subdirectories);
        ASSERT_TRUE(found.hasNext()) << view.toStdString() << " is not in the module's folder";
        files.append(found.next());
    }
    QProcess lint;
    lint.setProcessChannelMode(QProcess::MergedChannels);
    lint.start(qmllint, QStringList{QStringLiteral("-I"), imports.path()} + files);
    ASSERT_TRUE(lint.waitForFinished(120000)) << "qmllint did not finish";
    QStringList missing;
    for (const QString& line : QString::fromUtf8(lint.readAll()).split(QLatin1Char('\n')))
        if (line.contains(QStringLiteral("not found on type \"nimbrel::")))
            missing.append(line);
    EXPECT_TRUE(missing.isEmpty()) << missing.join(QLatin1Char('\n')).toStdString();
}

} // namespace
