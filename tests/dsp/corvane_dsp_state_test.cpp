/*
 * These tests check what a CorvaneDsp holds after construction, after prepareToPlay and after
 * parameterChanged, mostly by reading its members directly instead of judging audio. Most go
 * through CompressorRig, which prepares the DSP, applies the settings and, when settling, prepares
 * it again so that each smoothed slot starts at its target. The order matters: preparing with a
 * changed format restores the defaults, so settings sent earlier are lost, while an identical
 * prepare keeps them and clears only the running state. The last-but-one test checks the sample
 * rate comparison on its own, and the last compares rendered output.
 */
#include "approximately_equal.h"
#include "compressor_rig.h"
#include "dsp.h"
#include "hilbert_allpass.h"
#include "parameter_mapping.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

namespace
{
using Targets = std::array<double, Quill::Slot::count>;

// One value per slot, in the order of Quill::Slot, compared exactly with dsp.targets. If the slot
// count grew, the missing entries at the end would silently become 0, so a new slot needs its
// default added here.
const Targets defaultTargets { 1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -0.5, 0.5, 1, 1 };

// Per-sample coefficient of a one-pole smoother that covers 63.2 % of a step in the given time.
// For 0.05 s at 48000 Hz that is 2400 samples, so 1 - exp(-1/2400), about 0.0004166.
double coefficientFor (double seconds, double fs)
{
    return 1.0 - std::exp (-1.0 / (seconds * fs));
}

// Uses EXPECT throughout, so one call reports all the members that differ, each tagged with the
// caller's label. The smoothed values are left to the callers, because they equal the targets only
// after a prepare.
void expectDefaults (const Quill::CorvaneDsp& dsp, const char* where)
{
    EXPECT_EQ (dsp.targets, defaultTargets) << where;
    EXPECT_EQ (dsp.detectorMode, 0) << where;
    // Mode 2 is the gain reduction reading, whose needle rests at 0.71 and not at 0.
    EXPECT_EQ (dsp.meterMode, 2) << where;
    EXPECT_TRUE (dsp.powerOn.load()) << where;
    // The raw filter values are kept because each filter is redesigned from its frequency and Q
    // together. A low cut of 0 and a high cut of 1 are the ends at which the filters are off.
    EXPECT_EQ (dsp.lowCutFreqRaw, 0.0f) << where;
    EXPECT_EQ (dsp.lowCutQRaw, 0.0f) << where;
    EXPECT_EQ (dsp.highCutFreqRaw, 1.0f) << where;
    EXPECT_EQ (dsp.highCutQRaw, 0.0f) << where;
}

// True when the filter, RMS, envelope and Hilbert memories are all zero. A NaN left in any of them
// also gives false, since NaN differs from 0.
bool runningStateIsZero (const Quill::CorvaneDsp& dsp)
{
    // Goes over maxChannels and not just the prepared channels, so remains of an earlier, wider
    // format are noticed too.
    for (int c = 0; c < Quill::CorvaneDsp::maxChannels; ++c)
        if (dsp.lowCutState[(size_t) c] != std::array<double, 2> {}
            || dsp.highCutState[(size_t) c] != std::array<double, 2> {} || dsp.rmsState[(size_t) c] != 0.0
            || dsp.envelope[(size_t) c] != 0.0)
            return false;
    // The Hilbert states lie in one flat array of sections times channels, and only that part is
    // read. With no Hilbert channels the loop does nothing and the check passes.
    for (int i = 0; i < dsp.hilbertCountA * dsp.hilbertChannels; ++i)
        if (dsp.hilbertStateA[(size_t) i] != 0.0)
            return false;
    for (int i = 0; i < dsp.hilbertCountB * dsp.hilbertChannels; ++i)
        if (dsp.hilbertStateB[(size_t) i] != 0.0)
            return false;
    return true;
}
} // namespace

