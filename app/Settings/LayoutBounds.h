#pragma once

#include <QSizeF>

#include <algorithm>
#include <cmath>

namespace nimbrel::LayoutBounds {

// The layout lengths in the settings are read within kMaxLength, but a sum of them, or one
// set while running, can still pass what a screen shows. Every size derived from them is
// brought within what a screen can show before a window, an item or an image is made that
// large: a length of a million points would otherwise become a picture the renderer blurs
// for ever.

// More than any screen shows, in points; the bound where no screen is known.
inline constexpr double kMaxLength = 16384;

// `value` within 0…`limit`; NaN counts as 0.
inline double length(double value, double limit = kMaxLength) {
    if (std::isnan(value))
        return 0;
    return std::clamp(value, 0.0, std::max(0.0, limit));
}

// Each side of `size` within 0 and that side of `bounds`.
inline QSizeF size(QSizeF size, QSizeF bounds = QSizeF(kMaxLength, kMaxLength)) {
    return {length(size.width(), bounds.width()), length(size.height(), bounds.height())};
}

} // namespace nimbrel::LayoutBounds
