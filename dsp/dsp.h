#pragma once

// The framework's JUCE-free DSP routines: coefficient records and filter design.

namespace Quill
{
// b0, b1, a1, b2, a2 with a0 normalised to 1; run in transposed direct form II.
struct BiquadCoefficients
{
    double b0 = 1.0, b1 = 0.0, a1 = 0.0, b2 = 0.0, a2 = 0.0;
};

namespace DSP
{
    // A fixed underlying type keeps out-of-range values (which design the identity) well defined.
    enum PrototypeFilterType : int
    {
        None = 0,
        LowPass1 = 1,
        HighPass1 = 2,
        FlatFirstOrderA = 3,
        FlatFirstOrderB = 4,
        AllPass1 = 5,
        LowPass2 = 6,
        HighPass2 = 7
    };

    // Writes five coefficients (b0, b1, a1, b2, a2) to coeffs. The two trailing
    // arguments are unused by every type. Pure: reads only its arguments.
    void prewarped (double* coeffs, PrototypeFilterType type, double sampleRate, double frequency, double q,
                    double unused1 = 0.0, double unused2 = 0.0);
} // namespace DSP
} // namespace Quill
