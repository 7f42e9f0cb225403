#include "biquad.h"
#include "compressor_rig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
constexpr double fs = 48000;

double decibels (double gain)
{
    return 20.0 * std::log10 (gain);
}

// Smallest and largest value of a quantity sampled at every block end from a given time.
struct Range
{
    double lo = std::numeric_limits<double>::infinity();
    double hi = -std::numeric_limits<double>::infinity();
    void add (double v)
    {
        lo = std::min (lo, v);
        hi = std::max (hi, v);
    }
};
} // namespace

TEST (SignalPath, SilenceLeavesGainAtExactlyOne)
{
    for (float meter : { 0.0f, 1.0f, 2.0f })
    {
        CompressorRig rig (fs, 2, 2, { { Param::meterSwitch, meter }, { Param::threshold, 0.0f } });
        const double rest = meter == 2.0f ? 0.71 : 0.0;
        const Channels out = rig.run (rig.seconds (0.5), constant (0.0),
                                      [&] (int)
                                      {
                                          EXPECT_EQ (rig.dsp.minGain, 1.0);
                                          EXPECT_EQ (rig.dsp.meterValue.load(), rest);
                                      });
        for (const auto& channel : out)
            for (double v : channel)
                ASSERT_EQ (v, 0.0);
    }
}

// The static curve with a 2:1 (or 4:1) ratio, "Peak" detector and filters off, once the
// envelope has settled on a constant input.
TEST (SignalPath, StaticCurve)
{
    const struct
    {
        double knee, thresholdDb, input;
        float ratioPosition;
        double expectedDb;
    } cases[] = {
        { 1.0, -20, 0.5, 0.0f, -6.9897000433601875 },                    // hard knee above threshold
        { 1.0, -20, 0.05, 0.0f, 0.0 },                                   // hard knee below threshold
        { 0.0, -20, 0.1, 0.0f, -1.0397207708399179 },                    // soft knee at threshold: 3 ln 2 * S
        { 0.0, -20, 0.025118864315095794, 0.0f, -0.027224891876714667 }, // soft knee 12 dB below
        { 0.0, -20, 0.5, 0.0f, -7.003835760883111 },                     // soft knee 14 dB above
        { 0.5, -20, 0.5, 0.0f, -6.996767902121649 },                     // blend in dB
        { 1.0, -30, 0.5, 1.0f / 6.0f, -0.75 * 23.979400086720375 },      // 4:1
    };
    for (const auto& c : cases)
    {
        CompressorRig rig (fs, 1, 1,
                           { { Param::knee, (float) c.knee },
                             { Param::threshold, thresholdValue (c.thresholdDb) },
                             { Param::ratio, c.ratioPosition },
                             { Param::detector, 1.0f } });
        const Channels out = rig.run (rig.seconds (1.0), constant (c.input));
        EXPECT_NEAR (decibels (rig.dsp.minGain), c.expectedDb, 1e-5) << c.knee << " " << c.input;
        EXPECT_NEAR (out[0].back(), c.input * std::pow (10.0, c.expectedDb / 20.0), 1e-7) << c.knee << " " << c.input;
    }

    CompressorRig hard (
        fs, 1, 1, { { Param::knee, 1.0f }, { Param::threshold, thresholdValue (-20) }, { Param::detector, 1.0f } });
    const Channels out = hard.run (hard.seconds (1.0), constant (0.5));
    EXPECT_NEAR (hard.dsp.minGain, 0.4472136, 1e-7);
    EXPECT_NEAR (out[0].back(), 0.2236068, 1e-7);
}

