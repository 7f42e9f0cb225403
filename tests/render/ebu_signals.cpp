/*
 * Describes sine test signals with the loudness, loudness range or true peak expected of each, and
 * turns a description into samples. The tables hold no audio: a case's signal goes through render
 * at a chosen rate before it can be measured.
 */
#include "ebu_signals.h"

#include <cmath>

namespace RenderTest
{
juce::AudioBuffer<float> render (const EbuSignal& signal, double sampleRate)
{
    // Segments are rounded one by one, as in the fill loop, so that loop ends exactly at total.
    int total = 0;
    for (const auto& segment : signal.segments)
        total += (int) std::lround (segment.seconds * sampleRate);
    juce::AudioBuffer<float> buffer (signal.channels, total);

    const double phase = juce::degreesToRadians (signal.phaseDegrees);
    const double step = juce::MathConstants<double>::twoPi * signal.frequency / sampleRate;
    // Runs on across segments, so the sine keeps its phase where the amplitude changes.
    int index = 0;
    for (const auto& segment : signal.segments)
    {
        const double amplitude = juce::Decibels::decibelsToGain (segment.peakDbfs, -1000.0);
        const int end = index + (int) std::lround (segment.seconds * sampleRate);
        for (; index < end; ++index)
            for (int c = 0; c < signal.channels; ++c)
                buffer.setSample (c, index, (float) (amplitude * std::sin (phase + step * index)));
    }

    const int fade = std::min (total, (int) std::lround (signal.fadeInSeconds * sampleRate));
    for (int i = 0; i < fade; ++i)
    {
        const auto gain = (float) (0.5 - 0.5 * std::cos (juce::MathConstants<double>::pi * i / fade));
        for (int c = 0; c < signal.channels; ++c)
            buffer.setSample (c, i, buffer.getSample (c, i) * gain);
    }
    return buffer;
}

// Quiet parts must be gated out: in 3341-3, averaging all 80 s would give about -24.2, not -23.
// Mono cases expect the stereo figure, although one channel carries 3 dB less summed power.
std::vector<LoudnessCase> loudnessCases()
{
    return {
        { { "3341-1", 2, 1000.0, 0.0, { { -23.0, 20.0 } } }, -23.0 },
        { { "3341-2", 2, 1000.0, 0.0, { { -33.0, 20.0 } } }, -33.0 },
        { { "3341-3", 2, 1000.0, 0.0, { { -36.0, 10.0 }, { -23.0, 60.0 }, { -36.0, 10.0 } } }, -23.0 },
        { { "3341-4",
            2,
            1000.0,
            0.0,
            { { -72.0, 10.0 }, { -36.0, 10.0 }, { -23.0, 60.0 }, { -36.0, 10.0 }, { -72.0, 10.0 } } },
          -23.0 },
        { { "3341-5", 2, 1000.0, 0.0, { { -26.0, 20.0 }, { -20.0, 20.1 }, { -26.0, 20.0 } } }, -23.0 },
        { { "3341-1 mono", 1, 1000.0, 0.0, { { -23.0, 20.0 } } }, -23.0 },
        { { "3341-2 mono", 1, 1000.0, 0.0, { { -33.0, 20.0 } } }, -33.0 },
    };
}

// In 3342-4 the range is -20 minus -35, or 15; counting the -50 parts would widen it.
std::vector<RangeCase> rangeCases()
{
    return {
        { { "3342-1", 2, 1000.0, 0.0, { { -20.0, 20.0 }, { -30.0, 20.0 } } }, 10.0 },
        { { "3342-2", 2, 1000.0, 0.0, { { -20.0, 20.0 }, { -15.0, 20.0 } } }, 5.0 },
        { { "3342-3", 2, 1000.0, 0.0, { { -40.0, 20.0 }, { -20.0, 20.0 } } }, 20.0 },
        { { "3342-4",
            2,
            1000.0,
            0.0,
            { { -50.0, 20.0 }, { -35.0, 20.0 }, { -20.0, 20.0 }, { -35.0, 20.0 }, { -50.0, 20.0 } } },
          15.0 },
    };
}

std::vector<TruePeakCase> truePeakCases()
{
    // The phases depend on this rate: a quarter of it at 45 degrees puts samples at 0.707 of the
    // crest, so the sample peak reads 3 dB low.
    constexpr double rate = 48000.0, fade = 0.01;
    return {
        { { "3341-15", 2, rate / 4.0, 0.0, { { -6.0, 1.0 } }, fade }, -6.0 },
        { { "3341-16", 2, rate / 4.0, 45.0, { { -6.0, 1.0 } }, fade }, -6.0 },
        { { "3341-17", 2, rate / 6.0, 60.0, { { -6.0, 1.0 } }, fade }, -6.0 },
        { { "3341-18", 2, rate / 8.0, 67.5, { { -6.0, 1.0 } }, fade }, -6.0 },
        { { "3341-19", 2, rate / 4.0, 45.0, { { 3.0, 1.0 } }, fade }, 3.0 },
    };
}
} // namespace RenderTest
