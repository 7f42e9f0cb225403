/*
 * Builds complete headers in memory for two kinds of floating-point output, with sizes worked out
 * from a frame count known in advance. The AIFC header is written field by field. The WAV header
 * starts as the one JUCE's writer makes for 32-bit floats; its fmt fields are widened in place,
 * and finalHeader then receives the audio size and the channel mask.
 */
#include "float_headers.h"

#include "output_header.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <cstring>
#include <memory>

namespace Quill::Render
{
namespace
{
    void writeId (juce::OutputStream& out, const char* id)
    {
        out.write (id, 4);
    }

    // COMM's sample rate: an 80-bit IEEE extended number, big-endian.
    void writeExtended (juce::OutputStream& out, double value)
    {
        int exponent = 0;
        const double fraction = std::frexp (value, &exponent); // value = fraction * 2^exponent, fraction in [0.5, 1)
        // The format stores its leading 1 bit explicitly, and a fraction of at least 0.5 puts that
        // bit at the top. For 48000 the fraction is 0.732421875 and the exponent 16, so the
        // mantissa is 0xBB80000000000000 and the stored exponent 16398.
        const auto mantissa = (juce::uint64) std::ldexp (fraction, 64);
        out.writeShortBigEndian ((short) (juce::uint16) (exponent - 1 + 16383));
        out.writeInt64BigEndian ((juce::int64) mantissa);
    }

    // The fmt chunk's body in a header JUCE's writer made, or null.
    char* fmtBody (juce::MemoryBlock& header)
    {
        auto* bytes = static_cast<char*> (header.getData());
        // Chunks start after the 12 bytes of RIFF id, size and WAVE id; the bound leaves room for
        // a chunk head and the 16 basic fmt bytes.
        for (size_t at = 12; at + 8 + 16 <= header.getSize();)
        {
            const auto size = (size_t) juce::ByteOrder::littleEndianInt (bytes + at + 4);
            if (std::memcmp (bytes + at, "fmt ", 4) == 0)
                return size >= 16 ? bytes + at + 8 : nullptr;
            // Chunks are padded to even length, so a 5-byte body moves on by 14.
            at += 8 + size + (size & 1);
        }
        return nullptr;
    }
} // namespace

juce::MemoryBlock aifcFloatHeader (double rate, int channels, juce::int64 frames, int bits)
{
    const auto audioBytes = frames * channels * (bits / 8);
    // This comes to 64 and leaves out FORM's own 8 bytes. One second of 32-bit stereo at 48000 has
    // 384000 audio bytes, so FORM declares 384064 and SSND 384008.
    constexpr juce::int64 headerAfterForm = 4 + (8 + 4) + (8 + 24) + (8 + 8); // AIFC, FVER, COMM, SSND's head
    juce::MemoryOutputStream out;
    writeId (out, "FORM");
    out.writeIntBigEndian ((int) (juce::uint32) (headerAfterForm + audioBytes));
    writeId (out, "AIFC");
    writeId (out, "FVER");
    out.writeIntBigEndian (4);
    out.writeIntBigEndian ((int) 0xa2805140); // the one AIFC version there is
    writeId (out, "COMM");
    // Channels 2, frames 4, bits 2, rate 10, compression type 4 and empty name 2 make these 24
    // bytes; a longer name would change this size and headerAfterForm.
    out.writeIntBigEndian (24);
    out.writeShortBigEndian ((short) channels);
    out.writeIntBigEndian ((int) (juce::uint32) frames);
    out.writeShortBigEndian ((short) bits);
    writeExtended (out, rate);
    writeId (out, bits == 64 ? "fl64" : "fl32");
    out.writeShortBigEndian (0); // an empty compression name, padded to even
    writeId (out, "SSND");
    out.writeIntBigEndian ((int) (juce::uint32) (8 + audioBytes));
    out.writeInt64 (0); // offset and block size
    return out.getMemoryBlock();
}

juce::MemoryBlock doubleWavHeader (double rate, int channels, juce::int64 frames,
                                   const juce::StringPairArray& description, juce::int64 channelMask)
{
    auto memory = std::make_unique<juce::MemoryOutputStream>();
    const std::unique_ptr<juce::AudioFormatWriter> writer (
        juce::WavAudioFormat().createWriterFor (memory.get(), rate, (unsigned int) channels, 32, description, 0));
    if (writer == nullptr)
        return {};
    // Released only after the null check: a refused format leaves the stream with `memory`, which
    // frees it.
    auto* written = memory.release();        // the writer owns it now
    auto header = written->getMemoryBlock(); // before the writer rewrites it on closing

    auto* fmt = fmtBody (header);
    if (fmt == nullptr)
        return {};
    constexpr int sampleBytes = 8;
    const auto frameBytes = (juce::uint32) (channels * sampleBytes);
    const auto bytesPerSecond = (juce::uint32) std::lround (rate) * frameBytes;
    const auto putLe = [] (char* at, juce::uint32 value, int size)
    {
        for (int i = 0; i < size; ++i)
            at[i] = (char) ((value >> (8 * i)) & 0xff);
    };
    // These offsets hold bytes per second, bytes per frame and bits per sample. Stereo at 48000
    // gets 768000, 16 and 64.
    putLe (fmt + 8, bytesPerSecond, 4);
    putLe (fmt + 12, frameBytes, 2);
    putLe (fmt + 14, 8 * sampleBytes, 2);
    return finalHeader (SizedContainer::wav, header, frames * frameBytes, channelMask);
}
} // namespace Quill::Render