// Dry mix or power off hand back the input bit for bit, while detector, envelope and
// needle keep running.
TEST (SignalPath, DryMixAndPowerOffAreExact)
{
    const Settings compressing { { Param::threshold, 0.2f },
                                 { Param::ratio, 1.0f },
                                 { Param::makeUpGain, 0.7f },
                                 { Param::scLowFreq, 0.4f },
                                 { Param::scHighFreq, 0.2f } };
    const struct
    {
        const char* what;
        Settings extra;
    } cases[] = {
        { "mix 0", { { Param::mix, 0.0f } } },
        { "power off", { { Param::power, 0.0f } } },
        { "power off, listening", { { Param::power, 0.0f }, { Param::scListen, 1.0f }, { Param::mix, 0.3f } } },
    };
    for (const auto& c : cases)
    {
        Settings settings = compressing;
        settings.insert (settings.end(), c.extra.begin(), c.extra.end());
        CompressorRig rig (fs, 2, 2, settings);
        const auto input = [] (int ch, int n) { return 0.8 * std::sin (0.05 * n + ch) + 0.1 * std::sin (0.9 * n); };
        const Channels out = rig.run (rig.seconds (0.5), input);
        for (int ch = 0; ch < 2; ++ch)
            for (size_t n = 0; n < out[0].size(); ++n)
                ASSERT_EQ (out[(size_t) ch][n], input (ch, (int) n)) << c.what << " " << ch << " " << n;
        EXPECT_LT (rig.dsp.minGain, 0.5) << c.what;
        EXPECT_LT (rig.dsp.meterValue.load(), 0.5) << c.what;
    }
}

TEST (SignalPath, PowerGlidesToDryWithFiftyMillisecondTimeConstant)
{
    CompressorRig rig (fs, 1, 1, { { Param::threshold, 0.0f }, { Param::ratio, 1.0f } });
    rig.run (rig.seconds (0.2), constant (0.5));
    rig.apply ({ { Param::power, 0.0f } });
    rig.run (rig.seconds (0.05), constant (0.5));
    EXPECT_NEAR (rig.dsp.smoothed[Quill::Slot::power], std::exp (-1.0), 1e-4);
    const Channels out = rig.run (rig.seconds (1.0), constant (0.5));
    EXPECT_NEAR (out[0].back(), 0.5, 1e-8);
    EXPECT_NE (out[0].back(), 0.5); // still approaching, never jumping
}

// With "SC Listen" the output is the filtered (here inverted) external side chain,
// whatever gain, make-up and mix hold.
TEST (SignalPath, ListenOutputsFilteredSideChain)
{
    CompressorRig rig (fs, 4, 2,
                       { { Param::scListen, 1.0f },
                         { Param::extSc, 1.0f },
                         { Param::scFilterInvert, 1.0f },
                         { Param::scLowFreq, 0.5f },
                         { Param::scLowQ, 0.3f },
                         { Param::scHighFreq, 0.2f },
                         { Param::scHighQ, 1.0f },
                         { Param::threshold, 0.0f },
                         { Param::ratio, 1.0f },
                         { Param::makeUpGain, 1.0f },
                         { Param::mix, 0.5f } });
    const auto input = [] (int ch, int n) { return std::sin (0.013 * n * (ch + 1)) * (ch >= 2 ? 0.7 : 0.2); };
    const Channels out = rig.run (rig.seconds (0.25), input);

    const auto& targets = rig.dsp.targets;
    for (int c = 0; c < 2; ++c)
    {
        double low[2] {}, high[2] {};
        for (size_t n = 0; n < out[0].size(); ++n)
        {
            const double s = input (c + 2, (int) n);
            const double w = Quill::DSP::processBiquad (&targets[Quill::Slot::lowCut], low, s);
            const double v = Quill::DSP::processBiquad (&targets[Quill::Slot::highCut], high, w);
            ASSERT_NEAR (out[(size_t) c][n], s - v, 1e-12) << c << " " << n;
        }
    }
}

