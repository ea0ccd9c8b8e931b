#include "app/Tools/ToolsFeature.h"

#include "app/Tools/Ticker/TickerController.h"
#include "app/Tools/Translator/TranslateController.h"
#include "app/WidgetSettings/WidgetKind.h"

#include <utility>

namespace nimbrel {

std::unique_ptr<TranslateController> startTools(const FeatureServices& services,
                                                std::function<QObject*()> hotkeys) {
    auto translator = std::make_unique<TranslateController>(services.http, services.scheduler,
                                                            TranslateController::defaultEndpoint());
    TickerController::shared().configure(&services.settings);
    // The calculator, quick-links and ticker panes need the live settings alone.
    services.registerPane(WidgetKind::calculator, "Tools/CalculatorWidgetSettings.qml");
    services.registerPane(WidgetKind::quickLinks, "Tools/QuickLinksWidgetSettings.qml");
    services.registerPane(WidgetKind::ticker, "Tools/TickerWidgetSettings.qml");
    services.registerPane(
        WidgetKind::translate, "Tools/TranslateWidgetSettings.qml", [hotkeys = std::move(hotkeys)] {
            return QVariantMap{{QStringLiteral("hotkeys"), QVariant::fromValue(hotkeys())}};
        });
    return translator;
}

} // namespace nimbrel
