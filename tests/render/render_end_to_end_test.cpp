/*
 * Runs the renderer through runRenderer on tones written into temporary folders, then checks the
 * exit code, the printed text and the files left behind. Expected levels are worked out from the
 * tone's amplitude and the settings in fourToOneAbove30, which are passed as options through args;
 * field picks single numbers out of the printed summary. The 64-bit test also drives a processor
 * directly, and the renderer's samples must equal that result bit for bit. Outside that test,
 * rendered audio is loaded with readAudio and compared by level or sample by sample. The tests
 * share nothing but constants and helpers, so they can run in any order.
 */
#include "corvane_processor.h"
#include "header_bytes.h"
#include "host_session.h"
#include "test_audio_files.h"

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <cmath>

using namespace RenderTest;

namespace
{
// Hard knee, 4:1 above -30 dB, fast enough to settle within a few milliseconds.
const juce::StringArray fourToOneAbove30 = { "--set", "Threshold=-30 dB", "--set", "Ratio=4:1",
                                             "--set", "Knee=100 %",       "--set", "Attack=0.5 ms",
                                             "--set", "Release=0.075 s" };

// Joins one call's own arguments with a shared option list. `first` stays in front, so in these
// tests the file names come before the "--set" pairs.
juce::StringArray args (std::initializer_list<juce::String> first, const juce::StringArray& more = {})
{
    juce::StringArray all (first);
    all.addArray (more);
    return all;
}

// Returns the trimmed text between the first `before` and the next `after`, matching case:
// "largest 13.5 dB" with "largest" and "dB" gives "13.5". If `before` is absent the result is
// empty, which getDoubleValue turns into 0, so a summary without the number fails a comparison
// with 13.47. If `after` is absent, everything behind `before` comes back.
juce::String field (const juce::String& summary, const juce::String& before, const juce::String& after)
{
    return summary.fromFirstOccurrenceOf (before, false, false).upToFirstOccurrenceOf (after, false, false).trim();
}
} // namespace

// A 0.5 amplitude tone: its detected level is -12.04 dB (half the amplitude), 17.96 dB
// over the threshold, which 4:1 turns into 13.47 dB of gain reduction. The detector's
// start-up transient reduces a little more for a few milliseconds.
TEST (RenderEndToEnd, RoundTripGivesTheKnownGainReduction)
{
    TempFolder dir;
    writeAudio (dir / "in.wav", tone (2, 2.0, 48000.0, 0.5));
    (dir / "out.wav").replaceWithText ("an older file");

    const auto run = runRenderer (
        args ({ (dir / "in.wav").getFullPathName(), (dir / "out.wav").getFullPathName() }, fourToOneAbove30), false);
    ASSERT_EQ (run.exitCode, 0) << run.output;

    const double expected = (20.0 * std::log10 (0.25) + 30.0) * (1.0 - 1.0 / 4.0);
    const auto in = readAudio (dir / "in.wav");
    const auto out = readAudio (dir / "out.wav");
    ASSERT_EQ (out.samples.getNumSamples(), in.samples.getNumSamples());
    EXPECT_EQ (out.samples.getNumChannels(), 2);
    // The level lost between input and output is the gain reduction. Measuring from 0.5 s leaves
    // the start-up transient out, which allows the narrow 0.1 dB tolerance.
    EXPECT_NEAR (rmsDb (in, 0.5, 2.0) - rmsDb (out, 0.5, 2.0), expected, 0.1);
    // The largest reduction includes the start-up transient, hence 0.3 dB here; over two seconds
    // the transient hardly moves the average, so that one keeps 0.1 dB.
    EXPECT_NEAR (field (run.output, "largest", "dB").getDoubleValue(), expected, 0.3) << run.output;
    EXPECT_NEAR (field (run.output, "average", "dB").getDoubleValue(), expected, 0.1) << run.output;
    // The input figure is the tone's peak, not its detected level: 20 log10(0.5) = -6.02, printed
    // with one decimal.
    EXPECT_EQ (field (run.output, "input", "dBFS"), "-6.0");
    EXPECT_TRUE (run.output.contains ("real-time factor")) << run.output;
    // Exactly two names may remain: the older out.wav was replaced in place and no extra file
    // stays beside it.
    EXPECT_EQ (dir.fileNames(), juce::StringArray ({ "in.wav", "out.wav" }));
}

