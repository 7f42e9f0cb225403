#pragma once

#include "float_file_writer.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <vector>

namespace Quill::Render
{
// Writes float blocks into a file's writer. An integer file's samples are rounded to its
// bit depth with the very scale its reader divides by, 2^(bits - 1), so a sample read
// from an integer file is written back as the same integer; full scale upwards clips to
// 2^(bits - 1) - 1. (JUCE's own conversion scales by 2^31 - 1 and lowers some samples by
// one step.)
class SampleWriter
{
public:
    SampleWriter (juce::AudioFormatWriter& writer, int channels, int blockSize);

    // Returns false when the writer fails.
    bool write (const float* const* channels, int numSamples);

    // Whether the file keeps samples computed in double precision (64-bit floats), and
    // writing them there.
    bool keepsDoubles() const { return doubles != nullptr && doubles->keepsDoubles(); }
    bool write (const double* const* channels, int numSamples) { return doubles->writeDoubles (channels, numSamples); }

private:
    juce::AudioFormatWriter& writer;
    FloatFileWriter* doubles; // the writer, where it is the renderer's own
    std::vector<std::vector<int>> integers;
    std::vector<const int*> pointers; // one per channel and a null after them
};

// Float samples as n-bit integers, shifted to the top of 32 bits as the writers take them.
void floatsToIntegers (const float* source, int* destination, int count, int bits);

// The integers a reader gives (an n-bit sample shifted to the top of 32 bits), turned in
// place into floats: divided by 2^31, which is 2^(n - 1) for the n-bit sample.
void integersToFloats (float* samples, int count);

// "24-bit" or "32-bit float".
juce::String sampleCodingText (int bits, bool floatingPoint);
} // namespace Quill::Render
