/*
 * Builds the translator and the ticker, registers the tools' settings panes and returns both
 * controllers in one owning struct. The translator keeps using the HTTP client and scheduler
 * passed in, so both must outlive it.
 */
#include "app/Tools/ToolsFeature.h"

#include "app/Tools/Ticker/TickerController.h"
#include "app/Tools/Translator/TranslateController.h"
#include "app/WidgetSettings/WidgetKind.h"

#include <utility>

namespace nimbrel {

// Defaulted here, where both controllers are complete types: the header only forward-declares
// them, and `unique_ptr` can't delete an incomplete type.
ToolsFeature::ToolsFeature() = default;
ToolsFeature::~ToolsFeature() = default;

void ToolsFeature::showIn(QQmlEngine& engine) const {
    TickerController::showIn(engine, *ticker);
}

std::unique_ptr<ToolsFeature> startTools(const FeatureServices& services,
                                         std::function<QObject*()> hotkeys) {
    auto tools = std::make_unique<ToolsFeature>();
    tools->translator = std::make_unique<TranslateController>(
        services.http, services.scheduler, TranslateController::defaultEndpoint());
    // No address of its own: the default one is read at each request.
    tools->ticker = std::make_unique<TickerController>(services.http, services.scheduler, QUrl());
    tools->ticker->configure(&services.settings);
    // The calculator, quick-links and ticker panes need the live settings alone.
    services.registerPane(WidgetKind::calculator, "Tools/CalculatorWidgetSettings.qml");
    services.registerPane(WidgetKind::quickLinks, "Tools/QuickLinksWidgetSettings.qml");
    services.registerPane(WidgetKind::ticker, "Tools/TickerWidgetSettings.qml");
    // `hotkeys` is called when the callback runs, not here, so hot keys made after this
    // registration are still found.
    services.registerPane(
        WidgetKind::translate, "Tools/TranslateWidgetSettings.qml", [hotkeys = std::move(hotkeys)] {
            return QVariantMap{{QStringLiteral("hotkeys"), QVariant::fromValue(hotkeys())}};
        });
    return tools;
}

} // namespace nimbrel
