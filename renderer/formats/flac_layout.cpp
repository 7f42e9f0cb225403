// FLAC: STREAMINFO and where the audio frames start. How many frames the stream really
// holds is found by decoding it: see plainFlacHeader.

#include "stream_layout.h"

namespace Quill::Render
{
namespace
{
    constexpr juce::uint32 streamInfoBytes = 34;

    // Some taggers put an ID3v2 tag before "fLaC". Its size is four 7-bit bytes, and a
    // footer of 10 bytes may follow it.
    juce::int64 afterId3Tag (juce::InputStream& in)
    {
        juce::uint8 h[10] {};
        in.setPosition (0);
        in.read (h, sizeof (h));
        if (std::memcmp (h, "ID3", 3) != 0)
            return 0;
        juce::int64 size = 0;
        for (int i = 6; i < 10; ++i)
        {
            if ((h[i] & 0x80) != 0)
                throw HeaderProblem (unknownFormat());
            size = size << 7 | h[i];
        }
        return 10 + size + ((h[5] & 0x10) != 0 ? 10 : 0);
    }

    void readStreamInfo (StreamLayout& layout)
    {
        const auto& s = layout.flacStreamInfo;
        layout.sampleRate = s[10] << 12 | s[11] << 4 | s[12] >> 4;
        layout.channels = ((s[12] >> 1) & 7) + 1;
        layout.bitsPerSample = ((s[12] & 1) << 4 | s[13] >> 4) + 1;
        checkChannelsAndRate (layout);
        if (layout.bitsPerSample < 4)
            throw HeaderProblem (juce::String (layout.bitsPerSample) + "-bit samples; FLAC has 4 to 32");

        const juce::int64 total =
            (juce::int64) (s[13] & 0x0f) << 32 | (juce::int64) juce::ByteOrder::bigEndianInt (&s[14]);
        layout.claim (total, "STREAMINFO");
    }

    // Skips the metadata blocks after STREAMINFO; returns where the first frame starts.
    juce::int64 endOfMetadata (juce::InputStream& in, juce::int64 position, bool last, juce::int64 fileSize)
    {
        while (! last)
        {
            if (position + 4 > fileSize)
                throw HeaderProblem (runsPastEnd ("the metadata"));
            in.setPosition (position);
            const auto header = (juce::uint32) in.readIntBigEndian();
            last = (header >> 31) != 0;
            position += 4 + (header & 0xffffff);
            if (position > fileSize)
                throw HeaderProblem (runsPastEnd ("a metadata block"));
        }
        return position;
    }
} // namespace

StreamLayout readFlacLayout (juce::InputStream& in)
{
    const auto fileSize = in.getTotalLength();
    const auto start = afterId3Tag (in);
    in.setPosition (start);
    if ((juce::uint32) in.readInt() != fourCC ("fLaC"))
        throw HeaderProblem (unknownFormat());

    const auto header = (juce::uint32) in.readIntBigEndian(); // last-block flag, type, length
    if (((header >> 24) & 0x7f) != 0 || (header & 0xffffff) != streamInfoBytes)
        throw HeaderProblem ("no STREAMINFO block at the start");

    StreamLayout layout;
    layout.container = StreamLayout::Container::flac;
    if (in.read (layout.flacStreamInfo.data(), (int) streamInfoBytes) != (int) streamInfoBytes)
        throw HeaderProblem (runsPastEnd ("STREAMINFO"));
    readStreamInfo (layout);

    layout.audioStart = endOfMetadata (in, start + 8 + streamInfoBytes, (header >> 31) != 0, fileSize);
    layout.framesHeld = mostFlacFramesIn (fileSize - layout.audioStart);
    layout.heldIsExact = false;
    return layout;
}

// STREAMINFO alone, as the last metadata block, with a total of 0 ("unknown"): the
// decoder then counts the frames by decoding them all, and reads no other metadata.
juce::MemoryBlock plainFlacHeader (const StreamLayout& layout)
{
    auto info = layout.flacStreamInfo;
    info[13] &= 0xf0; // the total's top four bits
    std::fill (info.begin() + 14, info.begin() + 18, (juce::uint8) 0);

    juce::MemoryOutputStream out;
    out.write ("fLaC", 4);
    out.writeIntBigEndian ((int) (0x80000000u | streamInfoBytes));
    out.write (info.data(), info.size());
    return out.getMemoryBlock();
}
} // namespace Quill::Render
