#pragma once

#include "block_slots.h"

// Make-up, mix, listen and power, written to the host's buffers, and the meters: the
// smallest gain and the peaks of each frame, and the needle, which follows them frame by
// frame.

namespace Quill::BlockPath
{
namespace
{
    template <int W>
    struct FrameMeters
    {
        Lanes::Vec<W> peakIn, peakOut, minGain;
    };

    // Processed output of the lanes [first, first + W), and the level the "Out" needle sees.
    template <int W, int CH, class Slots>
    inline Lanes::Vec<W> processedOutput (const BlockScratch& m, const Slots& slots, int first, Lanes::Vec<W>& heard)
    {
        using V = Lanes::Vec<W>;
        const V x = Lanes::load<W> (m.own + first);
        const V wet = (slots.template lanes<W, CH> (Slot::makeUpGain, first) * Lanes::load<W> (m.gain + first)) * x;
        const V y = crossfade (x, wet, slots.template position<W, CH> (Slot::mix, first));
        heard =
            crossfade (y, Lanes::load<W> (m.filtered + first), slots.template position<W, CH> (Slot::listen, first));
        return crossfade (x, heard, slots.template position<W, CH> (Slot::power, first));
    }

    // Channel c's W frames out of CH vectors of interleaved lanes.
    template <int W, int CH>
    inline Lanes::Vec<W> channelOf (const Lanes::Vec<W>* lanes, int c)
    {
        if constexpr (CH == 1)
            return lanes[0];
        else
            return c == 0 ? Lanes::channelOfPairs<W, 0> (lanes[0], lanes[1])
                          : Lanes::channelOfPairs<W, 1> (lanes[0], lanes[1]);
    }

    template <int W, typename Sample>
    inline void writeFrames (Sample* out, Lanes::Vec<W> v, int count)
    {
        if constexpr (sizeof (Sample) == sizeof (double))
        {
            if (count == W)
                Lanes::store<W> (out, v);
            else
                for (int i = 0; i < count; ++i)
                    out[i] = Lanes::lane<W> (v, i);
        }
        else
            Lanes::storeRounded<W> (out, v, count);
    }

    // Peaks of |x| and |z| and the smallest gain over the channels of each frame, in
    // channel order from their starting values, as the per-frame path gathers them.
    template <int W, int CH>
    inline FrameMeters<W> frameMeters (const Lanes::Vec<W>* x, const Lanes::Vec<W>* heard, const Lanes::Vec<W>* gain)
    {
        FrameMeters<W> f { Lanes::splat<W> (0.0), Lanes::splat<W> (0.0), Lanes::splat<W> (1.0) };
        for (int c = 0; c < CH; ++c)
        {
            f.peakOut = Lanes::maxOf (f.peakOut, Lanes::magnitude<W> (channelOf<W, CH> (heard, c)));
            f.peakIn = Lanes::maxOf (f.peakIn, Lanes::magnitude<W> (channelOf<W, CH> (x, c)));
            f.minGain = Lanes::minOf (f.minGain, channelOf<W, CH> (gain, c));
        }
        return f;
    }

    template <int W>
    inline Lanes::Vec<W> needleTargets (const BlockJob& job, const FrameMeters<W>& f)
    {
        switch (job.state.meterMode)
        {
            case MeterMode::in: return (f.peakIn * job.state.meterLevelScale) * job.state.meterRestPosition;
            case MeterMode::out: return (f.peakOut * job.state.meterLevelScale) * job.state.meterRestPosition;
            case MeterMode::gainReduction: return f.minGain * job.state.meterRestPosition;
            default: return Lanes::splat<W> (0.0);
        }
    }

    // min (max (v, 0), 1). The needle is almost always inside already, so that case is
    // told from the bits (every other value, -0 and NaN included, has larger ones) by a
    // branch the CPU predicts: the needle's frame-to-frame recursion then no longer waits
    // for two more operations per frame.
    inline double unitClamp (double v)
    {
        unsigned long long bits;
        __builtin_memcpy (&bits, &v, sizeof bits);
        if (__builtin_expect (bits > 0x3ff0000000000000ULL, 0))
            return Lanes::minOf (Lanes::maxOf (v, 0.0), 1.0);
        return v;
    }

    // Writes G frames at a time (a multiple of the vector width W) and moves the needle
    // through them.
    template <class Isa, int CH, class Slots, typename Sample, int G>
    struct OutputWriter
    {
        static constexpr int W = Isa::width;
        static_assert (G % W == 0);
        using V = Lanes::Vec<W>;
        BlockJob& job;
        const Slots& slots;
        int start;
        Sample* const* outputs;
        double needle = job.needle;

        double target[G] {};
        int targetCount = 0;

        // Frames [first, first + count), count at most G; their needle targets are kept
        // for moveNeedle.
        void run (int first, int count)
        {
            for (int i = 0; i < count; i += W)
                runVector (first + i, count - i < W ? count - i : W, target + i);
            targetCount = count;
        }

        // Frames [first, first + count), count at most W.
        void runVector (int first, int count, double* targets)
        {
            const BlockScratch& m = job.state.blockScratch;
            V x[CH], heard[CH], gain[CH], out[CH];
            for (int j = 0; j < CH; ++j)
            {
                const int lane = first * CH + j * W;
                x[j] = Lanes::load<W> (m.own + lane);
                gain[j] = Lanes::load<W> (m.gain + lane);
                out[j] = processedOutput<W, CH> (m, slots, lane, heard[j]);
            }
            for (int c = 0; c < CH; ++c)
                writeFrames<W> (outputs[c] + start + first, channelOf<W, CH> (out, c), count);

            const FrameMeters<W> meters = frameMeters<W, CH> (x, heard, gain);
            Lanes::store<W> (targets, Lanes::magnitude<W> (needleTargets<W> (job, meters)));
            job.state.minGain = Lanes::lane<W> (meters.minGain, count - 1);
        }

        // The needle through the kept targets [from, to).
        void moveNeedle (int from, int to)
        {
            for (int i = from; i < to && i < targetCount && i < G; ++i)
                needle = unitClamp (needle + (target[i] - needle) * job.state.meterCoeff);
        }

        void save() const { job.needle = needle; }
    };
} // namespace
} // namespace Quill::BlockPath