TEST (CorvaneDspState, ConstructedDspIsUnpreparedWithSaneMeters)
{
    Quill::CorvaneDsp dsp { nullptr };
    EXPECT_EQ (dsp.sampleRate, 0.0);
    EXPECT_EQ (dsp.blockSize, 0);
    EXPECT_EQ (dsp.numInputChannels, 0);
    EXPECT_EQ (dsp.numOutputChannels, 0);
    EXPECT_EQ (dsp.latencySamples, 0);
    expectDefaults (dsp, "constructed");
    // 1 is the limit of coefficientFor as the time approaches 0.
    EXPECT_EQ (dsp.envelopeCoeffs, (std::array<double, 2> { 1.0, 1.0 }));
    EXPECT_EQ (dsp.hilbertCountA + dsp.hilbertCountB + dsp.hilbertChannels, 0);
    EXPECT_EQ (Quill::CorvaneDsp::COMPRATIOS[6], 100.0);

    // An editor opened before playback sees the needle at rest and no gain reduction.
    EXPECT_EQ (dsp.getMeterValue (0), (double) 0.71f);
    EXPECT_EQ (dsp.getHostMeterValue (0), 1.0);
}

TEST (CorvaneDspState, FirstPrepareReinitialisesAtAnyRate)
{
    // The formats span low to very high rates, mono, extra inputs for a side chain, more inputs
    // than outputs, and no inputs at all.
    const struct
    {
        double fs;
        int ins, outs;
    } cases[] = { { 22050, 2, 2 },  { 44100, 1, 1 },  { 48000, 4, 2 }, { 96000, 2, 2 },
                  { 192000, 3, 2 }, { 384000, 2, 1 }, { 48000, 0, 2 } };
    for (const auto& c : cases)
    {
        Quill::CorvaneDsp dsp { nullptr };
        dsp.prepareToPlay (c.fs, 256, c.ins, c.outs);
        const Quill::HilbertDesign design = Quill::designHilbertPair (c.fs);

        expectDefaults (dsp, "first prepare");
        // The first prepare leaves nothing to glide: smoothing starts at the targets.
        EXPECT_EQ (dsp.smoothed, dsp.targets);
        EXPECT_EQ (dsp.smoothedCount, 20u);
        // The time constants are 50 ms for the slots, 10 ms for the RMS detector and 175 ms for
        // the meter, each converted at the case's own rate.
        EXPECT_DOUBLE_EQ (dsp.smoothCoeff, coefficientFor (0.05, c.fs));
        EXPECT_DOUBLE_EQ (dsp.rmsCoeff, coefficientFor (0.01, c.fs));
        EXPECT_DOUBLE_EQ (dsp.meterCoeff, coefficientFor (0.175, c.fs));
        // Attack and release default to the middle of exponential ranges. Attack runs from 0.5 to
        // 40 ms, a factor of 80, so its middle is 0.5 * sqrt(80) = 4.47 ms; release runs from 75
        // ms to 1.5 s, a factor of 20, which gives 335 ms.
        EXPECT_DOUBLE_EQ (dsp.envelopeCoeffs[0], coefficientFor (0.5e-3 * std::pow (80.0, 0.5), c.fs));
        EXPECT_DOUBLE_EQ (dsp.envelopeCoeffs[1], coefficientFor (0.075 * std::pow (20.0, 0.5), c.fs));
        EXPECT_EQ (dsp.hilbertCountA, (int) design.pathA.size());
        EXPECT_EQ (dsp.hilbertCountB, (int) design.pathB.size());
        // A Hilbert channel needs both an input and an output: 4 in and 2 out give 2, 2 in and 1
        // out give 1, and 0 in give 0.
        EXPECT_EQ (dsp.hilbertChannels, std::min (c.ins, c.outs));
        EXPECT_EQ (dsp.hilbertCoeffsB[0].b0, design.pathB[0].b0);
        EXPECT_EQ (dsp.meterValue.load(), 0.71);
        EXPECT_EQ (dsp.minGain, 1.0);
        EXPECT_TRUE (runningStateIsZero (dsp));
    }
}

