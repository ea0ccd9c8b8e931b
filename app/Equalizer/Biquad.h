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

// Transposed direct form II, one channel, state in double so that low bands at 48 kHz keep
// their precision.
struct BiquadState {
    double z1 = 0, z2 = 0;

    inline double process(const BiquadCoeffs& c, double x) {
        const double y = c.b0 * x + z1;
        z1 = c.b1 * x - c.a1 * y + z2;
        z2 = c.b2 * x - c.a2 * y;
        return y;
    }
    void reset() { z1 = z2 = 0; }
};

} // namespace nimbrel
