#pragma once

#include "block_job.h"
#include "crossfade_and_glide.h"
#include "simd_lanes.h"
#include "slot_index.h"

// The gliding slots over one chunk. A slot whose next glide step would return exactly its
// present value stays at that value for the rest of the chunk, since its target and
// coefficient do not change within it. Only the slots that still move are glided frame by
// frame, into rows of per-frame values; the stages then read either the steady values or
// the rows, separately for the side chain's slots and for the gain computer's and output's.

namespace Quill::BlockPath
{
namespace
{
    constexpr int slotCount = (int) Slot::count;

    inline bool isFrontSlot (int k)
    {
        return k == (int) Slot::invert || k == (int) Slot::extSideChain
            || (k >= (int) Slot::lowCut && k < (int) Slot::highCut + 5);
    }

    inline bool sameBits (double a, double b)
    {
        unsigned long long x, y;
        __builtin_memcpy (&x, &a, sizeof x);
        __builtin_memcpy (&y, &b, sizeof y);
        return x == y;
    }

    struct SlotMotion
    {
        int moving[slotCount]; // indexes of the slots that move in this chunk
        int count = 0;
        bool front = false, back = false; // whether any side-chain (or other) slot moves

        // Four slots per vector through glideStep: most chunks have no slot moving, and
        // then this is all the per-chunk work the slots cost.
        explicit SlotMotion (const BlockJob& job)
        {
            static_assert (slotCount % 4 == 0);
            using V = Lanes::Vec<4>;
            using Bits = Lanes::VectorOf<4>::bits;
            Bits differs[slotCount / 4], any {};
            for (int v = 0; v < slotCount / 4; ++v)
            {
                const V s = Lanes::load<4> (job.state.smoothed.data() + 4 * v),
                        t = Lanes::load<4> (job.state.targets.data() + 4 * v);
                const V stepped = glideStep (s, t, job.state.smoothCoeff);
                Bits a, b;
                __builtin_memcpy (&a, &stepped, sizeof a);
                __builtin_memcpy (&b, &s, sizeof b);
                differs[v] = a != b;
                any |= differs[v];
            }
            if ((any[0] | any[1] | any[2] | any[3]) == 0)
                return;
            for (int k = 0; k < slotCount; ++k)
                if (differs[k / 4][k % 4] != 0)
                {
                    moving[count++] = k;
                    (isFrontSlot (k) ? front : back) = true;
                }
        }
    };

    // The moving slots side by side, so that their recursions from frame to frame overlap.
    template <int B>
    void glideBatch (BlockJob& job, const int* slots, int frames)
    {
        double s[B], t[B];
        double* row[B];
        for (int b = 0; b < B; ++b)
        {
            s[b] = job.state.smoothed.data()[slots[b]];
            t[b] = job.state.targets.data()[slots[b]];
            row[b] = job.state.blockScratch.slotFrames + slots[b] * job.state.blockScratch.capacity;
        }
        const double coeff = job.state.smoothCoeff;
        for (int n = 0; n < frames; ++n)
            for (int b = 0; b < B; ++b)
            {
                s[b] = glideStep (s[b], t[b], coeff);
                row[b][n] = s[b];
            }
        for (int b = 0; b < B; ++b)
            job.state.smoothed.data()[slots[b]] = s[b];
    }

    template <int B = 1>
    void glideMoving (BlockJob& job, const int* slots, int count, int frames)
    {
        if constexpr (B <= slotCount)
        {
            if (count == B)
                glideBatch<B> (job, slots, frames);
            else
                glideMoving<B + 1> (job, slots, count, frames);
        }
    }

    // Rows for the moving slots, and for the steady slots of a group that has a moving
    // slot (its value in every frame); the slots end at the chunk's last values.
    QUILL_STAGE inline void glideSlots (BlockJob& job, const SlotMotion& motion, int frames)
    {
        glideMoving (job, motion.moving, motion.count, frames);

        bool moves[slotCount] {};
        for (int i = 0; i < motion.count; ++i)
            moves[motion.moving[i]] = true;
        for (int slot = 0; slot < slotCount; ++slot)
            if (! moves[slot] && (isFrontSlot (slot) ? motion.front : motion.back))
            {
                double* row = job.state.blockScratch.slotFrames + slot * job.state.blockScratch.capacity;
                const double value = job.state.smoothed.data()[slot];
                for (int n = 0; n < frames; ++n)
                    row[n] = value;
            }
    }

    // Slot values while no slot moves: the same for every frame of the chunk.
    struct SteadySlots
    {
        static constexpr bool steady = true;
        double value[slotCount];

        explicit SteadySlots (const BlockJob& job)
        {
            for (int k = 0; k < slotCount; ++k)
                value[k] = job.state.smoothed.data()[k];
        }

        double at (std::size_t k, int) const { return value[k]; }

        // Slot k for N lanes holding R lanes per frame, from frame at / R on.
        template <int N, int R>
        Lanes::Vec<N> lanes (int k, int) const
        {
            return Lanes::splat<N> (value[k]);
        }

        // A crossfade's position over N lanes: one value for them all.
        template <int N, int R>
        double position (int k, int) const
        {
            return value[k];
        }
    };

    // Slot values while some slot glides: one value per frame, stored by glideSlots.
    struct GlidingSlots
    {
        static constexpr bool steady = false;
        const double* frames;
        int stride;

        explicit GlidingSlots (const BlockJob& job)
            : frames (job.state.blockScratch.slotFrames)
            , stride (job.state.blockScratch.capacity)
        {
        }

        double at (std::size_t k, int n) const { return frames[(int) k * stride + n]; }

        template <int N, int R>
        Lanes::Vec<N> lanes (int k, int at) const
        {
            return Lanes::loadRepeated<N, R> (frames + k * stride + at / R);
        }

        template <int N, int R>
        Lanes::Vec<N> position (int k, int at) const
        {
            return lanes<N, R> (k, at);
        }
    };
} // namespace
} // namespace Quill::BlockPath
