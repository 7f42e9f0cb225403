/*
 * Joins a block of memory and a range of another stream into one stream with positions from 0.
 * Each read takes what it can from the head and the rest from the source, so one call may cross
 * the seam.
 */
#include "spliced_stream.h"

namespace Quill::Render
{
SplicedStream::SplicedStream (juce::MemoryBlock headBytes, std::unique_ptr<juce::InputStream> sourceStream,
                              juce::int64 startInSource, juce::int64 lengthInSource)
    : head (std::move (headBytes))
    , source (std::move (sourceStream))
    , start (startInSource)
    , length (lengthInSource)
{
}

juce::int64 SplicedStream::getTotalLength()
{
    return (juce::int64) head.getSize() + length;
}

bool SplicedStream::isExhausted()
{
    return position >= getTotalLength();
}

juce::int64 SplicedStream::getPosition()
{
    return position;
}

bool SplicedStream::setPosition (juce::int64 newPosition)
{
    position = juce::jlimit<juce::int64> (0, getTotalLength(), newPosition);
    return true;
}

int SplicedStream::read (void* destination, int bytes)
{
    auto* out = static_cast<char*> (destination);
    const auto headBytes = (juce::int64) head.getSize();
    int done = 0;
    if (position < headBytes)
    {
        done = (int) std::min<juce::int64> (std::max (bytes, 0), headBytes - position);
        std::memcpy (out, static_cast<const char*> (head.getData()) + position, (size_t) done);
        position += done;
    }

    const auto wanted = (int) std::min<juce::int64> (bytes - done, getTotalLength() - position);
    // The source is placed anew for each read, so its own position does not matter. With a 44-byte
    // head and a `start` of 100, position 50 is byte 106 of the source.
    if (wanted > 0 && source->setPosition (start + position - headBytes))
    {
        const int got = std::max (0, source->read (out + done, wanted));
        position += got;
        done += got;
    }
    return done;
}
} // namespace Quill::Render
