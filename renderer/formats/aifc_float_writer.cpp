/*
 * Writes floating-point audio as big-endian AIFC. The constructor writes the whole header from the
 * frame count it is given, and each write call then interleaves a block, swaps its bytes and
 * appends it. Nothing returns to the header, so the frames written must add up to the count
 * declared.
 */
#include "aifc_float_writer.h"

#include <cmath>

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
        // 48000 is 0.732421875 * 2^16, so the mantissa is 0xBB80 followed by zeros and the
        // exponent field is 16 - 1 + 16383 = 16398. The 1 comes off because the format's mantissa
        // lies in [1, 2), twice frexp's fraction.
        const auto mantissa = (juce::uint64) std::ldexp (fraction, 64);
        out.writeShortBigEndian ((short) (juce::uint16) (exponent - 1 + 16383));
        out.writeInt64BigEndian ((juce::int64) mantissa);
    }
} // namespace

AifcFloatWriter::AifcFloatWriter (juce::OutputStream* destination, double rate, int channels, juce::int64 frames)
    : juce::AudioFormatWriter (destination, "AIFC file", rate, (unsigned int) channels, 32)
{
    usesFloatingPointData = true;
    const auto audioBytes = frames * channels * 4;
    // This adds up to 64, so 100 stereo frames, 800 bytes, give a FORM size of 864. FORM's own 8
    // bytes are not counted.
    constexpr juce::int64 headerAfterForm = 4 + (8 + 4) + (8 + 24) + (8 + 8); // AIFC, FVER, COMM, SSND's head
    auto& out = *output;
    writeId (out, "FORM");
    out.writeIntBigEndian ((int) (juce::uint32) (headerAfterForm + audioBytes));
    writeId (out, "AIFC");
    writeId (out, "FVER");
    out.writeIntBigEndian (4);
    out.writeIntBigEndian ((int) 0xa2805140); // the one AIFC version there is
    writeId (out, "COMM");
    out.writeIntBigEndian (24);
    out.writeShortBigEndian ((short) channels);
    out.writeIntBigEndian ((int) (juce::uint32) frames);
    out.writeShortBigEndian (32);
    writeExtended (out, rate);
    writeId (out, "fl32");
    out.writeShortBigEndian (0); // an empty compression name, padded to even
    writeId (out, "SSND");
    out.writeIntBigEndian ((int) (juce::uint32) (8 + audioBytes));
    out.writeInt64 (0); // offset and block size
}

bool AifcFloatWriter::write (const int** data, int numSamples)
{
    if (failed)
        return false;
    if (numSamples > blockFrames)
    {
        blockFrames = numSamples;
        block.realloc ((size_t) numSamples * numChannels);
    }
    // The samples are swapped as integers, which moves the float's bytes without converting its
    // value.
    for (int i = 0; i < numSamples; ++i)
        for (unsigned int c = 0; c < numChannels; ++c)
            block[(size_t) i * numChannels + c] = juce::ByteOrder::swapIfLittleEndian ((juce::uint32) data[c][i]);
    failed = ! output->write (block.getData(), (size_t) numSamples * numChannels * 4);
    return ! failed;
}
} // namespace Quill::Render