// A repeated prepareToPlay only resets the running state; a changed format returns
// everything to the defaults (the processor then re-sends the settings). Sample rates
// are compared as the processor compares them.
TEST (CorvaneDspState, ResetVersusReinitialise)
{
    const double fs = 48000;
    const struct
    {
        const char* what;
        double fs;
        int block, ins, outs;
        bool keepsSettings;
    } cases[] = {
        { "same format", fs, 512, 2, 2, true },
        { "rate one ulp away", std::nextafter (fs, 1e9), 512, 2, 2, true },
        { "rate changed", 44100, 512, 2, 2, false },
        { "rate slightly changed", 48000.01, 512, 2, 2, false },
        { "block size changed", fs, 256, 2, 2, false },
        { "inputs changed", fs, 512, 4, 2, false },
        { "outputs changed", fs, 512, 2, 1, false },
    };
    // These values differ from the defaults, so settings that were kept can be told from settings
    // that were restored.
    const Settings settings { { Param::power, 0.0f },     { Param::scLowFreq, 0.5f },  { Param::scHighQ, 0.5f },
                              { Param::detector, 3.0f },  { Param::attack, 0.0f },     { Param::release, 1.0f },
                              { Param::threshold, 0.5f }, { Param::meterSwitch, 0.0f } };
    for (const auto& c : cases)
    {
        // Without settling, the slots are still on their way from the defaults when audio starts,
        // so the later comparison of smoothed and targets tests that the second prepare makes them
        // jump.
        CompressorRig rig (fs, 2, 2, settings, false);
        rig.run (rig.seconds (0.5), sine (0.5, 440, fs));
        // Copied before the second prepare, which may overwrite the originals.
        const Targets userTargets = rig.dsp.targets;
        const auto userEnvelopeCoeffs = rig.dsp.envelopeCoeffs;
        // Without this guard the zero check after the prepare would prove nothing, as the state
        // might never have been filled.
        ASSERT_FALSE (runningStateIsZero (rig.dsp));

        rig.dsp.prepareToPlay (c.fs, c.block, c.ins, c.outs);

        EXPECT_EQ (rig.dsp.smoothed, rig.dsp.targets) << c.what;
        EXPECT_TRUE (runningStateIsZero (rig.dsp)) << c.what;
        EXPECT_EQ (rig.dsp.minGain, 1.0) << c.what;
        if (c.keepsSettings)
        {
            EXPECT_EQ (rig.dsp.targets, userTargets) << c.what;
            EXPECT_EQ (rig.dsp.envelopeCoeffs, userEnvelopeCoeffs) << c.what;
            EXPECT_EQ (rig.dsp.detectorMode, 3) << c.what;
            EXPECT_EQ (rig.dsp.meterMode, 0) << c.what;
            EXPECT_FALSE (rig.dsp.powerOn.load()) << c.what;
            EXPECT_EQ (rig.dsp.lowCutFreqRaw, 0.5f) << c.what;
            // In the case one ulp away this also shows that the old rate is kept and the nearly
            // equal new one is not stored.
            EXPECT_EQ (rig.dsp.sampleRate, fs) << c.what;
            EXPECT_EQ (rig.dsp.meterValue.load(), 0.0) << c.what; // "In" rests at 0
        }
        else
        {
            expectDefaults (rig.dsp, c.what);
            // 4.47 ms is the default attack again, now converted at the new rate. The user's
            // fastest attack must be gone.
            EXPECT_DOUBLE_EQ (rig.dsp.envelopeCoeffs[0], coefficientFor (0.004472135954999578, c.fs)) << c.what;
            EXPECT_EQ (rig.dsp.sampleRate, c.fs) << c.what;
            EXPECT_EQ (rig.dsp.meterValue.load(), 0.71) << c.what; // "GR" rests at 0.71
        }
    }
}

// After a re-initialisation the re-sent settings glide from the defaults, the filter
// coefficients included: 63.2 % of the way after 50 ms.
TEST (CorvaneDspState, ResentSettingsGlideFromDefaults)
{
    const double fs = 48000;
    CompressorRig rig (fs, 2, 2);
    rig.apply ({ { Param::threshold, 0.5f }, { Param::scLowFreq, 0.5f }, { Param::mix, 0.0f } });
    // The settled rig stands at the defaults, and apply moves only the targets, so these two
    // copies are the two ends of the glide.
    const Targets start = rig.dsp.smoothed;
    const Targets target = rig.dsp.targets;
    rig.run (rig.seconds (0.05), constant (0.0));

    // Each sample leaves a fraction 1 - smoothCoeff of the distance, so after 2400 samples exp(-1)
    // = 0.368 remains. A move from 0 to -24 dB would by then stand at about -15.2 dB.
    const double reached = 1.0 - std::pow (1.0 - rig.dsp.smoothCoeff, rig.seconds (0.05));
    EXPECT_NEAR (reached, 0.632, 0.001);
    for (size_t slot :
         { (size_t) Quill::Slot::thresholdDb, (size_t) Quill::Slot::lowCut + 1, (size_t) Quill::Slot::mix })
        EXPECT_NEAR (rig.dsp.smoothed[slot], start[slot] + (target[slot] - start[slot]) * reached, 1e-9) << slot;
}