// The side chain is cut or padded with silence to the input's length.
TEST (RenderEndToEnd, SideChainOfAnotherLength)
{
    // One key is shorter than the two-second input and one is longer, so the first is padded and
    // the second cut.
    for (const double keySeconds : { 1.0, 3.0 })
    {
        TempFolder dir;
        writeAudio (dir / "in.wav", tone (1, 2.0, 48000.0, 0.05));               // -32 dB detected: under the threshold
        writeAudio (dir / "key.wav", tone (2, keySeconds, 48000.0, 0.5, 220.0)); // far over it
        const auto run =
            runRenderer (args ({ (dir / "in.wav").getFullPathName(), (dir / "out.wav").getFullPathName(), "--sidechain",
                                 (dir / "key.wav").getFullPathName(), "--set", "Ext SC=On" },
                               fourToOneAbove30),
                         true);
        ASSERT_EQ (run.exitCode, 0) << run.output;

        const auto in = readAudio (dir / "in.wav");
        const auto out = readAudio (dir / "out.wav");
        ASSERT_EQ (out.samples.getNumSamples(), in.samples.getNumSamples()) << keySeconds;
        // Both keys are sounding between 0.5 and 1.0 s. The key alone can cause this reduction,
        // since the input stays below the threshold; as in the round trip test, about 13.5 dB is
        // expected, well clear of 10.
        EXPECT_GT (rmsDb (in, 0.5, 1.0) - rmsDb (out, 0.5, 1.0), 10.0) << keySeconds;
        // By 1.5 s the one-second key has been silent for half a second, far longer than the 0.075
        // s release, so the gain must be back at unity. The three-second key still sounds here and
        // must still reduce.
        const double lateReduction = rmsDb (in, 1.5, 2.0) - rmsDb (out, 1.5, 2.0);
        if (keySeconds < 2.0)
            EXPECT_NEAR (lateReduction, 0.0, 0.05) << "silence after the key's end";
        else
            EXPECT_GT (lateReduction, 10.0) << "the key's tail is cut, not its start";
    }
}

// Checks the plot twice: first the raw header bytes, which prove the file type whatever the
// extension says, then a full decode, which needs readable pixel data too.
TEST (RenderEndToEnd, PlotIsAPngOfTheExpectedSize)
{
    TempFolder dir;
    writeAudio (dir / "in.wav", tone (2, 1.0, 44100.0, 0.5), 44100.0);
    const auto run = runRenderer ({ (dir / "in.wav").getFullPathName(), (dir / "out.wav").getFullPathName(), "--plot",
                                    (dir / "plot.png").getFullPathName() },
                                  false);
    ASSERT_EQ (run.exitCode, 0);
    EXPECT_TRUE (run.output.contains ("Plot: " + (dir / "plot.png").getFullPathName())) << run.output;

    juce::MemoryBlock bytes;
    ASSERT_TRUE ((dir / "plot.png").loadFileAsData (bytes));
    // The header checks below read up to byte 23, the end of the height, so a shorter file must
    // stop the test here.
    ASSERT_GT (bytes.getSize(), 24u);
    // A PNG starts with an 8-byte signature holding "PNG" at bytes 1 to 3. The first chunk
    // follows: its length at 8, its type "IHDR" at 12, then width at 16 and height at 20, both
    // big-endian.
    const auto* b = static_cast<const juce::uint8*> (bytes.getData());
    EXPECT_EQ (juce::String::fromUTF8 ((const char*) b + 1, 3), "PNG");
    EXPECT_EQ (juce::String::fromUTF8 ((const char*) b + 12, 4), "IHDR");
    EXPECT_EQ (juce::ByteOrder::bigEndianInt (b + 16), 1200u);
    EXPECT_EQ (juce::ByteOrder::bigEndianInt (b + 20), 720u);

    const auto image = juce::ImageFileFormat::loadFrom (dir / "plot.png");
    ASSERT_TRUE (image.isValid());
    EXPECT_EQ (image.getWidth(), 1200);
    EXPECT_EQ (image.getHeight(), 720);
}

