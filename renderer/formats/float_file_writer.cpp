/*
 * Sends a ready-made header from the constructor, then turns each block of per-channel samples
 * into interleaved bytes of the file's width and order and writes them in one go. Both public
 * write methods share writeFrames. A failed write is remembered in `failed`, and later blocks are
 * then refused without touching the stream.
 */
#include "float_file_writer.h"

#include <cstring>

namespace Quill::Render
{
namespace
{
    template <typename Bits, typename Value>
    void put (char* destination, Value value, bool littleEndian)
    {
        Bits bits {};
        std::memcpy (&bits, &value, sizeof bits);
        // The swap works on integer bits, since a byte-swapped value is no longer a meaningful
        // float.
        bits = littleEndian ? juce::ByteOrder::swapIfBigEndian (bits) : juce::ByteOrder::swapIfLittleEndian (bits);
        std::memcpy (destination, &bits, sizeof bits);
    }
} // namespace

FloatFileWriter::FloatFileWriter (juce::OutputStream* destination, const juce::String& name, double rate, int channels,
                                  int bits, bool little, const juce::MemoryBlock& header)
    : juce::AudioFormatWriter (destination, name, rate, (unsigned int) channels, (unsigned int) bits)
    , littleEndian (little)
{
    usesFloatingPointData = true;
    // An empty header means none could be made, so the writer starts out failed and writes
    // nothing.
    failed = header.isEmpty() || ! output->write (header.getData(), header.getSize());
}

template <typename Sample>
bool FloatFileWriter::writeFrames (const Sample* const* data, int numSamples)
{
    if (failed)
        return false;
    const auto sampleBytes = (size_t) bitsPerSample / 8;
    block.resize ((size_t) numSamples * numChannels * sampleBytes);
    char* at = block.data();
    for (int i = 0; i < numSamples; ++i)
        for (unsigned int c = 0; c < numChannels; ++c, at += sampleBytes)
        {
            // Floats widen exactly to 64 bits; doubles bound for a 32-bit file are rounded in the
            // other branch.
            if (sampleBytes == 8)
                put<juce::uint64> (at, (double) data[c][i], littleEndian);
            else
                put<juce::uint32> (at, (float) data[c][i], littleEndian);
        }
    failed = ! output->write (block.data(), block.size());
    return ! failed;
}

bool FloatFileWriter::write (const int** data, int numSamples)
{
    return writeFrames (reinterpret_cast<const float* const*> (data), numSamples);
}

bool FloatFileWriter::writeDoubles (const double* const* data, int numSamples)
{
    return writeFrames (data, numSamples);
}
} // namespace Quill::Render