// With "Ext SC" on, channel c is keyed from the input ch places further on, wrapping
// around the input count. Listening with the filters off shows the source directly.
// Every layout the buses accept. With "SC Listen" on, each output carries the key signal
// of the channel it comes from: the input that keys it with "Ext SC" on, its own input with
// it off. A mono main input reaches both outputs of a stereo output bus.
TEST (SignalPath, ChannelRoutingInEveryLayout)
{
    const struct
    {
        int main, side, outs;
        std::vector<int> keyedBy;  // per output, with "Ext SC" on
        std::vector<int> ownInput; // per output, with it off
    } cases[] = {
        { 1, 0, 1, { 0 }, { 0 } },       { 1, 0, 2, { 0, 0 }, { 0, 0 } }, { 1, 1, 1, { 1 }, { 0 } },
        { 1, 1, 2, { 1, 1 }, { 0, 0 } }, { 1, 2, 1, { 1 }, { 0 } },       { 1, 2, 2, { 1, 1 }, { 0, 0 } },
        { 2, 0, 1, { 0 }, { 0 } },       { 2, 0, 2, { 0, 1 }, { 0, 1 } }, { 2, 1, 1, { 2 }, { 0 } },
        { 2, 1, 2, { 2, 2 }, { 0, 1 } }, { 2, 2, 1, { 2 }, { 0 } },       { 2, 2, 2, { 2, 3 }, { 0, 1 } },
    };
    const auto input = [] (int ch, int) { return 0.1 * (ch + 1); };
    for (const auto& c : cases)
        for (const auto path : { CompressorRig::Path::shipped, CompressorRig::Path::reference })
            for (const float ext : { 0.0f, 1.0f })
            {
                const int ins = c.main + c.side;
                CompressorRig rig (fs, ins, c.outs, { { Param::scListen, 1.0f }, { Param::extSc, ext } }, true, 512,
                                   c.main);
                rig.path = path;
                const Channels out = rig.run (1024, input);
                const auto& sources = ext == 1.0f ? c.keyedBy : c.ownInput;
                for (size_t o = 0; o < sources.size(); ++o)
                    EXPECT_EQ (out[o].back(), input (sources[o], 0))
                        << c.main << "+" << c.side << " in, " << c.outs << " out, ext " << ext << ", output " << o
                        << (path == CompressorRig::Path::shipped ? ", shipped" : ", reference");
            }
}

TEST (SignalPath, ExternalSideChainWithoutSideChainChangesNothing)
{
    for (int channels : { 1, 2 })
    {
        const Settings settings { { Param::threshold, 0.3f }, { Param::ratio, 0.6f }, { Param::scLink, 0.0f } };
        Settings withExt = settings;
        withExt.push_back ({ Param::extSc, 1.0f });
        CompressorRig off (fs, channels, channels, settings), on (fs, channels, channels, withExt);
        const auto input = [] (int ch, int n) { return 0.9 * std::sin (0.02 * n * (ch + 1)); };
        EXPECT_EQ (off.run (off.seconds (0.2), input), on.run (on.seconds (0.2), input)) << channels;
    }
}

// The envelope each detector settles to on a chosen signal (mono, so linking is moot):
// "Hilbert" about 6 dB below "Peak", "RMS" at the amplitude over root two.
TEST (SignalPath, Detectors)
{
    const auto negativeOnly = [] (int, int n)
    { return -0.5 * std::abs (std::sin (6.283185307179586 * 1000.0 * n / fs)); };
    const struct
    {
        const char* what;
        float detector;
        std::function<double (int, int)> input;
        double lo, hi;
    } cases[] = {
        { "Hilbert: half the amplitude", 0.0f, sine (0.5, 1000, fs), 0.2499, 0.2501 },
        { "Hilbert at 100 Hz", 0.0f, sine (0.5, 100, fs), 0.2499, 0.2501 },
        { "Hilbert at 15 kHz", 0.0f, sine (0.5, 15000, fs), 0.2499, 0.2501 },
        { "Peak: the amplitude", 1.0f, sine (0.5, 1000, fs), 0.485, 0.5 },
        { "Peak of a negative constant", 1.0f, constant (-0.3), 0.3 - 1e-12, 0.3 + 1e-12 },
        { "Vintage: positive half-waves", 2.0f, sine (0.5, 1000, fs), 0.46, 0.5 },
        { "Vintage on negative-only input", 2.0f, negativeOnly, 0.0, 0.0 },
        { "RMS: amplitude over root two", 3.0f, sine (0.5, 1000, fs), 0.5 / std::sqrt (2.0) * 0.99,
          0.5 / std::sqrt (2.0) * 1.01 },
    };
    for (const auto& c : cases)
    {
        // The fastest attack and release: the envelope follows the detector closely, and
        // the start-up transient of the allpass chains is long gone when it is measured.
        CompressorRig rig (fs, 1, 1,
                           { { Param::detector, c.detector },
                             { Param::threshold, 0.5f },
                             { Param::attack, 0.0f },
                             { Param::release, 0.0f } });
        Range envelope;
        rig.run (rig.seconds (2.0), c.input,
                 [&] (int frames)
                 {
                     if (frames > rig.seconds (1.5))
                         envelope.add (rig.dsp.envelope[0]);
                 });
        EXPECT_GE (envelope.lo, c.lo) << c.what;
        EXPECT_LE (envelope.hi, c.hi) << c.what;
        if (c.hi == 0.0)
            EXPECT_EQ (rig.dsp.minGain, 1.0) << c.what;
    }
}

