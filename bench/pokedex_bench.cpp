// CPU of the Pokédex's sparkling backgrounds under the current display (run it under Xvfb:
// software rendering): a row of five legendary and five shiny card backgrounds moving, the
// same window hidden, and the same backgrounds with reduced motion, where nothing should
// cost anything. Prints the share of one core.
#include "app/Pokemon/Art/PokemonRarityBackground.h"
#include "bench/CpuShare.h"

#include <QGuiApplication>
#include <QQuickWindow>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

using nimbrel::bench::measure;

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const double seconds = argc > 1 ? std::atof(argv[1]) : 10;
    QQuickWindow window;
    window.resize(5 * 100, 2 * 110);
    window.setColor(Qt::black);
    std::vector<std::unique_ptr<nimbrel::PokemonRarityBackgroundItem>> cards;
    for (int i = 0; i < 10; ++i) {
        auto card = std::make_unique<nimbrel::PokemonRarityBackgroundItem>();
        card->setReduceMotion(false);
        card->setRarity(i < 5 ? int(nimbrel::PokemonRarity::legendary)
                              : int(nimbrel::PokemonRarity::shiny));
        card->setSeed(i * 17);
        card->setRadius(11);
        card->setPosition(QPointF((i % 5) * 100, (i / 5) * 110));
        card->setSize(QSizeF(96, 106));
        card->setParentItem(window.contentItem());
        cards.push_back(std::move(card));
    }
    window.show();
    measure(1); // first frames
    std::printf("pokedex: 10 sparkling cards shown: CPU %.1f %% of one core\n", measure(seconds));
    window.hide();
    std::printf("pokedex: same cards hidden: CPU %.1f %% of one core\n", measure(seconds / 2));
    window.show();
    for (auto& card : cards)
        card->setReduceMotion(true);
    measure(0.5);
    std::printf("pokedex: same cards with reduced motion: CPU %.1f %% of one core\n",
                measure(seconds / 2));
    return 0;
}
