#include "app/Equalizer/EqualizerFeature.h"

#include "app/Equalizer/EqualizerController.h"
#include "app/Equalizer/PipeWireAppAudio.h"
#include "app/Equalizer/PipeWireTap.h"
#include "app/WidgetSettings/WidgetPaneRegistry.h"

#include <QString>

namespace nimbrel {

EqualizerFeature::EqualizerFeature() = default;
EqualizerFeature::~EqualizerFeature() = default;

std::unique_ptr<EqualizerFeature> startEqualizer(const FeatureServices& services,
                                                 const QString& folder) {
    auto eq = std::make_unique<EqualizerFeature>();
    eq->tap = std::make_unique<PipeWireTap>(
        folder.isEmpty() ? QString() : folder + QStringLiteral("/previous-output.json"),
        services.scheduler);
    eq->apps = std::make_unique<PipeWireAppAudio>();
    eq->controller = std::make_unique<EqualizerController>(*eq->tap, services.clock,
                                                           services.scheduler, eq->apps.get());
    eq->controller->configure(services.settings);
    services.widgetPanes.registerPane(
        WidgetKind::equalizer,
        {QUrl(QStringLiteral("qrc:/qt/qml/Nimbrel/Equalizer/EqualizerWidgetSettings.qml")),
         [controller = eq->controller.get()] {
             return QVariantMap{
                 {QStringLiteral("equalizer"), QVariant::fromValue<QObject*>(controller)}};
         }});
    return eq;
}

} // namespace nimbrel
