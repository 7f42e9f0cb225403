#pragma once

namespace Quill::DSP
{
// In an unnamed namespace: the vector kernels compile these for their own instruction
// sets, and no unit may take another's copy.
namespace
{
    // One step of a transposed direct form II biquad, on doubles or on vectors of lanes.
    // c holds b0, b1, a1, b2, a2 (the BiquadCoefficients layout); s1 and s2 are the memories.
    template <typename V, typename Coefficient>
    inline V biquadStep (const Coefficient* c, V& s1, V& s2, V x)
    {
        const V y = c[0] * x + s1;
        s1 = (c[1] * x - c[2] * y) + s2;
        s2 = c[3] * x - c[4] * y;
        return y;
    }

    // One sample through the biquad; state holds the two memories of one channel.
    inline double processBiquad (const double* coeffs, double* state, double x)
    {
        return biquadStep (coeffs, state[0], state[1], x);
    }
} // namespace
} // namespace Quill::DSP
