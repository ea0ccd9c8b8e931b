#pragma once

#include <QString>

#include <optional>

namespace nimbrel::EqSliderMath {

// ---- the vertical band slider --------------------------------------------------------------

// The gain under a drag at `y` (points from the top of a track `trackH` high with a thumb
// `thumbH` high): within ±`range`, and exactly 0 within ±0.5 dB of the middle.
double bandValueAt(double y, double trackH, double thumbH, double range);
// How far the thumb centre sits above the track's middle for `value`.
double bandThumbLift(double value, double range, double trackH, double thumbH);
// The value under the band slider: bright once it is more than 0.4 dB from 0.
bool bandValueBright(double value);
// The band tracks are 150 high; a hint that wraps onto more lines takes its extra lines'
// height from them (down to 110), so the panel still holds the whole page.
inline constexpr double kBandTrackHeight = 150;
inline constexpr double kBandTrackMinHeight = 110;
double bandTrackHeight(double hintHeight, int hintLines);

// ---- the horizontal slider ---------------------------------------------------------------

// The value under a drag at `x` on a slider `width` wide with a knob `knob` across: the
// position within the travel, rounded to `step` (halves away from zero) when there is one,
// then the middle of the range when within 3 % of the range from it.
double hValueAt(double x, double width, double knob, double lower, double upper,
                std::optional<double> step);
// The knob's left edge for `value`; not clamped, so a value outside the range shows outside.
double hKnobX(double value, double lower, double upper, double width, double knob);
// The value a double click sets: the middle of the range.
double hMiddle(double lower, double upper);

// ---- read-outs -----------------------------------------------------------------------------

// "+0.0dB", "-3.5dB": a sign always, one decimal.
QString formatDb(double value);
// round(fraction × 100) with halves away from zero, then "%": 0.125 → "13%".
QString formatPercent(double fraction);

} // namespace nimbrel::EqSliderMath
