// CPU of the wild encounter panel as the desktop shows it, under the current display (run it
// under Xvfb: software rendering): the waiting Pokémon, whose sprite animates 12 times a
// second; the same panel hidden, where nothing should cost anything; and a throw, whose
// animation redraws 30 times a second until the result. Prints the share of one core.
#include "app/Pokemon/PokemonStore.h"
#include "bench/CpuShare.h"
#include "platform/Icons/QmlModules.h"
#include "platform/Time/Clock.h"
#include "platform/Time/RandomSource.h"
#include "platform/Time/Scheduler.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>
#include <ctime>

Q_IMPORT_QML_PLUGIN(NimbrelPokemonPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelPlatformPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelLocalizationPlugin)

using nimbrel::bench::measure;

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const double seconds = argc > 1 ? std::atof(argv[1]) : 10;
    // A store of its own over a temporary save file: the bench never touches the user's.
    QTemporaryDir dir;
    nimbrel::PokemonStore store(
        {nimbrel::Clock::system(), nimbrel::Scheduler::main(), nimbrel::RandomSource::system(),
         dir.path() + QStringLiteral("/collection.v1.json"),
         nimbrel::PokemonStore::bundledCatalog(), nimbrel::PokemonStore::bundledMegaCatalog()});
    store.summon(false);
    if (!store.encounter()) {
        std::fprintf(stderr, "no wild encounter could be made\n");
        return 1;
    }

    QQmlEngine engine;
    nimbrel::registerQmlModules(engine);
    QQmlComponent component(
        &engine, QUrl(QStringLiteral("qrc:/qt/qml/Nimbrel/Pokemon/PokemonEncounterView.qml")));
    auto* view = qobject_cast<QQuickItem*>(component.createWithInitialProperties(
        {{QStringLiteral("store"), QVariant::fromValue<QObject*>(&store)}}));
    if (!view) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    // Reduce motion off whatever the desktop says: the figure is of the moving picture.
    if (QObject* animator = view->property("animator").value<QObject*>())
        animator->setProperty("reduceMotion", false);
    if (auto* sprite = view->findChild<QQuickItem*>(QStringLiteral("wildSprite")))
        sprite->setProperty("reduceMotion", false);
    QQuickWindow window;
    window.resize(120, 100);
    window.setColor(Qt::black);
    view->setParentItem(window.contentItem());
    window.show();
    measure(1); // first frames, fonts, shaders
    auto* sprite = view->findChild<QQuickItem*>(QStringLiteral("wildSprite"));
    std::printf("pokemon panel: the sprite %s\n",
                sprite && sprite->property("mode").toInt() == 2 ? "animates" : "stands still");
    std::printf("pokemon panel: waiting Pokémon shown: CPU %.1f %% of one core\n",
                measure(seconds));
    window.hide();
    std::printf("pokemon panel: same panel hidden: CPU %.1f %% of one core\n",
                measure(seconds / 2));
    window.show();
    measure(0.5);
    store.throwBall(nimbrel::PokemonBall::poke);
    // The ball flies, the Pokémon shrinks into it and the ball wobbles until the result.
    std::printf("pokemon panel: throw animation (3 s): CPU %.1f %% of one core\n", measure(3));
    return 0;
}