// Same format and bit depth as the input unless OUT's extension says otherwise. With
// "Power" off the processor passes the input through, so the samples survive exactly.
TEST (RenderEndToEnd, OutputFormatAndBitDepth)
{
    // Each row holds the input's name and bit depth, then the output's name and the format and
    // depth expected of it. A 32-bit input drops to 24 bits in FLAC, and "out", having no
    // extension, keeps the input's FLAC.
    const std::tuple<const char*, int, const char*, const char*, int> cases[] = {
        { "in.wav", 16, "out.wav", "WAV file", 16 },   { "in.wav", 24, "out.flac", "FLAC file", 24 },
        { "in.wav", 32, "out.flac", "FLAC file", 24 }, { "in.wav", 32, "out.wav", "WAV file", 32 },
        { "in.flac", 16, "out", "FLAC file", 16 },     { "in.aiff", 24, "out.aiff", "AIFF file", 24 },
        { "in.wav", 24, "out.aif", "AIFF file", 24 },
    };
    for (const auto& [inName, inBits, outName, format, outBits] : cases)
    {
        // A new folder for each case, because several cases use the same names and a file from an
        // earlier one could otherwise pass for this one's output.
        TempFolder dir;
        writeAudio (dir / inName, tone (2, 0.5, 48000.0, 0.7), 48000.0, inBits);
        const auto run = runRenderer (
            { (dir / inName).getFullPathName(), (dir / outName).getFullPathName(), "--set", "Power=Off" }, true);
        ASSERT_EQ (run.exitCode, 0) << run.output;

        const auto in = readAudio (dir / inName);
        const auto out = readAudio (dir / outName);
        EXPECT_EQ (out.formatName, format) << outName;
        EXPECT_EQ (out.bitsPerSample, outBits) << outName;
        ASSERT_EQ (out.samples.getNumSamples(), in.samples.getNumSamples());
        // One step of the coarser of the two depths, on a full scale of -1 to 1: 16 bits give
        // 2^-15, 24 bits give 2^-23. The reference is the input as read back from disk, so
        // rounding while writing it does not count as an error.
        const float lsb = std::ldexp (1.0f, 1 - std::min (inBits, outBits));
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < in.samples.getNumSamples(); ++i)
                ASSERT_NEAR (out.samples.getSample (c, i), in.samples.getSample (c, i), lsb) << outName << " at " << i;
    }
}

// Renders one input with and without "--double" under the same settings and looks for the largest
// difference between samples at the same position.
TEST (RenderEndToEnd, DoublePrecisionMatchesSinglePrecision)
{
    TempFolder dir;
    writeAudio (dir / "in.wav", tone (2, 1.0, 48000.0, 0.5), 48000.0, 32);
    for (const bool useDouble : { false, true })
    {
        auto command = args (
            { (dir / "in.wav").getFullPathName(), (dir / (useDouble ? "double.wav" : "float.wav")).getFullPathName() },
            fourToOneAbove30);
        if (useDouble)
            command.add ("--double");
        ASSERT_EQ (runRenderer (command, true).exitCode, 0);
    }
    const auto single = readAudio (dir / "float.wav");
    const auto twice = readAudio (dir / "double.wav");
    ASSERT_EQ (single.samples.getNumSamples(), twice.samples.getNumSamples());
    float largest = 0.0f;
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < single.samples.getNumSamples(); ++i)
            largest = std::max (largest, std::abs (single.samples.getSample (c, i) - twice.samples.getSample (c, i)));
    // 1e-6 is -120 dB relative to full scale, about eight times float's relative precision of
    // 2^-23, which leaves room for rounding in the single-precision run but not for different
    // processing.
    EXPECT_LT (largest, 1.0e-6f);
}

