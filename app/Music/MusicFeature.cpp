/*
 * Builds the controller on the session bus, wires it to the island, then starts it and hands
 * ownership to the caller.
 */
#include "app/Music/MusicFeature.h"

#include "app/FeatureKit/ShellServices.h"
#include "app/Music/MusicController.h"
#include "app/WidgetSettings/WidgetKind.h"

#include <QDBusConnection>

namespace nimbrel {

std::unique_ptr<MusicController> startMusic(const FeatureServices& services) {
    auto music =
        std::make_unique<MusicController>(services.settings, services.clock, services.scheduler,
                                          services.http, QDBusConnection::sessionBus());
    // Holds a raw pointer, so the callback is valid only while the returned controller lives.
    services.island.musicTitle = [controller = music.get()] {
        return controller->now().title;
    };
    // Connected before start(), whose immediate reading may already change the track.
    QObject::connect(music.get(), &MusicController::nowChanged, &services.islandChanged,
                     &ShellEvents::changed);
    music->start();
    services.registerPane(WidgetKind::music, "Music/Pane/MusicWidgetSettings.qml");
    return music;
}

} // namespace nimbrel
