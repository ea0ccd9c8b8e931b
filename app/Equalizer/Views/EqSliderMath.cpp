/*
 * Converts between pointer positions and values for the equaliser's vertical and horizontal
 * sliders, and turns values into read-out text. The functions keep no state. Each slider has one
 * function from position to value and one back, and both use the track length minus the thumb or
 * knob, so the handle stays under the pointer except where a value is clamped, stepped or snapped.
 */
#include "app/Equalizer/Views/EqSliderMath.h"

#include "app/Localization/NumberText.h"

#include <algorithm>
#include <cmath>

namespace nimbrel::EqSliderMath {

namespace {
constexpr double kBandDeadZone = 0.5;
constexpr double kMiddleSnap = 0.03;
} // namespace

double bandValueAt(double y, double trackH, double thumbH, double range) {
    const double half = trackH / 2 - thumbH / 2;
    // A thumb as long as its track leaves no travel; returning here also avoids a division by
    // zero.
    if (half <= 0)
        return 0;
    double v = (trackH / 2 - y) / half * range;
    v = std::clamp(v, -range, range);
    // With a track of 150, a thumb of 20 and a range of 12, half is 65: 2 points off the middle
    // give 0.37, which becomes 0, while 3 points give 0.55, which stays.
    if (std::fabs(v) < kBandDeadZone)
        v = 0;
    return v;
}

double bandThumbLift(double value, double range, double trackH, double thumbH) {
    if (range <= 0)
        return 0;
    return value / range * (trackH - thumbH) / 2;
}

bool bandValueBright(double value) {
    return std::fabs(value) > 0.4;
}

double bandTrackHeight(double hintHeight, int hintLines) {
    if (hintLines <= 1 || hintHeight <= 0)
        return kBandTrackHeight;
    // Only the lines after the first count: a hint 48 high on 3 lines takes 32, leaving 118.
    const double extra = hintHeight * double(hintLines - 1) / double(hintLines);
    return std::max(kBandTrackMinHeight, kBandTrackHeight - extra);
}

double hValueAt(double x, double width, double knob, double lower, double upper,
                std::optional<double> step) {
    const double travel = width - knob;
    const double f = travel > 0 ? std::clamp((x - knob * 0.5) / travel, 0.0, 1.0) : 0.5;
    double v = lower + f * (upper - lower);
    // Steps are counted from 0, not from `lower`.
    if (step && *step > 0)
        v = std::round(v / *step) * *step; // std::round takes halves away from zero
    const double mid = hMiddle(lower, upper);
    // Done after the rounding, so the middle can be reached even when it is no multiple of the
    // step.
    if (std::fabs(v - mid) < (upper - lower) * kMiddleSnap)
        v = mid;
    return v;
}

double hKnobX(double value, double lower, double upper, double width, double knob) {
    if (upper <= lower)
        return 0;
    return (value - lower) / (upper - lower) * (width - knob);
}

double hMiddle(double lower, double upper) {
    return (lower + upper) * 0.5;
}

QString formatDb(double value) {
    // Always a sign and one decimal, in the interface language's decimal mark: "+0.0dB",
    // "-3,5dB".
    const QString number = NumberText::fixed(std::fabs(value), 1);
    // Compares the rounded text, not the value, so that -0.04 reads "+0.0dB" and not "-0.0dB".
    const bool negative = number != NumberText::fixed(0.0, 1) && value < 0;
    return (negative ? u'-' : u'+') + number + QStringLiteral("dB");
}

QString formatPercent(double fraction) {
    return QString::number(static_cast<long long>(std::round(fraction * 100))) + QLatin1Char('%');
}

} // namespace nimbrel::EqSliderMath
