/*
 * Turns a band's centre, width and gain into filter coefficients, and computes the gain of such a
 * filter at a given frequency as a linear factor, not in dB.
 */
#include "app/Equalizer/Biquad.h"

#include <complex>

namespace nimbrel {

double BiquadCoeffs::magnitudeAt(double freq, double sampleRate) const {
    const double w = 2.0 * std::numbers::pi * freq / sampleRate;
    const std::complex<double> z1 = std::polar(1.0, -w);
    const std::complex<double> z2 = z1 * z1;
    const std::complex<double> num = b0 + b1 * z1 + b2 * z2;
    const std::complex<double> den = 1.0 + a1 * z1 + a2 * z2;
    return std::abs(num / den);
}

PeakingShape::PeakingShape(double freq, double sampleRate, double octaves) {
    const double w0 = 2.0 * std::numbers::pi * freq / sampleRate;
    // This sine is a divisor below and vanishes at 0 Hz and at half the rate, so freq must lie
    // strictly between them.
    const double s = std::sin(w0);
    m_cos = std::cos(w0);
    // Bandwidth in octaves between the -3 dB points, warped to the digital frequency axis.
    m_alpha = s * std::sinh(std::numbers::ln2 / 2.0 * octaves * w0 / s);
}

BiquadCoeffs PeakingShape::coeffs(double gainDb) const {
    // A is the square root of the peak's amplitude gain: +12 dB gives A ≈ 2 and a peak of A² ≈ 4.
    const double A = std::pow(10.0, gainDb / 40.0);
    const double a0 = 1.0 + m_alpha / A;
    BiquadCoeffs c;
    c.b0 = (1.0 + m_alpha * A) / a0;
    c.b1 = (-2.0 * m_cos) / a0;
    c.b2 = (1.0 - m_alpha * A) / a0;
    c.a1 = (-2.0 * m_cos) / a0;
    c.a2 = (1.0 - m_alpha / A) / a0;
    return c;
}

} // namespace nimbrel
