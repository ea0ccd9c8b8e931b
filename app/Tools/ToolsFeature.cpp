#include "app/Tools/ToolsFeature.h"

#include "app/Tools/Ticker/TickerController.h"
#include "app/Tools/Translator/TranslateController.h"
#include "app/WidgetSettings/WidgetPaneRegistry.h"

#include <utility>

namespace nimbrel {

ToolsFeature::ToolsFeature() = default;
ToolsFeature::~ToolsFeature() = default;

std::unique_ptr<ToolsFeature> startTools(const FeatureServices& services,
                                         std::function<QObject*()> hotkeys) {
    auto tools = std::make_unique<ToolsFeature>();
    tools->translator = std::make_unique<TranslateController>(
        services.http, services.scheduler, TranslateController::defaultEndpoint());
    TickerController::shared().configure(&services.settings);
    // The calculator, quick-links and ticker panes need the live settings alone.
    const std::pair<WidgetKind, const char*> settingsOnlyPanes[] = {
        {WidgetKind::calculator, "qrc:/qt/qml/Nimbrel/Tools/CalculatorWidgetSettings.qml"},
        {WidgetKind::quickLinks, "qrc:/qt/qml/Nimbrel/Tools/QuickLinksWidgetSettings.qml"},
        {WidgetKind::ticker, "qrc:/qt/qml/Nimbrel/Tools/TickerWidgetSettings.qml"},
    };
    for (const auto& [kind, file] : settingsOnlyPanes)
        services.widgetPanes.registerPane(kind, {QUrl(QLatin1String(file)), {}});
    services.widgetPanes.registerPane(
        WidgetKind::translate,
        {QUrl(QStringLiteral("qrc:/qt/qml/Nimbrel/Tools/TranslateWidgetSettings.qml")),
         [hotkeys = std::move(hotkeys)] {
             return QVariantMap{{QStringLiteral("hotkeys"), QVariant::fromValue(hotkeys())}};
         }});
    return tools;
}

} // namespace nimbrel