namespace
{
// Samples whose low bits lie below float precision: a tone and a ripple of 1e-10.
std::vector<double> fineSamples (int frames, int channels)
{
    // Interleaved, one value per channel for each frame. The remainder minus 5 runs from -5 to 5,
    // so the ripple reaches 5e-10, while floats between 0.25 and 0.5 are about 3e-8 apart:
    // rounding to float loses it over most of the tone.
    std::vector<double> samples;
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            samples.push_back (0.5 * std::sin (0.06 * i + c) + 1.0e-10 * ((i * 7 + c) % 11 - 5));
    return samples;
}

RenderTest::Raw::Bytes doublesLe (const std::vector<double>& samples)
{
    RenderTest::Raw::Bytes bytes;
    for (const double value : samples)
    {
        // Takes the value's bit pattern, not its numeric value, so that no bit is lost on the way
        // into the file.
        juce::uint64 bits = 0;
        std::memcpy (&bits, &value, 8);
        bytes.append (RenderTest::Raw::le (bits, 8).getData(), 8);
    }
    return bytes;
}

// A 64-bit float WAV's or AIFC's samples, read from its bytes: after "data", or after
// "SSND" with its offset and block size (big-endian).
std::vector<double> readDoubles (const juce::File& file, size_t count)
{
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    const bool aifc = file.hasFileExtension ("aifc");
    // Skips the chunk's 4-byte name and 4-byte size, which makes 8; SSND's offset and block size
    // fields add another 8, which makes 16.
    const auto start = RenderTest::Raw::find (bytes, aifc ? "SSND" : "data") + (aifc ? 16 : 8);
    std::vector<double> samples;
    // A value is read only if all its 8 bytes lie inside the file. A file that is too short
    // therefore gives fewer than `count` values, which the caller detects by comparing sizes.
    for (size_t i = 0; i < count && start + 8 * (i + 1) <= bytes.getSize(); ++i)
    {
        juce::uint64 bits = 0;
        std::memcpy (&bits, bytes.begin() + start + 8 * i, 8);
        // AIFC stores big-endian values and WAV little-endian ones, so on a given machine just one
        // of the two needs its bytes swapped.
        bits = aifc ? juce::ByteOrder::swapIfLittleEndian (bits) : juce::ByteOrder::swapIfBigEndian (bits);
        double value = 0.0;
        std::memcpy (&value, &bits, 8);
        samples.push_back (value);
    }
    return samples;
}

// The processor run directly in double precision on the samples, as the renderer's loop
// runs it: blocks of 512 after what a host does first.
std::vector<double> processedInDouble (const std::vector<double>& interleaved, int channels)
{
    Quill::CorvaneProcessor processor;
    const Quill::Render::PlaybackFormat format { 48000.0, 512, channels, 0, true };
    std::vector<Quill::Render::ParameterSetting> settings;
    // The list alternates "--set" with "Name=value", so every second entry is split at its first
    // "=": "Threshold=-30 dB" becomes "Threshold" and "-30 dB". The renderer and this reference
    // thus take their settings from one list.
    for (int i = 0; i + 1 < fourToOneAbove30.size(); i += 2)
        settings.push_back ({ fourToOneAbove30[i + 1].upToFirstOccurrenceOf ("=", false, false),
                              fourToOneAbove30[i + 1].fromFirstOccurrenceOf ("=", false, false) });
    // Must come before the first block, since it prepares the processor with this format and these
    // settings.
    Quill::Render::prepareAsHost (processor, format, {}, settings);

    const int frames = (int) interleaved.size() / channels;
    std::vector<double> out (interleaved.size());
    juce::AudioBuffer<double> block (channels, format.blockSize);
    juce::MidiBuffer midi;
    for (int start = 0; start < frames; start += format.blockSize)
    {
        // The last block may be short: 4000 frames make seven blocks of 512 and one of 416.
        const int n = std::min (format.blockSize, frames - start);
        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < n; ++i)
                block.setSample (c, i, interleaved[(size_t) ((start + i) * channels + c)]);
        // Refers to the block's own memory but is only n samples long, so the processor never sees
        // leftovers of the previous block in a short last one. It works in place, which is why the
        // results are read from `block` afterwards.
        juce::AudioBuffer<double> view (block.getArrayOfWritePointers(), channels, n);
        processor.processBlock (view, midi);
        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < n; ++i)
                out[(size_t) ((start + i) * channels + c)] = block.getSample (c, i);
    }
    return out;
}
} // namespace

