#include "app/Mirror/MirrorFeature.h"

#include "app/WidgetSettings/WidgetPaneRegistry.h"

namespace nimbrel {

void startMirror(const FeatureServices& services) {
    services.widgetPanes.registerPane(
        WidgetKind::mirror,
        {QUrl(QStringLiteral("qrc:/qt/qml/Nimbrel/Mirror/MirrorWidgetSettings.qml")), {}});
}

} // namespace nimbrel
