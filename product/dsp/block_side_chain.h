#pragma once

#include "block_slots.h"

// After simd_lanes.h (through block_slots.h): its word on wide vectors covers the
// biquad's vector steps too.
#include "biquad.h"

#include <type_traits>

// Side-chain source, low cut, high cut, inversion and mean square. These are recursions
// from frame to frame; the formulas are the per-frame path's, operand for operand.

namespace Quill::BlockPath
{
namespace
{
    template <int CH>
    using ChannelLanes = Lanes::Vec<CH>;

    // Element c * stride of p for each channel c.
    template <int CH>
    inline ChannelLanes<CH> gatherChannels (const double* p, int stride)
    {
        double v[CH];
        for (int c = 0; c < CH; ++c)
            v[c] = p[c * stride];
        return Lanes::load<CH> (v);
    }

    template <int CH>
    inline void scatterChannels (double* p, int stride, ChannelLanes<CH> v)
    {
        for (int c = 0; c < CH; ++c)
            p[c * stride] = Lanes::lane<CH> (v, c);
    }

    // Whether v is +0 or a normal number. A switched-off cut passes exactly these through
    // unchanged with its memories staying +0; -0, subnormals (zero to a CPU that flushes
    // denormals), infinities and NaN may change the output's or a memory's bits.
    inline bool passesUnchanged (double v)
    {
        const double m = Lanes::magnitude<1> (v);
        return (m >= 0x1p-1022 && m <= 0x1.fffffffffffffp1023) || sameBits (v, 0.0);
    }

    using DSP::biquadStep; // the per-frame path's own step, on vectors of lanes

    // What both forms of the cuts share: the source, the inversion and the mean square.
    // Holds its slots and scratch pointers by value: the compiler can then keep them in
    // registers, as no store into the scratch arrays can change them.
    template <int CH, class Slots>
    struct SideChainTail
    {
        using C = ChannelLanes<CH>;
        const Slots slots;
        const BlockScratch m;
        C meanSquare;
        double msCoeff;

        SideChainTail (const BlockJob& job, const Slots& s)
            : slots (s)
            , m (job.state.blockScratch)
            , meanSquare (gatherChannels<CH> (job.state.rmsState.data(), 1))
            , msCoeff (job.state.rmsCoeff)
        {
        }

        C source (int t) const
        {
            const C own = Lanes::load<CH> (m.own + t * CH);
            const C key = Lanes::load<CH> (m.key + t * CH);
            return crossfade (own, key, slots.at (Slot::extSideChain, t));
        }

        // Frame t's filtered side chain from its source s and high-cut output v, stored with
        // the mean square after it.
        C finish (int t, C s, C v)
        {
            const C f = crossfade (v, s - v, slots.at (Slot::invert, t));
            Lanes::store<CH> (m.filtered + t * CH, f);
            measure (t, f);
            return f;
        }

        // The mean square after frame t, whose filtered side chain is f, stored.
        void measure (int t, C f)
        {
            meanSquare = meanSquare + (f * f - meanSquare) * msCoeff;
            Lanes::store<CH> (m.meanSquare + t * CH, meanSquare);
        }

        void save (BlockJob& job) const { scatterChannels<CH> (job.state.rmsState.data(), 1, meanSquare); }
    };

    // While the coefficients are steady: the low cut and the high cut of all channels share
    // one vector, lanes [0, CH) the low cut and [CH, 2 CH) the high cut, the high cut one
    // frame behind: while the low cut takes in frame t + 1, the high cut takes in the low
    // cut's output of frame t. Each lane still runs its own filter over its frames in order.
    template <int CH, class Slots>
    struct PackedCuts : SideChainTail<CH, Slots>
    {
        using C = ChannelLanes<CH>;
        using F = Lanes::Vec<2 * CH>;
        using SideChainTail<CH, Slots>::source;
        using SideChainTail<CH, Slots>::finish;

        const int frames;
        F coeff[5];
        F s1, s2;         // the memories
        F previous;       // last step's outputs: the low cut's feeds the high cut
        C previousSource; // the high cut's frame's source, for the inversion

