// WAV and RF64: the fmt chunk, the data chunk and the frame counts of fact and ds64.

#include "stream_layout.h"

#include <algorithm>
#include <limits>

namespace Quill::Render
{
namespace
{
    constexpr int pcmCode = 1, floatCode = 3, extensibleCode = 0xfffe;
    constexpr juce::int64 noCount = -1;

    struct WavFormat
    {
        bool found = false;
        int channels = 0;
        juce::uint32 rate = 0;
        int bits = 0;
        bool floatingPoint = false;
        juce::int64 channelMask = -1; // extensible only
    };

    // What precedes the data chunk, besides fmt: the frame counts some writers add.
    struct FrameCounts
    {
        juce::int64 ds64DataBytes = noCount; // RF64 only: the data's real size
        juce::int64 ds64Frames = noCount;
        juce::int64 factFrames = noCount;
    };

    juce::int64 fromUnsigned (juce::uint64 value)
    {
        return (juce::int64) std::min<juce::uint64> (value, (juce::uint64) std::numeric_limits<juce::int64>::max());
    }

    // WAVE_FORMAT_EXTENSIBLE names PCM or float by a GUID: the code, then a fixed tail.
    int extensibleSubFormat (juce::InputStream& in, juce::uint32 length, juce::int64& channelMask)
    {
        static constexpr juce::uint8 guidTail[] = { 0x00, 0x00, 0x10, 0x00, 0x80, 0x00,
                                                    0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71 };
        if (length < 40)
            throw HeaderProblem ("the extensible fmt chunk is too short");
        in.skipNextBytes (4); // extension size, valid bits
        channelMask = (juce::uint32) in.readInt();
        const auto code = (juce::uint32) in.readInt();
        juce::uint8 tail[sizeof (guidTail)] {};
        in.read (tail, sizeof (tail));
        const bool known = std::memcmp (tail, guidTail, sizeof (tail)) == 0 && (code == pcmCode || code == floatCode);
        if (! known)
            throw HeaderProblem ("an extensible format other than PCM or floating point");
        return (int) code;
    }

    void checkBits (const WavFormat& format)
    {
        const int b = format.bits;
        if (format.floatingPoint ? b != 32 && b != 64 : (b != 8 && b != 16 && b != 24 && b != 32))
            throw HeaderProblem (juce::String (b) + (format.floatingPoint ? "-bit floating-point" : "-bit PCM")
                                 + " samples; WAV is read as 8, 16, 24 or 32-bit PCM or 32 or 64-bit floating point");
    }

    WavFormat readFmt (juce::InputStream& in, juce::uint32 length)
    {
        if (length < 16)
            throw HeaderProblem ("the fmt chunk is too short");
        WavFormat format { true };
        int code = (juce::uint16) in.readShort();
        format.channels = (juce::uint16) in.readShort();
        format.rate = (juce::uint32) in.readInt();
        in.skipNextBytes (6); // bytes per second, block alignment: both follow from the rest
        format.bits = (juce::uint16) in.readShort();
        if (code == extensibleCode)
            code = extensibleSubFormat (in, length, format.channelMask);
        if (code != pcmCode && code != floatCode)
            throw HeaderProblem ("format code 0x" + juce::String::toHexString (code).paddedLeft ('0', 4)
                                 + ", neither PCM nor floating point");
        format.floatingPoint = code == floatCode;
        return format;
    }

    // RF64 keeps the sizes that do not fit 32 bits in a ds64 chunk right after WAVE.
    // Moves `position` past it.
    FrameCounts readDs64 (juce::InputStream& in, juce::int64 fileSize, juce::int64& position)
    {
        in.setPosition (position);
        const auto id = (juce::uint32) in.readInt();
        const auto length = (juce::uint32) in.readInt();
        if (id != fourCC ("ds64") || length < 28)
            throw HeaderProblem ("an RF64 file without a ds64 chunk");
        if (position + 8 + length > fileSize)
            throw HeaderProblem (runsPastEnd ("the ds64 chunk"));
        position += 8 + length + (length & 1);
        in.skipNextBytes (8); // the RIFF size: the chunks are found without it
        FrameCounts counts;
        counts.ds64DataBytes = fromUnsigned ((juce::uint64) in.readInt64());
        counts.ds64Frames = fromUnsigned ((juce::uint64) in.readInt64());
        return counts;
    }