TEST (CorvaneDspState, SlotMappings)
{
    // Gain change in dB per dB above the threshold: 2:1 gives -0.5 and 100:1 gives -0.99.
    const auto slope = [] (double ratio) { return 1.0 / ratio - 1.0; };
    // Threshold maps to 48 * value - 48 dB, so 0.25 gives -36. Make-up gain is linear in dB up to
    // 36 dB: 0.5 means 18 dB, a factor of 7.94. Switches turn on only above 0.5, so 0.5 itself is
    // off. Ratio values beyond 0 to 1 stick at the ends.
    const struct
    {
        int index;
        float value;
        size_t slot;
        // A tolerance of 0 demands an exact result, since EXPECT_NEAR accepts a difference equal
        // to the tolerance.
        double expected, tolerance;
    } cases[] = {
        { Param::threshold, 0.0f, Quill::Slot::thresholdDb, -48.0, 0.0 },
        { Param::threshold, 1.0f, Quill::Slot::thresholdDb, 0.0, 0.0 },
        { Param::threshold, 0.25f, Quill::Slot::thresholdDb, -36.0, 0.0 },
        { Param::ratio, 0.0f, Quill::Slot::slope, -0.5, 0.0 },
        { Param::ratio, 0.25f, Quill::Slot::slope, slope (6.0), 1e-15 },
        { Param::ratio, 0.5f, Quill::Slot::slope, -0.9, 1e-15 },
        { Param::ratio, 0.75f, Quill::Slot::slope, slope (16.0), 1e-15 },
        { Param::ratio, 1.0f, Quill::Slot::slope, -0.99, 1e-15 },
        { Param::ratio, 1.5f, Quill::Slot::slope, -0.99, 1e-15 },
        { Param::ratio, -1.0f, Quill::Slot::slope, -0.5, 0.0 },
        { Param::makeUpGain, 0.0f, Quill::Slot::makeUpGain, 1.0, 0.0 },
        { Param::makeUpGain, 1.0f, Quill::Slot::makeUpGain, 63.09573444801933, 1e-12 },
        { Param::makeUpGain, 0.5f, Quill::Slot::makeUpGain, 7.943282347242815, 1e-13 },
        { Param::knee, 0.25f, Quill::Slot::knee, 0.25, 0.0 },
        { Param::mix, 0.75f, Quill::Slot::mix, 0.75, 0.0 },
        { Param::scLink, 0.5f, Quill::Slot::link, 0.5, 0.0 },
        { Param::power, 0.0f, Quill::Slot::power, 0.0, 0.0 },
        { Param::power, 0.5f, Quill::Slot::power, 0.0, 0.0 },
        { Param::power, 0.51f, Quill::Slot::power, 1.0, 0.0 },
        { Param::scFilterInvert, 1.0f, Quill::Slot::invert, 1.0, 0.0 },
        { Param::scFilterInvert, 0.5f, Quill::Slot::invert, 0.0, 0.0 },
        { Param::scListen, 1.0f, Quill::Slot::listen, 1.0, 0.0 },
        { Param::extSc, 1.0f, Quill::Slot::extSideChain, 1.0, 0.0 },
    };
    for (const auto& c : cases)
    {
        CompressorRig rig (48000, 2, 2);
        rig.apply ({ { c.index, c.value } });
        EXPECT_NEAR (rig.dsp.targets[c.slot], c.expected, c.tolerance) << c.index << " " << c.value;
    }

    // The seven ratio positions arrive as floats, so they land next to the table values.
    for (size_t k = 0; k < Quill::COMPRATIOS.size(); ++k)
    {
        CompressorRig rig (48000, 2, 2);
        rig.apply ({ { Param::ratio, static_cast<float> ((double) k / 6.0) } });
        // Turns the slope back into a ratio, for instance 1 / (-0.9 + 1) = 10. Positions such as
        // 1/6 have no exact float, hence the small tolerance.
        EXPECT_NEAR (1.0 / (rig.dsp.targets[Quill::Slot::slope] + 1.0), Quill::COMPRATIOS[k], 2e-6) << k;
    }
}

// Power is held twice, as this flag and as a smoothed slot. No audio runs between the calls, so
// the flag has to change within parameterChanged itself and not with the glide.
TEST (CorvaneDspState, PowerFlagFollowsPowerParameter)
{
    CompressorRig rig (48000, 2, 2);
    rig.apply ({ { Param::power, 0.0f } });
    EXPECT_FALSE (rig.dsp.powerOn.load());
    rig.apply ({ { Param::power, 1.0f } });
    EXPECT_TRUE (rig.dsp.powerOn.load());
}

