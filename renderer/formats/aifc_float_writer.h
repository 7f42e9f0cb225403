#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

namespace Quill::Render
{
// AIFC with 32-bit floating-point samples ("fl32"), which JUCE's AIFF writer cannot
// write: a float input named .aifc stays float. The header is written first, for the
// frame count known before the first sample, so a pipe gets the true sizes too.
class AifcFloatWriter : public juce::AudioFormatWriter
{
public:
    AifcFloatWriter (juce::OutputStream* destination, double sampleRate, int channels, juce::int64 frames);

    // `data` holds floats, as for any floating-point writer.
    bool write (const int** data, int numSamples) override;

private:
    juce::HeapBlock<juce::uint32> block;
    int blockFrames = 0;
    bool failed = false;
};
} // namespace Quill::Render
