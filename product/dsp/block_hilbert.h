#pragma once

#include "block_job.h"
#include "simd_lanes.h"
#include "tiny_state.h"

#include <array>
#include <limits>

// The Hilbert pair over a chunk as a wavefront. Section p of both paths, for every channel,
// sits in one group of lanes; at step t that group works on frame t - p, taking the output
// group p - 1 produced one step earlier. So all sections of a step are independent and run
// side by side, while each one still sees its own frames in order and computes exactly
// what the per-frame chain computes. The first and last P - 1 steps of a chunk (P groups)
// have some groups without a frame; their states are left untouched. The side chain's
// filters feed it frame by frame, so their recursions overlap with its own.
//
// When a vector holds R groups, vector v holds groups v, v + V, v + 2V, ... (V vectors):
// then each vector takes in its whole predecessor, and only vector 0 needs a shuffle (the
// new frame, and the groups that continue from the last vector). That keeps shuffles,
// which are slow to cross a wide register, off most of the step's paths.

namespace Quill::BlockPath
{
namespace
{
    // K pole pairs: the longer path has K + 1 sections, the shorter one K.
    template <class Isa, int CH, int K>
    struct HilbertWavefront
    {
        static constexpr int W = Isa::width;
        static constexpr int countA = (K & 1) ? K + 1 : K;
        static constexpr int countB = (K & 1) ? K : K + 1;
        static constexpr int groups = K + 1;
        static constexpr int groupLanes = 2 * CH; // path A's channels, then path B's
        static constexpr int vectors = (groups * groupLanes + W - 1) / W;
        using V = Lanes::Vec<W>;

        static constexpr int entryVectors = groupLanes >= W ? groupLanes / W : 1;

        // Each section computes y = b0 x + s, then s = b1 x - a1 y. In every section of the
        // design b1 is 1 and b0 equals a1, except that the first section of a path may be
        // stored negated (b1 = -1, b0 = -a1). Then b0 x = a1 (b1 x) and b1 x is exact, so
        // feeding a negated section -x and using a1 alone gives the same bits with two
        // products instead of three: "folded". Any other design takes all three.
        V a1[vectors], b0[vectors], b1[vectors], entrySign[entryVectors];
        V state[vectors], out[vectors], group[vectors];
        bool folded = true;
        // Where the last sections' outputs go: held here, so that they stay in registers.
        double* const pathA;
        double* const pathB;

        static constexpr int laneGroup (int lane)
        {
            if constexpr (groupLanes >= W)
                return lane / groupLanes;
            else
                return lane / W + (lane % W) / groupLanes * vectors;
        }
        static constexpr bool laneInA (int lane) { return lane % groupLanes < CH; }
        static constexpr int laneChannel (int lane) { return lane % CH; }

        static BiquadCoefficients sectionOf (const BlockJob& job, int lane)
        {
            const int p = laneGroup (lane);
            if (laneInA (lane))
                return p < countA ? job.state.hilbertCoeffsA[p] : BiquadCoefficients { 0.0, 1.0, 0.0, 0.0, 0.0 };
            return p < countB ? job.state.hilbertCoeffsB[p] : BiquadCoefficients { 0.0, 1.0, 0.0, 0.0, 0.0 };
        }

        static bool foldable (const BiquadCoefficients& c, bool first)
        {
            return (c.b1 == 1.0 && c.b0 == c.a1) || (first && c.b1 == -1.0 && c.b0 == -c.a1);
        }

        // The lanes' coefficients are arranged once per design, layout and kernel (the DSP
        // calls arrange whenever one of them changes) and kept in scratch.hilbertLanes: at a
        // few dozen frames per chunk, arranging them every time cost as much as the steps.
        // The table holds per lane a1, b0, b1 and the group, then the entering lanes' signs
        // and whether the design folds.
        static constexpr int lanes = vectors * W;
        static constexpr int stateInB = 1 << 20;
        enum : int
        {
            atA1 = 0,
            atB0 = atA1 + lanes,
            atB1 = atB0 + lanes,
            atGroup = atB1 + lanes,
            atSign = atGroup + lanes,
            atFolded = atSign + entryVectors * W,
            tableSize = atFolded + 1
        };
        static_assert (tableSize <= hilbertLaneTableSize);

