// CPU of the incubator's eggs under the current display (run it under Xvfb: software
// rendering): six ready eggs wobbling, the same window hidden, the same eggs with reduced
// motion, and six eggs that are not ready, where nothing should cost anything. Prints the
// share of one core.
#include "app/Pokemon/Art/PokemonEggArt.h"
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
    window.resize(6 * 60, 70);
    window.setColor(Qt::black);
    std::vector<std::unique_ptr<nimbrel::PokemonEggArtItem>> eggs;
    for (int i = 0; i < 6; ++i) {
        auto egg = std::make_unique<nimbrel::PokemonEggArtItem>();
        egg->setReady(true);
        egg->setPosition(QPointF(i * 60 + 8, 8));
        egg->setSize(QSizeF(43, 53));
        egg->setParentItem(window.contentItem());
        eggs.push_back(std::move(egg));
    }
    window.show();
    measure(1); // first frames
    std::printf("journey eggs: 6 ready eggs wobbling: CPU %.1f %% of one core\n", measure(seconds));
    window.hide();
    std::printf("journey eggs: same eggs hidden: CPU %.1f %% of one core\n", measure(seconds / 2));
    window.show();
    for (auto& egg : eggs)
        egg->setReduceMotion(true);
    measure(0.5);
    std::printf("journey eggs: same eggs with reduced motion: CPU %.1f %% of one core\n",
                measure(seconds / 2));
    for (auto& egg : eggs) {
        egg->setReduceMotion(false);
        egg->setReady(false);
    }
    measure(0.5);
    std::printf("journey eggs: 6 eggs not ready: CPU %.1f %% of one core\n", measure(seconds / 2));
    return 0;
}
