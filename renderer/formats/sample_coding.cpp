/*
 * Converts between the renderer's floats and the top-aligned 32-bit integers of JUCE's readers and
 * writers. SampleWriter sends floats straight to a floating-point writer and otherwise converts
 * each block into its own buffers first.
 */
#include "sample_coding.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace Quill::Render
{
void floatsToIntegers (const float* source, int* destination, int count, int bits)
{
    const double scale = std::ldexp (1.0, bits - 1);
    const int shift = 32 - bits;
    for (int i = 0; i < count; ++i)
    {
        // Doubles hold even the 32-bit limit 2147483647 exactly. At 16 bits, 0.5 becomes 16384 and
        // 1.0 is clipped from 32768 to 32767.
        const double step = juce::jlimit (-scale, scale - 1.0, std::round ((double) source[i] * scale));
        destination[i] = (int) ((juce::int64) step * ((juce::int64) 1 << shift));
    }
}

void integersToFloats (float* samples, int count)
{
    const double scale = std::ldexp (1.0, -31);
    for (int i = 0; i < count; ++i)
    {
        std::int32_t integer = 0;
        std::memcpy (&integer, samples + i, sizeof integer);
        // Samples of up to 24 bits come out exact; 32-bit ones are rounded to a float's precision.
        samples[i] = (float) (integer * scale);
    }
}

juce::String sampleCodingText (int bits, bool floatingPoint)
{
    return juce::String (bits) + (floatingPoint ? "-bit float" : "-bit");
}

SampleWriter::SampleWriter (juce::AudioFormatWriter& target, int channels, int blockSize)
    : writer (target)
    , doubles (dynamic_cast<FloatFileWriter*> (&target))
    , integers (target.isFloatingPoint() ? 0 : (size_t) channels, std::vector<int> ((size_t) blockSize))
    , pointers ((size_t) channels + 1, nullptr)
{
    // The buffers are not resized later, so these pointers stay valid; a block must not exceed
    // `blockSize`.
    for (size_t c = 0; c < integers.size(); ++c)
        pointers[c] = integers[c].data();
}

bool SampleWriter::write (const float* const* channels, int numSamples)
{
    if (writer.isFloatingPoint())
        return writer.writeFromFloatArrays (channels, (int) writer.getNumChannels(), numSamples);
    for (size_t c = 0; c < integers.size(); ++c)
        floatsToIntegers (channels[c], integers[c].data(), numSamples, writer.getBitsPerSample());
    return writer.write (const_cast<const int**> (pointers.data()), numSamples);
}
} // namespace Quill::Render
