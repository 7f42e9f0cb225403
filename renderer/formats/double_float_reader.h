#pragma once

#include "stream_layout.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

namespace Quill::Render
{
// 64-bit floating-point WAV or AIFC audio, which JUCE's decoders do not read: `frames`
// frames from the layout's first audio byte. A render in double precision takes them as
// they are (readDoubles); every other caller gets them rounded to 32-bit floats, as from
// any floating-point reader.
class DoubleFloatReader : public juce::AudioFormatReader
{
public:
    DoubleFloatReader (std::unique_ptr<juce::InputStream> source, const StreamLayout& layout, juce::int64 frames);

    bool readSamples (int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer,
                      juce::int64 startSampleInFile, int numSamples) override;

    // `numSamples` frames from `position`, one destination per channel of the file, with
    // silence past the end. False when the file cannot be read.
    bool readDoubles (double* const* destinations, juce::int64 position, int numSamples);

private:
    // Fills `interleaved` with `count` frames from `position`, in the machine's byte order.
    bool readFrames (juce::int64 position, int count);

    juce::int64 audioStart;
    bool littleEndian;
    std::vector<double> interleaved;
};
} // namespace Quill::Render
