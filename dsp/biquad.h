#pragma once

namespace Quill::DSP
{
// One sample through a transposed direct form II biquad. coeffs holds b0, b1, a1, b2, a2
// (the BiquadCoefficients layout) and state the two memories s1, s2 of one channel.
inline double processBiquad (const double* coeffs, double* state, double x)
{
    const double y = coeffs[0] * x + state[0];
    state[0] = (coeffs[1] * x - coeffs[2] * y) + state[1];
    state[1] = coeffs[3] * x - coeffs[4] * y;
    return y;
}
} // namespace Quill::DSP
