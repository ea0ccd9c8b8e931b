#pragma once

#include "app/Equalizer/EqualizerController.h"
#include "app/Equalizer/PipeWireAppAudio.h"
#include "app/Equalizer/PipeWireTap.h"
#include "app/FeatureKit/FeatureServices.h"

#include <QString>

#include <memory>

namespace nimbrel {

// What the system-wide equaliser holds in the application.
struct EqualizerFeature {
    std::unique_ptr<PipeWireTap> tap;
    std::unique_ptr<PipeWireAppAudio> apps;
    // Gives the default output back when stopped (at quit).
    std::unique_ptr<EqualizerController> controller;
};

// Makes the equaliser, which restores an output left behind by a crash (kept in `folder`, the
// equaliser's support folder; none without one), then follows its switches; and registers
// the equaliser's pane.
std::unique_ptr<EqualizerFeature> startEqualizer(const FeatureServices& services,
                                                 const QString& folder);

} // namespace nimbrel
