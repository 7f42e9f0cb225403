/*
 * Plays generated signals through the processor in blocks and judges the result by peak, energy
 * and finiteness at three sample rates. A test sets parameters or a program first, then calls
 * process, which prepares the processor, streams the signal and returns its measurements in a Run.
 * Several runs may follow one another on the same processor, keeping its settings.
 */
#include "corvane_processor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

// End-to-end audio through the compressor's processor as a host drives it.
namespace
{
using Signal = std::function<float (int64_t frame, double sampleRate)>;

float sine (int64_t n, double fs)
{
    // The phase comes from the absolute frame number, so the tone continues unbroken across
    // blocks. At 48 kHz a period is 48 frames and frame 12 reaches the peak of 0.5.
    return 0.5f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 1000.0 * (double) n / fs);
}
float silence (int64_t, double)
{
    return 0.0f;
}

// A kick-like hit every half second: a decaying 60 Hz tone with a noisy click.
float drumBurst (int64_t n, double fs)
{
    const double t = std::fmod ((double) n / fs, 0.5);
    // Noise computed from the frame number alone, so runs repeat exactly and both channels match.
    // The 15 bits kept give 0 to 32767, hence -1 to just under 1; frame 0 gives -1.
    const double click = (double) ((n * 1103515245 + 12345) >> 16 & 0x7fff) / 16384.0 - 1.0;
    return (float) (std::exp (-t * 20.0)
                    * (0.8 * std::sin (2.0 * juce::MathConstants<double>::pi * 60.0 * t)
                       + 0.2 * click * std::exp (-t * 200.0)));
}

// Input figures and both energies come from channel 0, the output peaks from the louder of
// channels 0 and 1. The energies are sums of block mean squares, meaningful as a ratio to each
// other.
struct Run
{
    float inputPeak = 0.0f, outputPeak = 0.0f, lastSecondOutputPeak = 0.0f, lastSecondInputPeak = 0.0f;
    double lastSecondInputEnergy = 0.0, lastSecondOutputEnergy = 0.0;
    bool finite = true;
};

Run process (Quill::CorvaneProcessor& processor, double fs, const Signal& signal, double seconds)
{
    const int blockSize = 480;
    processor.prepareToPlay (fs, blockSize);
    juce::AudioBuffer<float> buffer (4, blockSize);
    juce::MidiBuffer midi;
    Run run;
    // Blocks are not shortened at the end: 0.5 s at 44.1 kHz is 22050 frames, but 46 blocks play
    // 22080.
    const auto total = (int64_t) (seconds * fs);
    for (int64_t start = 0; start < total; start += blockSize)
    {
        // The processor writes into this buffer, so old output must go. Channels 2 and 3, the side
        // chain, stay silent.
        buffer.clear();
        for (int i = 0; i < blockSize; ++i)
            for (int c = 0; c < 2; ++c)
                buffer.setSample (c, i, signal (start + i, fs));
        // For runs of a second or less the right side is not positive, so all blocks count.
        const bool lastSecond = start >= total - (int64_t) fs;
        // Measured before processBlock overwrites the input.
        const float inPeak = buffer.getMagnitude (0, 0, blockSize);
        const double inRms = buffer.getRMSLevel (0, 0, blockSize);
        processor.processBlock (buffer, midi);
        // Checked sample by sample because std::max keeps the old peak when compared with NaN.
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < blockSize; ++i)
                run.finite = run.finite && std::isfinite (buffer.getSample (c, i));
        const float outPeak = std::max (buffer.getMagnitude (0, 0, blockSize), buffer.getMagnitude (1, 0, blockSize));
        run.inputPeak = std::max (run.inputPeak, inPeak);
        run.outputPeak = std::max (run.outputPeak, outPeak);
        if (lastSecond)
        {
            run.lastSecondInputPeak = std::max (run.lastSecondInputPeak, inPeak);
            run.lastSecondOutputPeak = std::max (run.lastSecondOutputPeak, outPeak);
            run.lastSecondInputEnergy += inRms * inRms;
            run.lastSecondOutputEnergy += std::pow (buffer.getRMSLevel (0, 0, blockSize), 2.0);
        }
    }
    return run;
}