TEST (CorvaneDspState, AttackAndReleaseTimes)
{
    // Both ranges are exponential, so 0.5 gives the geometric mean of the ends: sqrt(0.5 * 40) =
    // 4.47 ms and sqrt(75 * 1500) = 335.4 ms.
    const struct
    {
        int index;
        float value;
        double seconds;
    } cases[] = {
        { Param::attack, 0.0f, 0.0005 }, { Param::attack, 1.0f, 0.040 }, { Param::attack, 0.5f, 0.004472135955 },
        { Param::release, 0.0f, 0.075 }, { Param::release, 1.0f, 1.5 },  { Param::release, 0.5f, 0.335410196625 },
    };
    for (double fs : { 44100.0, 96000.0 })
        for (const auto& c : cases)
        {
            CompressorRig rig (fs, 2, 2);
            rig.apply ({ { c.index, c.value } });
            const size_t element = c.index == Param::attack ? 0 : 1;
            const double expected = coefficientFor (c.seconds, fs);
            // The tolerance is relative because the coefficients are tiny: a 1.5 s release at
            // 96000 Hz is about 0.0000069.
            EXPECT_NEAR (rig.dsp.envelopeCoeffs[element], expected, 1e-9 * expected) << c.index << " " << c.value;
        }
}

// Choices truncate towards zero within their range: four detectors, three meter modes.
TEST (CorvaneDspState, ChoicesTruncateWithinTheirRange)
{
    // One value drives both choices, so 3 selects the last detector but is held at 2 for the
    // meter. 1e30 does not fit an int, so the range has to be applied before the conversion, which
    // would otherwise be undefined.
    const struct
    {
        float value;
        int detector, meter;
    } cases[] = { { 0.0f, 0, 0 }, { 1.0f, 1, 1 },  { 2.9f, 2, 2 },  { 3.0f, 3, 2 },
                  { 4.0f, 3, 2 }, { -0.5f, 0, 0 }, { -1.5f, 0, 0 }, { 1e30f, 3, 2 } };
    for (const auto& c : cases)
    {
        CompressorRig rig (48000, 2, 2);
        rig.apply ({ { Param::detector, c.value }, { Param::meterSwitch, c.value } });
        EXPECT_EQ (rig.dsp.detectorMode, c.detector) << c.value;
        EXPECT_EQ (rig.dsp.meterMode, c.meter) << c.value;
    }
}

// Each filter is designed from both raw values of its pair, whichever arrived last.
TEST (CorvaneDspState, SideChainFilterDesigns)
{
    const double fs = 48000;
    const double lowQ = Quill::Mapping::filterQ (0.0);
    const double highQ = Quill::Mapping::filterQ (1.0);
    // The low cut is a high-pass at 20 * 50^value Hz, from 20 to 1000, and is off up to 0.00001.
    // The high cut is a low-pass at 2500 * 14^value Hz, so 0.5 gives about 9354, and it is off at
    // 1. An off filter is designed with type None.
    const struct
    {
        const char* what;
        Settings settings;
        size_t slot;
        Quill::DSP::PrototypeFilterType type;
        double frequency, q;
    } cases[] = {
        { "low cut off", { { Param::scLowFreq, 0.0f } }, Quill::Slot::lowCut, Quill::DSP::None, 0, 0 },
        { "low cut still off", { { Param::scLowFreq, 0.00001f } }, Quill::Slot::lowCut, Quill::DSP::None, 0, 0 },
        { "low cut just on",
          { { Param::scLowFreq, 0.0000101f } },
          Quill::Slot::lowCut,
          Quill::DSP::HighPass2,
          20.0008,
          lowQ },
        { "low cut top, Q first",
          { { Param::scLowQ, 1.0f }, { Param::scLowFreq, 1.0f } },
          Quill::Slot::lowCut,
          Quill::DSP::HighPass2,
          1000,
          highQ },
        { "low cut top, Q last",
          { { Param::scLowFreq, 1.0f }, { Param::scLowQ, 1.0f } },
          Quill::Slot::lowCut,
          Quill::DSP::HighPass2,
          1000,
          highQ },
        { "high cut off", { { Param::scHighFreq, 1.0f } }, Quill::Slot::highCut, Quill::DSP::None, 0, 0 },
        { "high cut bottom", { { Param::scHighFreq, 0.0f } }, Quill::Slot::highCut, Quill::DSP::LowPass2, 2500, lowQ },
        { "high cut just on",
          { { Param::scHighFreq, 0.999f } },
          Quill::Slot::highCut,
          Quill::DSP::LowPass2,
          2500.0 * std::pow (14.0, (double) 0.999f),
          lowQ },
        { "high cut resonant",
          { { Param::scHighQ, 1.0f }, { Param::scHighFreq, 0.5f } },
          Quill::Slot::highCut,
          Quill::DSP::LowPass2,
          2500.0 * std::sqrt (14.0),
          highQ },
    };
    for (const auto& c : cases)
    {
        CompressorRig rig (fs, 2, 2);
        rig.apply (c.settings);
        std::array<double, 5> expected;
        Quill::DSP::prewarped (expected.data(), c.type, fs, c.frequency, c.q);
        // The five coefficients sit in consecutive slots from the filter's first one. The
        // tolerance scales with each coefficient, so an expected 0 must be met exactly.
        for (size_t i = 0; i < 5; ++i)
            EXPECT_NEAR (rig.dsp.targets[c.slot + i], expected[i], 1e-6 * std::abs (expected[i])) << c.what << " " << i;
    }
}

