/*
 * Joins the focus room to the rest of the application. startFocus builds the window controller,
 * gives it functions that supply the view's properties and the scene library on demand, and points
 * the launcher at it. Those functions hold references to the settings, HTTP, defaults and music
 * objects, which must therefore outlive the room.
 */
#include "app/Focus/FocusFeature.h"

#include "app/Focus/FocusLauncher.h"
#include "app/Focus/FocusModeWindowController.h"
#include "app/Focus/FocusScene.h"
#include "app/Music/MusicController.h"
#include "app/Scenes/SceneStore.h"
#include "app/Settings/Settings.h"
#include "app/WidgetSettings/WidgetKind.h"
#include "platform/Storage/Paths.h"

namespace nimbrel {

FocusFeature::~FocusFeature() {
    // The opener holds a raw pointer to the room, so it is cleared before the members are
    // destroyed.
    FocusLauncher::shared().setOpener({});
}

std::unique_ptr<FocusFeature> startFocus(const FeatureServices& services, QQmlEngine& engine,
                                         MusicController& music) {
    auto focus = std::make_unique<FocusFeature>();
    // Stays valid after the return, since moving the unique_ptr does not move the object.
    FocusFeature* feature = focus.get();
    focus->room = std::make_unique<FocusModeWindowController>(FocusModeWindowController::Deps{
        engine,
        services.clock,
        services.scheduler,
        [&settings = services.settings, &music] {
            return QVariantMap{
                {QStringLiteral("settings"), QVariant::fromValue<QObject*>(&settings)},
                {QStringLiteral("music"), QVariant::fromValue<QObject*>(&music)}};
        },
        {},
        [feature, &http = services.http, &defaults = services.defaults] {
            // The first request makes the store; later openings get the same one.
            if (!feature->scenes)
                feature->scenes = std::make_unique<SceneStore>(
                    FocusScenes::library(), http, defaults,
                    SceneStore::defaultOptions(FocusScenes::library(),
                                               Paths::current().appSupportDir()));
            return feature->scenes.get();
        }});
    FocusLauncher::shared().setOpener([room = focus->room.get()] { room->show(); });
    services.registerPane(WidgetKind::focus, "Focus/FocusWidgetSettings.qml");
    return focus;
}

} // namespace nimbrel