void set (Quill::CorvaneProcessor& processor, const char* id, const char* text)
{
    // The id must exist, as getParameter returns null for an unknown one. The text is turned into
    // the normalised value that the setter expects.
    auto* parameter = processor.parameterState.getParameter (id);
    parameter->setValueNotifyingHost (parameter->getValueForText (text));
}

// GoogleTest builds a new fixture for each test and rate, so settings don't leak between them.
class CorvaneAudio : public testing::TestWithParam<double>
{
protected:
    Quill::CorvaneProcessor processor;
};
} // namespace

TEST_P (CorvaneAudio, DefaultSettingsBarelyTouchTheSignal)
{
    const double fs = GetParam();
    // Exact zero: silence must not pick up noise or an offset.
    EXPECT_EQ (process (processor, fs, silence, 1.0).outputPeak, 0.0f);

    const auto s = process (processor, fs, sine, 2.0);
    EXPECT_TRUE (s.finite);
    // 2:1 from 0 dB with a half-soft knee: a sine at -6 dBFS loses a fraction of a dB.
    EXPECT_NEAR (s.lastSecondOutputPeak / s.lastSecondInputPeak, 1.0f, 0.01f);

    const auto d = process (processor, fs, drumBurst, 2.0);
    EXPECT_TRUE (d.finite);
    EXPECT_NEAR (d.outputPeak, d.inputPeak, 0.05f * d.inputPeak);
}

TEST_P (CorvaneAudio, CompressingSettingsReduceByTheStaticCurve)
{
    const double fs = GetParam();
    set (processor, "Threshold", "-20 dB");
    set (processor, "Ratio", "4:1");
    set (processor, "Knee", "100");
    set (processor, "Attack", "0.5 ms");

    // Hilbert detector: a steady sine of amplitude 0.5 reads 0.25 (-12.04 dB), 7.96 dB
    // over the threshold; at 4:1 the gain is -5.97 dB.
    const auto s = process (processor, fs, sine, 2.0);
    EXPECT_TRUE (s.finite);
    // The first second is left out so that the gain can settle.
    const double gainDb = 20.0 * std::log10 (s.lastSecondOutputPeak / s.lastSecondInputPeak);
    EXPECT_NEAR (gainDb, (20.0 * std::log10 (0.25) + 20.0) * (1.0 / 4.0 - 1.0), 0.05);

    // The detector's allpass chains delay a 60 Hz hit's envelope by some milliseconds, so
    // the first peak of a hit passes; its body is turned down.
    const auto d = process (processor, fs, drumBurst, 3.0);
    EXPECT_TRUE (d.finite);
    const double energyRatio = d.lastSecondOutputEnergy / d.lastSecondInputEnergy;
    // The two bounds correspond to a loss of about 3 dB and 13 dB.
    EXPECT_LT (energyRatio, 0.5);
    EXPECT_GT (energyRatio, 0.05);
    EXPECT_LE (d.lastSecondOutputPeak, d.lastSecondInputPeak);
}

TEST_P (CorvaneAudio, EveryFactoryProgramGivesFiniteBoundedOutput)
{
    const double fs = GetParam();
    processor.clearProgramGuards();
    for (int program = 0; program < processor.getNumPrograms(); ++program)
    {
        processor.setCurrentProgram (program);
        for (const Signal& signal : { Signal (sine), Signal (drumBurst), Signal (silence) })
        {
            // Half a second holds one complete drum hit. The 1e-3 floor below leaves silence a
            // limit of 0.004 instead of zero.
            const auto run = process (processor, fs, signal, 0.5);
            EXPECT_TRUE (run.finite) << processor.getProgramName (program);
            // Make-up gain tops out at +36 dB; these programs use far less.
            EXPECT_LE (run.outputPeak, 4.0f * std::max (run.inputPeak, 1e-3f)) << processor.getProgramName (program);
        }
    }
}

INSTANTIATE_TEST_SUITE_P (SampleRates, CorvaneAudio, testing::Values (44100.0, 48000.0, 96000.0),
                          [] (const auto& rate) { return std::to_string ((int) rate.param); });
