#pragma once

#include "app/Settings/Values/WaterValues.h"

#include <QRectF>
#include <QSizeF>

#include <optional>

class QPainter;

namespace nimbrel {

// The water level of a glass as it glides to a new day's progress: 0.6 s of ease-out
// cubic from the height shown at the moment of the change. Times are seconds on any one
// clock the caller keeps to.
class WaterLevelGlide {
public:
    static constexpr double kDuration = 0.6;

    // The water stands at `progress` (clamped to 0 … 1) at once: nothing rises on first show.
    explicit WaterLevelGlide(double progress = 0);

    double level(double at) const;
    // A new progress: the glide starts from the level shown at `now`.
    void setProgress(double progress, double now);
    // Whether the level still changes after `at`.
    bool moving(double at) const;
    double target() const { return m_to; }

private:
    double m_from;
    double m_to;
    std::optional<double> m_start;
};

namespace WaterGlass {

// The frame of the nook's glass.
inline constexpr QSizeF kNookSize{50, 68};
// Crest phases (radians) at `t` seconds since the reference date: the two lines drift in
// opposite directions.
double phase1(double t);
double phase2(double t);

// Half the width between the vessel's walls at height y of a W × H frame; never below 2.
double interiorHalf(CupStyle style, QSizeF size, double y);

// The floor the island's rain lands on: a thin band at the target level (not the gliding
// one), inset a tenth of the width on each side. `frame` is the glass in the island's space.
QRectF rainSurface(const QRectF& frame, double progress);

// Paints the glass with its water at `level` (0 … 1) at `t` seconds since the reference
// date, in a W × H frame at the painter's origin.
void paint(QPainter& painter, QSizeF size, CupStyle style, double level, double t);

} // namespace WaterGlass
} // namespace nimbrel
