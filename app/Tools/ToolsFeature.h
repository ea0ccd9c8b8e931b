#pragma once

#include "app/FeatureKit/FeatureServices.h"

#include <functional>
#include <memory>

class QObject;
class QQmlEngine;

namespace nimbrel {

class TickerController;
class TranslateController;

// What the tools hold in the application.
struct ToolsFeature {
    ToolsFeature();
    ~ToolsFeature();

    // The island's translator, shared by its tab and the translate-selection hot key.
    std::unique_ptr<TranslateController> translator;
    // The price ticker of the island's widget, its compact slot and its pane.
    std::unique_ptr<TickerController> ticker;

    // The views of `engine` that are handed no ticker show this one.
    void showIn(QQmlEngine& engine) const;
};

// Starts the tools in the application: makes the island's translator and the ticker on the
// shared HTTP client, and hands the ticker the live settings (it fetches once started, while
// one of its views is switched on); registers the calculator, quick-links, ticker and
// translator panes. `hotkeys` answers the application's hot keys (null until they are made):
// the translator's pane shows why its hot key failed.
std::unique_ptr<ToolsFeature> startTools(const FeatureServices& services,
                                         std::function<QObject*()> hotkeys);

} // namespace nimbrel
