#pragma once

#include <algorithm>
#include <array>

namespace Quill
{
// Ratios (n:1) at the seven evenly spaced positions of "Ratio". Shared by the
// DSP's mapping and the parameter's texts.
inline constexpr std::array<double, 7> COMPRATIOS { 2.0, 4.0, 8.0, 10.0, 12.0, 20.0, 100.0 };

// Piecewise-linear run through COMPRATIOS: position 0, 1/6, ..., 1 give the entries.
// Positions outside 0 to 1 are clamped.
inline double ratioAtPosition (double position)
{
    const double p = position > 1.0 ? 6.0 : 6.0 * std::max (0.0, position);
    const int i = static_cast<int> (p);
    const int j = std::min (i, 5);
    const double frac = p - i;
    return COMPRATIOS[(size_t) i] + (COMPRATIOS[(size_t) j + 1] - COMPRATIOS[(size_t) i]) * frac;
}
} // namespace Quill
