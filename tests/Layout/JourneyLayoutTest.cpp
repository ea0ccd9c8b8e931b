// The journey screen as a player sees it with a team chosen, in every language: the page
// switcher stays where it is on every page, and the trips page, as it comes to rest, shows
// the parts a player works with together whole in its view (the fork and the destinations
// after a claim, the destinations and a full row of species while planning, the trip's
// parts while one is under way), with the party bar's cards whole under it. The layout check
// looks at a scrolling page's lower parts as if scrolled to; what it cannot judge is how
// much of the page the rows around it leave on screen, nor whether the switcher moves.
#include "app/Drawing/IslandSprings.h"
#include "app/Island/Welcome/WelcomeCenter.h"
#include "app/Pokemon/Dex/PokemonDexNavigation.h"
#include "app/Pokemon/Journey/PokemonJourneyModel.h"
#include "tests/Layout/LayoutWorld.h"
#include "tests/support/PngWriter.h"

#include <QDir>

namespace nimbrel::test::layout {
namespace {

using Spring = IslandSpring::Kind;
using PokemonSampleGame::Trip;

class JourneyLayout : public LayoutWorld {
public:
    JourneyLayout() { defaults.setValue(QString::fromLatin1(WelcomeCenter::kSeenKey), true); }

    PokemonDexNavigation& navigation() { return *delegate->pokemonNavigation(); }
    PokemonStore& game() { return PokemonStore::shared(); }

    void open() {
        start();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(islandWindow(), 60000));
        notch()->setTab(PanelTab::pokemon);
        notch()->setHovering(true, Spring::liquid);
    }

    // The first shown item named `name`, or of QML type `name` when `byType`.
    QQuickItem* shown(const QString& name, bool byType = false) {
        for (QQuickItem* item : visualItems(islandRoot())) {
            const bool match = byType ? typeName(item) == name : item->objectName() == name;
            if (match && item->isVisible() && item->width() > 0 && item->height() > 0)
                return item;
        }
        return nullptr;
    }
    // The shown items whose name starts with `prefix`, in scene order.
    QList<QQuickItem*> shownAll(const QString& prefix) {
        QList<QQuickItem*> found;
        for (QQuickItem* item : visualItems(islandRoot())) {
            if (item->objectName().startsWith(prefix) && item->isVisible())
                found << item;
        }
        return found;
    }
    // The views at rest and a frame drawn: the layouts are settled as on screen.
    QImage rest() {
        settle(time, islandRoot());
        return islandWindow()->grabWindow();
    }
    PokemonJourneyModel* journey() {
        QQuickItem* view = shown(QStringLiteral("journeyView"));
        return view ? view->property("journey").value<PokemonJourneyModel*>() : nullptr;
    }

