// CPU of the playable aquarium view under the current display (run it under Xvfb: software
// rendering): a 600 × 360 tank with six fish in a window, over some seconds; then the same
// view in a hidden window, where nothing moves and the cost should be nil. Prints the share
// of one core. The game lives in memory: the bench never touches the user's.
#include "app/Aquarium/AquariumGame.h"
#include "bench/CpuShare.h"
#include "platform/Icons/QmlModules.h"
#include "platform/Storage/UserDefaults.h"
#include "platform/Time/Clock.h"
#include "platform/Time/RandomSource.h"
#include "platform/Time/Scheduler.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>
#include <ctime>

Q_IMPORT_QML_PLUGIN(NimbrelAquariumPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelPlatformPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelLocalizationPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelSettingsPlugin)

using nimbrel::bench::measure;

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const double seconds = argc > 1 ? std::atof(argv[1]) : 10;
    nimbrel::MemoryUserDefaults defaults;
    // A tank of six: fill the wallet through a record, as the game would have saved it.
    nimbrel::AquariumSaveData rich;
    rich.coins = 20000;
    rich.capacity = 6;
    rich.lastSeen = nimbrel::Clock::system().now();
    defaults.setValue(QString::fromLatin1(nimbrel::AquariumSave::kKey),
                      nimbrel::AquariumSave::encode(rich));
    nimbrel::AquariumGame tank({defaults, nimbrel::Clock::system(), nimbrel::Scheduler::main(),
                                nimbrel::RandomSource::system()});
    tank.start();
    for (nimbrel::FishSpecies species : nimbrel::allSpecies())
        tank.buy(species);

    QQmlEngine engine;
    nimbrel::registerQmlModules(engine);
    QQmlComponent component(&engine,
                            QUrl(QStringLiteral("qrc:/qt/qml/Nimbrel/Aquarium/AquariumView.qml")));
    auto* root = qobject_cast<QQuickItem*>(component.createWithInitialProperties(
        {{QStringLiteral("game"), QVariant::fromValue<QObject*>(&tank)}}));
    if (!root) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    QQuickWindow window;
    window.resize(600, 360);
    root->setParentItem(window.contentItem());
    root->setSize(QSizeF(600, 360));
    window.show();
    measure(1); // first frames, fonts
    QObject* canvas = root->findChild<QObject*>(QStringLiteral("tankCanvas"));
    std::printf("aquarium view: the tank %s, %d fish\n",
                canvas && canvas->property("ticking").toBool() ? "animates" : "stands still",
                int(tank.fish().size()));
    std::printf("aquarium view: 600x360 tank with six fish shown: CPU %.1f %% of one core\n",
                measure(seconds));
    window.hide();
    std::printf("aquarium view: same view hidden: CPU %.1f %% of one core (the game's "
                "one-second tick included)\n",
                measure(seconds / 2));
    return 0;
}
