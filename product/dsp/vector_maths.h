#pragma once

#include "simd_lanes.h"

// Logarithms and exponentials on whole vectors, inlined into the static curve: a call into
// a maths library costs the call, spills every live vector (the calling convention
// preserves none) and hides the work from the scheduler, and on CPUs without fused
// multiply-add its accurate functions are slow. These use the classic reductions (the
// exponent split off exactly, a short polynomial on what remains) and are within a few
// units in the last place for the inputs the curve gives them: positive normal numbers,
// +inf and NaN for the logarithms, anything for the exponentials. Built from IEEE
// operations and bit moves only, so every instruction set computes the same bits.

namespace Quill::Lanes
{
namespace
{
    template <int N>
    using Bits = typename VectorOf<N>::bits;

    template <int N>
    struct UnsignedBitsOf
    {
        typedef unsigned long long type __attribute__ ((vector_size (8 * N)));
    };

    template <int N>
    inline Bits<N> bitsOf (Vec<N> v)
    {
        Bits<N> b;
        __builtin_memcpy (&b, &v, sizeof b);
        return b;
    }

    template <int N>
    inline Vec<N> fromBits (Bits<N> b)
    {
        Vec<N> v;
        __builtin_memcpy (&v, &b, sizeof v);
        return v;
    }

    constexpr double twoTo52 = 0x1p52;
    constexpr long long twoTo52Bits = 0x4330000000000000LL;
    constexpr double infinity = __builtin_inf();

    // ln 2 and log10 2 split so that k times the high part is exact for any exponent k.
    constexpr double ln2High = 6.93147180369123816490e-01, ln2Low = 1.90821492927058770002e-10;
    constexpr double log10Of2High = 0.3010300099849701, log10Of2Low = -1.4320988897559699e-08;
    constexpr double log10OfE = 0.4342944819032518, ln10 = 2.302585092994046;
    constexpr double log2Of10 = 3.321928094887362;

    // x = 2^k m with m in [sqrt(1/2), sqrt(2)); returns ln m and sets k. For positive normal x.
    template <int N>
    inline Vec<N> logOfMantissa (Vec<N> x, Vec<N>& k)
    {
        const Bits<N> b = bitsOf<N> (x);
        // A logical shift: x86 has no arithmetic one for 64-bit lanes before AVX-512.
        const Bits<N> field = (Bits<N>) ((typename UnsignedBitsOf<N>::type) b >> 52) & 0x7ff;
        const Vec<N> biased = fromBits<N> (field | twoTo52Bits) - twoTo52;
        const Vec<N> m1 = fromBits<N> ((b & 0x000fffffffffffffLL) | 0x3ff0000000000000LL);
        const auto high = m1 > 1.4142135623730951;
        const Vec<N> m = high ? m1 * 0.5 : m1;
        k = (high ? biased + 1.0 : biased) - 1023.0;

        // ln m = 2 atanh (s) with s = f / (2 + f), f = m - 1 (exact): f - f^2/2 + s (f^2/2 + R).
        const Vec<N> f = m - 1.0;
        const Vec<N> s = f / (2.0 + f);
        const Vec<N> z = s * s, w = z * z;
        const Vec<N> t1 =
            w * (3.999999999940941908e-01 + w * (2.222219843214978396e-01 + w * 1.531383769920937332e-01));
        const Vec<N> t2 = z
            * (6.666666666666735130e-01
               + w * (2.857142874366239149e-01 + w * (1.818357216161805012e-01 + w * 1.479819860511658591e-01)));
        const Vec<N> halfSquare = 0.5 * f * f;
        return f - (halfSquare - s * (halfSquare + (t1 + t2)));
    }

    // The logarithms keep +inf and NaN, which the reduction above would turn into numbers.
    template <int N>
    inline Vec<N> keepSpecial (Vec<N> x, Vec<N> result)
    {
        return (x == infinity || x != x) ? x : result;
    }

    // ln x, for x positive and normal, +inf or NaN.
    template <int N>
    inline Vec<N> naturalLog (Vec<N> x)
    {
        Vec<N> k;
        const Vec<N> lnm = logOfMantissa<N> (x, k);
        return keepSpecial<N> (x, k * ln2High + (k * ln2Low + lnm));
    }

    // log10 x, for the same inputs.
    template <int N>
    inline Vec<N> commonLog (Vec<N> x)
    {
        Vec<N> k;
        const Vec<N> lnm = logOfMantissa<N> (x, k);
        return keepSpecial<N> (x, k * log10Of2High + (k * log10Of2Low + lnm * log10OfE));
    }

    // e^r for |r| <= ln 2 / 2 given as hi - lo: the rational form of the classic libm.
    template <int N>
    inline Vec<N> expReduced (Vec<N> hi, Vec<N> lo)
    {
        const Vec<N> r = hi - lo;
        const Vec<N> t = r * r;
        const Vec<N> c = r
            - t
                * (1.66666666666666019037e-01
                   + t
                       * (-2.77777777770155933842e-03
                          + t
                              * (6.61375632143793436117e-05
                                 + t * (-1.65339022054652515390e-06 + t * 4.13813679705723846039e-08))));
        return 1.0 - ((lo - (r * c) / (2.0 - c)) - hi);
    }

    // y 2^k for integral k with |k| <= 2040, as two exact power-of-two factors, so that
    // results near the ends of the range (subnormal ones included) round once, as they should.
    template <int N>
    inline Vec<N> timesPowerOfTwo (Vec<N> y, Vec<N> k)
    {
        const Vec<N> k1 = (k * 0.5 + 0x1.8p52) - 0x1.8p52; // about half of k, an integer
        const Vec<N> k2 = k - k1;
        const auto power = [] (Vec<N> e) { return fromBits<N> (bitsOf<N> (e + (0x1p52 + 1023.0)) << 52); };
        return (y * power (k1)) * power (k2);
    }

    // e^x: +inf above the range, 0 below it, NaN kept. Arguments beyond the ends are
    // clamped to just beyond them, where the scaling itself overflows or underflows.
    template <int N>
    inline Vec<N> naturalExp (Vec<N> x)
    {
        x = minOf (maxOf (x, splat<N> (-746.0)), splat<N> (710.0));
        const Vec<N> k = (x * 1.44269504088896338700 + 0x1.8p52) - 0x1.8p52;
        const Vec<N> hi = x - k * ln2High, lo = k * ln2Low;
        return timesPowerOfTwo<N> (expReduced<N> (hi, lo), k);
    }

    // 10^x, with the same ends.
    template <int N>
    inline Vec<N> exp10 (Vec<N> x)
    {
        x = minOf (maxOf (x, splat<N> (-324.0)), splat<N> (309.0));
        const Vec<N> k = (x * log2Of10 + 0x1.8p52) - 0x1.8p52;
        const Vec<N> r = ((x - k * log10Of2High) - k * log10Of2Low) * ln10;
        return timesPowerOfTwo<N> (expReduced<N> (r, splat<N> (0.0)), k);
    }
} // namespace
} // namespace Quill::Lanes
