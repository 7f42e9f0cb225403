#pragma once

#include "base_processor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <vector>

// The short render that a saved state is judged by: a fixed, seedless stereo signal with
// a stereo side chain at 48 kHz in blocks of 480, through a processor that has just
// restored the state. Bursts that rise and fall exercise attack and release; the side
// chain is keyed differently, so that "Ext SC" and the side-chain filters change the result.
namespace SavedStateRender
{
inline constexpr double sampleRate = 48000.0;
inline constexpr int blockSize = 480;
inline constexpr int numBlocks = 10;
inline constexpr int numFrames = blockSize * numBlocks;
// Every this many frames one output sample per channel is kept as the expectation.
inline constexpr int stride = 40;

inline double mainInput (int channel, int frame)
{
    const double t = frame / sampleRate;
    const double burst = (frame / 1200) % 2 == 0 ? 0.9 : 0.08;
    const double pi = juce::MathConstants<double>::pi;
    return burst * (channel == 0 ? std::sin (2.0 * pi * 220.0 * t) : 0.7 * std::sin (2.0 * pi * 331.0 * t + 0.4))
        + 0.05 * std::sin (2.0 * pi * 7100.0 * t);
}

inline double sideChainInput (int channel, int frame)
{
    const double t = frame / sampleRate;
    const double gate = (frame / 800) % 3 == 0 ? 0.8 : 0.02;
    const double pi = juce::MathConstants<double>::pi;
    return gate * std::sin (2.0 * pi * (channel == 0 ? 60.0 : 95.0) * t);
}

// The processor's parameter values, normalised, in the order of its parameter table.
inline std::vector<float> normalisedValues (Quill::BaseProcessor& processor)
{
    std::vector<float> values;
    values.reserve ((size_t) processor.numParameters);
    for (int k = 0; k < processor.numParameters; ++k)
        values.push_back (processor.parameterState.getParameter (processor.parameterIds[(size_t) k])->getValue());
    return values;
}

// Outputs 0 and 1, every `stride` frames, interleaved.
inline std::vector<float> render (juce::AudioProcessor& processor)
{
    processor.prepareToPlay (sampleRate, blockSize);
    juce::AudioBuffer<float> buffer (4, blockSize);
    juce::MidiBuffer midi;
    std::vector<float> kept;
    for (int b = 0; b < numBlocks; ++b)
    {
        for (int i = 0; i < blockSize; ++i)
        {
            const int frame = b * blockSize + i;
            for (int c = 0; c < 2; ++c)
            {
                buffer.setSample (c, i, (float) mainInput (c, frame));
                buffer.setSample (2 + c, i, (float) sideChainInput (c, frame));
            }
        }
        processor.processBlock (buffer, midi);
        for (int i = 0; i < blockSize; ++i)
            if ((b * blockSize + i) % stride == 0)
                for (int c = 0; c < 2; ++c)
                    kept.push_back (buffer.getSample (c, i));
    }
    return kept;
}
} // namespace SavedStateRender
