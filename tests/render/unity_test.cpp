#include "header_bytes.h"
#include "sample_coding.h"
#include "test_audio_files.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace RenderTest;

namespace
{
constexpr int frames = 9600;

// n-bit samples: both ends of the range, the steps around zero, a sine at -6 dBFS whose
// odd frames are one step higher (16385 in 16 bits: what a scale of 2^n - 1 lowers), and
// noise over the whole range.
std::vector<juce::int64> testSamples (int bits, int channel)
{
    const juce::int64 full = (juce::int64) 1 << (bits - 1);
    std::vector<juce::int64> samples { -full, full - 1, -1, 0, 1, full / 2, -full / 2, full / 2 + 1 };
    juce::Random random (bits * 10 + channel);
    while (samples.size() < (size_t) frames)
    {
        const auto i = (double) samples.size();
        if (samples.size() % 3 == 2)
            samples.push_back ((juce::int64) (random.nextInt64() % full));
        else
            samples.push_back (std::llround (0.5 * (double) full * std::sin (0.05 * i + channel))
                               + (juce::int64) (samples.size() % 2));
    }
    return samples;
}

// Writes the samples with JUCE's writer, which takes them shifted to the top of 32 bits.
void writeIntegers (const juce::File& file, int bits, int channels)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    auto stream = file.createOutputStream();
    ASSERT_NE (stream, nullptr);
    std::unique_ptr<juce::AudioFormatWriter> writer (
        formats.findFormatForFileExtension (file.getFileExtension())
            ->createWriterFor (stream.get(), 48000.0, (unsigned int) channels, bits, {}, 0));
    ASSERT_NE (writer, nullptr) << file.getFullPathName();
    (void) stream.release();
    std::vector<std::vector<int>> shifted ((size_t) channels);
    std::vector<const int*> pointers;
    for (int c = 0; c < channels; ++c)
    {
        for (auto sample : testSamples (bits, c))
            shifted[(size_t) c].push_back ((int) (sample * ((juce::int64) 1 << (32 - bits))));
        pointers.push_back (shifted[(size_t) c].data());
    }
    pointers.push_back (nullptr);
    ASSERT_TRUE (writer->write (pointers.data(), frames));
}

// A 32-bit integer WAV, which JUCE's writer never makes (it writes 32 bits as float).
void writeInt32Wav (const juce::File& file)
{
    Raw::Bytes data;
    for (auto sample : testSamples (32, 0))
        data.append (Raw::le ((juce::uint64) (juce::uint32) (juce::int32) sample, 4).getData(), 4);
    Raw::write (file, Raw::riff ({ Raw::chunk ("fmt ", Raw::wavFmt (1, 1, 48000, 32)), Raw::chunk ("data", data) }));
}

// Every sample as the reader gives it: integers shifted to the top of 32 bits, or float
// bits for a float file.
std::vector<std::vector<int>> readRaw (const juce::File& file, bool& floatingPoint)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
    if (reader == nullptr)
        return {};
    floatingPoint = reader->usesFloatingPointData;
    std::vector<std::vector<int>> channels (reader->numChannels, std::vector<int> ((size_t) reader->lengthInSamples));
    std::vector<int*> pointers (channels.size());
    for (size_t c = 0; c < channels.size(); ++c)
        pointers[c] = channels[c].data();
    reader->read (pointers.data(), (int) pointers.size(), 0, (int) reader->lengthInSamples, false);
    return channels;
}

size_t samplesThatDiffer (const std::vector<std::vector<int>>& a, const std::vector<std::vector<int>>& b)
{
    size_t differ = 0;
    for (size_t c = 0; c < a.size(); ++c)
        for (size_t i = 0; i < a[c].size(); ++i)
            differ += a[c][i] != b[c][i] ? 1 : 0;
    return differ;
}
} // namespace

