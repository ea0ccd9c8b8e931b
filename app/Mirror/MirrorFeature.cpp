/*
 * Puts the mirror's settings page under its widget kind without touching the camera.
 */
#include "app/Mirror/MirrorFeature.h"

#include "app/WidgetSettings/WidgetKind.h"

namespace nimbrel {

void startMirror(const FeatureServices& services) {
    services.registerPane(WidgetKind::mirror, "Mirror/MirrorWidgetSettings.qml");
}

} // namespace nimbrel