// Infinities are dropped like NaN and leave the old setting in place, whereas finite values
// outside the range are moved to its nearest end.
TEST (CorvaneDspState, UnknownIndexesAndNonFiniteValuesAreIgnored)
{
    CompressorRig rig (48000, 2, 2, { { Param::threshold, 0.5f }, { Param::detector, 1.0f } });
    const Targets before = rig.dsp.targets;
    const auto coeffsBefore = rig.dsp.envelopeCoeffs;
    rig.apply ({ { -1, 0.3f }, { 18, 0.3f }, { 64, 0.3f } });
    for (int index = 0; index < Param::count; ++index)
        for (float value : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity() })
            rig.dsp.parameterChanged (index, value);
    // A NaN that slipped into a target would fail here as well, because it never compares equal.
    EXPECT_EQ (rig.dsp.targets, before);
    EXPECT_EQ (rig.dsp.envelopeCoeffs, coeffsBefore);
    EXPECT_EQ (rig.dsp.detectorMode, 1);
    EXPECT_EQ (rig.dsp.meterMode, 2);
    EXPECT_TRUE (rig.dsp.powerOn.load());
}

TEST (CorvaneDspState, MeterAccessors)
{
    // The lowest threshold, -48 dB, and the highest ratio, 100:1, force heavy gain reduction under
    // the loud sine, which pulls the needle well away from its rest.
    CompressorRig rig (48000, 2, 2, { { Param::threshold, 0.0f }, { Param::ratio, 1.0f } });
    rig.run (rig.seconds (0.3), sine (0.9, 440, 48000));
    const double needle = rig.dsp.meterValue.load();
    ASSERT_LT (needle, 0.5);
    // The accessors pass the value through float, so the expected side needs the same rounding to
    // compare exactly.
    EXPECT_EQ (rig.dsp.getMeterValue (0), (double) (float) needle);
    EXPECT_EQ (rig.dsp.getHostMeterValue (0), (double) (float) rig.dsp.minGain);
    // Only index 0 has a meter; other indexes, negative ones included, read 0.
    EXPECT_EQ (rig.dsp.getMeterValue (1), 0.0);
    EXPECT_EQ (rig.dsp.getHostMeterValue (1), 0.0);
    EXPECT_EQ (rig.dsp.getMeterValue (-1), 0.0);

    // With "Power" off the accessors read 0 while the needle keeps moving.
    rig.apply ({ { Param::power, 0.0f } });
    // Three seconds is about 17 meter time constants and 9 default release times, enough for the
    // needle to return to rest.
    rig.run (rig.seconds (3.0), constant (0.0));
    EXPECT_NEAR (rig.dsp.meterValue.load(), 0.71, 0.01);
    EXPECT_EQ (rig.dsp.getMeterValue (0), 0.0);
    EXPECT_EQ (rig.dsp.getHostMeterValue (0), 0.0);
}