    StreamLayout layoutOf (const WavFormat& format, const FrameCounts& counts, juce::int64 dataStart,
                           juce::int64 dataBytes, juce::int64 fileSize, bool streamed)
    {
        if (! format.found)
            throw HeaderProblem ("no fmt chunk before the data chunk");
        StreamLayout layout;
        layout.container = StreamLayout::Container::wav;
        layout.channels = format.channels;
        layout.channelMask = format.channelMask;
        layout.sampleRate = format.rate;
        layout.bitsPerSample = format.bits;
        layout.floatingPoint = format.floatingPoint;
        checkChannelsAndRate (layout);
        checkBits (format);

        const int frameBytes = layout.bytesPerFrame();
        layout.audioStart = dataStart;
        layout.headerFrames = dataBytes / frameBytes;
        layout.framesHeld = std::max<juce::int64> (0, fileSize - dataStart) / frameBytes;
        if (streamed)
        {
            // The fact chunk of such a file holds a placeholder as well.
            layout.headerFrames = layout.framesHeld;
            layout.streamedNote = streamedSizeNote ("data", (juce::uint32) dataBytes);
            layout.claim (layout.framesHeld, "the data chunk");
            return layout;
        }
        layout.claim (layout.headerFrames, "the data chunk");
        layout.claim (counts.factFrames, "the fact chunk");
        layout.claim (counts.ds64Frames, "the ds64 chunk");
        return layout;
    }
    // An empty data chunk followed by another chunk is no stream's header: what follows
    // it is not audio, and nothing says where the audio is.
    void refuseChunkAfterEmptyData (juce::InputStream& in, juce::int64 body, juce::int64 fileSize)
    {
        if (body + 8 > fileSize)
            return;
        in.setPosition (body);
        const auto id = (juce::uint32) in.readInt();
        const auto length = (juce::uint32) in.readInt();
        bool printable = true;
        for (int shift = 0; shift < 32; shift += 8)
            printable = printable && juce::CharacterFunctions::isPrintable ((juce::juce_wchar) ((id >> shift) & 0xff));
        if (printable && body + 8 + length <= fileSize)
            throw HeaderProblem ("the data chunk declares 0 bytes and the " + chunkName (id) + " chunk follows it");
    }
} // namespace

// Walks the chunks up to the data chunk. The RIFF size is not needed for that, and is
// often wrong (0 or -1 in recordings that never finished), so it is not read.
StreamLayout readWavLayout (juce::InputStream& in)
{
    const auto fileSize = in.getTotalLength();
    in.setPosition (0);
    const bool rf64 = (juce::uint32) in.readInt() == fourCC ("RF64");
    juce::int64 position = 12; // after RIFF, its size and WAVE
    FrameCounts counts = rf64 ? readDs64 (in, fileSize, position) : FrameCounts {};
    WavFormat format;

    while (position + 8 <= fileSize)
    {
        in.setPosition (position);
        const auto id = (juce::uint32) in.readInt();
        const auto length = (juce::uint32) in.readInt();
        const auto body = position + 8;
        if (id == fourCC ("data"))
        {
            const bool streamed = ! rf64 && isStreamedSize (length, body, fileSize);
            if (streamed && length == 0)
                refuseChunkAfterEmptyData (in, body, fileSize);
            return layoutOf (format, counts, body, rf64 ? counts.ds64DataBytes : length, fileSize, streamed);
        }

        if (body + length > fileSize)
            throw HeaderProblem (runsPastEnd ("the " + chunkName (id) + " chunk") + " before any data chunk");
        if (id == fourCC ("fmt "))
        {
            if (format.found)
                throw HeaderProblem ("two fmt chunks");
            format = readFmt (in, length);
        }
        else if (id == fourCC ("fact") && length >= 4)
        {
            counts.factFrames = (juce::uint32) in.readInt();
        }
        position = body + length + (length & 1);
    }
    throw HeaderProblem ("no data chunk");
}

juce::MemoryBlock plainWavHeader (const StreamLayout& layout, juce::int64 frames)
{
    const int frameBytes = layout.bytesPerFrame();
    const auto dataBytes = frames * frameBytes;
    const bool rf64 = dataBytes > 0xffffffffLL - 80; // beyond what 32-bit sizes hold

    juce::MemoryOutputStream out;
    out.write (rf64 ? "RF64" : "RIFF", 4);
    out.writeInt (rf64 ? -1 : (int) (36 + dataBytes));
    out.write ("WAVE", 4);
    if (rf64)
    {
        out.write ("ds64", 4);
        out.writeInt (28);
        out.writeInt64 (72 + dataBytes); // RIFF size
        out.writeInt64 (dataBytes);
        out.writeInt64 (frames);
        out.writeInt (0); // no table of other sizes
    }
    out.write ("fmt ", 4);
    out.writeInt (16);
    out.writeShort ((short) (layout.floatingPoint ? floatCode : pcmCode));
    out.writeShort ((short) layout.channels);
    out.writeInt ((int) layout.sampleRate);
    out.writeInt ((int) layout.sampleRate * frameBytes);
    out.writeShort ((short) frameBytes);
    out.writeShort ((short) layout.bitsPerSample);
    out.write ("data", 4);
    out.writeInt (rf64 ? -1 : (int) dataBytes);
    return out.getMemoryBlock();
}
namespace
{
    bool describesTheAudio (juce::uint32 id)
    {
        return id == fourCC ("bext") || id == fourCC ("iXML") || id == fourCC ("LIST") || id == fourCC ("cue ")
            || id == fourCC ("smpl") || id == fourCC ("inst") || id == fourCC ("acid");
    }
} // namespace

juce::MemoryBlock wavDescriptionChunks (juce::InputStream& in, const StreamLayout& layout)
{
    constexpr juce::uint32 largestKept = 1 << 20; // far beyond any real description
    const auto fileSize = in.getTotalLength();
    const auto dataEnd = layout.audioStart + layout.headerFrames * layout.bytesPerFrame();
    juce::MemoryOutputStream chunks;
    for (juce::int64 position = 12; position + 8 <= fileSize;)
    {
        in.setPosition (position);
        const auto id = (juce::uint32) in.readInt();
        const auto length = (juce::uint32) in.readInt();
        const auto body = position + 8;
        if (body == layout.audioStart) // the data chunk, whose size may be a placeholder
        {
            position = dataEnd + (dataEnd & 1);
            continue;
        }
        if (id == fourCC ("ds64") || body + length > fileSize)
        {
            position = body + length + (length & 1);
            continue;
        }
        if (describesTheAudio (id) && length <= largestKept)
        {
            chunks.writeInt ((int) id);
            chunks.writeInt ((int) length);
            chunks.writeFromInputStream (in, length);
            if ((length & 1) != 0)
                chunks.writeByte (0);
        }
        position = body + length + (length & 1);
    }

    // RIFF, fmt, an empty data chunk; JUCE's reader stops at 32-bit floats, and the fmt
    // only lets it read the chunks.
    auto readable = layout;
    readable.bitsPerSample = std::min (readable.bitsPerSample, 32);
    auto plain = plainWavHeader (readable, 0);
    juce::MemoryOutputStream out;
    out.write (plain.getData(), plain.getSize() - 8);
    out << chunks.getMemoryBlock();
    out.write ("data", 4);
    out.writeInt (0);
    auto block = out.getMemoryBlock();
    const auto riffSize = juce::ByteOrder::swapIfBigEndian ((juce::uint32) (block.getSize() - 8));
    std::memcpy (static_cast<char*> (block.getData()) + 4, &riffSize, 4);
    return block;
}
} // namespace Quill::Render