// Linked channels are keyed from the mean of both detector values; unlinked ones from their own.
TEST (SignalPath, StereoLink)
{
    const auto input = [] (int ch, int) { return ch == 0 ? 0.8 : 0.0; };
    for (float link : { 0.0f, 1.0f })
    {
        CompressorRig rig (fs, 2, 2,
                           { { Param::scLink, link }, { Param::detector, 1.0f }, { Param::threshold, 0.5f } });
        rig.run (rig.seconds (0.5), input);
        EXPECT_NEAR (rig.dsp.envelope[0], link == 0.0f ? 0.8 : 0.4, 1e-9) << link;
        EXPECT_NEAR (rig.dsp.envelope[1], link == 0.0f ? 0.0 : 0.4, 1e-9) << link;
    }
}

TEST (SignalPath, Needle)
{
    const double scale = 5.011872336272722;
    const struct
    {
        const char* what;
        Settings settings;
        double input, expected, tolerance;
    } cases[] = {
        { "In rests at -14 dBFS", { { Param::meterSwitch, 0.0f } }, 0.19952623, 0.71, 1e-6 },
        { "In near full scale", { { Param::meterSwitch, 0.0f } }, 0.2810, 0.2810 * scale * 0.71, 1e-6 },
        { "In clamps at full scale", { { Param::meterSwitch, 0.0f } }, 0.3, 1.0, 0.0 },
        { "Out with a dry mix", { { Param::meterSwitch, 1.0f }, { Param::mix, 0.0f } }, 0.19952623, 0.71, 1e-6 },
        { "GR without reduction", { { Param::meterSwitch, 2.0f }, { Param::threshold, 1.0f } }, 0.01, 0.71, 1e-6 },
    };
    for (const auto& c : cases)
    {
        CompressorRig rig (fs, 2, 2, c.settings);
        rig.dsp.meterValue = 0.5;
        rig.run (rig.seconds (4.0), constant (c.input));
        EXPECT_NEAR (rig.dsp.meterValue.load(), c.expected, c.tolerance) << c.what;
    }
    EXPECT_NEAR (0.2810 * scale * 0.71, 0.99992, 0.000005);
}

// "GR" follows the smallest gain; "Out" shows the processed level even with "Power" off.
TEST (SignalPath, NeedleFollowsProcessedLevel)
{
    const Settings compressing { { Param::threshold, 0.0f }, { Param::ratio, 0.5f }, { Param::power, 0.0f } };
    for (float meter : { 1.0f, 2.0f })
    {
        Settings settings = compressing;
        settings.push_back ({ Param::meterSwitch, meter });
        CompressorRig rig (fs, 1, 1, settings);
        rig.run (rig.seconds (4.0), constant (0.1));
        const double expected =
            meter == 2.0f ? rig.dsp.minGain * 0.71 : (0.1 * rig.dsp.minGain * 5.011872336272722) * 0.71;
        EXPECT_LT (rig.dsp.minGain, 0.1);
        EXPECT_NEAR (rig.dsp.meterValue.load(), expected, 1e-9) << meter;
    }
}

