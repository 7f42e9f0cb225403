#pragma once

#include "block_slots.h"
#include "envelope_floor.h"
#include "static_curve.h"
#include "vector_maths_single.h"

// The static curve of float processing: the same blend of a hard knee and a 3 dB
// log-sum-exp soft knee, with its logarithms and exponentials in single precision on twice
// the lanes of a double vector. Its gain only ever meets a float sample, and the curve has
// no memory, so its error stays in the frame it is made in.
//
// Where the error comes from decides what stays in double. A float logarithm of a level
// far below full scale would carry an error growing with the level in dB; so the
// envelope's power of two is taken from its bits and the threshold subtracted in double,
// and only the logarithm of the mantissa (within 3 dB) is single. Likewise the dB values
// that reach the gain unreduced (the level over the threshold, the gain in dB) are summed
// in double, and the gain's power of two is applied in double: single precision works only
// on quantities within a few dB, whose float step is far below the 1e-6 the output allows.
// The soft knee is taken in its single form (static_curve.h, beside the double one), which
// cannot overflow, so even absurd levels give a finite, strongly reduced gain.

namespace Quill::BlockPath
{
namespace
{
    template <class Isa, class Slots>
    struct SingleStaticCurve
    {
        static constexpr int W = Isa::width;
        // Lanes per step: a float vector's, twice a double vector's. The double work runs
        // on the two halves.
        static constexpr int lanes = 2 * W;
        using V = Lanes::Vec<W>;
        using F = Lanes::Single::Floats<lanes>;
        const BlockScratch& m;
        const Slots& slots;

        // Floats kept between two steps, in the first half of the lanes' gain slots.
        F loadFloats (int lane) const
        {
            F f;
            __builtin_memcpy (&f, m.gain + lane, sizeof f);
            return f;
        }

        void storeFloats (int lane, F f) const { __builtin_memcpy (m.gain + lane, &f, sizeof f); }

        template <int R>
        V slotHalf (int k, int at, int half) const
        {
            return slots.template lanes<W, R> (k, at + half * W);
        }

        // Envelope (in scratch.level) to level over the threshold (in its place, double).
        template <int R>
        void overThreshold (int lane, int at) const
        {
            using namespace Lanes;
            V envelope[2], k[2], f[2];
            for (int h = 0; h < 2; ++h)
            {
                envelope[h] = maxOf (load<W> (m.level + lane + h * W), splat<W> (envelopeFloor));
                // envelope = 2^k m with m in [sqrt (1/2), sqrt (2)): offsetting the bits
                // moves the split point from 2 to sqrt (2), then m - 1 is exact.
                constexpr long long sqrtHalfBits = 0x3fe6a09e667f3bcdLL;
                const Bits<W> b = bitsOf<W> (envelope[h]) + (0x3ff0000000000000LL - sqrtHalfBits);
                const Bits<W> field = (Bits<W>) ((typename UnsignedBitsOf<W>::type) b >> 52);
                k[h] = fromBits<W> (field | twoTo52Bits) - (twoTo52 + 1023.0);
                f[h] = fromBits<W> ((b & 0x000fffffffffffffLL) + sqrtHalfBits) - 1.0;
            }
            const F beyond = Single::logOnePlusBeyond<lanes> (Single::narrowed<W> (f[0], f[1]));
            const V lnMantissa[2] { f[0] + Single::widened<W, 0> (beyond), f[1] + Single::widened<W, 1> (beyond) };
            for (int h = 0; h < 2; ++h)
            {
                const V threshold = slotHalf<R> (Slot::thresholdDb, at, h);
                const V over = (k[h] * 6.020599913279624 - threshold) + lnMantissa[h] * 8.685889638065035;
                store<W> (m.level + lane + h * W, keepSpecial<W> (envelope[h], over));
            }
        }

        // e^(-|over| / 3), in (0, 1].
        template <int R>
        void softExponential (int lane, int) const
        {
            using namespace Lanes;
            const F distance = Single::narrowed<W> (magnitude<W> (load<W> (m.level + lane)),
                                                    magnitude<W> (load<W> (m.level + lane + W)));
            storeFloats (lane, Single::expOfNonPositive<lanes> (distance * (-1.0f / 3.0f)));
        }

        // The gain in dB, as a power of two (within the range of normal doubles), in place of
        // the exponential. The same formula as the reference's from the soft knee on, so
        // that an infinite level gives what it gives there.
        template <int R>
        void gainExponent (int lane, int at) const
        {
            using namespace Lanes;
            const F kneeDistance = Single::logOnePlus<lanes> (loadFloats (lane)) * 3.0f;
            const V distance[2] { Single::widened<W, 0> (kneeDistance), Single::widened<W, 1> (kneeDistance) };
            for (int h = 0; h < 2; ++h)
            {
                const V over = load<W> (m.level + lane + h * W);
                const V hard = maxOf (over, splat<W> (0.0));
                const V soft = softKneeFromDistance (hard, distance[h]);
                const V knee = slotHalf<R> (Slot::knee, at, h);
                const V slope = slotHalf<R> (Slot::slope, at, h);
                const V gainDb = kneeBlendDb (soft, hard, knee, slope);
                const V twos = gainDb * 0.16609640474436813; // log2 (10) / 20
                store<W> (m.gain + lane + h * W, minOf (maxOf (twos, splat<W> (-1022.0)), splat<W> (1000.0)));
            }
        }

        // The linear gain, in place of its power of two: 2^r - 1 in single precision for the
        // fraction r, the 1 added in double, times the exact power of two.
        template <int R>
        void linearGain (int lane, int) const
        {
            using namespace Lanes;
            V twos[2], k[2];
            for (int h = 0; h < 2; ++h)
            {
                twos[h] = load<W> (m.gain + lane + h * W);
                k[h] = (twos[h] + 0x1.8p52) - 0x1.8p52;
            }
            const F fraction = Single::narrowed<W> (twos[0] - k[0], twos[1] - k[1]) * 0.693147182f;
            const F beyondOne = Single::expMinusOneReduced<lanes> (fraction);
            const V fractionPower[2] { 1.0 + Single::widened<W, 0> (beyondOne),
                                       1.0 + Single::widened<W, 1> (beyondOne) };
            for (int h = 0; h < 2; ++h)
            {
                const V power = fromBits<W> (bitsOf<W> (k[h] + (0x1p52 + 1023.0)) << 52);
                store<W> (m.gain + lane + h * W, fractionPower[h] * power);
            }
        }
    };
} // namespace
} // namespace Quill::BlockPath
