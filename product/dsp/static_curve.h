#pragma once

// The static curve, for lone doubles and for the block path's vectors alike: the gain in dB
// for a level `over` dB above the threshold is a blend of the hard knee max (over, 0) and a
// 3 dB log-sum-exp soft knee, weighted by "Knee", times the slope 1/ratio - 1. Internal
// linkage: each instruction-set unit keeps its own copy.
//
// The soft knee has two forms, equal in exact arithmetic, side by side here:
// - 3 ln (1 + e^(over / 3)), softKneeDb: the per-frame path and the block path in double
//   precision. e^(over / 3) overflows a double only some 2000 dB over the threshold.
// - hard + 3 ln (1 + e^(-|over| / 3)), softKneeFromDistance: the block path's float
//   processing (block_gain_single.h). In single precision e^(over / 3) would overflow at
//   266 dB over; e^(-|over| / 3) lies in (0, 1], which never overflows and is all that the
//   single-precision ln (1 + x) polynomial has to cover.

namespace Quill
{
namespace
{
    // The level over the threshold, in dB, from an envelope already limited to its floor.
    template <typename V, typename T, typename Log10>
    inline V overThresholdDb (V envelope, T thresholdDb, Log10 log10)
    {
        return 20.0 * log10 (envelope) - thresholdDb;
    }

    // The double form, from e^(over / 3), with the caller's natural logarithm.
    template <typename V, typename Log>
    inline V softKneeDb (V exponential, Log log)
    {
        return log (exponential + 1.0) * 3.0;
    }

    // The single form, from the hard knee and the distance 3 ln (1 + e^(-|over| / 3)).
    template <typename V>
    inline V softKneeFromDistance (V hard, V distance)
    {
        return hard + distance;
    }

    template <typename V, typename T>
    inline V kneeBlendDb (V soft, V hard, T knee, T slope)
    {
        return (soft + (hard - soft) * knee) * slope;
    }
} // namespace
} // namespace Quill
