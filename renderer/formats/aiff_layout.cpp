// AIFF and AIFC: the COMM chunk, the SSND chunk and how the samples are coded.

#include "stream_layout.h"

#include <cmath>
#include <limits>

namespace Quill::Render
{
namespace
{
    // The COMM fields as read. The default compression stands for plain AIFF, whose COMM has no
    // compression field.
    struct Comm
    {
        bool found = false;
        int channels = 0;
        juce::uint32 frames = 0;
        int bits = 0;
        std::array<juce::uint8, 10> rate {};
        juce::uint32 compression = fourCC ("NONE");
    };

    struct Ssnd
    {
        bool found = false;
        // Position just after the chunk's ID and length. The audio starts at body + 8 + offset.
        juce::int64 body = 0;
        juce::uint32 length = 0;
        juce::uint32 offset = 0; // from the end of the chunk's own 8-byte header to the audio
    };

    // The 80-bit extended float: sign, 15-bit exponent biased by 16383, 64-bit mantissa
    // with its integer bit. Whole hertz, as the decoder takes it.
    double sampleRateOf (const std::array<juce::uint8, 10>& b)
    {
        juce::uint64 mantissa = 0;
        for (size_t i = 2; i < b.size(); ++i)
            mantissa = mantissa << 8 | b[i];
        const int exponent = (b[0] & 0x7f) << 8 | b[1];
        // The mantissa's top bit, 2^63, stands for 1, hence the extra 63. For 44100 the exponent
        // field is 16398 and the mantissa 44100 * 2^48, so the shift is 16398 - 16383 - 63 = -48
        // and the result 44100.
        const double magnitude = std::floor (std::ldexp ((double) mantissa, exponent - 16383 - 63));
        return (b[0] & 0x80) != 0 ? -magnitude : magnitude;
    }

    Comm readComm (juce::InputStream& in, juce::uint32 length, bool aifc)
    {
        // Channels, frames, bits and rate take 2 + 4 + 2 + 10 = 18 bytes; AIFC adds a 4-byte
        // compression code. The compression name after it is not read.
        if (length < (aifc ? 22u : 18u))
            throw HeaderProblem ("the COMM chunk is too short");
        Comm comm { true };
        // The cast through an unsigned type keeps a count above 32767 from turning negative.
        comm.channels = (juce::uint16) in.readShortBigEndian();
        comm.frames = (juce::uint32) in.readIntBigEndian();
        comm.bits = (juce::uint16) in.readShortBigEndian();
        in.read (comm.rate.data(), (int) comm.rate.size());
        if (aifc)
            comm.compression = (juce::uint32) in.readInt();
        return comm;
    }

    Ssnd readSsnd (juce::InputStream& in, juce::int64 body, juce::uint32 length, juce::int64 fileSize)
    {
        // This test comes first because length is unsigned: below 8, the length - 8 further down
        // would wrap to a huge number and let any offset through.
        if (length < 8)
            throw HeaderProblem ("the SSND chunk is too short");
        if (body + 8 > fileSize)
            throw HeaderProblem (runsPastEnd ("the SSND chunk's header"));
        const auto offset = (juce::uint32) in.readIntBigEndian();
        if (offset > length - 8)
            throw HeaderProblem ("the SSND chunk's offset points past its end");
        return { true, body, length, offset };
    }

    // Sets the byte order or the float flag from the compression code, then checks the depth
    // against it. A layout that comes back has a coding and depth that the rest of the reader
    // accepts.
    void applyCoding (StreamLayout& layout, juce::uint32 compression)
    {
        if (compression == fourCC ("sowt"))
            layout.littleEndian = true;
        else if (compression == fourCC ("fl32") || compression == fourCC ("FL32") || compression == fourCC ("fl64")
                 || compression == fourCC ("FL64"))
            layout.floatingPoint = true;
        else if (compression != fourCC ("NONE") && compression != fourCC ("twos"))
            throw HeaderProblem ("compression " + chunkName (compression)
                                 + "; AIFC is read uncompressed or as fl32 or fl64");

        // The depth rule depends on the float flag set just above: fl32 needs exactly 32 bits and
        // fl64 exactly 64, while integers may have 8, 16, 24 or 32.
        const int b = layout.bitsPerSample;
        const bool fl64 = compression == fourCC ("fl64") || compression == fourCC ("FL64");
        if (layout.floatingPoint ? b != (fl64 ? 64 : 32) : (b != 8 && b != 16 && b != 24 && b != 32))
            throw HeaderProblem (
                juce::String (b) + (layout.floatingPoint ? "-bit floating-point" : "-bit integer")
                + " samples; AIFF is read as 8, 16, 24 or 32-bit integers or 32 or 64-bit floating point");
    }

