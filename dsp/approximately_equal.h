#pragma once

#include <algorithm>
#include <cmath>

namespace Quill
{
// Sample rates are compared with this test by both the processor and the DSP, so that
// they agree on when the stream format changed. Finite values are equal when they differ
// by at most the smallest normal double, or by at most one epsilon of the larger
// magnitude; an infinity or a NaN is equal only to an identical value.
inline bool approximatelyEqual (double a, double b)
{
    if (! (std::isfinite (a) && std::isfinite (b)))
        return a == b;

    const double difference = std::abs (a - b);
    return difference <= 2.2250738585072014e-308
           || difference <= std::max (std::abs (a), std::abs (b)) * 2.220446049250313e-16;
}
} // namespace Quill
