/*
 * Gives the pane registration a plain pointer and the caller the ownership, so the sound lives as
 * long as the returned pointer.
 */
#include "app/Water/WaterFeature.h"

#include "app/Water/WaterSound.h"
#include "app/WidgetSettings/WidgetKind.h"

namespace nimbrel {

std::unique_ptr<WaterSound> startWater(const FeatureServices& services) {
    auto sound = std::make_unique<WaterSound>(services.sound, services.settings);
    services.registerPane(WidgetKind::water, "Water/WaterReminderWidgetSettings.qml", "waterSound",
                          sound.get());
    return sound;
}

} // namespace nimbrel