    StreamLayout layoutOf (const Comm& comm, const Ssnd& ssnd, juce::int64 fileSize)
    {
        StreamLayout layout;
        layout.container = StreamLayout::Container::aiff;
        layout.littleEndian = false;
        layout.channels = comm.channels;
        layout.sampleRate = sampleRateOf (comm.rate);
        layout.bitsPerSample = comm.bits;
        layout.aiffRate = comm.rate;
        checkChannelsAndRate (layout);
        applyCoding (layout, comm.compression);

        const int frameBytes = layout.bytesPerFrame();
        // readSsnd has made sure that length is at least 8 + offset, so the subtraction cannot
        // wrap. A length of 808 with offset 0 and 4-byte frames gives 200 frames; a partial frame
        // at the end is dropped. applyCoding has to run first, as it refuses a depth of 0.
        const auto ssndFrames = (juce::int64) (ssnd.length - 8 - ssnd.offset) / frameBytes;
        layout.audioStart = ssnd.body + 8 + ssnd.offset;
        layout.headerFrames = std::min<juce::int64> (comm.frames, ssndFrames);
        // The offset may put the audio's start beyond the end of the file; the frames held are
        // then 0, not negative.
        layout.framesHeld = std::max<juce::int64> (0, fileSize - layout.audioStart) / frameBytes;
        // COMM's frame count is a placeholder too in a header its writer could not come back to.
        if (ssnd.offset == 0 && isStreamedSize (ssnd.length, ssnd.body, fileSize))
        {
            // The size in the header means nothing here, so the length comes from the bytes that
            // the file really has.
            layout.headerFrames = layout.framesHeld;
            layout.streamedNote = streamedSizeNote ("SSND", ssnd.length);
            layout.claim (layout.framesHeld, "the SSND chunk");
        }
        else
        {
            layout.claim (comm.frames, "the COMM chunk");
            layout.claim (ssndFrames, "the SSND chunk");
        }

        // The decoder counts the FORM's size in a signed 32-bit number.
        if (std::min (layout.headerFrames, layout.framesHeld) * frameBytes > std::numeric_limits<int>::max() - 64)
            throw HeaderProblem ("more than 2 GB of AIFF audio");
        return layout;
    }
} // namespace

// Walks the chunks until both COMM and SSND are found, in whichever order they come.
StreamLayout readAiffLayout (juce::InputStream& in)
{
    const auto fileSize = in.getTotalLength();
    // Bytes 8 to 11 hold the form type, after FORM and its size; the first chunk follows at 12.
    in.setPosition (8);
    const bool aifc = (juce::uint32) in.readInt() == fourCC ("AIFC");
    Comm comm;
    Ssnd ssnd;

    for (juce::int64 position = 12; position + 8 <= fileSize && ! (comm.found && ssnd.found);)
    {
        in.setPosition (position);
        // IDs are read with the little-endian readInt to compare with fourCC, while the length
        // beside them is a big-endian number.
        const auto id = (juce::uint32) in.readInt();
        const auto length = (juce::uint32) in.readIntBigEndian();
        const auto body = position + 8;
        // The walk ends once both chunks are known, so a repeat is noticed when it comes before
        // the other kind has been found.
        const bool twice = (id == fourCC ("SSND") && ssnd.found) || (id == fourCC ("COMM") && comm.found);
        if (twice)
            throw HeaderProblem ("two " + chunkName (id) + " chunks");

        if (id == fourCC ("SSND"))
            ssnd = readSsnd (in, body, length, fileSize); // the audio may run past the end: judged later
        else if (body + length > fileSize)
            throw HeaderProblem (runsPastEnd ("the " + chunkName (id) + " chunk"));
        else if (id == fourCC ("COMM"))
            comm = readComm (in, length, aifc);
        // Chunks start on even offsets, so an odd length is followed by a pad byte: a body at 20
        // with length 25 puts the next chunk at 46.
        position = body + length + (length & 1);
    }

    if (! comm.found)
        throw HeaderProblem ("no COMM chunk");
    if (! ssnd.found)
        throw HeaderProblem ("no SSND chunk");
    return layoutOf (comm, ssnd, fileSize);
}

juce::MemoryBlock plainAiffHeader (const StreamLayout& layout, juce::int64 frames)
{
    // Plain AIFF holds big-endian integers only; AIFC names the other codings.
    const bool aifc = layout.floatingPoint || layout.littleEndian;
    // AIFC's 6 extra bytes are the 4-byte compression code and an empty name padded to 2.
    const int commBytes = aifc ? 24 : 18;
    const auto audioBytes = frames * layout.bytesPerFrame();

    juce::MemoryOutputStream out;
    out.write ("FORM", 4);
    // For 100 frames of 16-bit stereo the audio takes 400 bytes, and a plain AIFF form 4 + 8 + 18
    // + 16 + 400 = 446.
    out.writeIntBigEndian ((int) (4 + 8 + commBytes + 16 + audioBytes));
    out.write (aifc ? "AIFC" : "AIFF", 4);
    out.write ("COMM", 4);
    out.writeIntBigEndian (commBytes);
    out.writeShortBigEndian ((short) layout.channels);
    out.writeIntBigEndian ((int) frames);
    out.writeShortBigEndian ((short) layout.bitsPerSample);
    // The rate goes back as the ten bytes found in the input, with no conversion to round it.
    out.write (layout.aiffRate.data(), layout.aiffRate.size());
    if (aifc)
    {
        // openDecoder gives 64-bit floats to DoubleFloatReader instead of a plain header, so the
        // float code here is the 32-bit one.
        out.write (layout.floatingPoint ? "fl32" : "sowt", 4);
        out.writeShort (0); // an empty name
    }
    out.write ("SSND", 4);
    out.writeIntBigEndian ((int) (8 + audioBytes));
    out.writeInt64 (0); // offset and block size
    return out.getMemoryBlock();
}
} // namespace Quill::Render