        PackedCuts (const BlockJob& job, const Slots& s, int chunkFrames)
            : SideChainTail<CH, Slots> (job, s)
            , frames (chunkFrames)
        {
            s1 = Lanes::join<2 * CH> (gatherChannels<CH> (job.state.lowCutState[0].data(), 2),
                                      gatherChannels<CH> (job.state.highCutState[0].data(), 2));
            s2 = Lanes::join<2 * CH> (gatherChannels<CH> (job.state.lowCutState[0].data() + 1, 2),
                                      gatherChannels<CH> (job.state.highCutState[0].data() + 1, 2));
            for (std::size_t k = 0; k < 5; ++k)
                coeff[k] = Lanes::join<2 * CH> (Lanes::splat<CH> (s.at (Slot::lowCut + k, 0)),
                                                Lanes::splat<CH> (s.at (Slot::highCut + k, 0)));
            prime();
        }

        void save (BlockJob& job) const
        {
            scatterChannels<CH> (job.state.lowCutState[0].data(), 2, Lanes::lowHalf<2 * CH> (s1));
            scatterChannels<CH> (job.state.lowCutState[0].data() + 1, 2, Lanes::lowHalf<2 * CH> (s2));
            scatterChannels<CH> (job.state.highCutState[0].data(), 2, Lanes::highHalf<2 * CH> (s1));
            scatterChannels<CH> (job.state.highCutState[0].data() + 1, 2, Lanes::highHalf<2 * CH> (s2));
            SideChainTail<CH, Slots>::save (job);
        }

        // Keeps the low cut's memories from before a step in which it had no frame.
        void keepLowCut (F before1, F before2)
        {
            s1 = Lanes::join<2 * CH> (Lanes::lowHalf<2 * CH> (before1), Lanes::highHalf<2 * CH> (s1));
            s2 = Lanes::join<2 * CH> (Lanes::lowHalf<2 * CH> (before2), Lanes::highHalf<2 * CH> (s2));
        }

        // The low cut alone takes in the chunk's first frame.
        void prime()
        {
            const C s = source (0);
            const F high1 = s1, high2 = s2;
            previous = biquadStep (coeff, s1, s2, Lanes::join<2 * CH> (s, Lanes::splat<CH> (0.0)));
            s1 = Lanes::join<2 * CH> (Lanes::lowHalf<2 * CH> (s1), Lanes::highHalf<2 * CH> (high1));
            s2 = Lanes::join<2 * CH> (Lanes::lowHalf<2 * CH> (s2), Lanes::highHalf<2 * CH> (high2));
            previousSource = s;
        }

        // Frame t's filtered side chain; the low cut moves on to frame t + 1, if any.
        C operator() (int t)
        {
            const bool last = t + 1 == frames;
            const C s = last ? Lanes::splat<CH> (0.0) : source (t + 1);
            const F before1 = s1, before2 = s2;
            const F y = biquadStep (coeff, s1, s2, Lanes::join<2 * CH> (s, Lanes::lowHalf<2 * CH> (previous)));
            if (last)
                keepLowCut (before1, before2);
            previous = y;
            const C f = finish (t, previousSource, Lanes::highHalf<2 * CH> (y));
            previousSource = s;
            return f;
        }
    };

    // Both cuts switched off (the identity, 1 0 0 0 0) with all their memories +0 pass every
    // source value that is +0 or normal through unchanged and keep their memories +0, as
    // their steps would, operation for operation. For a chunk whose sources are all such
    // values this stands in for the cuts: the default settings run no filter recursion, and
    // the source and the inversion run ahead over whole vectors.
    template <int CH, class Slots>
    struct SwitchedOffCuts : SideChainTail<CH, Slots>
    {
        using C = ChannelLanes<CH>;
        using SideChainTail<CH, Slots>::m;
        using SideChainTail<CH, Slots>::slots;

        SwitchedOffCuts (const BlockJob& job, const Slots& s)
            : SideChainTail<CH, Slots> (job, s)
        {
        }

