#pragma once

#include <cstddef>
#include <utility>

// Groups of doubles processed together, written with the compiler's vector extensions so
// that one source builds for the SSE2, AVX2 and AVX-512 translation units. Everything here
// has internal linkage: each of those units must keep its own copy, compiled for its own
// instruction set, rather than share one picked by the linker.
//
// Only IEEE operations (+, -, *, /, comparisons, selections, exact moves) are used, so a
// lane computes exactly what the same formula computes on a lone double.

// Vectors wider than the unit's registers are passed between these functions; with
// internal linkage everywhere, no calling convention is shared with other units, so the
// compiler's note that wide vectors change it does not apply.
#pragma GCC diagnostic ignored "-Wpsabi"

// On a stage's loop function: everything it calls is inlined into it, so that its state
// stays in registers (the compiler's own heuristics give up on the larger stages).
#define QUILL_STAGE __attribute__ ((flatten))

namespace Quill::Lanes
{
namespace
{
    // For logarithms and exponentials through their base-2 forms.
    constexpr double log10Of2 = 0.30102999566398119521;
    constexpr double log2OfE = 1.44269504088896340736;

    template <int N>
    struct VectorOf
    {
        typedef double type __attribute__ ((vector_size (8 * N)));
        typedef long long bits __attribute__ ((vector_size (8 * N)));
    };

    template <>
    struct VectorOf<1>
    {
        using type = double;
        using bits = long long;
    };

    template <int N>
    using Vec = typename VectorOf<N>::type;

    template <int N>
    struct FloatVectorOf
    {
        typedef float type __attribute__ ((vector_size (4 * N)));
        typedef int bits __attribute__ ((vector_size (4 * N)));
    };

    // Each lane rounded to single precision, as a conversion of a lone double rounds it.
    template <int N>
    inline void storeRounded (float* p, Vec<N> v, int count)
    {
        if constexpr (N == 1)
            *p = static_cast<float> (v);
        else
        {
            const typename FloatVectorOf<N>::type rounded = __builtin_convertvector(v, typename FloatVectorOf<N>::type);
            if (count == N)
                __builtin_memcpy (p, &rounded, sizeof rounded);
            else
                for (int i = 0; i < count; ++i)
                    p[i] = rounded[i];
        }
    }

    template <int N>
    inline Vec<N> load (const double* p)
    {
        Vec<N> v;
        __builtin_memcpy (&v, p, sizeof v);
        return v;
    }

    template <int N>
    inline void store (double* p, Vec<N> v)
    {
        __builtin_memcpy (p, &v, sizeof v);
    }

    template <int N, std::size_t... I>
    inline Vec<N> splatImpl (double x, std::index_sequence<I...>)
    {
        return Vec<N> { ((void) I, x)... };
    }

    // x in every lane: one broadcast, where filling lane by lane may go through memory.
    template <int N>
    inline Vec<N> splat (double x)
    {
        if constexpr (N == 1)
            return x;
        else
            return splatImpl<N> (x, std::make_index_sequence<N> {});
    }

    template <int N>
    inline double lane (Vec<N> v, int i)
    {
        if constexpr (N == 1)
            return (void) i, v;
        else
            return v[i];
    }

    // |x| by clearing the sign bit, as fabs does (a NaN stays a NaN).
    template <int N>
    inline Vec<N> magnitude (Vec<N> x)
    {
        using Bits = typename VectorOf<N>::bits;
        Bits b;
        __builtin_memcpy (&b, &x, sizeof b);
        b &= 0x7fffffffffffffffLL;
        __builtin_memcpy (&x, &b, sizeof b);
        return x;
    }

    // The standard library's max (a, b) and min (a, b), NaN handling included: the first
    // argument wins unless the comparison holds.
    template <typename V>
    inline V maxOf (V a, V b)
    {
        return a < b ? b : a;
    }

    template <typename V>
    inline V minOf (V a, V b)
    {
        return b < a ? b : a;
    }

    // The lanes of cur moved up by S, with the top S lanes of prev entering at the bottom:
    // one step of a pipeline whose stages are S lanes wide.
    template <int N, int S, std::size_t... I>
    inline Vec<N> shiftInImpl (Vec<N> prev, Vec<N> cur, std::index_sequence<I...>)
    {
        return __builtin_shufflevector (prev, cur, ((int) I < S ? N - S + (int) I : N + (int) I - S)...);
    }

    template <int N, int S>
    inline Vec<N> shiftIn (Vec<N> prev, Vec<N> cur)
    {
        static_assert (S > 0 && S < N);
        return shiftInImpl<N, S> (prev, cur, std::make_index_sequence<N> {});
    }