        // Where a lane's state lives: an offset into path A's states, stateInB plus one into
        // path B's, or -1 for a padding lane. Known when compiling, so that gathering and
        // scattering the states at each chunk's ends is a plain load or store per lane.
        static constexpr int stateSlotOf (int lane)
        {
            const int p = laneGroup (lane), offset = p * CH + laneChannel (lane);
            if (laneInA (lane))
                return p < countA ? offset : -1;
            return p < countB ? stateInB + offset : -1;
        }

        static void arrange (const BlockJob& job, double* table)
        {
            bool fold = true;
            for (int lane = 0; lane < lanes; ++lane)
            {
                const BiquadCoefficients c = sectionOf (job, lane);
                fold = fold && foldable (c, laneGroup (lane) == 0);
                table[atA1 + lane] = c.a1;
                table[atB0 + lane] = c.b0;
                table[atB1 + lane] = c.b1;
                table[atGroup + lane] = laneGroup (lane);
            }
            // The lanes that take in the new frame are group 0's; with fewer of them than a
            // vector holds, they are the top lanes of the entering vector.
            const int entryOffset = groupLanes >= W ? 0 : W - groupLanes;
            for (int i = 0; i < entryVectors * W; ++i)
            {
                const int lane = i - entryOffset;
                table[atSign + i] = fold && lane >= 0 && lane < groupLanes ? table[atB1 + lane] : 1.0;
            }
            table[atFolded] = fold ? 1.0 : 0.0;
        }

        // Lane's state memory, or null for a padding lane.
        static double* stateOf (const BlockJob& job, int lane)
        {
            const int slot = stateSlotOf (lane);
            if (slot < 0)
                return nullptr;
            return slot >= stateInB ? job.state.hilbertStateB.get() + (slot - stateInB)
                                    : job.state.hilbertStateA.get() + slot;
        }

        explicit HilbertWavefront (const BlockJob& job)
            : pathA (job.state.blockScratch.pathA)
            , pathB (job.state.blockScratch.pathB)
        {
            const double* table = job.state.blockScratch.hilbertLanes;
            folded = table[atFolded] != 0.0;
            double states[lanes];
#pragma GCC unroll 128
            for (int lane = 0; lane < lanes; ++lane)
            {
                const double* s = stateOf (job, lane);
                states[lane] = s ? *s : 0.0;
            }
            for (int v = 0; v < vectors; ++v)
            {
                a1[v] = Lanes::load<W> (table + atA1 + v * W);
                b0[v] = Lanes::load<W> (table + atB0 + v * W);
                b1[v] = Lanes::load<W> (table + atB1 + v * W);
                group[v] = Lanes::load<W> (table + atGroup + v * W);
                state[v] = Lanes::load<W> (states + v * W);
                out[v] = Lanes::splat<W> (0.0);
            }
            for (int v = 0; v < entryVectors; ++v)
                entrySign[v] = Lanes::load<W> (table + atSign + v * W);
        }

        // 1 in the lanes that hold a section's memory, 0 in the padding lanes.
        static constexpr auto memoryLanes = []
        {
            std::array<double, lanes> m {};
            for (int lane = 0; lane < lanes; ++lane)
                m[(std::size_t) lane] = stateSlotOf (lane) < 0 ? 0.0 : 1.0;
            return m;
        }();

        void save (BlockJob& job) const
        {
            double states[lanes];
            typename Lanes::VectorOf<W>::bits unfinished {};
            for (int v = 0; v < vectors; ++v)
            {
                V s = state[v];
                if (job.endsBlock)
                {
                    // As the per-frame path leaves the memories at the end of every block.
                    const V magnitude = Lanes::magnitude<W> (s);
                    s = magnitude < tinyState ? Lanes::splat<W> (0.0) : s;
                    const V memory = Lanes::load<W> (memoryLanes.data() + v * W);
                    unfinished |= (memory != 0.0) & ~(magnitude <= std::numeric_limits<double>::max());
                }
                Lanes::store<W> (states + v * W, s);
            }
            for (int i = 0; i < W; ++i)
                if (unfinished[i] != 0)
                    job.finite = false;
#pragma GCC unroll 128
            for (int lane = 0; lane < lanes; ++lane)
                if (double* s = stateOf (job, lane))
                    *s = states[lane];
        }

