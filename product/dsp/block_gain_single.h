#pragma once

#include "block_slots.h"
#include "envelope_floor.h"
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
// The soft knee is taken as hard + 3 ln (1 + e^(-|over| / 3)), which cannot overflow, so
// even absurd levels give a finite, strongly reduced gain.

namespace Quill::BlockPath
{
namespace
{
    template <class Isa, class Slots>
    struct SingleStaticCurve
    {
        static constexpr int W = Isa::width;
        // Lanes per step: a float vector's, twice a double vector's.
        static constexpr int lanes = 2 * W;
        using D = Lanes::Vec<lanes>;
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

        // Envelope (in scratch.level) to level over the threshold (in its place, double).
        template <int R>
        void overThreshold (int lane, int at) const
        {
            using namespace Lanes;
            const D envelope = maxOf (load<lanes> (m.level + lane), splat<lanes> (envelopeFloor));
            // envelope = 2^k m with m in [sqrt (1/2), sqrt (2)): offsetting the bits moves the
            // split point from 2 to sqrt (2), then m - 1 is exact.
            constexpr long long sqrtHalfBits = 0x3fe6a09e667f3bcdLL;
            const Bits<lanes> b = bitsOf<lanes> (envelope) + (0x3ff0000000000000LL - sqrtHalfBits);
            const Bits<lanes> field = (Bits<lanes>) ((typename UnsignedBitsOf<lanes>::type) b >> 52);
            const D k = fromBits<lanes> (field | twoTo52Bits) - (twoTo52 + 1023.0);
            const D f = fromBits<lanes> ((b & 0x000fffffffffffffLL) + sqrtHalfBits) - 1.0;
            const D lnMantissa =
                f + Single::widened<lanes> (Single::logOnePlusBeyond<lanes> (Single::rounded<lanes> (f)));
            const D threshold = slots.template lanes<lanes, R> (Slot::thresholdDb, at);
            const D over = (k * 6.020599913279624 - threshold) + lnMantissa * 8.685889638065035;
            store<lanes> (m.level + lane, keepSpecial<lanes> (envelope, over));
        }

        // e^(-|over| / 3), in (0, 1].
        template <int R>
        void softExponential (int lane, int) const
        {
            const D over = Lanes::load<lanes> (m.level + lane);
            const F distance = Lanes::Single::rounded<lanes> (Lanes::magnitude<lanes> (over));
            storeFloats (lane, Lanes::Single::expOfNonPositive<lanes> (distance * (-1.0f / 3.0f)));
        }

        // The gain in dB, as a power of two (within the range of normal doubles), in place of
        // the exponential. The same formula as the reference's from the soft knee on, so
        // that an infinite level gives what it gives there.
        template <int R>
        void gainExponent (int lane, int at) const
        {
            using namespace Lanes;
            const D kneeDistance = Single::widened<lanes> (Single::logOnePlus<lanes> (loadFloats (lane)) * 3.0f);
            const D over = load<lanes> (m.level + lane);
            const D hard = maxOf (over, splat<lanes> (0.0));
            const D soft = hard + kneeDistance;
            const D knee = slots.template lanes<lanes, R> (Slot::knee, at);
            const D slope = slots.template lanes<lanes, R> (Slot::slope, at);
            const D gainDb = (soft + (hard - soft) * knee) * slope;
            const D twos = gainDb * 0.16609640474436813; // log2 (10) / 20
            store<lanes> (m.gain + lane, minOf (maxOf (twos, splat<lanes> (-1022.0)), splat<lanes> (1000.0)));
        }

        // The linear gain, in place of its power of two: 2^r - 1 in single precision for the
        // fraction r, the 1 added in double, times the exact power of two.
        template <int R>
        void linearGain (int lane, int) const
        {
            using namespace Lanes;
            const D twos = load<lanes> (m.gain + lane);
            const D k = (twos + 0x1.8p52) - 0x1.8p52;
            const F fraction = Single::rounded<lanes> (twos - k) * 0.693147182f;
            const D power = fromBits<lanes> (bitsOf<lanes> (k + (0x1p52 + 1023.0)) << 52);
            const D fractionPower = 1.0 + Single::widened<lanes> (Single::expMinusOneReduced<lanes> (fraction));
            store<lanes> (m.gain + lane, fractionPower * power);
        }
    };
} // namespace
} // namespace Quill::BlockPath
