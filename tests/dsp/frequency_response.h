#pragma once

#include <complex>

// Frequency response of a five-coefficient record (b0, b1, a1, b2, a2) at a digital
// frequency in radians per sample.
inline std::complex<double> biquadResponse (const double* c, double radiansPerSample)
{
    const std::complex<double> z1 = std::polar (1.0, -radiansPerSample);
    const std::complex<double> z2 = z1 * z1;
    return (c[0] + c[1] * z1 + c[3] * z2) / (1.0 + c[2] * z1 + c[4] * z2);
}
