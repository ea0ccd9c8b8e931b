#include "app/Water/WaterFeature.h"

#include "app/Water/WaterSound.h"
#include "app/WidgetSettings/WidgetPaneRegistry.h"

namespace nimbrel {

WaterFeature::WaterFeature() = default;
WaterFeature::~WaterFeature() = default;

std::unique_ptr<WaterFeature> startWater(const FeatureServices& services) {
    auto water = std::make_unique<WaterFeature>();
    water->sound = std::make_unique<WaterSound>(services.sound, services.settings);
    services.widgetPanes.registerPane(
        WidgetKind::water,
        {QUrl(QStringLiteral("qrc:/qt/qml/Nimbrel/Water/WaterReminderWidgetSettings.qml")),
         [sound = water->sound.get()] {
             return QVariantMap{
                 {QStringLiteral("waterSound"), QVariant::fromValue<QObject*>(sound)}};
         }});
    return water;
}

} // namespace nimbrel
