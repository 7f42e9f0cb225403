#pragma once

#include "vector_maths.h"

// The logarithm and the exponential in single precision, for the static curve of float
// processing, whose gain only ever meets a float sample. Each works on a range already
// reduced by its caller, with a polynomial fitted for that range to about 1e-8 (well inside
// a float's step), so it needs half the terms of the double ones, and twice the lanes fit a
// vector. IEEE operations and bit moves only, as in the double functions: every instruction
// set computes the same bits.

namespace Quill::Lanes::Single
{
namespace
{
    template <int N>
    using Floats = typename FloatVectorOf<N>::type;

    template <int N>
    inline Floats<N> splat (float x)
    {
        return Floats<N> {} + x;
    }

    // Two double vectors' lanes rounded to the nearest float, in one vector, and half of
    // them back (exactly). The double vectors are the instruction set's own: the compiler
    // would take a double vector twice as wide apart lane by lane in places.
    template <int N, std::size_t... I>
    inline Floats<2 * N> joinImpl (Floats<N> lo, Floats<N> hi, std::index_sequence<I...>)
    {
        return __builtin_shufflevector (lo, hi, (int) I...);
    }

    template <int N>
    inline Floats<2 * N> narrowed (Vec<N> lo, Vec<N> hi)
    {
        return joinImpl<N> (__builtin_convertvector(lo, Floats<N>), __builtin_convertvector(hi, Floats<N>),
                            std::make_index_sequence<2 * N> {});
    }

    template <int N, int Half, std::size_t... I>
    inline Floats<N> halfImpl (Floats<2 * N> v, std::index_sequence<I...>)
    {
        return __builtin_shufflevector (v, v, (Half * N + (int) I)...);
    }

    template <int N, int Half>
    inline Vec<N> widened (Floats<2 * N> v)
    {
        return __builtin_convertvector(halfImpl<N, Half> (v, std::make_index_sequence<N> {}), Vec<N>);
    }

    // ln (1 + f) - f for f in [sqrt (1/2) - 1, 1]: 2 atanh (s) - f with s = f / (2 + f),
    // |s| <= 1/3, as 2 s z g (z) - f s (since 2 s = f - f s), z = s^2, g fitted on [0, 1/9].
    // Apart from f, whose caller may hold it exactly in double, the logarithm is below a
    // third of f in magnitude, and so is its float step.
    template <int N>
    inline Floats<N> logOnePlusBeyond (Floats<N> f)
    {
        const Floats<N> s = f / (2.0f + f);
        const Floats<N> z = s * s;
        const Floats<N> g = 0.333333194f + z * (0.200037807f + z * (0.141183093f + z * 0.134257495f));
        return (s + s) * (z * g) - f * s;
    }

    template <int N>
    inline Floats<N> logOnePlus (Floats<N> f)
    {
        return f + logOnePlusBeyond<N> (f);
    }

    // e^r - 1 for |r| <= ln 2 / 2, as r + r^2 q (r): a caller that adds the 1 in double
    // keeps the float step of a number below 0.42 rather than that of one near 1.
    template <int N>
    inline Floats<N> expMinusOneReduced (Floats<N> r)
    {
        const Floats<N> q = 0.5f + r * (0.166665763f + r * (0.0416665524f + r * (0.00836323295f + r * 0.00139262504f)));
        return r + (r * r) * q;
    }

    // 2^k for integral k in [-126, 127].
    template <int N>
    inline Floats<N> powerOfTwo (Floats<N> k)
    {
        using Bits = typename FloatVectorOf<N>::bits;
        const Floats<N> biased = k + (0x1p23f + 127.0f);
        Bits b;
        __builtin_memcpy (&b, &biased, sizeof b);
        b <<= 23;
        Floats<N> power;
        __builtin_memcpy (&power, &b, sizeof power);
        return power;
    }

    // e^x for x <= 0. Below -80 (e^x under 2e-35, nothing the curve can resolve) it takes
    // e^-80, which keeps the scaling clear of the subnormal range; so does a NaN, whose
    // caller carries it on by another way, with its sign: a NaN of either sign meeting one
    // of the other in a sum would give the one the compiler puts first.
    template <int N>
    inline Floats<N> expOfNonPositive (Floats<N> x)
    {
        // ln 2 split so that k times the high part is exact for the k this range gives.
        constexpr float ln2High = 0.693145751953125f, ln2Low = 1.42860677e-06f;
        x = maxOf (splat<N> (-80.0f), x);
        const Floats<N> k = (x * 1.44269502f + 0x1.8p23f) - 0x1.8p23f;
        const Floats<N> r = (x - k * ln2High) - k * ln2Low;
        return (1.0f + expMinusOneReduced<N> (r)) * powerOfTwo<N> (k);
    }
} // namespace
} // namespace Quill::Lanes::Single