        // What each lane takes in at this step: the previous output of the group before
        // it, or the new frame for group 0.
        V input (int v, V fresh) const
        {
            if constexpr (groupLanes >= W)
            {
                constexpr int back = groupLanes / W;
                return v < back ? fresh * entrySign[v] : out[v - back];
            }
            else
                return v == 0 ? Lanes::shiftIn<W, groupLanes> (fresh * entrySign[0], out[vectors - 1]) : out[v - 1];
        }

        // The group of vector v's lanes, where a vector holds lanes of one group only.
        static constexpr int groupOf (int v)
        {
            static_assert (groupLanes % W == 0);
            return laneGroup (v * W);
        }

        template <bool Folded>
        void update (int v, V x, bool keepIdle, int t, int frames)
        {
            V y, s;
            if constexpr (Folded)
            {
                y = a1[v] * x + state[v];
                s = x - a1[v] * y;
            }
            else
            {
                y = b0[v] * x + state[v];
                s = b1[v] * x - a1[v] * y;
            }
            if (keepIdle)
            {
                // Lane group p is working on frame t - p, if that frame is in the chunk.
                const V frame = (double) t - group[v];
                state[v] = (frame >= 0.0 && frame < (double) frames) ? s : state[v];
            }
            else
                state[v] = s;
            out[v] = y;
        }

        // Every vector's input for this step, all taken before any vector is updated.
        void takeInputs (V fresh, V (&x)[vectors]) const
        {
#pragma GCC unroll 64
            for (int v = 0; v < vectors; ++v)
                x[v] = input (v, fresh);
        }

        // One step. In a chunk too short for the wavefront to fill (Partial steps), a vector
        // whose lanes lack a frame is skipped: its output is read next only by lanes that
        // lack one too. Where a vector holds groups far apart, each lane is masked instead.
        template <bool Partial, bool Folded>
        void step (V fresh, int t, int frames)
        {
            // Unrolled whatever the count, so that the vectors stay in registers where
            // they fit and every other access has a fixed address.
            V x[vectors];
            takeInputs (fresh, x);
#pragma GCC unroll 64
            for (int v = 0; v < vectors; ++v)
            {
                if constexpr (Partial && groupLanes < W)
                    update<Folded> (v, x[v], true, t, frames); // groups far apart share a vector
                else if constexpr (Partial)
                {
                    // A vector holds lanes of one group here: all have a frame or none has.
                    const int frame = t - groupOf (v);
                    if (frame >= 0 && frame < frames)
                        update<Folded> (v, x[v], false, t, frames);
                }
                else
                    update<Folded> (v, x[v], false, t, frames);
            }
        }

        // Vector v's lanes whose groups are first to last, one bit each.
        static constexpr unsigned lanesIn (int v, int first, int last)
        {
            unsigned bits = 0;
            for (int i = 0; i < W; ++i)
                if (laneGroup (v * W + i) >= first && laneGroup (v * W + i) <= last)
                    bits |= 1u << i;
            return bits;
        }

        template <std::size_t... I>
        static V selectLanes (unsigned bits, V chosen, V other, std::index_sequence<I...>)
        {
            const typename Lanes::VectorOf<W>::bits mask { (((bits >> I) & 1u) != 0 ? -1LL : 0LL)... };
            return mask ? chosen : other;
        }

