/*
 * Presents a run of 64-bit floats as a stream of 32-bit floats in the same byte order, converting
 * samples as they are read. setPosition only records a clamped offset in the narrowed bytes; read
 * turns it into a sample number, and narrowed seeks the source afresh for each sample.
 */
#include "narrowed_stream.h"

#include <cstring>

namespace Quill::Render
{
NarrowedStream::NarrowedStream (std::unique_ptr<juce::InputStream> sourceStream, juce::int64 first, juce::int64 count,
                                bool little)
    : source (std::move (sourceStream))
    , start (first)
    , samples (count)
    , littleEndian (little)
{
}

bool NarrowedStream::setPosition (juce::int64 newPosition)
{
    position = juce::jlimit<juce::int64> (0, getTotalLength(), newPosition);
    return true;
}

float NarrowedStream::narrowed (juce::int64 sample)
{
    juce::uint64 bits = 0;
    // A sample the source cannot deliver becomes silence, and read still counts its bytes as
    // delivered.
    if (! source->setPosition (start + sample * 8) || source->read (&bits, 8) != 8)
        return 0.0f;
    bits = littleEndian ? juce::ByteOrder::swapIfBigEndian (bits) : juce::ByteOrder::swapIfLittleEndian (bits);
    double value = 0.0;
    std::memcpy (&value, &bits, 8);
    return (float) value;
}

// Whole samples are converted and sent in the byte order the header names; a read that
// starts or ends inside a sample takes its bytes from the converted sample.
int NarrowedStream::read (void* destination, int bytes)
{
    auto* out = static_cast<char*> (destination);
    int done = 0;
    while (done < bytes && position < getTotalLength())
    {
        // At position 10 this gives sample 2 and byte 2 within it: the first pass takes at most
        // two bytes, and later passes start on whole samples.
        const auto sample = position / 4;
        const auto within = (int) (position % 4);
        auto bits = juce::uint32 {};
        const float value = narrowed (sample);
        std::memcpy (&bits, &value, 4);
        bits = littleEndian ? juce::ByteOrder::swapIfBigEndian (bits) : juce::ByteOrder::swapIfLittleEndian (bits);
        const int take = std::min (4 - within, bytes - done);
        std::memcpy (out + done, reinterpret_cast<const char*> (&bits) + within, (size_t) take);
        done += take;
        position += take;
    }
    return done;
}
} // namespace Quill::Render
