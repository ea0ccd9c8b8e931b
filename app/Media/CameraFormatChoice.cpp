/*
 * Chooses an index in up to three passes over the list. The first finds out whether any offer
 * within the cap is smooth, which decides if slower ones are shut out; the second keeps the
 * highest rank among those left. Only when nothing qualified does the last pass look beyond the
 * cap.
 */
#include "app/Media/CameraFormatChoice.h"

#include <tuple>

namespace nimbrel::CameraFormatChoice {

std::optional<qsizetype> best(const QList<CameraFormatOffer>& offers) {
    const auto pixels = [](const CameraFormatOffer& o) {
        return qint64(o.resolution.width()) * o.resolution.height();
    };
    const auto usable = [&](const CameraFormatOffer& o) {
        return o.resolution.width() > 0 && o.resolution.height() > 0 && pixels(o) <= kMaxPixels;
    };
    // Offers of 1920x1080 at 5 and 1280x720 at 30 set this, and the smaller picture wins. With the
    // second at 15 nothing reaches 24, so the larger one wins despite its 5 frames.
    bool anySmooth = false;
    for (const CameraFormatOffer& o : offers)
        anySmooth = anySmooth || (usable(o) && o.maxFrameRate >= kSmoothFrameRate);

    std::optional<qsizetype> chosen;
    const auto rank = [&](const CameraFormatOffer& o) {
        return std::make_tuple(pixels(o), o.maxFrameRate, !o.compressed);
    };
    for (qsizetype i = 0; i < offers.size(); ++i) {
        const CameraFormatOffer& o = offers[i];
        if (!usable(o) || (anySmooth && o.maxFrameRate < kSmoothFrameRate))
            continue;
        // Tuples compare from left to right, so frame rate counts only between equal pixel counts.
        // The strict comparison keeps the earlier of two equal offers.
        if (!chosen || rank(o) > rank(offers[*chosen]))
            chosen = i;
    }
    // Only offers larger than the cap: the smallest of them.
    if (!chosen) {
        // Frame rate and compression play no part here, and equal sizes again keep the first.
        for (qsizetype i = 0; i < offers.size(); ++i) {
            const CameraFormatOffer& o = offers[i];
            if (o.resolution.isEmpty())
                continue;
            if (!chosen || pixels(o) < pixels(offers[*chosen]))
                chosen = i;
        }
    }
    return chosen;
}

} // namespace nimbrel::CameraFormatChoice
