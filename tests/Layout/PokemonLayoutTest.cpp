// The Pokémon screens of the island's Pokémon tab, over a game some days in, through the
// layout check in every language: every Pokédex section with the ball bag, every journey
// page (the trips page with a trip under way, a finished trip and a trip event), the detail
// of a caught and an unknown species, the celebration and each page of the gift sheet.
#include "app/Drawing/IslandSprings.h"
#include "app/Island/Welcome/WelcomeCenter.h"
#include "app/Pokemon/Dex/PokemonDexNavigation.h"
#include "tests/Layout/LayoutWorld.h"

#include <functional>

namespace nimbrel::test::layout {
namespace {

using Spring = IslandSpring::Kind;
using PokemonSampleGame::Trip;

class PokemonLayout : public LayoutWorld {
public:
    PokemonLayout() { defaults.setValue(QString::fromLatin1(WelcomeCenter::kSeenKey), true); }

    static bool holds(const QQuickItem* item) {
        return item->objectName() == QLatin1String("pokedex") ||
               item->objectName() == QLatin1String("dexMain");
    }

    PokemonDexNavigation& navigation() { return *delegate->pokemonNavigation(); }
    PokemonStore& game() { return PokemonStore::shared(); }
    void trip(Trip state) { game().publishProgress(PokemonSampleGame::progress(game(), state)); }

    // The Pokédex as the island shows it: the navigation says what.
    void reset() {
        trip(Trip::underWay);
        game().setShowingGifts(false);
        navigation().closeDetail();
        navigation().setSection(PokemonDexSection::collection);
        // Open on the Pokémon tab for every screen: whatever closed the island in the
        // meantime (a grace check, another program's media player) does not carry over.
        openOnPokemon();
    }
    void openOnPokemon() {
        notch()->setPeeking(false, Spring::none);
        notch()->setTab(PanelTab::pokemon);
        notch()->setHovering(true, Spring::liquid);
    }
    // The island shows its Pokémon tab, open, with no peek over it.
    bool showsPokemon() {
        const ScreenNotch* n = notch();
        return n && n->hovering() && !n->peeking() && n->tab() == PanelTab::pokemon;
    }
};

struct DexState {
    const char* name;
    std::function<void(PokemonLayout&)> enter;
};

TEST_F(PokemonLayout, EveryScreenFitsInEveryLanguage) {
    start();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(islandWindow(), 60000));
    openOnPokemon();

    std::vector<DexState> states{
        {"collection",
         [](PokemonLayout&) {
         }},
        {"history",
         [](PokemonLayout& w) {
             w.navigation().setSection(PokemonDexSection::history);
         }},
        {"stones",
         [](PokemonLayout& w) {
             w.navigation().setSection(PokemonDexSection::stones);
         }},
        {"statistics",
         [](PokemonLayout& w) {
             w.navigation().setSection(PokemonDexSection::stats);
         }},
        {"ball bag",
         [](PokemonLayout& w) {
             w.navigation().setSection(PokemonDexSection::balls);
         }},
        {"detail (caught, shiny buddy)",
         [](PokemonLayout& w) {
             w.navigation().select(25, true);
         }},
        {"detail (not caught)",
         [](PokemonLayout& w) {
             w.navigation().select(150, false);
         }},
        {"celebration",
         [](PokemonLayout& w) {
             w.game().setCelebration(PokemonIdentity{147, true}, true);
         }},
        {"trips (finished)",
         [](PokemonLayout& w) {
             w.trip(Trip::finished);
             w.navigation().setSection(PokemonDexSection::journey);
             w.navigation().setJourneyPage(PokemonJourneyPage::trips);
         }},
        {"trips (planning)",
         [](PokemonLayout& w) {
             w.trip(Trip::planning);
             w.navigation().setSection(PokemonDexSection::journey);
             w.navigation().setJourneyPage(PokemonJourneyPage::trips);
         }},
        {"trips (trip event)",
         [](PokemonLayout& w) {
             w.trip(Trip::event);
             w.navigation().setSection(PokemonDexSection::journey);
             w.navigation().setJourneyPage(PokemonJourneyPage::trips);
         }},
    };
    for (const PokemonJourneyPage page : PokemonJourneyPages::allCases()) {
        states.push_back({nullptr, [page](PokemonLayout& w) {
                              w.navigation().setSection(PokemonDexSection::journey);
                              w.navigation().setJourneyPage(page);
                          }});
    }
    const auto nameOf = [](const DexState& state, size_t index, const std::vector<DexState>& all) {
        if (state.name)
            return QString::fromUtf8(state.name);
        const auto page =
            PokemonJourneyPages::allCases()[index -
                                            (all.size() - PokemonJourneyPages::allCases().size())];
        return QStringLiteral("journey ") + PokemonJourneyPages::rawValue(page);
    };

    Report report(QStringLiteral("pokemon"));
    for (const AppLang language : languages()) {
        setLanguage(language);
        const auto look = [&](const QString& view) {
            settle(time, islandRoot());
            ASSERT_TRUE(showsPokemon()) << "the island left its Pokémon tab before "
                                        << view.toStdString() << " was checked";
            QQuickItem* island = findItem(islandRoot(), QStringLiteral("island"));
            ASSERT_TRUE(island);
            const QString size =
                QStringLiteral("%1×%2").arg(qRound(island->width())).arg(qRound(island->height()));
            report.add(checkDrawn(Scene{view, language.rawValue(), size, island, holds, {}},
                                  *islandWindow()));
        };
        for (size_t i = 0; i < states.size(); ++i) {
            const QString name = nameOf(states[i], i, states);
            SCOPED_TRACE(name.toStdString());
            reset();
            states[i].enter(*this);
            look(QStringLiteral("pokémon/") + name);
            game().setCelebration(std::nullopt, false);
        }
        // The gift sheet, page by page.
        reset();
        game().setShowingGifts(true);
        settle(time, islandRoot());
        ASSERT_TRUE(showsPokemon()) << "the island left its Pokémon tab before the gift sheet";
        QQuickItem* sheet = nullptr;
        for (QQuickItem* item : visualItems(islandRoot())) {
            if (typeName(item) == QLatin1String("PokemonGiftView") && item->isVisible())
                sheet = item;
        }
        ASSERT_TRUE(sheet) << "the gift sheet shows";
        for (int page = 0; page < 3; ++page) {
            sheet->setProperty("page", page);
            look(QStringLiteral("pokémon/gift sheet page %1").arg(page + 1));
        }
        reset();
    }
    report.finish();
}

} // namespace
} // namespace nimbrel::test::layout
