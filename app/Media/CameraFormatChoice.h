#pragma once

#include <QList>
#include <QSize>

#include <optional>

namespace nimbrel {

// One capture format a camera offers, as far as the choice needs it.
struct CameraFormatOffer {
    QSize resolution;
    double maxFrameRate = 0;
    // Sent compressed (Motion JPEG and the like): decoded on our side.
    bool compressed = false;
};

// The mirror captures in high quality: of the formats a camera offers, the largest picture
// up to kMaxPixels that still moves smoothly (kSmoothFrameRate frames a second or more, when
// any offer does), then the higher frame rate, then an uncompressed one (nothing to decode),
// then the camera's own order.
namespace CameraFormatChoice {
// A mirror in the island never needs more than Full HD; larger pictures only cost decoding.
inline constexpr int kMaxPixels = 1920 * 1080;
inline constexpr double kSmoothFrameRate = 24;

// The index of the chosen offer; nothing when there is none to choose (the camera's default
// stays).
std::optional<qsizetype> best(const QList<CameraFormatOffer>& offers);
} // namespace CameraFormatChoice

} // namespace nimbrel
