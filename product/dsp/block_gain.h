#pragma once

#include "block_side_chain.h"
#include "envelope_floor.h"
#include "static_curve.h"

// Detector, link, envelope and static curve. The detector, the link and the curve are the
// same formula for every lane, so they run across whole vectors of interleaved channels;
// the envelope is a recursion and runs frame by frame. The curve's logarithms, exponentials
// and powers of ten come from the instruction set's vector maths library (Isa), the only
// place where results may differ from the per-frame path.

namespace Quill::BlockPath
{
namespace
{
    // Lanes [first, first + W) of the chunk's interleaved per-channel arrays.
    template <class Isa, int Mode>
    inline Lanes::Vec<Isa::width> detectorLevels (const BlockScratch& m, int first)
    {
        using V = Lanes::Vec<Isa::width>;
        constexpr int W = Isa::width;
        if constexpr (Mode == DetectorMode::hilbert)
        {
            const V a = Lanes::load<W> (m.pathA + first), b = Lanes::load<W> (m.pathB + first);
            return Isa::sqrt (a * a + b * b) * 0.5;
        }
        else if constexpr (Mode == DetectorMode::peak)
            return Lanes::magnitude<W> (Lanes::load<W> (m.filtered + first));
        else if constexpr (Mode == DetectorMode::vintage)
            return Lanes::maxOf (Lanes::load<W> (m.filtered + first), Lanes::splat<W> (0.0));
        else if constexpr (Mode == DetectorMode::rms)
            return Isa::sqrt (Lanes::load<W> (m.meanSquare + first));
        else
            return Lanes::splat<W> (0.0);
    }

    // The sum over a frame's channels, in channel order from 0, in each of its lanes.
    template <int W, int CH>
    inline Lanes::Vec<W> channelSums (Lanes::Vec<W> d)
    {
        const Lanes::Vec<W> first = 0.0 + d;
        if constexpr (CH == 1)
            return first;
        else
            return Lanes::evenLanes<W> (first + Lanes::swapPairs<W> (d));
    }

    // Detector levels, linked across channels, into scratch.level.
    template <class Isa, int CH, int Mode, class Slots>
    QUILL_STAGE void detectAndLink (BlockJob& job, const Slots& slots, int frames)
    {
        constexpr int W = Isa::width;
        using V = Lanes::Vec<W>;
        const BlockScratch& m = job.state.blockScratch;
        for (int first = 0; first < frames * CH; first += W)
        {
            const V d = detectorLevels<Isa, Mode> (m, first);
            const V avg = channelSums<W, CH> (d) * job.inverseChannels;
            const auto link = slots.template position<W, CH> (Slot::link, first);
            Lanes::store<W> (m.level + first, crossfade (d, avg, link));
        }
    }

    // Attack while the level rises above the envelope, release otherwise (NaN included).
    template <int CH>
    struct EnvelopeFollower
    {
        using V = ChannelLanes<CH>;
        V envelope, attack, release;

        explicit EnvelopeFollower (const BlockJob& job)
            : envelope (gatherChannels<CH> (job.state.envelope.data(), 1))
            , attack (Lanes::splat<CH> (job.state.envelopeCoeffs[0]))
            , release (Lanes::splat<CH> (job.state.envelopeCoeffs[1]))
        {
        }

        void save (BlockJob& job) const { scatterChannels<CH> (job.state.envelope.data(), 1, envelope); }

        // Overwrites the levels of frames [first, first + count) with the envelope after each.
        void run (double* level, int first, int count)
        {
            for (int n = first; n < first + count; ++n)
            {
                const V l = Lanes::load<CH> (level + n * CH);
                const V coeff = l > envelope ? attack : release;
                envelope = envelope + (l - envelope) * coeff;
                Lanes::store<CH> (level + n * CH, envelope);
            }
        }
    };

    // The static curve (static_curve.h), in four steps, one vector maths function each, so that the steps of neighbouring
    // vectors can overlap. Each works on the W lanes at `lane` of the scratch arrays, whose
    // frames take R lanes each; `at` locates their slot values (a lane index for R > 1, a
    // frame index for R = 1).
    template <class Isa, class Slots>
    struct StaticCurve
    {
        static constexpr int W = Isa::width;
        static constexpr int lanes = W; // per step
        using V = Lanes::Vec<W>;
        const BlockScratch& m;
        const Slots& slots;

        // Envelope (in scratch.level) to level over the threshold (in its place).
        template <int R>
        void overThreshold (int lane, int at) const
        {
            const V envelope = Lanes::maxOf (Lanes::load<W> (m.level + lane), Lanes::splat<W> (envelopeFloor));
            const V threshold = slots.template lanes<W, R> (Slot::thresholdDb, at);
            Lanes::store<W> (m.level + lane,
                             overThresholdDb (envelope, threshold, [] (V x) { return Isa::log10 (x); }));
        }

        // exp (over / 3), into scratch.gain.
        template <int R>
        void softExponential (int lane, int) const
        {
            Lanes::store<W> (m.gain + lane, Isa::exp (Lanes::load<W> (m.level + lane) * (1.0 / 3.0)));
        }

        // Gain in dB over 20, in place of the exponential.
        template <int R>
        void gainExponent (int lane, int at) const
        {
            const V over = Lanes::load<W> (m.level + lane);
            const V soft = softKneeDb (Lanes::load<W> (m.gain + lane), [] (V x) { return Isa::log (x); });
            const V hard = Lanes::maxOf (over, Lanes::splat<W> (0.0));
            const V knee = slots.template lanes<W, R> (Slot::knee, at);
            const V slope = slots.template lanes<W, R> (Slot::slope, at);
            const V gainDb = kneeBlendDb (soft, hard, knee, slope);
            Lanes::store<W> (m.gain + lane, gainDb * 0.05);
        }

        // The linear gain, in place of its exponent.
        template <int R>
        void linearGain (int lane, int) const
        {
            Lanes::store<W> (m.gain + lane, Isa::exp10 (Lanes::load<W> (m.gain + lane)));
        }
    };
} // namespace
} // namespace Quill::BlockPath