        // One step of groups First to Last alone, the others keeping their states. Which
        // lanes have a frame at each step of the fill and the drain is known when compiling,
        // so those steps test nothing: a vector runs whole, is skipped or keeps some lanes.
        template <bool Folded, int First, int Last>
        void stepGroups (V fresh)
        {
            V x[vectors];
            takeInputs (fresh, x);
#pragma GCC unroll 64
            for (int v = 0; v < vectors; ++v)
            {
                constexpr unsigned all = (1u << W) - 1;
                const unsigned active = lanesIn (v, First, Last);
                if (active == all)
                    update<Folded> (v, x[v], false, 0, 0);
                else if constexpr (groupLanes < W)
                    if (active != 0)
                    {
                        const V kept = state[v];
                        update<Folded> (v, x[v], false, 0, 0);
                        state[v] = selectLanes (active, state[v], kept, std::make_index_sequence<W> {});
                    }
            }
        }

        // Fill step T: groups 0 to T take frames T down to 0.
        template <bool Folded, int T, class Source>
        void fill (int frames, Source& source)
        {
            if constexpr (T < groups - 1)
            {
                stepGroups<Folded, 0, T> (Isa::template tile<CH> (source (T)));
                emit (T, frames);
                fill<Folded, T + 1> (frames, source);
            }
        }

        // Drain step D, after the chunk's last frame entered: groups D + 1 on still have one.
        template <bool Folded, int D>
        void drain (int frames)
        {
            if constexpr (D < groups - 1)
            {
                stepGroups<Folded, D + 1, groups - 1> (Lanes::splat<W> (0.0));
                emit (frames + D, frames);
                drain<Folded, D + 1> (frames);
            }
        }

        // The lane of channel 0 of group p's path A (or B) section.
        static constexpr int laneOf (int p, bool inB)
        {
            const int offset = inB ? CH : 0;
            if constexpr (groupLanes >= W)
                return p * groupLanes + offset;
            else
                return (p % vectors) * W + (p / vectors) * groupLanes + offset;
        }

        // Stores the last sections' outputs of the frames that leave the chunk's paths now.
        // While every group is busy, both paths have a frame leaving: nothing to test.
        template <bool Busy = false>
        void emit (int t, int frames) const
        {
            constexpr int laneA = laneOf (countA - 1, false), laneB = laneOf (countB - 1, true);
            const int frameA = t - (countA - 1), frameB = t - (countB - 1);
            if (Busy || (frameA >= 0 && frameA < frames))
                for (int c = 0; c < CH; ++c)
                    pathA[frameA * CH + c] = out[(laneA + c) / W][(laneA + c) % W];
            if (Busy || (frameB >= 0 && frameB < frames))
                for (int c = 0; c < CH; ++c)
                    pathB[frameB * CH + c] = out[(laneB + c) / W][(laneB + c) % W];
        }

        // Steps through the chunk, taking frame t's side chain from source (t) as it enters.
        template <bool Folded, class Source>
        void runAs (int frames, Source& source)
        {
            const int steps = frames + groups - 1;
            const int fullFrom = groups - 1, fullTo = frames; // every group busy in [fullFrom, fullTo)
            // Long enough for every group to be busy at some step: no step tests its frames.
            if (frames >= fullFrom)
            {
                fill<Folded, 0> (frames, source);
                for (int t = fullFrom; t < fullTo; ++t)
                {
                    step<false, Folded> (Isa::template tile<CH> (source (t)), t, frames);
                    emit<true> (t, frames);
                }
                drain<Folded, 0> (frames);
                return;
            }
            const V idle = Lanes::splat<W> (0.0);
            int t = 0;
            for (; t < steps && (t < fullFrom || t >= fullTo); ++t)
            {
                step<true, Folded> (t < frames ? Isa::template tile<CH> (source (t)) : idle, t, frames);
                emit (t, frames);
            }
            for (; t < fullTo; ++t)
            {
                step<false, Folded> (Isa::template tile<CH> (source (t)), t, frames);
                emit (t, frames);
            }
            for (; t < steps; ++t)
            {
                step<true, Folded> (idle, t, frames);
                emit (t, frames);
            }
        }

        template <class Source>
        void run (int frames, Source& source)
        {
            if (folded)
                runAs<true> (frames, source);
            else
                runAs<false> (frames, source);
        }
    };
} // namespace
} // namespace Quill::BlockPath
