/*
 * Gives the header of a WAV or AIFF its final sizes before any audio is sent, so that the target
 * never has to seek. SizedHeaderStream collects the writer's bytes until declare(), which hands
 * them to finalHeader(); that splits them into chunks and builds a new header from these and the
 * number of audio bytes. Afterwards, writes at the end of the stream go through to the target and
 * writes behind the end are swallowed. The byte count given to declare() has to be exact, since
 * nothing corrects the sizes later.
 */
#include "output_header.h"

#include <vector>

namespace Quill::Render
{
namespace
{
    // One chunk as read, without its size field and pad byte: the functions that write chunks make
    // both anew from the body.
    struct HeaderChunk
    {
        juce::String id;
        juce::MemoryBlock body;
    };

    // The chunks after the form's type, the audio chunk last with what the writer put in
    // its body (SSND's offset and block size). Empty when the header is not as expected.
    std::vector<HeaderChunk> readChunks (const juce::MemoryBlock& written, const char* form, const char* audioChunk,
                                         bool bigEndian)
    {
        std::vector<HeaderChunk> chunks;
        // Twelve bytes hold the form's name, its size and its type; the chunks start after them.
        if (written.getSize() < 12 || std::memcmp (written.getData(), form, 4) != 0)
            return chunks;
        juce::MemoryInputStream in (written, false);
        in.setPosition (12);
        while (in.getNumBytesRemaining() >= 8)
        {
            char id[4] {};
            in.read (id, 4);
            HeaderChunk chunk { juce::String (id, 4), {} };
            const auto size = (juce::uint32) (bigEndian ? in.readIntBigEndian() : in.readInt());
            const bool audio = chunk.id == audioChunk;
            // The audio chunk may claim any size, because the claim is not used: its body is
            // whatever is left of the held-back bytes.
            if (! audio && size > (juce::uint64) in.getNumBytesRemaining())
                return {};
            in.readIntoMemoryBlock (chunk.body, audio ? (ssize_t) in.getNumBytesRemaining() : (ssize_t) size);
            // A body of odd length is followed by a pad byte that its size leaves out. After 5
            // bytes, the next id starts at the 7th; without the skip it would be read one byte
            // early.
            in.skipNextBytes (size & 1);
            chunks.push_back (std::move (chunk));
            if (audio)
                return chunks;
        }
        // Without an audio chunk the chunks found so far are dropped too, which makes
        // finalHeader() return the writer's own bytes.
        return {};
    }

    // Gives the first chunk of that name, as a pointer into the vector: it is valid only while the
    // vector lives unchanged.
    const HeaderChunk* find (const std::vector<HeaderChunk>& chunks, const char* id)
    {
        for (const auto& chunk : chunks)
            if (chunk.id == id)
                return &chunk;
        return nullptr;
    }

    void writeId (juce::MemoryOutputStream& out, const char* id)
    {
        out.write (id, 4);
    }

    void writeWavChunk (juce::MemoryOutputStream& out, const char* id, const juce::MemoryBlock& body)
    {
        writeId (out, id);
        out.writeInt ((int) body.getSize());
        out << body;
        if ((body.getSize() & 1) != 0)
            out.writeByte (0);
    }

    constexpr int ieeeFloatCode = 3;

    // Readers expect floating point in the extensible fmt, and a fact chunk with it.
    juce::MemoryBlock extensibleFmt (const juce::MemoryBlock& plain, juce::int64 channelMask)
    {
        juce::MemoryInputStream in (plain, false);
        const auto code = in.readShort();
        const auto channels = in.readShort();
        juce::MemoryOutputStream out;
        out.writeShort ((short) (juce::uint16) 0xfffe);
        out.writeShort (channels);
        out.write (plain.begin() + 4, 12); // rate, bytes per second, alignment, bits
        // The bits per sample appear twice: once in the 12 bytes copied above, and again as the
        // valid bits of the extension.
        const auto bits = (short) juce::ByteOrder::littleEndianShort (plain.begin() + 14);
        // The extension's length: 2 bytes of valid bits, 4 of channel mask and 16 of GUID.
        out.writeShort (22);
        out.writeShort (bits);
        const auto standardMask = channels == 1 ? 0x4 : 0x3; // front centre; front left and right
        out.writeInt ((int) (channelMask >= 0 ? channelMask : standardMask));
        static constexpr juce::uint8 guidTail[] = { 0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                                    0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71 };
        // The GUID begins with the plain format code, 3 for floating point. These 2 bytes and the
        // 14 of the tail complete it, and bring the body to 40 bytes.
        out.writeShort (code);
        out.write (guidTail, sizeof (guidTail));
        return out.getMemoryBlock();
    }