// With the compressor off, or with none of its signal mixed in, an integer file comes out
// with every sample as it went in, at each depth and in each format.
TEST (Unity, IntegerFilesComeOutSampleForSample)
{
    const std::pair<const char*, int> files[] = { { "in.wav", 8 },   { "in.wav", 16 },  { "in.wav", 24 },
                                                  { "in.aiff", 8 },  { "in.aiff", 16 }, { "in.aiff", 24 },
                                                  { "in.flac", 16 }, { "in.flac", 24 } };
    for (const auto& [name, bits] : files)
        for (const char* setting : { "Power=Off", "Mix=0 %" })
        {
            TempFolder dir;
            const auto in = dir / name;
            writeIntegers (in, bits, 2);
            const auto out = dir / ("out" + in.getFileExtension());
            const auto run = runRenderer ({ in.getFullPathName(), out.getFullPathName(), "--set", setting }, false);
            ASSERT_EQ (run.exitCode, 0) << name << " " << bits << " " << setting;

            bool inFloat = true, outFloat = true;
            const auto before = readRaw (in, inFloat);
            const auto after = readRaw (out, outFloat);
            ASSERT_EQ (after.size(), 2u) << name << " " << bits;
            ASSERT_EQ (after[0].size(), (size_t) frames);
            EXPECT_FALSE (outFloat);
            EXPECT_TRUE (run.output.contains (juce::String (bits) + "-bit ")) << run.output;
            EXPECT_EQ (samplesThatDiffer (before, after), 0u) << name << ", " << bits << " bits, " << setting;
        }
}

// No writer takes 32-bit integers: OUT becomes 32-bit float, the summary says so, and each
// sample is the float the integer reads as.
TEST (Unity, ThirtyTwoBitIntegersBecomeFloatsWithANote)
{
    TempFolder dir;
    writeInt32Wav (dir / "in.wav");
    const auto run = runRenderer (
        { (dir / "in.wav").getFullPathName(), (dir / "out.wav").getFullPathName(), "--set", "Power=Off" }, false);
    ASSERT_EQ (run.exitCode, 0) << run.output;
    EXPECT_TRUE (run.output.contains ("32-bit float WAV")) << run.output;
    EXPECT_TRUE (run.output.contains ("OUT is 32-bit float WAV: IN has 32-bit samples")) << run.output;

    bool outFloat = false;
    const auto out = readRaw (dir / "out.wav", outFloat);
    ASSERT_TRUE (outFloat);
    ASSERT_EQ (out.size(), 1u);
    const auto in = testSamples (32, 0);
    size_t differ = 0;
    for (size_t i = 0; i < in.size(); ++i)
    {
        float written = 0.0f;
        std::memcpy (&written, &out[0][i], sizeof written);
        differ += written != (float) std::ldexp ((double) in[i], -31) ? 1 : 0;
    }
    EXPECT_EQ (differ, 0u);
}

// A float sample to n bits: 2^(n - 1) steps per unit, full scale upwards clipped to the
// largest integer, shifted to the top of 32 bits.
TEST (Unity, FloatsToIntegers)
{
    const std::tuple<float, int, juce::int64> cases[] = {
        { 16385.0f / 32768.0f, 16, 16385 },
        { 1.0f, 16, 32767 },
        { -1.0f, 16, -32768 },
        { 1.5f, 8, 127 },
        { -2.0f, 8, -128 },
        { 0.5f, 24, 4194304 },
        { -0.5f / 8388608.0f, 24, -1 },
        { 127.0f / 128.0f, 8, 127 },
        { 1.0f, 32, 2147483647 },
        { std::ldexp (5.0f, -31), 32, 5 },
    };
    for (const auto& [x, bits, steps] : cases)
    {
        int integer = 0;
        Quill::Render::floatsToIntegers (&x, &integer, 1, bits);
        EXPECT_EQ ((juce::int64) integer, steps * ((juce::int64) 1 << (32 - bits))) << x << " in " << bits << " bits";
    }
}
