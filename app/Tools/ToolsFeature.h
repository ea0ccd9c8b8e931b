#pragma once

#include "app/Shell/FeatureServices.h"

#include <functional>
#include <memory>

class QObject;

namespace nimbrel {

class TranslateController;

// Starts the tools in the application: makes the island's translator, shared by its tab and
// the translate-selection hot key; hands the ticker the live settings (it fetches once
// started, while one of its views is switched on); registers the calculator, quick-links,
// ticker and translator panes. `hotkeys` answers the application's hot keys (null until they
// are made): the translator's pane shows why its hot key failed.
std::unique_ptr<TranslateController> startTools(const FeatureServices& services,
                                                std::function<QObject*()> hotkeys);

} // namespace nimbrel