// A 64-bit float input reaches the processor whole with --double, and its render is
// written as 64-bit floats into a WAV and an AIFC; without --double the processor sees
// floats, and the summary says so.
TEST (RenderEndToEnd, SixtyFourBitFloatsStayWholeInDoublePrecision)
{
    constexpr int frames = 4000, channels = 2;
    const auto samples = fineSamples (frames, channels);
    // Computed once and used for both containers, as the file format must not affect the samples.
    const auto expected = processedInDouble (samples, channels);
    TempFolder dir;
    RenderTest::Raw::write (
        dir / "in.wav",
        RenderTest::Raw::riff ({ RenderTest::Raw::chunk ("fmt ", RenderTest::Raw::wavFmt (3, channels, 48000, 64)),
                                 RenderTest::Raw::chunk ("data", doublesLe (samples)) }));

    for (const char* name : { "out.wav", "out.aifc" })
    {
        // Indexed by useDouble: false selects 0 and true selects 1.
        std::vector<double> rendered[2]; // in single, in double precision
        for (const bool useDouble : { false, true })
        {
            auto command =
                args ({ (dir / "in.wav").getFullPathName(), (dir / name).getFullPathName() }, fourToOneAbove30);
            if (useDouble)
                command.add ("--double");
            const auto run = runRenderer (command, false);
            ASSERT_EQ (run.exitCode, 0) << run.output;
            EXPECT_TRUE (run.output.contains (juce::String ("64-bit float ")
                                              + (juce::String (name).endsWith ("wav") ? "WAV" : "AIFC")))
                << name << ": " << run.output;
            EXPECT_EQ (run.output.contains ("IN has 64-bit floating-point samples, rounded to 32-bit ones"),
                       ! useDouble)
                << name << ": " << run.output;
            rendered[useDouble] = readDoubles (dir / name, samples.size());
            ASSERT_EQ (rendered[useDouble].size(), samples.size()) << name;
        }

        int belowFloat = 0, differ = 0;
        for (size_t i = 0; i < samples.size(); ++i)
        {
            // Exact equality, with no tolerance, holds only while the reference uses the same
            // block size, settings and preparation as the renderer; a change to one of them on
            // either side can break it.
            ASSERT_EQ (rendered[1][i], expected[i]) << name << ", sample " << i;
            // A single-precision render must survive a trip through float unchanged, although the
            // file stores it in 64 bits.
            ASSERT_EQ ((double) (float) rendered[0][i], rendered[0][i]) << name << ", sample " << i;
            belowFloat += (double) (float) rendered[1][i] != rendered[1][i] ? 1 : 0;
            differ += rendered[0][i] != rendered[1][i] ? 1 : 0;
        }
        // There are 8000 samples in 4000 frames, so more than half must carry bits that float
        // cannot hold, and more than half must differ between the two renders. Without these
        // counts, a "--double" that changed nothing could go unnoticed.
        EXPECT_GT (belowFloat, frames) << name;
        EXPECT_GT (differ, frames) << name;
    }
}

TEST (RenderEndToEnd, ListsProgramsAndParameters)
{
    const auto presets = runRenderer ({ "--list-presets" }, false);
    ASSERT_EQ (presets.exitCode, 0);
    EXPECT_TRUE (presets.output.contains (" 2  Corvane - Bass Ducker SC\n")) << presets.output;
    // The final newline is trimmed first, because fromLines would count an empty line after it.
    EXPECT_EQ (juce::StringArray::fromLines (presets.output.trimEnd()).size(), 15);

    // "--set" applies on top of the chosen program: the listing must show Threshold at -20 dB,
    // alongside a value for Ext SC that no "--set" here provides.
    const auto parameters = runRenderer ({ "--list-params", "--preset", "2", "--set", "Threshold=-20 dB" }, false);
    ASSERT_EQ (parameters.exitCode, 0);
    const auto lines = juce::StringArray::fromLines (parameters.output.trimEnd());
    EXPECT_EQ (lines.size(), 19); // a heading and 18 parameters
    EXPECT_TRUE (parameters.output.contains ("Threshold         -20.0 dB    -48.0 dB to 0.0 dB\n"))
        << parameters.output;
    EXPECT_TRUE (parameters.output.contains ("Ext SC            On          Off, On\n")) << parameters.output;
}

// Before the work starts, standard error says how long IN and SC are: a header that
// declares hours shows before hours are spent.
TEST (RenderEndToEnd, SaysWhatItRendersBeforeStarting)
{
    TempFolder dir;
    writeAudio (dir / "in.wav", tone (2, 0.5, 44100.0, 0.5), 44100.0);
    writeAudio (dir / "key.wav", tone (1, 75.0, 44100.0, 0.5), 44100.0, 16);
    const auto run = runRenderer ({ (dir / "in.wav").getFullPathName(), (dir / "out.wav").getFullPathName(),
                                    "--sidechain", (dir / "key.wav").getFullPathName(), "--set", "Ext SC=On" },
                                  true);
    ASSERT_EQ (run.exitCode, 0) << run.output;
    const auto lines = juce::StringArray::fromLines (run.output);
    // Guards the two indexed lines below. They must be the very first output, IN before SC.
    ASSERT_GE (lines.size(), 2) << run.output;
    // Lengths read as minutes, seconds and tenths: 0.5 s is "0:00.5" and 75 s is "1:15.0". A
    // single channel takes the singular.
    EXPECT_EQ (lines[0], "IN: 0:00.5 at 44100 Hz, 2 channels");
    EXPECT_EQ (lines[1], "SC: 1:15.0 at 44100 Hz, 1 channel");
}
