/*
 * Maps each visualiser kind to a view name with a plain switch; it holds no state, and a kind
 * without a view gives an empty string.
 */
#include "app/Music/VisualizerViews.h"

namespace nimbrel {

QString visualizerViewName(VisualizerType shown) {
    switch (shown) {
    case VisualizerType::spectrograph:
        return QStringLiteral("EqualizerView");
    case VisualizerType::waves:
        return QStringLiteral("WaveView");
    case VisualizerType::circle:
        return QStringLiteral("VibratingCircleView");
    case VisualizerType::dots:
        return QStringLiteral("DotsView");
    case VisualizerType::clock:
        return QStringLiteral("MiniClockView");
    case VisualizerType::battery:
        return QStringLiteral("MiniBatteryView");
    case VisualizerType::gif:
        return QStringLiteral("GIFView");
    case VisualizerType::pet:
        return QStringLiteral("PetVisualizerView");
    case VisualizerType::none:
        // Falls out to the empty return, which a value matching no case reaches too.
        break;
    }
    return {};
}

} // namespace nimbrel
