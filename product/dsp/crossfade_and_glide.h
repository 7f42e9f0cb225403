#pragma once

#include "simd_lanes.h"

#include <type_traits>

// The two blends every gliding value goes through, for lone doubles and for the block
// path's vectors alike. Internal linkage: each instruction-set unit keeps its own copy.

namespace Quill
{
namespace
{
    // a + (b - a) * t, with its end points exact: at t = 0 it is a and at t = 1 it is b,
    // whatever the other end holds. A switch that is off must not let a NaN or an infinity
    // through, nor round what it passes.
    template <typename V, typename T>
    inline V crossfade (V a, V b, T t)
    {
        if constexpr (std::is_same_v<T, double> && ! std::is_same_v<V, double>)
        {
            // One position for a whole vector: the ends are told by a branch, which stays
            // the same over a chunk, instead of by two comparisons and blends per vector.
            if (t == 0.0)
                return a;
            if (t == 1.0)
                return b;
            return a + (b - a) * t;
        }
        else
        {
            const V mixed = a + (b - a) * t;
            return t == 0.0 ? a : (t == 1.0 ? b : mixed);
        }
    }

    // A glide ends once it is this close to its target: a switched slot then holds exactly
    // 0 or 1 after about 1.4 s instead of approaching it for ever.
    constexpr double glideArrival = 0x1p-40;

    // One frame of a slot's one-pole glide towards its target, for one slot or a vector of
    // them. The arrival test is written without a magnitude, so that it reads the same for
    // both (a NaN never arrives).
    template <typename V>
    inline V glideStep (V smoothed, V target, double coeff)
    {
        const V next = smoothed + (target - smoothed) * coeff;
        const V gap = target - next;
        return ((gap <= glideArrival) & (-glideArrival <= gap)) ? target : next;
    }
} // namespace
} // namespace Quill
