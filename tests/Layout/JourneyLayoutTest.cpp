// The journey's trips page as a player sees it with a team chosen: planning the next trip,
// and just after claiming one that found a fork (its reward in the notice, the fork on top
// of the page). The page scrolls inside the Pokédex, so the layout check looks at its lower
// parts as if scrolled to; what it cannot judge is how much of the page the rows around it
// leave on screen. Here: the parts a player works with together fit in the page's view
// together, and the party bar under the page shows its cards whole.
#include "app/Island/IslandSprings.h"
#include "app/Island/Welcome/WelcomeCenter.h"
#include "app/Pokemon/PokemonDexNavigation.h"
#include "app/Pokemon/PokemonJourneyModel.h"
#include "tests/Layout/LayoutWorld.h"

namespace nimbrel::test::layout {
namespace {

using Spring = IslandSpring::Kind;
using PokemonSampleGame::Trip;

class JourneyLayout : public LayoutWorld {
public:
    JourneyLayout() { defaults.setValue(QString::fromLatin1(WelcomeCenter::kSeenKey), true); }

    PokemonDexNavigation& navigation() { return *delegate->pokemonNavigation(); }
    PokemonStore& game() { return PokemonStore::shared(); }

    // The first shown item named `name`, or of QML type `type` when `byType`.
    QQuickItem* shown(const QString& name, bool byType = false) {
        for (QQuickItem* item : visualItems(islandRoot())) {
            const bool match = byType ? typeName(item) == name : item->objectName() == name;
            if (match && item->isVisible() && item->width() > 0 && item->height() > 0)
                return item;
        }
        return nullptr;
    }
    QQuickItem* firstSpecies() {
        for (QQuickItem* item : visualItems(islandRoot())) {
            if (item->objectName().startsWith(QLatin1String("pickerCell")) && item->isVisible())
                return item;
        }
        return nullptr;
    }
};

TEST_F(JourneyLayout, TheTripsPageShowsWhatGoesTogether) {
    start();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(islandWindow()));
    notch()->setTab(PanelTab::pokemon);
    notch()->setHovering(true, Spring::liquid);

    struct State {
        const char* name;
        Trip trip;
        bool claim;
        // From the top of `from` to the bottom of `to`: what must fit in the view at once.
        const char* from;
        const char* to;
    };
    const State states[] = {
        // Choosing where to go and whom to send: the four destinations and a row of the
        // species under them, with the hint and the search between.
        {"planning", Trip::planning, false, "destinationGrid", "firstSpecies"},
        // A fork waits after a claim: the fork and the destinations under it.
        {"fork after a claim", Trip::finished, true, "PokemonTripChoiceView", "destinationGrid"},
    };
    for (const AppLang language : languages()) {
        setLanguage(language);
        for (const State& state : states) {
            SCOPED_TRACE(language.rawValue().toStdString() + " · " + state.name);
            game().setAdventureNotice(std::nullopt);
            game().publishProgress(PokemonSampleGame::progress(game(), state.trip));
            if (state.claim)
                game().claimTrip();
            navigation().closeDetail();
            navigation().setSection(PokemonDexSection::journey);
            navigation().setJourneyPage(PokemonJourneyPage::trips);
            settle(time, islandRoot());
            QQuickItem* view = shown(QStringLiteral("journeyView"));
            ASSERT_TRUE(view);
            auto* journey = view->property("journey").value<PokemonJourneyModel*>();
            ASSERT_TRUE(journey);
            // A team of three of the caught ones.
            QList<PokemonIdentity> party;
            for (const PokemonCatch& caught : game().progress().caught) {
                if (party.size() < 3)
                    party << caught.pokemon;
            }
            journey->setParty(party);
            // Planning comes after a tap on the trips page, which clears any notice.
            if (!state.claim)
                journey->choosePage(QStringLiteral("trips"));
            settle(time, islandRoot());

            // A frame drawn: the layouts are settled as on screen.
            islandWindow()->grabWindow();
            QQuickItem* scroll = shown(QStringLiteral("journeyScroll"));
            ASSERT_TRUE(scroll);
            const auto part = [&](const char* name) {
                if (QLatin1String(name) == QLatin1String("firstSpecies"))
                    return firstSpecies();
                return shown(QString::fromLatin1(name),
                             QLatin1String(name) == QLatin1String("PokemonTripChoiceView"));
            };
            QQuickItem* from = part(state.from);
            QQuickItem* to = part(state.to);
            ASSERT_TRUE(from) << state.from;
            ASSERT_TRUE(to) << state.to;
            const double span = sceneRect(to).bottom() - sceneRect(from).top();
            EXPECT_GE(scroll->height() + 0.5, span)
                << "the page's view is " << scroll->height() << " px high; " << state.from << " to "
                << state.to << " takes " << span << " px";

            QQuickItem* bar = shown(QStringLiteral("journeyPartyBar"));
            ASSERT_TRUE(bar);
            EXPECT_GE(bar->height() + 0.5, bar->implicitHeight()) << "the party bar is squeezed";
            int cards = 0;
            for (QQuickItem* item : visualItems(bar)) {
                if (!item->inherits("nimbrel::PokemonSpriteItem") || !item->isVisible())
                    continue;
                ++cards;
                EXPECT_TRUE(sceneRect(bar).adjusted(-0.5, -0.5, 0.5, 0.5).contains(sceneRect(item)))
                    << "a party card is cut by the bar";
            }
            EXPECT_EQ(cards, party.size()) << "every member has its card";
        }
    }
}

} // namespace
} // namespace nimbrel::test::layout
