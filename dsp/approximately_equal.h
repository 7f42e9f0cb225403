#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

namespace Quill
{
// Equal within a few ulps, or both within the smallest normal value of each other:
// a host that reports 48000 and then its next double has not changed the format.
// Infinities and NaNs are equal only when exactly equal, so NaN equals nothing.
template <typename Number>
bool approximatelyEqual (Number a, Number b) noexcept
{
    if (! std::isfinite (a) || ! std::isfinite (b))
        return a == b;

    const Number difference = std::abs (a - b);
    return difference <= std::numeric_limits<Number>::min()
        || difference <= std::max (std::abs (a), std::abs (b)) * std::numeric_limits<Number>::epsilon();
}
} // namespace Quill
