#include "test_audio_files.h"

#include <gtest/gtest.h>

#include <limits>

using namespace RenderTest;

namespace
{
struct BadCase
{
    const char* what;
    std::vector<juce::String> args; // "@name" is a file in the test's folder
    const char* message;            // part of the one line on standard error; "@name" as in args, at its end
};

juce::StringArray resolve (const TempFolder& dir, const std::vector<juce::String>& args)
{
    juce::StringArray resolved;
    for (const auto& arg : args)
        resolved.add (arg.startsWith ("@") ? (dir / arg.substring (1)).getFullPathName() : arg);
    return resolved;
}

// Everything a case may refer to, and an OUT from an earlier run that must survive.
void writeFixtures (const TempFolder& dir)
{
    writeAudio (dir / "in.wav", tone (2, 0.2, 48000.0, 0.5));
    writeAudio (dir / "key.wav", tone (1, 0.2, 48000.0, 0.5));
    writeAudio (dir / "three.wav", tone (3, 0.2, 48000.0, 0.5));
    writeAudio (dir / "key44k.wav", tone (1, 0.2, 44100.0, 0.5), 44100.0);
    writeAudio (dir / "in400001.wav", tone (2, 0.01, 400001.0, 0.5), 400001.0);
    (dir / "notes.wav").replaceWithText ("not audio at all");
    (dir / "folder.wav").createDirectory();
    (dir / "out.wav").replaceWithText ("the previous render");

    auto spoilt = tone (2, 0.2, 48000.0, 0.5);
    spoilt.setSample (1, 4900, std::numeric_limits<float>::quiet_NaN());
    writeAudio (dir / "nan.wav", spoilt, 48000.0, 32);
    spoilt.setSample (1, 4900, 0.0f);
    spoilt.setSample (0, 4900, std::numeric_limits<float>::infinity());
    writeAudio (dir / "infinite.wav", spoilt, 48000.0, 32);
}

// Runs the case in a fresh folder and checks the status, the message on standard error,
// the earlier OUT untouched and no other file left behind. Returns standard error.
juce::String expectRefused (const BadCase& c, int status)
{
    TempFolder dir;
    writeFixtures (dir);
    const auto before = dir.fileNames();

    const auto run = runRendererSplit (resolve (dir, c.args));
    EXPECT_EQ (run.exitCode, status) << c.what;
    const juce::String message (c.message);
    const auto expected = message.upToFirstOccurrenceOf ("@", false, false)
        + resolve (dir, { message.fromFirstOccurrenceOf ("@", true, false) }).joinIntoString ("");
    EXPECT_TRUE (run.standardError.contains (expected)) << c.what << ": " << run.standardError;
    EXPECT_EQ ((dir / "out.wav").loadFileAsString(), "the previous render") << c.what;
    EXPECT_EQ (dir.fileNames(), before) << c.what;
    return run.standardError;
}
} // namespace

// Each bad input: exit status 2, one line on standard error naming the problem, the
// earlier OUT untouched and no other file left behind.
TEST (BadInput, ExitsWithStatusTwoAndWritesNothing)
{
    const BadCase cases[] = {
        { "missing IN", { "@missing.wav", "@out.wav" }, "IN: no such file" },
        { "IN is a folder", { "@folder.wav", "@out.wav" }, "IN: is a folder" },
        { "IN not audio", { "@notes.wav", "@out.wav" }, "IN: not an audio file in a known format" },
        { "IN three channels", { "@three.wav", "@out.wav" }, "IN: 3 channels; the compressor takes 1 or 2" },
        { "missing SC", { "@in.wav", "@out.wav", "--sidechain", "@nokey.wav" }, "SC: no such file" },
        { "SC three channels", { "@in.wav", "@out.wav", "--sidechain", "@three.wav" }, "SC: 3 channels" },
        { "SC other rate", { "@in.wav", "@out.wav", "--sidechain", "@key44k.wav" }, "SC: sample rate 44100 Hz" },
        { "unknown OUT format", { "@in.wav", "@out.xyz" }, "OUT: unknown format \".xyz\"" },
        { "Ogg OUT, which cannot be read back",
          { "@in.wav", "@out.ogg" },
          "OUT: the renderer does not write \".ogg\" (it writes WAV, AIFF, FLAC)" },
        { "standard input in a batch", { "-", "-o", "@batch" }, "standard input (-) is for a single render" },
        { "OUT format without IN's rate",
          { "@in400001.wav", "@out.flac" },
          "OUT: the FLAC writer cannot write 2 channels of 24-bit audio at 400001 Hz; WAV can (name OUT .wav): "
          "@out.flac" },
        { "unknown preset", { "@in.wav", "@out.wav", "--preset", "Loudest" }, "no program named \"Loudest\"" },
        { "preset index", { "@in.wav", "@out.wav", "--preset", "15" }, "no program 15" },
        { "not a listing",
          { "@in.wav", "@out.wav", "--preset", "@notes.wav" },
          "--preset: the file is not a Corvane preset (its first line is not \"Preset for Corvane\"): @notes.wav" },
        { "unknown parameter", { "@in.wav", "@out.wav", "--set", "Drive=3 dB" }, "no parameter named \"Drive\"" },
        { "value not parsed",
          { "@in.wav", "@out.wav", "--set", "Threshold=loud" },
          "\"Threshold\" cannot be \"loud\"" },
        { "unknown choice", { "@in.wav", "@out.wav", "--set", "Detector=Fancy" }, "\"Detector\" cannot be \"Fancy\"" },
        { "raw out of range", { "@in.wav", "@out.wav", "--set-raw", "Mix=1.5" }, "\"Mix\" cannot be \"1.5\"" },
        { "unknown option", { "@in.wav", "@out.wav", "--wet" }, "unknown option \"--wet\"" },
        { "no files", {}, "needs an input and an output file" },
    };

    for (const auto& c : cases)
    {
        const auto error = expectRefused (c, 2);
        EXPECT_TRUE (error.startsWith ("corvane-render: ")) << c.what << ": " << error;
        EXPECT_EQ (error.indexOfChar ('\n'), error.length() - 1) << c.what << ": one line, " << error;
    }
}

// A folder to write into that is missing makes the writing fail: status 1, one line,
// nothing written.
TEST (BadInput, MissingOutputFolderIsAFailureToWrite)
{
    const BadCase cases[] = {
        { "OUT folder missing", { "@in.wav", "@nowhere/out.wav" }, "OUT: cannot write into the folder" },
        { "PLOT folder missing", { "@in.wav", "@out.wav", "--plot", "@nowhere/p.png" }, "PLOT: cannot write" },
    };
    for (const auto& c : cases)
        expectRefused (c, 1);
}

// A float file holding NaN or infinity is refused, not rendered into NaN output with
// levels that read as silence: status 2, the place named, nothing written.
TEST (BadInput, NonFiniteSamplesAreRefused)
{
    const BadCase cases[] = {
        { "NaN in IN", { "@nan.wav", "@out.wav" }, "IN: sample 4900 (0:00.1) of channel 2 is not a number" },
        { "infinity in SC",
          { "@in.wav", "@out.wav", "--sidechain", "@infinite.wav" },
          "SC: sample 4900 (0:00.1) of channel 1 is not a number" },
    };
    for (const auto& c : cases)
        expectRefused (c, 2);
}
