#pragma once

#include "block_slots.h"

// Side-chain source, low cut, high cut, inversion and mean square. These are recursions
// from frame to frame; the formulas are the per-frame path's, operand for operand.
//
// The low cut and the high cut of all channels share one vector, the high cut one frame
// behind: while the low cut takes in frame t, the high cut takes in the low cut's output
// of frame t - 1. Each lane still runs its own filter over its own frames in order.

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

    // Both cuts of all channels: lanes [0, CH) the low cut, [CH, 2 CH) the high cut.
    template <int CH, class Slots>
    struct SideChainFilters
    {
        using C = ChannelLanes<CH>;
        using F = Lanes::Vec<2 * CH>;

        // Holds its slots and scratch pointers by value: the compiler can then keep them
        // in registers, as no store into the scratch arrays can change them.
        const Slots slots;
        const BlockScratch m;
        const int frames;
        F b0, b1, a1, b2, a2; // while the slots are steady
        F s1, s2;             // transposed direct form II memories
        F previous;           // last step's outputs: the low cut's feeds the high cut
        C previousSource;     // the high cut's frame's source, for the inversion
        C meanSquare;
        double msCoeff;

        SideChainFilters (const BlockJob& job, const Slots& s, int chunkFrames)
            : slots (s), m (job.scratch), frames (chunkFrames), msCoeff (job.meanSquareCoeff)
        {
            s1 = Lanes::join<2 * CH> (gatherChannels<CH> (job.lowCutState, 2), gatherChannels<CH> (job.highCutState, 2));
            s2 = Lanes::join<2 * CH> (gatherChannels<CH> (job.lowCutState + 1, 2),
                                      gatherChannels<CH> (job.highCutState + 1, 2));
            meanSquare = gatherChannels<CH> (job.meanSquareState, 1);
            loadCoefficients (0);
            prime();
        }

        void save (BlockJob& job) const
        {
            scatterChannels<CH> (job.lowCutState, 2, Lanes::lowHalf<2 * CH> (s1));
            scatterChannels<CH> (job.lowCutState + 1, 2, Lanes::lowHalf<2 * CH> (s2));
            scatterChannels<CH> (job.highCutState, 2, Lanes::highHalf<2 * CH> (s1));
            scatterChannels<CH> (job.highCutState + 1, 2, Lanes::highHalf<2 * CH> (s2));
            scatterChannels<CH> (job.meanSquareState, 1, meanSquare);
        }

        // Coefficients for the low cut at frame t and the high cut at frame t - 1 (either
        // may lie outside the chunk, in a step whose lanes for it are idle).
        void loadCoefficients (int t)
        {
            const int low = t < frames ? t : frames - 1, high = t > 0 ? t - 1 : 0;
            const auto pair = [this, low, high] (std::size_t k)
            {
                return Lanes::join<2 * CH> (Lanes::splat<CH> (slots.at (Slot::lowCut + k, low)),
                                            Lanes::splat<CH> (slots.at (Slot::highCut + k, high)));
            };
            b0 = pair (0);
            b1 = pair (1);
            a1 = pair (2);
            b2 = pair (3);
            a2 = pair (4);
        }

        C source (int t) const
        {
            const C own = Lanes::load<CH> (m.own + t * CH);
            const C key = Lanes::load<CH> (m.key + t * CH);
            return own + (key - own) * slots.at (Slot::extSideChain, t);
        }

        F run (F x)
        {
            const F y = b0 * x + s1;
            s1 = (b1 * x - a1 * y) + s2;
            s2 = b2 * x - a2 * y;
            return y;
        }

        // The low cut alone takes in the chunk's first frame.
        void prime()
        {
            const C s = source (0);
            const F keep1 = s1, keep2 = s2;
            previous = run (Lanes::join<2 * CH> (s, Lanes::splat<CH> (0.0)));
            s1 = Lanes::join<2 * CH> (Lanes::lowHalf<2 * CH> (s1), Lanes::highHalf<2 * CH> (keep1));
            s2 = Lanes::join<2 * CH> (Lanes::lowHalf<2 * CH> (s2), Lanes::highHalf<2 * CH> (keep2));
            previousSource = s;
        }

        // Frame t's filtered side chain, also stored with the mean square after it. The
        // low cut moves on to frame t + 1, if the chunk has one.
        C operator() (int t)
        {
            if constexpr (! Slots::steady)
                loadCoefficients (t + 1);
            const bool last = t + 1 == frames;
            const C s = last ? Lanes::splat<CH> (0.0) : source (t + 1);
            const F keep1 = s1, keep2 = s2;
            const F y = run (Lanes::join<2 * CH> (s, Lanes::lowHalf<2 * CH> (previous)));
            if (last)
            {
                s1 = Lanes::join<2 * CH> (Lanes::lowHalf<2 * CH> (keep1), Lanes::highHalf<2 * CH> (s1));
                s2 = Lanes::join<2 * CH> (Lanes::lowHalf<2 * CH> (keep2), Lanes::highHalf<2 * CH> (s2));
            }
            previous = y;

            const C v = Lanes::highHalf<2 * CH> (y);
            const C f = v + ((previousSource - v) - v) * slots.at (Slot::invert, t);
            previousSource = s;
            meanSquare = meanSquare + (f * f - meanSquare) * msCoeff;
            Lanes::store<CH> (m.filtered + t * CH, f);
            Lanes::store<CH> (m.meanSquare + t * CH, meanSquare);
            return f;
        }
    };
} // namespace
} // namespace Quill::BlockPath
