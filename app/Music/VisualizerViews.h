#pragma once

#include "app/Settings/SettingsValues.h"

#include <QString>

namespace nimbrel {

// The name of the view that shows a compact visualiser of the given kind, as the closed
// island and the music pane's preview load it; empty for none.
QString visualizerViewName(VisualizerType shown);

} // namespace nimbrel
