#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <vector>

namespace Quill::Render
{
// Floating-point samples that JUCE's writers cannot write (AIFC's fl32 and fl64, 64-bit
// WAV), after a header made for the frame count known before the first sample: it goes
// out first, so a pipe gets the true sizes too.
class FloatFileWriter : public juce::AudioFormatWriter
{
public:
    FloatFileWriter (juce::OutputStream* destination, const juce::String& formatName, double sampleRate, int channels,
                     int bits, bool littleEndian, const juce::MemoryBlock& header);

    // `data` holds floats, as for any floating-point writer.
    bool write (const int** data, int numSamples) override;

    // Samples computed in double precision, kept as they are by a 64-bit file.
    bool writeDoubles (const double* const* data, int numSamples);
    bool keepsDoubles() const { return bitsPerSample == 64; }

private:
    template <typename Sample>
    bool writeFrames (const Sample* const* data, int numSamples);

    bool littleEndian;
    bool failed = false;
    std::vector<char> block;
};
} // namespace Quill::Render
