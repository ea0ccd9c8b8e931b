/*
 * Builds the tap, the application audio and the controller, binds the settings and then registers
 * the pane with the configured controller.
 */
#include "app/Equalizer/EqualizerFeature.h"

#include "app/WidgetSettings/WidgetKind.h"

namespace nimbrel {

std::unique_ptr<EqualizerFeature> startEqualizer(const FeatureServices& services,
                                                 const QString& folder) {
    auto eq = std::make_unique<EqualizerFeature>();
    eq->tap = std::make_unique<PipeWireTap>(
        folder.isEmpty() ? QString() : folder + QStringLiteral("/previous-output.json"),
        services.scheduler);
    eq->apps = std::make_unique<PipeWireAppAudio>();
    // The controller refers to the tap and its destructor still uses it. The struct declares the
    // controller last, so it is destroyed first.
    eq->controller = std::make_unique<EqualizerController>(*eq->tap, services.clock,
                                                           services.scheduler, eq->apps.get());
    eq->controller->configure(services.settings);
    services.registerPane(WidgetKind::equalizer, "Equalizer/EqualizerWidgetSettings.qml",
                          "equalizer", eq->controller.get());
    return eq;
}

} // namespace nimbrel
