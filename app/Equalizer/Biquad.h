#pragma once

#include <cmath>
#include <numbers>

namespace nimbrel {

// Normalised biquad coefficients (a0 = 1).
struct BiquadCoeffs {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;

    // Magnitude response at `freq` (Hz) for `sampleRate`.
    double magnitudeAt(double freq, double sampleRate) const;
};

// An RBJ peaking band. The shape terms depend only on the centre, the width and the rate,
// so a gain change costs one pow() and a few multiplies: cheap enough to do on the audio
// thread while a gain glides to its new value.
class PeakingShape {
public:
    PeakingShape() = default;
    PeakingShape(double freq, double sampleRate, double octaves);
    BiquadCoeffs coeffs(double gainDb) const;

private:
    double m_cos = 1.0;
    double m_alpha = 0.0;
};

} // namespace nimbrel