    // The chunks before the audio are built first, because the RIFF size and the choice of RF64
    // depend on their length. The result is empty when fmt is missing or shorter than the 16 bytes
    // read here by offset.
    juce::MemoryBlock wavHeader (const std::vector<HeaderChunk>& chunks, juce::int64 audioBytes,
                                 juce::int64 channelMask)
    {
        const auto* fmt = find (chunks, "fmt ");
        if (fmt == nullptr || fmt->body.getSize() < 16)
            return {};
        // The block alignment, bytes for one sample of every channel: with 8 of them, 8000 audio
        // bytes are 1000 frames. An alignment of 0 gives 0 frames instead of a division by zero.
        const int frameBytes = juce::ByteOrder::littleEndianShort (fmt->body.begin() + 12);
        const auto frames = frameBytes > 0 ? audioBytes / frameBytes : 0;
        const bool floating = juce::ByteOrder::littleEndianShort (fmt->body.begin()) == ieeeFloatCode;

        juce::MemoryOutputStream body; // what follows WAVE, up to the data chunk's size
        // Integer samples need the extensible fmt as well when there is a mask to write, since the
        // plain one has no field for it.
        const bool extensible = floating || channelMask >= 0;
        writeWavChunk (body, "fmt ", extensible ? extensibleFmt (fmt->body, channelMask) : fmt->body);
        if (floating)
        {
            juce::MemoryOutputStream fact;
            fact.writeInt ((int) std::min<juce::int64> (frames, 0xffffffffLL));
            writeWavChunk (body, "fact", fact.getMemoryBlock());
        }
        // fmt is already in the new header, fact belongs there only for floating point, JUNK is
        // filler, and data must come last, right before the audio.
        for (const auto& chunk : chunks)
            if (chunk.id != "fmt " && chunk.id != "JUNK" && chunk.id != "fact" && chunk.id != "data")
                writeWavChunk (body, chunk.id.toRawUTF8(), chunk.body);

        const auto pad = audioBytes & 1;
        const juce::int64 ds64Bytes = 36;
        // Counts WAVE (4), the data chunk's id and size (8), the audio and its pad byte, which
        // this header does not write. With a 16-byte fmt alone, `body` has 24 bytes, so 1000 bytes
        // of audio give 1036.
        const auto riffSize = (juce::int64) body.getDataSize() + 4 + 8 + audioBytes + pad;
        // The ds64 chunk is counted before it is known to be needed: a riffSize of 4294967259
        // still fits with it, and 4294967260 turns to RF64.
        const bool rf64 = riffSize + ds64Bytes > 0xffffffffLL;

        juce::MemoryOutputStream out;
        writeId (out, rf64 ? "RF64" : "RIFF");
        // -1 is written as 0xffffffff, which sends an RF64 reader to ds64 for the real size.
        out.writeInt (rf64 ? -1 : (int) (juce::uint32) riffSize);
        writeId (out, "WAVE");
        if (rf64)
        {
            writeId (out, "ds64");
            out.writeInt (28);
            out.writeInt64 (riffSize + ds64Bytes);
            out.writeInt64 (audioBytes);
            out.writeInt64 (frames);
            out.writeInt (0); // no table of other chunks' sizes
        }
        out << body.getMemoryBlock();
        writeId (out, "data");
        out.writeInt (rf64 ? -1 : (int) (juce::uint32) audioBytes);
        return out.getMemoryBlock();
    }

    void writeAiffChunk (juce::MemoryOutputStream& out, const char* id, const juce::MemoryBlock& body, juce::int64 size)
    {
        writeId (out, id);
        out.writeIntBigEndian ((int) (juce::uint32) size);
        out << body;
        if ((body.getSize() & 1) != 0)
            out.writeByte (0);
    }

    // COMM with the frame count; AIFC's adds that the samples are not compressed.
    juce::MemoryBlock commBody (const juce::MemoryBlock& written, juce::int64 frames, bool aifc)
    {
        // Only the frame count, bytes 2 to 5 of the old body, is replaced; the caller has checked
        // that 18 bytes are there.
        juce::MemoryOutputStream out;
        out.write (written.begin(), 2); // channels
        out.writeIntBigEndian ((int) (juce::uint32) frames);
        out.write (written.begin() + 6, 12); // bits, rate
        if (aifc)
        {
            writeId (out, "NONE");
            // Octal 016 is 14, the length of the text. Length byte and text make 15 bytes, and the
            // literal's closing zero, included by sizeof, is the 16th.
            static constexpr char name[] = "\016not compressed"; // a Pascal string, padded to even
            out.write (name, sizeof (name));
        }
        return out.getMemoryBlock();
    }

