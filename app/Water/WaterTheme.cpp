#include "app/Water/WaterTheme.h"

namespace nimbrel {

QColor waterAccent(WaterTheme theme) {
    switch (theme) {
    case WaterTheme::ocean:
        return QColor::fromRgbF(0.30f, 0.74f, 1.00f);
    case WaterTheme::aqua:
        return QColor::fromRgbF(0.16f, 0.82f, 0.78f);
    case WaterTheme::mint:
        return QColor::fromRgbF(0.32f, 0.85f, 0.55f);
    case WaterTheme::sunset:
        return QColor::fromRgbF(1.00f, 0.58f, 0.30f);
    case WaterTheme::grape:
        return QColor::fromRgbF(0.66f, 0.46f, 1.00f);
    case WaterTheme::rose:
        return QColor::fromRgbF(1.00f, 0.45f, 0.66f);
    }
    return QColor::fromRgbF(0.30f, 0.74f, 1.00f);
}

} // namespace nimbrel
