#pragma once

#include "app/Shell/FeatureServices.h"

#include <functional>
#include <memory>

class QObject;

namespace nimbrel {

class TranslateController;

// The tools' part of the application.
struct ToolsFeature {
    ToolsFeature();
    ~ToolsFeature();

    // The island's translator, shared by its tab and the translate-selection hot key.
    std::unique_ptr<TranslateController> translator;
};

// Makes the translator, hands the ticker the live settings (it fetches once started, while
// one of its views is switched on) and registers the calculator, quick-links, ticker and
// translator panes. `hotkeys` answers the application's hot keys (null until they are made):
// the translator's pane shows why its hot key failed.
std::unique_ptr<ToolsFeature> startTools(const FeatureServices& services,
                                         std::function<QObject*()> hotkeys);

} // namespace nimbrel