    juce::MemoryBlock aiffHeader (const std::vector<HeaderChunk>& chunks, juce::int64 audioBytes, bool aifc)
    {
        const auto* comm = find (chunks, "COMM");
        const auto* ssnd = find (chunks, "SSND");
        // SSND has to hold exactly its offset and block size: more would mean that audio had been
        // written before the header was declared.
        if (comm == nullptr || comm->body.getSize() < 18 || ssnd == nullptr || ssnd->body.getSize() != 8)
            return {};
        const int channels = juce::ByteOrder::bigEndianShort (comm->body.begin());
        const int bits = juce::ByteOrder::bigEndianShort (comm->body.begin() + 6);
        const int frameBytes = channels * bits / 8;
        const auto frames = frameBytes > 0 ? audioBytes / frameBytes : 0;

        juce::MemoryOutputStream body;
        if (aifc)
        {
            juce::MemoryOutputStream version;
            version.writeIntBigEndian ((int) 0xa2805140); // the one AIFC version there is
            writeAiffChunk (body, "FVER", version.getMemoryBlock(), 4);
        }
        const auto commBlock = commBody (comm->body, frames, aifc);
        writeAiffChunk (body, "COMM", commBlock, (juce::int64) commBlock.getSize());
        for (const auto& chunk : chunks)
            if (chunk.id != "COMM" && chunk.id != "SSND")
                writeAiffChunk (body, chunk.id.toRawUTF8(), chunk.body, (juce::int64) chunk.body.getSize());
        // The pad byte after odd audio follows the chunk: SSND's size leaves it out.
        writeId (body, "SSND");
        body.writeIntBigEndian ((int) (juce::uint32) (audioBytes + 8));
        body << ssnd->body;

        juce::MemoryOutputStream out;
        writeId (out, "FORM");
        // Adds the form's type (4), the audio and its pad byte to `body`, which ends with SSND's
        // first 16 bytes. With a plain COMM and no other chunks, 1001 audio bytes give 42 + 4 +
        // 1001 + 1 = 1048, while SSND's own size is 1009.
        out.writeIntBigEndian (
            (int) (juce::uint32) ((juce::int64) body.getDataSize() + 4 + audioBytes + (audioBytes & 1)));
        writeId (out, aifc ? "AIFC" : "AIFF");
        out << body.getMemoryBlock();
        return out.getMemoryBlock();
    }
} // namespace

juce::MemoryBlock finalHeader (SizedContainer container, const juce::MemoryBlock& written, juce::int64 audioBytes,
                               juce::int64 channelMask)
{
    juce::MemoryBlock header;
    if (container == SizedContainer::wav)
        header = wavHeader (readChunks (written, "RIFF", "data", false), audioBytes, channelMask);
    else
        header = aiffHeader (readChunks (written, "FORM", "SSND", true), audioBytes, container == SizedContainer::aifc);
    return header.isEmpty() ? written : header;
}

SizedHeaderStream::SizedHeaderStream (std::unique_ptr<juce::OutputStream> targetStream, SizedContainer kind,
                                      juce::int64 mask)
    : target (std::move (targetStream))
    , container (kind)
    , channelMask (mask)
{
}

// Each call sends a header, so a second one would put it into the audio. `position` and `end` go
// on counting the writer's header, even where the final one has another length.
bool SizedHeaderStream::declare (juce::int64 audioBytes)
{
    declared = true;
    const auto final = finalHeader (container, header, audioBytes, channelMask);
    return target->write (final.getData(), final.getSize());
}

// Seeking back is the writer going to rewrite its header: that is dropped, until it
// comes back to the end.
bool SizedHeaderStream::setPosition (juce::int64 newPosition)
{
    // The end itself is a valid position, as the writer returns there to go on. The target is
    // never moved.
    if (newPosition < 0 || newPosition > end)
        return false;
    position = newPosition;
    return true;
}

bool SizedHeaderStream::write (const void* data, size_t numBytes)
{
    const auto from = position;
    position += (juce::int64) numBytes;
    if (! declared)
    {
        // The bytes are appended whatever `position` is, so the header has to be written from
        // front to back before declare().
        header.append (data, numBytes);
        end = position;
        return true;
    }
    // With a 44-byte header and 1000 bytes of audio, `end` is 1044: a rewrite from 0 is reported
    // as done but not sent, and writing from 1044 goes through again.
    if (from < end)
    {
        // A rewrite that runs past the old end would be a writer's fault; drop it too.
        end = std::max (end, position);
        return true;
    }
    end = position;
    return target->write (data, numBytes);
}
} // namespace Quill::Render
