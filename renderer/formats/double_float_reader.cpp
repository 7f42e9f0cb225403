/*
 * Serves interleaved 64-bit floats from a stream, one channel at a time, starting at the byte
 * offset the layout gives. Both public reads go through readFrames, which loads a run of frames
 * into the shared buffer `interleaved` and puts it in machine byte order; readSamples then rounds
 * to float, while readDoubles copies the values unchanged. Each read moves the stream and
 * overwrites that buffer, so calls on one reader must not overlap.
 */
#include "double_float_reader.h"

#include <algorithm>
#include <cstring>

namespace Quill::Render
{
DoubleFloatReader::DoubleFloatReader (std::unique_ptr<juce::InputStream> source, const StreamLayout& layout,
                                      juce::int64 frames)
    : juce::AudioFormatReader (source.release(),
                               layout.container == StreamLayout::Container::wav ? "WAV file" : "AIFF file")
    , audioStart (layout.audioStart)
    , littleEndian (layout.littleEndian)
{
    sampleRate = layout.sampleRate;
    bitsPerSample = 64;
    lengthInSamples = frames;
    numChannels = (unsigned int) layout.channels;
    usesFloatingPointData = true;
}

bool DoubleFloatReader::readFrames (juce::int64 position, int count)
{
    const auto samples = (size_t) count * numChannels;
    // The buffer only grows, so after a longer read its tail holds stale samples; callers must
    // stay within the `count` frames they asked for.
    interleaved.resize (std::max (interleaved.size(), samples));
    const auto bytes = (int) (samples * sizeof (double));
    // In a stereo file, frame 100 starts 1600 bytes after audioStart. A short read counts as a
    // failure.
    if (! input->setPosition (audioStart + position * numChannels * (juce::int64) sizeof (double))
        || input->read (interleaved.data(), bytes) != bytes)
        return false;
    for (size_t i = 0; i < samples; ++i)
    {
        juce::uint64 bits = 0;
        std::memcpy (&bits, &interleaved[i], sizeof bits);
        bits = littleEndian ? juce::ByteOrder::swapIfBigEndian (bits) : juce::ByteOrder::swapIfLittleEndian (bits);
        std::memcpy (&interleaved[i], &bits, sizeof bits);
    }
    return true;
}

bool DoubleFloatReader::readSamples (int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer,
                                     juce::int64 startSampleInFile, int numSamples)
{
    // This zeroes what lies past the end and lowers numSamples to the frames left, which can be
    // zero or negative.
    clearSamplesBeyondAvailableLength (destChannels, numDestChannels, startOffsetInDestBuffer, startSampleInFile,
                                       numSamples, lengthInSamples);
    if (numSamples <= 0)
        return true;
    if (! readFrames (startSampleInFile, numSamples))
        return false;
    for (int c = 0; c < numDestChannels; ++c)
    {
        if (destChannels[c] == nullptr)
            continue;
        // The int pointers really address floats, because usesFloatingPointData is set.
        auto* floats = reinterpret_cast<float*> (destChannels[c]) + startOffsetInDestBuffer;
        for (int i = 0; i < numSamples; ++i)
            floats[i] = (float) interleaved[(size_t) i * numChannels + (size_t) c];
    }
    return true;
}

bool DoubleFloatReader::readDoubles (double* const* destinations, juce::int64 position, int numSamples)
{
    // With 1000 frames in the file, a request for 256 at 900 gives 100 here, and one at 1200 gives
    // 0 and reads nothing.
    const auto available = (int) juce::jlimit<juce::int64> (0, numSamples, lengthInSamples - position);
    if (available > 0 && ! readFrames (position, available))
        return false;
    for (unsigned int c = 0; c < numChannels; ++c)
    {
        for (int i = 0; i < available; ++i)
            destinations[c][i] = interleaved[(size_t) i * numChannels + c];
        std::fill (destinations[c] + available, destinations[c] + numSamples, 0.0);
    }
    return true;
}
} // namespace Quill::Render
