/*
 * Recognises a file's container by its first bytes and hands the stream to that container's
 * reader, or throws HeaderProblem. plainHeader() goes the other way, choosing the function that
 * makes a decoder's header from the layout. The remaining functions are the checks and message
 * texts that the readers share.
 */
#include "stream_layout.h"

#include <algorithm>
#include <cmath>

namespace Quill::Render
{
namespace
{
    bool hasAt (const char (&head)[12], int offset, const char* magic, size_t length = 4)
    {
        return std::memcmp (head + offset, magic, length) == 0;
    }

    // Whole hertz without a fraction or an exponent, as headers give them.
    juce::String hertzText (double rate)
    {
        // The bound keeps the cast within the range of 64 bits.
        const bool whole = rate == std::floor (rate) && std::abs (rate) < 1.0e15;
        return (whole ? juce::String ((juce::int64) rate) : juce::String (rate)) + " Hz";
    }
} // namespace

juce::String runsPastEnd (const juce::String& what)
{
    return what + " runs past the end of the file";
}

// Only the values writers are known to leave: any other size that runs past the end is
// a damaged header, judged as such.
bool isStreamedSize (juce::uint32 size, juce::int64 body, juce::int64 fileSize)
{
    static constexpr juce::uint32 placeholders[] = {
        0xffffffff, 0x7fffffff, // the largest sizes, unsigned and signed
        0x7ffff000,             // sox's WAV data chunk
        0x7f000008,             // sox's AIFF SSND chunk
    };
    // A size of 0 at the very end of the file is a truly empty chunk, not a streamed one.
    if (size == 0)
        return body < fileSize;
    // A listed value that fits the file is taken as a real size. The sum is made in 64 bits, where
    // it cannot wrap.
    return std::find (std::begin (placeholders), std::end (placeholders), size) != std::end (placeholders)
        && body + (juce::int64) size > fileSize;
}

juce::String streamedSizeNote (const juce::String& chunk, juce::uint32 size)
{
    return "streamed: the " + chunk + " chunk's size is 0x"
        + juce::String::toHexString ((juce::int64) size).toUpperCase()
        + ", a writer's placeholder; the audio is read to the end of the file";
}

juce::String chunkName (juce::uint32 id)
{
    juce::String name;
    for (int shift = 0; shift < 32; shift += 8)
    {
        // The lowest byte is the first character, as readInt() reads little-endian: 0x20746d66
        // gives 'fmt '.
        const auto c = (char) ((id >> shift) & 0xff);
        if (c < 0x20 || c > 0x7e)
            return "0x" + juce::String::toHexString ((juce::int64) id).paddedLeft ('0', 8);
        name += c;
    }
    return "'" + name + "'";
}

juce::String unknownFormat()
{
    return "not an audio file in a known format (WAV, AIFF, FLAC)";
}

void checkChannelsAndRate (const StreamLayout& layout)
{
    if (layout.channels < 1 || layout.channels > maxFileChannels)
        throw HeaderProblem (juce::String (layout.channels) + " channels; the compressor takes 1 or 2");
    // Written as a negated range so that a NaN rate, which fails both comparisons, is refused too.
    if (! (layout.sampleRate >= lowestSampleRate && layout.sampleRate <= highestSampleRate))
        throw HeaderProblem ("sample rate " + hertzText (layout.sampleRate) + "; the renderer takes "
                             + juce::String ((int) lowestSampleRate) + " to " + hertzText (highestSampleRate));
}

juce::int64 mostFlacFramesIn (juce::int64 bytes)
{
    constexpr juce::int64 smallestFrameBytes = 9, largestBlock = 65536;
    // Only whole smallest frames count: 90 bytes give 10 * 65536 = 655360, and fewer than 9 give
    // 0.
    return std::max<juce::int64> (0, bytes) / smallestFrameBytes * largestBlock;
}

StreamLayout readStreamLayout (juce::InputStream& stream)
{
    // Zeroed, so that a file shorter than 12 bytes is compared against zeros and not against
    // leftover memory.
    char head[12] {};
    stream.setPosition (0);
    stream.read (head, sizeof (head));

    if ((hasAt (head, 0, "RIFF") || hasAt (head, 0, "RF64")) && hasAt (head, 8, "WAVE"))
        return readWavLayout (stream);
    if (hasAt (head, 0, "FORM") && (hasAt (head, 8, "AIFF") || hasAt (head, 8, "AIFC")))
        return readAiffLayout (stream);
    // An ID3 tag may stand before the FLAC marker, so a file starting with one goes to the FLAC
    // reader as well.
    if (hasAt (head, 0, "fLaC") || hasAt (head, 0, "ID3", 3))
        return readFlacLayout (stream);
    throw HeaderProblem (unknownFormat());
}

juce::MemoryBlock plainHeader (const StreamLayout& layout, juce::int64 frames)
{
    switch (layout.container)
    {
        case StreamLayout::Container::wav: return plainWavHeader (layout, frames);
        case StreamLayout::Container::aiff: return plainAiffHeader (layout, frames);
        // `frames` is not used here, as the FLAC header carries no total.
        case StreamLayout::Container::flac: return plainFlacHeader (layout);
    }
    return {};
}
} // namespace Quill::Render
