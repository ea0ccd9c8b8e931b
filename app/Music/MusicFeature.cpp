#include "app/Music/MusicFeature.h"

#include "app/Music/MusicController.h"
#include "app/Shell/ShellServices.h"
#include "app/WidgetSettings/WidgetPaneRegistry.h"

#include <QDBusConnection>

namespace nimbrel {

MusicFeature::MusicFeature() = default;
MusicFeature::~MusicFeature() = default;

std::unique_ptr<MusicFeature> startMusic(const FeatureServices& services) {
    auto music = std::make_unique<MusicFeature>();
    music->controller =
        std::make_unique<MusicController>(services.settings, services.clock, services.scheduler,
                                          services.http, QDBusConnection::sessionBus());
    MusicController* controller = music->controller.get();
    services.island.musicTitle = [controller] {
        return controller->now().title;
    };
    QObject::connect(controller, &MusicController::nowChanged, &services.islandChanged,
                     &ShellEvents::changed);
    controller->start();
    services.widgetPanes.registerPane(
        WidgetKind::music,
        {QUrl(QStringLiteral("qrc:/qt/qml/Nimbrel/WidgetSettings/MusicWidgetSettings.qml")), {}});
    return music;
}

} // namespace nimbrel
