/*
 * Measures generated signals with LoudnessMeter and compares loudness, loudness range and true
 * peak with the figures that come with each case. A signal is made by render(), goes through
 * measure() block by block, and the figures are read once after the last block. The other tests
 * cover silence, a tone too short to have a loudness, and the limits of the sample rate.
 */
#include "ebu_signals.h"
#include "loudness_meter.h"

#include <gtest/gtest.h>

using namespace RenderTest;
using Quill::Render::LoudnessFigures;
using Quill::Render::LoudnessMeter;

namespace
{
// Fed as the renderer feeds it: one block of 512 frames at a time.
LoudnessFigures measure (const juce::AudioBuffer<float>& signal, double sampleRate = 48000.0)
{
    LoudnessMeter meter (signal.getNumChannels(), sampleRate);
    constexpr int block = 512;
    for (int start = 0; start < signal.getNumSamples(); start += block)
    {
        // There is room for two pointers, so a signal may have one or two channels; for mono the
        // second stays null.
        const float* channels[2] {};
        for (int c = 0; c < signal.getNumChannels(); ++c)
            channels[c] = signal.getReadPointer (c, start);
        // The last block holds what is left: 48000 frames make 93 blocks of 512 and one of 384.
        meter.add (channels, std::min (block, signal.getNumSamples() - start));
    }
    return meter.figures();
}
} // namespace

TEST (LoudnessMeter, IntegratedLoudnessOfTech3341)
{
    for (const auto& c : loudnessCases())
    {
        const auto figures = measure (render (c.signal));
        EXPECT_TRUE (figures.measured);
        EXPECT_NEAR (figures.integratedLufs, c.integratedLufs, integratedTolerance) << c.signal.name;
    }
}

TEST (LoudnessMeter, LoudnessRangeOfTech3342)
{
    for (const auto& c : rangeCases())
        EXPECT_NEAR (measure (render (c.signal)).rangeLu, c.rangeLu, rangeTolerance) << c.signal.name;
}

TEST (LoudnessMeter, TruePeakOfTech3341)
{
    for (const auto& c : truePeakCases())
    {
        const double truePeak = measure (render (c.signal)).truePeakDbtp;
        // The tolerance above the target differs from the one below it, so each side has its own
        // check.
        EXPECT_LE (truePeak, c.truePeakDbtp + truePeakAbove) << c.signal.name;
        EXPECT_GE (truePeak, c.truePeakDbtp - truePeakBelow) << c.signal.name;
    }
}

// Silence and a file shorter than one 400 ms block have no loudness.
TEST (LoudnessMeter, NothingToMeasure)
{
    juce::AudioBuffer<float> silence (2, 48000);
    silence.clear();
    const auto silent = measure (silence);
    // Silence still counts as measured: minus infinity is the meter's result, not a sign that it
    // did not run.
    EXPECT_TRUE (silent.measured);
    EXPECT_EQ (silent.integratedLufs, -HUGE_VAL);
    EXPECT_EQ (silent.truePeakDbtp, -HUGE_VAL);
    EXPECT_EQ (silent.rangeLu, 0.0);

    // 0.2 s gives no loudness, yet the true peak needs no full 400 ms block and still reads -23
    // dBTP.
    const auto brief = measure (render ({ "brief", 2, 1000.0, 0.0, { { -23.0, 0.2 } } }));
    EXPECT_EQ (brief.integratedLufs, -HUGE_VAL);
    EXPECT_NEAR (brief.truePeakDbtp, -23.0, 0.1);
}

// The renderer's lowest and highest sample rates.
TEST (LoudnessMeter, MeasuresAtEveryRateTheRendererTakes)
{
    for (const double rate : { 8000.0, 768000.0 })
    {
        const auto figures = measure (render ({ "tone", 2, 1000.0, 0.0, { { -23.0, 2.0 } } }, rate), rate);
        ASSERT_TRUE (figures.measured) << rate;
        EXPECT_NEAR (figures.integratedLufs, -23.0, 0.3) << rate;
        EXPECT_NEAR (figures.truePeakDbtp, -23.0, 0.2) << rate;
    }
}