// Without input or output channels nothing is written, and the needle glides to rest.
TEST (SignalPath, NoProcessedChannels)
{
    const struct
    {
        int ins, outs;
        float meter;
        double rest;
    } cases[] = { { 0, 2, 2.0f, 0.71 }, { 2, 0, 2.0f, 0.71 }, { 0, 2, 0.0f, 0.0 }, { 2, 0, 1.0f, 0.0 } };
    for (const auto& c : cases)
    {
        CompressorRig rig (fs, c.ins, c.outs, { { Param::meterSwitch, c.meter } });
        rig.dsp.meterValue = 0.4;
        const Channels out = rig.run (rig.seconds (4.0), constant (0.25));
        for (const auto& channel : out)
            for (double v : channel)
                ASSERT_EQ (v, c.ins > 0 ? 0.25 : 12345.0);
        EXPECT_EQ (rig.dsp.minGain, 1.0);
        EXPECT_NEAR (rig.dsp.meterValue.load(), c.rest, 1e-8) << c.ins << " " << c.outs;
    }
}

// A mono input into a stereo output: the compressed signal on both sides.
TEST (SignalPath, MonoInputFeedsBothOutputs)
{
    CompressorRig rig (fs, 1, 2, { { Param::threshold, 0.0f } }, true, 512, 1);
    const Channels out = rig.run (4096, constant (0.5));
    EXPECT_EQ (out[1], out[0]);
    EXPECT_LT (out[0].back(), 0.4);
}

// Both entry points run the same double arithmetic, except that float processing takes
// the static curve in single precision: its outputs are within 1e-6 of the double path's
// (relative to the sample, 1e-12 absolute near zero) and its meters within 1e-4 dB.
TEST (SignalPath, FloatAndDoublePathsAgree)
{
    const Settings settings { { Param::scLowFreq, 0.3f },  { Param::scHighFreq, 0.4f }, { Param::scHighQ, 0.8f },
                              { Param::threshold, 0.4f },  { Param::ratio, 0.4f },      { Param::knee, 0.2f },
                              { Param::makeUpGain, 0.3f }, { Param::mix, 0.8f },        { Param::scLink, 0.6f },
                              { Param::attack, 0.2f },     { Param::meterSwitch, 1.0f } };
    const auto input = [] (int ch, int n) {
        return (double) (float) (0.7 * std::sin (0.031 * n * (ch + 1)) * std::exp (-1e-5 * n)
                                 + 0.05 * std::sin (1.7 * n));
    };
    for (float detector : { 0.0f, 1.0f, 2.0f, 3.0f })
    {
        Settings withDetector = settings;
        withDetector.push_back ({ Param::detector, detector });
        CompressorRig single (fs, 4, 2, withDetector, false, 300), twice (fs, 4, 2, withDetector, false, 300);
        const Channels a = single.run<float> (single.seconds (0.5), input);
        const Channels b = twice.run<double> (twice.seconds (0.5), input);
        for (size_t ch = 0; ch < 2; ++ch)
            for (size_t n = 0; n < a[ch].size(); ++n)
                ASSERT_NEAR (a[ch][n], (float) b[ch][n], std::max (1e-6 * std::abs (a[ch][n]), 1e-12))
                    << detector << " " << ch << " " << n;
        EXPECT_NEAR (decibels (single.dsp.minGain), decibels (twice.dsp.minGain), 1e-4);
        EXPECT_NEAR (single.dsp.meterValue.load(), twice.dsp.meterValue.load(), 1.2e-5);
    }
}

