#pragma once

#include "block_gain.h"
#include "block_output.h"

// Envelope, static curve and output over a chunk, software-pipelined: each pass through
// the loop takes a group of W frames one step further through the seven steps, on a
// different group for each step. The envelope and the needle are recursions that wait on
// their own previous frame, and the vector maths functions take long to finish one
// vector; this way the recursions and all four functions of four different groups are in
// flight together, instead of each waiting for the one before.

namespace Quill::BlockPath
{
namespace
{
    template <class Isa, int CH, class Slots, typename Sample>
    QUILL_STAGE void shapeAndWrite (BlockJob& job, const Slots& slots, int start, int frames, Sample* const* outputs)
    {
        constexpr int W = Isa::width;
        EnvelopeFollower<CH> envelope (job);
        const StaticCurve<Isa, CH, Slots> curve { job.scratch, slots };
        OutputWriter<Isa, CH, Slots, Sample> writer { job, slots, start, outputs };

        const int groups = (frames + W - 1) / W;
        const auto inRange = [groups] (int g) { return g >= 0 && g < groups; };
        const auto forLanes = [&curve] (int g, void (StaticCurve<Isa, CH, Slots>::*step) (int) const)
        {
            for (int j = 0; j < CH; ++j)
                (curve.*step) (g * W * CH + j * W);
        };
        // The needle's frames of group g - 5 are spread over the pass, between the steps.
        constexpr int quarter = W / 4 > 0 ? W / 4 : 1;
        for (int g = 0; g < groups + 5; ++g)
        {
            if (inRange (g))
                envelope.run (job.scratch.level, g * W, frames - g * W < W ? frames - g * W : W);
            if (inRange (g - 1))
                forLanes (g - 1, &StaticCurve<Isa, CH, Slots>::overThreshold);
            writer.moveNeedle (0, quarter);
            if (inRange (g - 2))
                forLanes (g - 2, &StaticCurve<Isa, CH, Slots>::softExponential);
            writer.moveNeedle (quarter, 2 * quarter);
            if (inRange (g - 3))
                forLanes (g - 3, &StaticCurve<Isa, CH, Slots>::gainExponent);
            writer.moveNeedle (2 * quarter, 3 * quarter);
            if (inRange (g - 4))
                forLanes (g - 4, &StaticCurve<Isa, CH, Slots>::linearGain);
            writer.moveNeedle (3 * quarter, W);
            writer.targetCount = 0;
            if (inRange (g - 5))
                writer.run ((g - 5) * W, frames - (g - 5) * W < W ? frames - (g - 5) * W : W);
        }
        writer.moveNeedle (0, W);
        envelope.save (job);
        writer.save();
    }
} // namespace
} // namespace Quill::BlockPath