    // The journey screen over the sample game in `trip`, on `page`, with a team of three of
    // the caught ones chosen; `claim` claims the finished trip first (its reward in the
    // notice, a fork on the trips page).
    void enter(Trip trip, bool claim, PokemonJourneyPage page) {
        game().setAdventureNotice(std::nullopt);
        game().publishProgress(PokemonSampleGame::progress(game(), trip));
        if (claim)
            game().claimTrip();
        navigation().closeDetail();
        navigation().setSection(PokemonDexSection::journey);
        navigation().setJourneyPage(page);
        settle(time, islandRoot());
        PokemonJourneyModel* model = journey();
        ASSERT_TRUE(model) << "the journey screen shows";
        QList<PokemonIdentity> party;
        for (const PokemonCatch& caught : game().progress().caught) {
            if (party.size() < 3)
                party << caught.pokemon;
        }
        model->setParty(party);
        // A page comes after a tap on its capsule, which clears any notice; the claim's
        // notice stays over the page the claim was made on.
        if (!claim)
            model->choosePage(PokemonJourneyPages::rawValue(page));
        const QImage frame = rest();
        if (const QString folder = qEnvironmentVariable("NIMBREL_LAYOUT_FRAMES");
            !folder.isEmpty()) {
            static const char* const trips[] = {"under-way", "finished", "event", "planning"};
            const QString name =
                QStringLiteral("journey-%1-%2-%3%4.png")
                    .arg(PokemonJourneyPages::rawValue(page), settings->language().rawValue(),
                         QLatin1String(trips[int(trip)]),
                         claim ? QStringLiteral("-claimed") : QString());
            QQuickItem* island = findItem(islandRoot(), QStringLiteral("island"));
            writePng(island ? frame.copy(sceneRect(island).toAlignedRect() & frame.rect()) : frame,
                     QDir(folder).filePath(name));
        }
    }
};

// `inner` lies whole inside `outer` (half a pixel's grace for rounding).
bool within(const QRectF& inner, const QRectF& outer) {
    return outer.adjusted(-0.5, -0.5, 0.5, 0.5).contains(inner);
}

std::string describe(const QRectF& r) {
    return QStringLiteral("%1..%2 × %3..%4")
        .arg(r.left())
        .arg(r.right())
        .arg(r.top())
        .arg(r.bottom())
        .toStdString();
}

TEST_F(JourneyLayout, TheSwitcherStaysPutOnEveryPage) {
    open();
    const struct {
        const char* name;
        Trip trip;
        bool claim;
    } games[] = {
        {"trip under way", Trip::underWay, false},
        // The party bar on the trips page and the claim's notice under it.
        {"fork after a claim", Trip::finished, true},
    };
    for (const AppLang language : languages()) {
        setLanguage(language);
        for (const auto& g : games) {
            std::optional<QRectF> first, firstGoal;
            for (const PokemonJourneyPage page : PokemonJourneyPages::allCases()) {
                SCOPED_TRACE(language.rawValue().toStdString() + " · " + g.name + " · " +
                             PokemonJourneyPages::rawValue(page).toStdString());
                enter(g.trip, g.claim, page);
                QQuickItem* switcher = shown(QStringLiteral("journeySwitcher"));
                ASSERT_TRUE(switcher);
                const QRectF at = sceneRect(switcher);
                if (!first)
                    first = at;
                EXPECT_EQ(at, *first) << "the switcher stands at " << describe(at)
                                      << " here and at " << describe(*first) << " on the albums";
                // The goal bar under it stays put too, wherever its page rests at the top.
                QQuickItem* goal = shown(QStringLiteral("journeyGoalBar"));
                ASSERT_TRUE(goal);
                if (!firstGoal)
                    firstGoal = sceneRect(goal);
                if (page != PokemonJourneyPage::trips) {
                    EXPECT_EQ(sceneRect(goal), *firstGoal)
                        << "the goal bar stands at " << describe(sceneRect(goal)) << " here and at "
                        << describe(*firstGoal) << " on the albums";
                }
                // Every capsule whole inside the journey screen.
                QQuickItem* view = shown(QStringLiteral("journeyView"));
                ASSERT_TRUE(view);
                for (QQuickItem* capsule : shownAll(QStringLiteral("journeyPage_")))
                    EXPECT_TRUE(within(sceneRect(capsule), sceneRect(view)))
                        << capsule->objectName().toStdString() << " is cut";
            }
        }
    }
}

TEST_F(JourneyLayout, TheTripsPageShowsItsPartsWhole) {
    open();
    struct State {
        const char* name;
        Trip trip;
        bool claim;
        // From the top of `from` to the bottom of `to`: what must be in view at once.
        const char* from;
        const char* to;
        bool partyBar;
    };
    const State states[] = {
        // Choosing where to go and whom to send: the four destinations and a full row of the
        // species under them, with the hint and the search between.
        {"planning", Trip::planning, false, "destinationGrid", "firstSpeciesRow", true},
        // A fork waits after a claim: the fork's card and the destination cards under it.
        {"fork after a claim", Trip::finished, true, "PokemonTripChoiceView", "destinationGrid",
         true},
        // A trip under way: its party and place down to its note.
        {"trip under way", Trip::underWay, false, "tripHeader", "tripNote", false},
    };
    for (const AppLang language : languages()) {
        setLanguage(language);
        for (const State& state : states) {
            SCOPED_TRACE(language.rawValue().toStdString() + " · " + state.name);
            enter(state.trip, state.claim, PokemonJourneyPage::trips);
            QQuickItem* scroll = shown(QStringLiteral("journeyScroll"));
            ASSERT_TRUE(scroll);
            const QRectF seen = sceneRect(scroll);

            // The species cells of the first row: whole, as drawn, not squeezed.
            QList<QQuickItem*> firstRow;
            for (QQuickItem* cell : shownAll(QStringLiteral("pickerCell"))) {
                if (firstRow.isEmpty() || qAbs(cell->y() - firstRow.front()->y()) < 0.5)
                    firstRow << cell;
            }
            const auto part = [&](const char* name) -> QQuickItem* {
                if (QLatin1String(name) == QLatin1String("firstSpeciesRow"))
                    return firstRow.isEmpty() ? nullptr : firstRow.front();
                return shown(QString::fromLatin1(name),
                             QLatin1String(name) == QLatin1String("PokemonTripChoiceView"));
            };
            QQuickItem* from = part(state.from);
            QQuickItem* to = part(state.to);
            ASSERT_TRUE(from) << state.from;
            ASSERT_TRUE(to) << state.to;
            // As the page comes to rest, both in view.
            const double top = sceneRect(from).top();
            const double bottom = sceneRect(to).bottom();
            EXPECT_TRUE(top >= seen.top() - 0.5 && bottom <= seen.bottom() + 0.5)
                << "the page's view spans " << seen.top() << " to " << seen.bottom() << " px; "
                << state.from << " to " << state.to << " lie at " << top << " to " << bottom;
            // While planning, the first row of species whole and at its size.
            const bool planning = QLatin1String(state.to) == QLatin1String("firstSpeciesRow");
            for (QQuickItem* cell : planning ? firstRow : QList<QQuickItem*>()) {
                EXPECT_TRUE(within(sceneRect(cell), seen))
                    << "a species cell is cut: " << describe(sceneRect(cell)) << " in "
                    << describe(seen);
                EXPECT_GE(cell->height() + 0.5, cell->childrenRect().height())
                    << "a species cell is squeezed";
            }
            // The destination cards and the fork's card whole in view.
            for (QQuickItem* card : shownAll(QStringLiteral("destination"))) {
                if (card->objectName() == QLatin1String("destinationGrid"))
                    continue;
                EXPECT_TRUE(within(sceneRect(card), seen))
                    << card->objectName().toStdString()
                    << " is sliced: " << describe(sceneRect(card)) << " in " << describe(seen);
            }
            if (QQuickItem* fork = shown(QStringLiteral("PokemonTripChoiceView"), true)) {
                EXPECT_TRUE(within(sceneRect(fork), seen))
                    << "the fork's card is sliced: " << describe(sceneRect(fork)) << " in "
                    << describe(seen);
            }

            // The party bar under the page: not squeezed, every member's card whole in it and
            // on the screen (inside the Pokédex's main area).
            QQuickItem* bar = shown(QStringLiteral("journeyPartyBar"));
            ASSERT_EQ(bar != nullptr, state.partyBar);
            if (!bar)
                continue;
            QQuickItem* area = shown(QStringLiteral("dexMain"));
            ASSERT_TRUE(area);
            EXPECT_GE(bar->height() + 0.5, bar->implicitHeight()) << "the party bar is squeezed";
            EXPECT_TRUE(within(sceneRect(bar), sceneRect(area)))
                << "the party bar at " << describe(sceneRect(bar)) << " leaves the Pokédex's "
                << describe(sceneRect(area));
            EXPECT_GE(sceneRect(bar).top() + 0.5, seen.bottom())
                << "the party bar lies over the page";
            int cards = 0;
            for (QQuickItem* item : visualItems(bar)) {
                if (!item->inherits("nimbrel::PokemonSpriteItem") || !item->isVisible())
                    continue;
                ++cards;
                EXPECT_TRUE(within(sceneRect(item), sceneRect(bar)))
                    << "a party card is cut by the bar: " << describe(sceneRect(item)) << " in "
                    << describe(sceneRect(bar));
            }
            EXPECT_EQ(cards, 3) << "every member has its card";
        }
    }
}

// The trips page rests on its own first part until the player scrolls: a player who scrolled
// up to the goal bar keeps it in view when a notice then narrows the page; a page chosen
// again comes to rest again.
TEST_F(JourneyLayout, APlayersScrollOutlastsTheRestPosition) {
    open();
    enter(Trip::planning, false, PokemonJourneyPage::trips);
    QQuickItem* scroll = shown(QStringLiteral("journeyScroll"));
    QQuickItem* goal = shown(QStringLiteral("journeyGoalBar"));
    ASSERT_TRUE(scroll && goal);
    const auto goalInView = [&] {
        return within(sceneRect(goal), sceneRect(scroll));
    };
    EXPECT_FALSE(goalInView()) << "the page rests past the goal bar";

    // Up to the top, as a flick does it.
    QMetaObject::invokeMethod(scroll, "flick", Q_ARG(qreal, 0), Q_ARG(qreal, 4000));
    rest();
    ASSERT_TRUE(goalInView()) << "the flick scrolled up to the goal bar";
    const double narrowed = scroll->height();
    game().setAdventureNotice(QStringLiteral("A notice long enough to take a line of its own"));
    rest();
    ASSERT_LT(scroll->height(), narrowed) << "the notice narrows the page";
    EXPECT_TRUE(goalInView()) << "the page went back to its rest position under the player";

    journey()->choosePage(QStringLiteral("research"));
    journey()->choosePage(QStringLiteral("trips"));
    rest();
    EXPECT_FALSE(goalInView()) << "the page chosen again rests past the goal bar";
}

} // namespace
} // namespace nimbrel::test::layout