// A NaN or infinity poisons at most the block it arrives in: from the next block the
// compressor behaves exactly like one freshly reset.
TEST (SignalPath, RecoversFromNonFiniteInput)
{
    const Settings settings { { Param::threshold, 0.4f },
                              { Param::ratio, 0.5f },
                              { Param::scLowFreq, 0.5f },
                              { Param::scHighFreq, 0.3f },
                              { Param::detector, 0.0f } };
    const double poisons[] = { std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity() };
    const auto music = sine (0.6, 220, fs);
    for (double poison : poisons)
        for (float detector : { 0.0f, 1.0f, 2.0f, 3.0f })
        {
            Settings withDetector = settings;
            withDetector.push_back ({ Param::detector, detector });
            CompressorRig poisoned (fs, 2, 2, withDetector), fresh (fs, 2, 2, withDetector);
            poisoned.run (512, [&] (int ch, int n) { return ch == 0 && n == 100 ? poison : music (ch, n); });
            const Channels recovered = poisoned.run (poisoned.seconds (0.5), music);
            const Channels reference = fresh.run (fresh.seconds (0.5), music);
            EXPECT_EQ (recovered, reference) << poison << " " << detector;
        }
}

// Slow decays after a loud signal are flushed before they reach the subnormal range.
TEST (SignalPath, DecayingTailLeavesNoSubnormalState)
{
    CompressorRig rig (fs, 2, 2, { { Param::scLowFreq, 0.2f }, { Param::scHighFreq, 0.1f }, { Param::scHighQ, 1.0f } });
    rig.run (rig.seconds (0.5), sine (0.9, 60, fs));
    const auto subnormal = [] (double v) { return std::fpclassify (v) == FP_SUBNORMAL; };
    int found = 0;
    rig.run (rig.seconds (60.0), constant (0.0),
             [&] (int)
             {
                 const auto& d = rig.dsp;
                 for (size_t c = 0; c < 2; ++c)
                     found += subnormal (d.lowCutState[c][0]) + subnormal (d.lowCutState[c][1])
                         + subnormal (d.highCutState[c][0]) + subnormal (d.highCutState[c][1])
                         + subnormal (d.rmsState[c]) + subnormal (d.envelope[c]);
                 for (int i = 0; i < d.hilbertCountA * d.hilbertChannels; ++i)
                     found += subnormal (d.hilbertStateA[(size_t) i]);
                 for (int i = 0; i < d.hilbertCountB * d.hilbertChannels; ++i)
                     found += subnormal (d.hilbertStateB[(size_t) i]);
             });
    EXPECT_EQ (found, 0);
}

// Every detector's measurement runs whichever detector is selected, in both paths: after a
// second of "Peak", the Hilbert and mean-square memories are those of a compressor that ran
// "Hilbert" or "RMS" all along, so switching to either starts from a settled measurement.
TEST (SignalPath, DetectorSwitchStartsFromARunningMeasurement)
{
    const auto input = [] (int ch, int n) { return 0.4 * std::sin (0.013 * n * (ch + 1)) + 0.1 * std::sin (0.3 * n); };
    const auto settings = [] (float detector) {
        return Settings { { Param::detector, detector }, { Param::threshold, 0.4f } };
    };
    for (const auto path : { CompressorRig::Path::shipped, CompressorRig::Path::reference })
        for (const float other : { 0.0f, 3.0f })
        {
            CompressorRig peak (fs, 2, 2, settings (1.0f)), all (fs, 2, 2, settings (other));
            peak.path = all.path = path;
            peak.run (peak.seconds (1.0), input);
            all.run (all.seconds (1.0), input);
            const int sections = peak.dsp.hilbertChannels * peak.dsp.hilbertCountA;
            for (int i = 0; i < sections; ++i)
                ASSERT_EQ (peak.dsp.hilbertStateA[(size_t) i], all.dsp.hilbertStateA[(size_t) i]) << i;
            EXPECT_EQ (peak.dsp.rmsState, all.dsp.rmsState);

            // Once the envelope has followed the new detector for a while, nothing tells them apart.
            peak.apply ({ { Param::detector, other } });
            const Channels switched = peak.run (peak.seconds (2.0), input);
            const Channels along = all.run (all.seconds (2.0), input);
            EXPECT_NEAR (switched[0].back(), along[0].back(), 1e-12) << other;
            EXPECT_NEAR (switched[1].back(), along[1].back(), 1e-12) << other;
        }
}