        static bool switchedOff (const BlockJob& job, const Slots& s)
        {
            bool off = true;
            for (std::size_t k = 0; k < 5; ++k)
            {
                const double identity = k == 0 ? 1.0 : 0.0;
                off = off && sameBits (s.at (Slot::lowCut + k, 0), identity)
                    && sameBits (s.at (Slot::highCut + k, 0), identity);
            }
            for (int i = 0; i < 2 * CH; ++i)
                off = off && sameBits (job.state.lowCutState[0].data()[i], 0.0)
                    && sameBits (job.state.highCutState[0].data()[i], 0.0);
            return off;
        }

        // The chunk's filtered side chain, W lanes at a time, and whether every source value
        // passes the cuts unchanged (when not, the cuts must run after all). Floating-point
        // comparisons and bit masks only: SSE2 has no 64-bit integer comparison, and the
        // compiler would test such a comparison's lanes one by one, with a branch each.
        template <int W>
        bool filterAhead (int frames) const
        {
            using V = Lanes::Vec<W>;
            using Bits = typename Lanes::VectorOf<W>::bits;
            const double key = slots.at (Slot::extSideChain, 0), invert = slots.at (Slot::invert, 0);
            const int count = frames * CH;
            Bits fails {};
            int i = 0;
            for (; i + W <= count; i += W)
            {
                const V s = crossfade (Lanes::load<W> (m.own + i), Lanes::load<W> (m.key + i), key);
                const V magnitude = Lanes::magnitude<W> (s);
                Bits bits;
                __builtin_memcpy (&bits, &s, sizeof bits);
                const Bits zero = s == 0.0;
                fails |= ~(((magnitude >= 0x1p-1022) & (magnitude <= 0x1.fffffffffffffp1023)) | zero) | (zero & bits);
                Lanes::store<W> (m.filtered + i, crossfade (s, s - s, invert));
            }
            bool passes = true;
            for (int j = 0; j < W; ++j)
                passes = passes && fails[j] == 0;
            for (; i < count; ++i)
            {
                const double s = crossfade (m.own[i], m.key[i], key);
                passes = passes && passesUnchanged (s);
                m.filtered[i] = crossfade (s, s - s, invert);
            }
            return passes;
        }

        C operator() (int t)
        {
            const C f = Lanes::load<CH> (m.filtered + t * CH);
            this->measure (t, f);
            return f;
        }
    };

    // While the coefficients glide: each cut on its own, reading its coefficients per frame.
    template <int CH, class Slots>
    struct SeparateCuts : SideChainTail<CH, Slots>
    {
        using C = ChannelLanes<CH>;
        using SideChainTail<CH, Slots>::slots;
        C low1, low2, high1, high2; // the memories

        SeparateCuts (const BlockJob& job, const Slots& s, int)
            : SideChainTail<CH, Slots> (job, s)
            , low1 (gatherChannels<CH> (job.state.lowCutState[0].data(), 2))
            , low2 (gatherChannels<CH> (job.state.lowCutState[0].data() + 1, 2))
            , high1 (gatherChannels<CH> (job.state.highCutState[0].data(), 2))
            , high2 (gatherChannels<CH> (job.state.highCutState[0].data() + 1, 2))
        {
        }

        void save (BlockJob& job) const
        {
            scatterChannels<CH> (job.state.lowCutState[0].data(), 2, low1);
            scatterChannels<CH> (job.state.lowCutState[0].data() + 1, 2, low2);
            scatterChannels<CH> (job.state.highCutState[0].data(), 2, high1);
            scatterChannels<CH> (job.state.highCutState[0].data() + 1, 2, high2);
            SideChainTail<CH, Slots>::save (job);
        }

        C operator() (int t)
        {
            double low[5], high[5];
            for (std::size_t k = 0; k < 5; ++k)
            {
                low[k] = slots.at (Slot::lowCut + k, t);
                high[k] = slots.at (Slot::highCut + k, t);
            }
            const C s = this->source (t);
            const C w = biquadStep (low, low1, low2, s);
            return this->finish (t, s, biquadStep (high, high1, high2, w));
        }
    };

    template <int CH, class Slots>
    using SideChainFilters =
        typename std::conditional<Slots::steady, PackedCuts<CH, Slots>, SeparateCuts<CH, Slots>>::type;
} // namespace
} // namespace Quill::BlockPath