    // N/R consecutive values (reading N), each repeated R times: one value per frame spread over the
    // frame's R channel lanes.
    // Both read a whole vector, of which only the first values are used: a shuffle of one
    // full register is a single instruction, while widening a narrower load is not.
    template <int N, int R, std::size_t... I>
    inline Vec<N> repeatImpl (const double* p, std::index_sequence<I...>)
    {
        const Vec<N> v = load<N> (p);
        return __builtin_shufflevector (v, v, ((int) I / R)...);
    }

    template <int N, int R>
    inline Vec<N> loadRepeated (const double* p)
    {
        if constexpr (R == 1)
            return load<N> (p);
        else if constexpr (N == R)
            return splat<N> (*p);
        else
            return repeatImpl<N, R> (p, std::make_index_sequence<N> {});
    }

    // The R lanes of v repeated across all N lanes.
    template <int N, int R, std::size_t... I>
    inline Vec<N> tileImpl (Vec<R> v, std::index_sequence<I...>)
    {
        return __builtin_shufflevector (v, v, ((int) I % R)...);
    }

    template <int N, int R>
    inline Vec<N> tile (Vec<R> v)
    {
        if constexpr (R == 1)
            return splat<N> (v);
        else if constexpr (N == R)
            return v;
        else
            return tileImpl<N, R> (v, std::make_index_sequence<N> {});
    }

    // The lower or upper half of v's lanes, and two halves joined into one vector.
    template <int N, int From, std::size_t... I>
    inline Vec<N / 2> halfImpl (Vec<N> v, std::index_sequence<I...>)
    {
        return __builtin_shufflevector (v, v, (From + (int) I)...);
    }

    template <int N>
    inline Vec<N / 2> lowHalf (Vec<N> v)
    {
        if constexpr (N == 2)
            return v[0];
        else
            return halfImpl<N, 0> (v, std::make_index_sequence<N / 2> {});
    }

    template <int N>
    inline Vec<N / 2> highHalf (Vec<N> v)
    {
        if constexpr (N == 2)
            return v[1];
        else
            return halfImpl<N, N / 2> (v, std::make_index_sequence<N / 2> {});
    }

    template <int N, std::size_t... I>
    inline Vec<N> joinImpl (Vec<N / 2> lo, Vec<N / 2> hi, std::index_sequence<I...>)
    {
        return __builtin_shufflevector (lo, hi, (int) I...);
    }

    template <int N>
    inline Vec<N> join (Vec<N / 2> lo, Vec<N / 2> hi)
    {
        if constexpr (N == 2)
            return Vec<2> { lo, hi };
        else
            return joinImpl<N> (lo, hi, std::make_index_sequence<N> {});
    }

    // Lane 2i + 1 takes lane 2i's value and lane 2i its neighbour's: swaps channel pairs.
    template <int N, std::size_t... I>
    inline Vec<N> swapPairsImpl (Vec<N> v, std::index_sequence<I...>)
    {
        return __builtin_shufflevector (v, v, ((int) I ^ 1)...);
    }

    template <int N>
    inline Vec<N> swapPairs (Vec<N> v)
    {
        return swapPairsImpl<N> (v, std::make_index_sequence<N> {});
    }

    // Every odd lane overwritten by the even lane below it.
    template <int N, std::size_t... I>
    inline Vec<N> evenLanesImpl (Vec<N> v, std::index_sequence<I...>)
    {
        return __builtin_shufflevector (v, v, ((int) I & ~1)...);
    }

    template <int N>
    inline Vec<N> evenLanes (Vec<N> v)
    {
        return evenLanesImpl<N> (v, std::make_index_sequence<N> {});
    }

    // The first (or second) halves of a and b, interleaved: a0 b0 a1 b1 ...
    template <int N, int Half, std::size_t... I>
    inline Vec<N> interleaveImpl (Vec<N> a, Vec<N> b, std::index_sequence<I...>)
    {
        return __builtin_shufflevector (a, b, ((int) I / 2 + Half * N / 2 + ((int) I % 2) * N)...);
    }

    template <int N>
    inline Vec<N> interleaveLow (Vec<N> a, Vec<N> b)
    {
        return interleaveImpl<N, 0> (a, b, std::make_index_sequence<N> {});
    }

    template <int N>
    inline Vec<N> interleaveHigh (Vec<N> a, Vec<N> b)
    {
        return interleaveImpl<N, 1> (a, b, std::make_index_sequence<N> {});
    }

    // Channel c of two vectors of interleaved channel pairs: 2N values, N frames.
    template <int N, int C, std::size_t... I>
    inline Vec<N> channelOfPairsImpl (Vec<N> lo, Vec<N> hi, std::index_sequence<I...>)
    {
        return __builtin_shufflevector (lo, hi, (2 * (int) I + C)...);
    }

    template <int N, int C>
    inline Vec<N> channelOfPairs (Vec<N> lo, Vec<N> hi)
    {
        return channelOfPairsImpl<N, C> (lo, hi, std::make_index_sequence<N> {});
    }
} // namespace
} // namespace Quill::Lanes
