#pragma once

#include "block_gain.h"
#include "block_gain_single.h"
#include "block_output.h"

#include <type_traits>

// Envelope, static curve and output over a chunk, software-pipelined: each pass through
// the loop takes a group of frames (as many as a step of the curve takes lanes: a double
// vector's, or a float vector's in float processing) one step further through the seven steps, on a
// different group for each step. The envelope and the needle are recursions that wait on
// their own previous frame, and the vector maths functions take long to finish one
// vector; this way the recursions and all four functions of four different groups are in
// flight together, instead of each waiting for the one before.
//
// Linked channels often have bit-identical envelopes, frame after frame. A group where
// they all are is "shared": its curve runs once, on channel 0's envelopes packed into one
// vector, and the gains are spread back over both channels. Same inputs, same outputs.

namespace Quill::BlockPath
{
namespace
{
    // The newest group enters the envelope step while the group this many before it is
    // written out: five steps behind the first.
    constexpr int pipelineDepth = 5;
    // The "shared" flags of the groups in flight, in a ring indexed by group number: a
    // power of two, so that the index is a mask, larger than the groups in flight.
    constexpr int ringSize = 8;
    static_assert (ringSize > pipelineDepth && (ringSize & (ringSize - 1)) == 0);

    // Groups of Curve::lanes frames, each step of the curve on one vector of that many
    // lanes per channel, or on one in all for a shared group.
    template <class Curve, int CH>
    struct GroupCurve
    {
        static constexpr int G = Curve::lanes;
        static constexpr int W = Curve::W; // a double vector's lanes
        using V = Lanes::Vec<W>;
        const Curve curve;
        bool shared[ringSize] {}; // by group, for the groups in flight

        // Packs group g's envelopes when both channels' agree bit for bit in every frame.
        void share (int g)
        {
            bool same = CH == 2;
            double* level = curve.m.level + g * G * CH;
            for (int i = 0; same && i < G * CH; i += 2)
                same = sameBits (level[i], level[i + 1]);
            shared[g & (ringSize - 1)] = same;
            if constexpr (CH == 2)
                if (same)
                    for (int i = 0; i < G; i += W)
                    {
                        const V lo = Lanes::load<W> (level + 2 * i), hi = Lanes::load<W> (level + 2 * i + W);
                        Lanes::store<W> (level + i, Lanes::channelOfPairs<W, 0> (lo, hi));
                    }
        }

        // One step of the curve for group g, on every vector of it, or on the packed one.
        template <class Step>
        void run (int g, const Step& step) const
        {
            const int lane = g * G * CH;
            if (shared[g & (ringSize - 1)])
                step.template operator()<1> (curve, lane, g * G);
            else
                for (int j = 0; j < CH; ++j)
                    step.template operator()<CH> (curve, lane + j * G, lane + j * G);
        }

        // Spreads a shared group's gains back over both channels, from the top down so that
        // no packed gain is overwritten before it is spread.
        void unshare (int g) const
        {
            if constexpr (CH == 2)
                if (shared[g & (ringSize - 1)])
                {
                    double* gain = curve.m.gain + g * G * CH;
                    for (int i = G - W; i >= 0; i -= W)
                    {
                        const V packed = Lanes::load<W> (gain + i);
                        Lanes::store<W> (gain + 2 * i, Lanes::interleaveLow<W> (packed, packed));
                        Lanes::store<W> (gain + 2 * i + W, Lanes::interleaveHigh<W> (packed, packed));
                    }
                }
        }
    };

    // Float processing takes the single-precision curve, on groups twice as long.
    template <class Isa, class Slots, typename Sample>
    using CurveFor = typename std::conditional<sizeof (Sample) == sizeof (float), SingleStaticCurve<Isa, Slots>,
                                               StaticCurve<Isa, Slots>>::type;

    template <class Isa, int CH, class Slots, typename Sample>
    QUILL_STAGE void shapeAndWrite (BlockJob& job, const Slots& slots, int start, int frames, Sample* const* outputs)
    {
        using Curve = CurveFor<Isa, Slots, Sample>;
        constexpr int G = Curve::lanes;
        EnvelopeFollower<CH> envelope (job);
        GroupCurve<Curve, CH> groupCurve { Curve { job.state.blockScratch, slots } };
        OutputWriter<Isa, CH, Slots, Sample, G> writer { job, slots, start, outputs };

        const int groups = (frames + G - 1) / G;
        const auto inRange = [groups] (int g) { return g >= 0 && g < groups; };
        const auto countOf = [frames] (int g) { return frames - g * G < G ? frames - g * G : G; };
        const auto overThreshold = []<int R> (const Curve& c, int lane, int at)
        { c.template overThreshold<R> (lane, at); };
        const auto softExponential = []<int R> (const Curve& c, int lane, int at)
        { c.template softExponential<R> (lane, at); };
        const auto gainExponent = []<int R> (const Curve& c, int lane, int at)
        { c.template gainExponent<R> (lane, at); };
        const auto linearGain = []<int R> (const Curve& c, int lane, int at) { c.template linearGain<R> (lane, at); };

        // The needle's frames of the group being written are spread over the pass, between the steps.
        constexpr int quarter = G / 4 > 0 ? G / 4 : 1;
        for (int g = 0; g < groups + pipelineDepth; ++g)
        {
            if (inRange (g))
            {
                envelope.run (job.state.blockScratch.level, g * G, countOf (g));
                groupCurve.share (g);
            }
            if (inRange (g - 1))
                groupCurve.run (g - 1, overThreshold);
            writer.moveNeedle (0, quarter);
            if (inRange (g - 2))
                groupCurve.run (g - 2, softExponential);
            writer.moveNeedle (quarter, 2 * quarter);
            if (inRange (g - 3))
                groupCurve.run (g - 3, gainExponent);
            writer.moveNeedle (2 * quarter, 3 * quarter);
            if (inRange (g - 4))
            {
                groupCurve.run (g - 4, linearGain);
                groupCurve.unshare (g - 4);
            }
            writer.moveNeedle (3 * quarter, G);
            writer.targetCount = 0;
            if (inRange (g - pipelineDepth))
                writer.run ((g - pipelineDepth) * G, countOf (g - pipelineDepth));
        }
        writer.moveNeedle (0, G);
        envelope.save (job);
        writer.save();
    }
} // namespace
} // namespace Quill::BlockPath
