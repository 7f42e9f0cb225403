#pragma once

#include "block_back_end.h"
#include "block_gain.h"
#include "block_hilbert.h"
#include "block_io.h"
#include "block_side_chain.h"
#include "block_slots.h"

// One chunk, stage by stage: the slots' glide, the side chain (filters, mean square and
// Hilbert pair) frame by frame, the detectors and link over whole vectors, then envelope,
// static curve and output group by group. Each stage runs over all of the chunk's frames
// before the next starts, so independent work overlaps and the vector maths runs on whole
// vectors. Included only by the instruction-set units, each with its own Isa: the vector
// width, a square root, a way to repeat a frame's channels across a vector, and the
// vector maths library's functions.

namespace Quill::BlockPath
{
namespace
{
    template <class Isa, int CH, int K, class Filters, class Slots>
    QUILL_STAGE void filterSideChainThrough (BlockJob& job, const Filters& filters, int frames)
    {
        // The loop's own copy of the filters, which nothing else can reach: their pointers
        // and memories then stay in registers across the loop's stores.
        Filters local (filters);
        HilbertWavefront<Isa, CH, K> wavefront (job);
        wavefront.run (frames, local);
        wavefront.save (job);
        local.save (job);
    }

    template <class Isa, int CH, int K, class Slots>
    void filterSideChainWith (BlockJob& job, const Slots& slots, int frames)
    {
        if constexpr (Slots::steady)
            if (SwitchedOffCuts<CH, Slots>::switchedOff (job, slots))
            {
                SwitchedOffCuts<CH, Slots> filters (job, slots);
                if (filters.template filterAhead<Isa::width> (frames))
                {
                    filterSideChainThrough<Isa, CH, K, SwitchedOffCuts<CH, Slots>, Slots> (job, filters, frames);
                    return;
                }
            }
        SideChainFilters<CH, Slots> filters (job, slots, frames);
        filterSideChainThrough<Isa, CH, K, SideChainFilters<CH, Slots>, Slots> (job, filters, frames);
    }

    // Side-chain filters, mean square and Hilbert pair, for the design's pole-pair count.
    template <class Isa, int CH, class Slots, int K = blockPathFewestPolePairs>
    void filterSideChain (BlockJob& job, const Slots& slots, int frames)
    {
        if constexpr (K <= blockPathMostPolePairs)
        {
            if ((job.state.hilbertCountA + job.state.hilbertCountB - 1) / 2 == K)
                filterSideChainWith<Isa, CH, K> (job, slots, frames);
            else
                filterSideChain<Isa, CH, Slots, K + 1> (job, slots, frames);
        }
    }

    template <class Isa, int CH, int K = blockPathFewestPolePairs>
    void arrangeHilbertLanesOf (BlockJob& job)
    {
        if constexpr (K <= blockPathMostPolePairs)
        {
            if ((job.state.hilbertCountA + job.state.hilbertCountB - 1) / 2 == K)
                HilbertWavefront<Isa, CH, K>::arrange (job, job.state.blockScratch.hilbertLanes);
            else
                arrangeHilbertLanesOf<Isa, CH, K + 1> (job);
        }
    }

    template <class Isa>
    void arrangeHilbertLanes (BlockJob& job)
    {
        if (job.channels == 1)
            arrangeHilbertLanesOf<Isa, 1> (job);
        else
            arrangeHilbertLanesOf<Isa, 2> (job);
    }

    template <class Isa, int CH, class Slots>
    void detectAndLinkAny (BlockJob& job, const Slots& slots, int frames)
    {
        switch (job.state.detectorMode)
        {
            case DetectorMode::hilbert: detectAndLink<Isa, CH, DetectorMode::hilbert> (job, slots, frames); break;
            case DetectorMode::peak: detectAndLink<Isa, CH, DetectorMode::peak> (job, slots, frames); break;
            case DetectorMode::vintage: detectAndLink<Isa, CH, DetectorMode::vintage> (job, slots, frames); break;
            case DetectorMode::rms: detectAndLink<Isa, CH, DetectorMode::rms> (job, slots, frames); break;
            default: detectAndLink<Isa, CH, -1> (job, slots, frames); break;
        }
    }

    template <class Isa, int CH, class Front, class Back, typename Sample>
    void processStages (BlockJob& job, int start, int frames, const Sample* const* inputs, Sample* const* outputs)
    {
        readInputs<Isa, CH> (job, start, frames, inputs);
        filterSideChain<Isa, CH> (job, Front (job), frames);
        const Back back (job);
        detectAndLinkAny<Isa, CH> (job, back, frames);
        shapeAndWrite<Isa, CH> (job, back, start, frames, outputs);
    }

    // Steady or per-frame slot values, separately for the side chain and the rest.
    template <class Isa, int CH, typename Sample>
    void processChunkOf (BlockJob& job, int start, int frames, const Sample* const* inputs, Sample* const* outputs)
    {
        const SlotMotion motion (job);
        if (motion.count > 0)
            glideSlots (job, motion, frames);
        if (motion.front && motion.back)
            processStages<Isa, CH, GlidingSlots, GlidingSlots> (job, start, frames, inputs, outputs);
        else if (motion.front)
            processStages<Isa, CH, GlidingSlots, SteadySlots> (job, start, frames, inputs, outputs);
        else if (motion.back)
            processStages<Isa, CH, SteadySlots, GlidingSlots> (job, start, frames, inputs, outputs);
        else
            processStages<Isa, CH, SteadySlots, SteadySlots> (job, start, frames, inputs, outputs);
    }

    template <class Isa, typename Sample>
    void processChunk (BlockJob& job, int start, int frames, const Sample* const* inputs, Sample* const* outputs)
    {
        if (job.channels == 1)
            processChunkOf<Isa, 1> (job, start, frames, inputs, outputs);
        else
            processChunkOf<Isa, 2> (job, start, frames, inputs, outputs);
    }
} // namespace
} // namespace Quill::BlockPath
