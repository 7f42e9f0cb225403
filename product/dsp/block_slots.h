#pragma once

#include "block_job.h"
#include "simd_lanes.h"
#include "slot_index.h"

// The gliding slots over one chunk. A slot whose next glide step would return exactly its
// present value stays at that value for the rest of the chunk, since its target and
// coefficient do not change within it; only when some slot still moves are the per-frame
// values worked out and stored.

namespace Quill::BlockPath
{
namespace
{
    constexpr int slotCount = (int) Slot::count;

    inline bool sameBits (double a, double b)
    {
        return __builtin_memcmp (&a, &b, sizeof a) == 0;
    }

    inline double glideStep (double smoothed, double target, double coeff)
    {
        return smoothed + (target - smoothed) * coeff;
    }

    inline bool anySlotMoves (const BlockJob& job)
    {
        bool moves = false;
        for (int k = 0; k < slotCount; ++k)
            moves |= ! sameBits (glideStep (job.smoothed[k], job.targets[k], job.smoothCoeff), job.smoothed[k]);
        return moves;
    }

    // Glides every slot frame by frame, storing the values each frame uses, and leaves the
    // slots at the chunk's last values.
    inline void glideSlots (BlockJob& job, int frames)
    {
        double s[slotCount], t[slotCount];
        for (int k = 0; k < slotCount; ++k)
        {
            s[k] = job.smoothed[k];
            t[k] = job.targets[k];
        }
        const double coeff = job.smoothCoeff;
        double* out = job.scratch.slotFrames;
        const int stride = job.scratch.capacity;
        for (int n = 0; n < frames; ++n)
            for (int k = 0; k < slotCount; ++k)
            {
                s[k] = glideStep (s[k], t[k], coeff);
                out[k * stride + n] = s[k];
            }
        for (int k = 0; k < slotCount; ++k)
            job.smoothed[k] = s[k];
    }

    // Slot values while no slot moves: the same for every frame of the chunk.
    struct SteadySlots
    {
        static constexpr bool steady = true;
        double value[slotCount];

        explicit SteadySlots (const BlockJob& job)
        {
            for (int k = 0; k < slotCount; ++k)
                value[k] = job.smoothed[k];
        }

        double at (std::size_t k, int) const { return value[k]; }

        // Slot k for the N lanes that start at lane `first` (frames first/R onwards, R lanes each).
        template <int N, int R>
        Lanes::Vec<N> lanes (int k, int) const
        {
            return Lanes::splat<N> (value[k]);
        }
    };

    // Slot values while some slot glides: one value per frame, stored by glideSlots.
    struct GlidingSlots
    {
        static constexpr bool steady = false;
        const double* frames;
        int stride;

        explicit GlidingSlots (const BlockJob& job) : frames (job.scratch.slotFrames), stride (job.scratch.capacity) {}

        double at (std::size_t k, int n) const { return frames[(int) k * stride + n]; }

        template <int N, int R>
        Lanes::Vec<N> lanes (int k, int first) const
        {
            return Lanes::loadRepeated<N, R> (frames + k * stride + first / R);
        }
    };
} // namespace
} // namespace Quill::BlockPath