// What the manual says the IN and OUT scale reads. The face's marks sit where the needle
// stands for a level 0.71 * 10^(dB / 20) (the meter face's drawing), and the needle
// follows the rectified signal, averaged by its ballistics: a steady sine reads its peak
// level + 14 dB + 20 log10(2 / pi), 3.9 dB below what a -14 dBFS = 0 rule would say.
TEST (CorvaneDspState, InAndOutScaleReadSteadySines)
{
    const struct
    {
        double peakDbfs, reading;
    } cases[] = { { -14.0, -3.9 }, { -20.0, -9.9 }, { -10.1, 0.0 } };
    for (const float mode : { 0.0f, 1.0f }) // "In", "Out" (below the default threshold, out equals in)
        for (const auto& c : cases)
        {
            CompressorRig rig (48000, 2, 2, { { Param::meterSwitch, mode } });
            // Two seconds is more than 11 meter time constants, so the needle has settled before
            // it is read.
            rig.run (rig.seconds (2.0), sine (std::pow (10.0, c.peakDbfs / 20.0), 1000, 48000));
            // The rest position is the 0 dB mark. At -14 dBFS the needle stands at 0.71 * 2 / pi =
            // 0.452, which reads -3.9 dB.
            const double reading = 20.0 * std::log10 (rig.dsp.getMeterValue (0) / rig.dsp.meterRestPosition);
            EXPECT_NEAR (reading, c.reading, 0.1) << (mode == 0.0f ? "In, " : "Out, ") << c.peakDbfs << " dBFS";
        }
}

TEST (ApproximatelyEqual, MatchesTheProcessorsTest)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double tiny = std::numeric_limits<double>::denorm_min();
    // The tolerance is epsilon times the size of the values, but not less than the smallest normal
    // double, about 2.2e-308, which is why 0 equals that value and not 4.5e-308. Equal infinities
    // need a case of their own, because their difference is NaN.
    const struct
    {
        double a, b;
        bool equal;
    } cases[] = {
        { 48000, 48000, true },
        { 48000, std::nextafter (48000.0, 1e9), true },
        { 48000, std::nextafter (std::nextafter (48000.0, 1e9), 1e9), false }, // 2 ulps > 48000 * epsilon
        { 48000, 48000.01, false },
        { 0, 0, true },
        { 0, tiny, true },
        { 0, 2.2250738585072014e-308, true },
        { 0, 4.5e-308, false },
        { -1.0, 1.0, false },
        { inf, inf, true },
        { inf, -inf, false },
        { inf, 1e308, false },
        { nan, nan, false },
        { nan, 0, false },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (Quill::approximatelyEqual (c.a, c.b), c.equal) << c.a << " vs " << c.b;
        // The swapped call shows that the order of the arguments does not matter.
        EXPECT_EQ (Quill::approximatelyEqual (c.b, c.a), c.equal) << c.b << " vs " << c.a;
    }
}

// A finite value outside a parameter's range acts as the nearest end of the range: beyond
// it, the filter design gave NaN coefficients and the make-up gain an infinite gain.
TEST (CorvaneDspState, ValuesOutsideTheRangeActAsItsEnds)
{
    // Upper end of each parameter in index order: 3 for the detector, 2 for the meter switch and 1
    // elsewhere. A new parameter needs its own entry, or its end would be taken as 0.
    const float ends[Param::count] = { 1, 1, 1, 1, 1, 1, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2 };
    // Each channel gets its own frequency, so the main and side chain channels carry different
    // signals.
    const auto input = [] (int ch, int n) { return 0.5 * std::sin (0.01 * n * (ch + 1)); };
    for (int index = 0; index < Param::count; ++index)
        for (const float value : { -1e30f, -3.0f, 3.0f, 171.0f, 1e30f })
        {
            const float end = value < 0 ? 0.0f : ends[index];
            // With four inputs and the external side chain on, the side chain filters work on
            // channels of their own. The tested value comes second, so when the index is extSc
            // itself it overrides the first setting.
            CompressorRig outside (48000, 4, 2, { { Param::extSc, 1.0f }, { index, value } });
            CompressorRig atEnd (48000, 4, 2, { { Param::extSc, 1.0f }, { index, end } });
            const Channels out = outside.run (4096, input);
            // Compares all four buffer channels exactly; a NaN on either side would fail.
            EXPECT_EQ (out, atEnd.run (4096, input)) << index << " " << value;
            // Needed besides the comparison, because two equal infinities would pass it.
            EXPECT_TRUE (std::isfinite (out[0].back()) && std::isfinite (out[1].back())) << index << " " << value;
        }
}
