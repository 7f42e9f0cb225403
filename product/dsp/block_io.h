#pragma once

#include "block_job.h"
#include "simd_lanes.h"

// Moves a chunk of the host's sample buffers into the interleaved double scratch arrays.
// The whole chunk is read before any of it is written back, so processing in place is safe.

namespace Quill::BlockPath
{
namespace
{
    // N samples from p, as doubles.
    template <int N, typename Sample>
    inline Lanes::Vec<N> loadSamples (const Sample* p)
    {
        if constexpr (sizeof (Sample) == sizeof (double))
            return Lanes::load<N> (p);
        else
        {
            typename Lanes::FloatVectorOf<N>::type v;
            __builtin_memcpy (&v, p, sizeof v);
            return __builtin_convertvector(v, Lanes::Vec<N>);
        }
    }

    // Frames [n, n + W) of the channels' buffers at `channel`, interleaved into `into`.
    template <int W, int CH, typename Sample>
    inline void interleave (double* into, const Sample* const* channel, int n)
    {
        if constexpr (CH == 1)
            Lanes::store<W> (into + n, loadSamples<W> (channel[0] + n));
        else
        {
            const Lanes::Vec<W> a = loadSamples<W> (channel[0] + n), b = loadSamples<W> (channel[1] + n);
            Lanes::store<W> (into + 2 * n, Lanes::interleaveLow<W> (a, b));
            Lanes::store<W> (into + 2 * n + W, Lanes::interleaveHigh<W> (a, b));
        }
    }

    template <class Isa, int CH, typename Sample>
    QUILL_STAGE void readInputs (BlockJob& job, int start, int frames, const Sample* const* inputs)
    {
        constexpr int W = Isa::width;
        const BlockScratch& m = job.state.blockScratch;
        const Sample* own[CH];
        const Sample* key[CH];
        for (int c = 0; c < CH; ++c)
        {
            own[c] = inputs[c] + start;
            key[c] = inputs[job.state.sideChainSource[(std::size_t) c]] + start;
        }
        int n = 0;
        for (; n + W <= frames; n += W)
        {
            interleave<W, CH> (m.own, own, n);
            interleave<W, CH> (m.key, key, n);
        }
        for (; n < frames; ++n)
            for (int c = 0; c < CH; ++c)
            {
                m.own[n * CH + c] = static_cast<double> (own[c][n]);
                m.key[n * CH + c] = static_cast<double> (key[c][n]);
            }
    }
} // namespace
} // namespace Quill::BlockPath
