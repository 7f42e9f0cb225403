#include "output_header.h"
#include "stream_layout.h"
#include "test_audio_files.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace RenderTest;

namespace
{
juce::String run (const juce::StringArray& command)
{
    juce::ChildProcess process;
    if (! process.start (command))
        return "did not start: " + command.joinIntoString (" ");
    return process.readAllProcessOutput().trim();
}

// What sox, an independent reader, makes of a file: the frames COMM or data declares,
// the samples it reads out of the audio chunk, and the encoding.
struct SoxView
{
    juce::String frames, samplesRead, encoding;
};

SoxView soxView (const juce::File& file)
{
    const auto& path = file.getFullPathName();
    const auto stat = run ({ "sox", "-V1", path, "-n", "stat" });
    return {
        run ({ "soxi", "-V1", "-s", path }),
        stat.fromFirstOccurrenceOf ("Samples read:", false, false).upToFirstOccurrenceOf ("\n", false, false).trim(),
        run ({ "soxi", "-V1", "-e", path })
    };
}

struct StreamCase
{
    const char* what;
    const char* soxFormat; // how sox makes IN
    const char* input;
    const char* output;
    const char* encoding; // what sox says OUT holds
};
} // namespace

// A file and a FIFO get the same bytes, the header declaring the true frame count (data,
// COMM and fact), and sox reads exactly those frames: odd audio keeps AIFF's pad byte
// outside SSND's size.
TEST (StreamOutput, HeadersDeclareTheFramesInFilesAndFifos)
{
    const StreamCase cases[] = {
        { "16-bit stereo WAV", "-r 48000 -c 2 -b 16", "in.wav", "out.wav", "Signed Integer PCM" },
        { "8-bit mono AIFF, odd length", "-r 48000 -c 1 -b 8", "in.aiff", "out.aiff", "Signed Integer PCM" },
        { "24-bit mono AIFF, odd length", "-r 48000 -c 1 -b 24", "in.aiff", "out.aiff", "Signed Integer PCM" },
        { "float WAV", "-r 48000 -c 1 -b 32 -e float", "in.wav", "out.wav", "Floating Point PCM" },
        { "AIFC", "-r 48000 -c 2 -b 24", "in.wav", "out.aifc", "Signed Integer PCM" },
        { "float to AIFC stays float", "-r 48000 -c 2 -b 32 -e float", "in.wav", "out.aifc", "Floating Point PCM" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TempFolder dir;
        const auto made = run ({ "/bin/sh", "-c",
                                 "cd \"$0\" && sox -n " + juce::String (c.soxFormat) + " " + c.input
                                     + " synth 4411s sine 440 vol 0.5 && echo made",
                                 dir.folder.getFullPathName() });
        ASSERT_EQ (made, "made");
        const auto in = soxView (dir / c.input);
        ASSERT_EQ (in.frames, "4411");

        const auto toFile = runRendererSplit ({ c.input, c.output }, dir.folder);
        ASSERT_EQ (toFile.exitCode, 0) << toFile.standardError;
        const auto out = soxView (dir / c.output);
        EXPECT_EQ (out.frames, in.frames);
        EXPECT_EQ (out.samplesRead, in.samplesRead);
        EXPECT_EQ (out.encoding, c.encoding);

        const auto fifo = "fifo" + juce::File (c.output).getFileExtension(); // the extension names the format
        ASSERT_EQ (mkfifo ((dir / fifo).getFullPathName().toRawUTF8(), 0600), 0);
        const auto status =
            run ({ "/bin/sh", "-c",
                   "cd \"$1\" && { \"$0\" \"$2\" \"$3\" 2>/dev/null >/dev/null & cat \"$3\" > piped; wait $!; "
                   "echo $?; }",
                   CORVANE_RENDER_PATH, dir.folder.getFullPathName(), c.input, fifo });
        EXPECT_EQ (status, "0");
        juce::MemoryBlock fileBytes, pipedBytes;
        (dir / c.output).loadFileAsData (fileBytes);
        (dir / "piped").loadFileAsData (pipedBytes);
        EXPECT_TRUE (pipedBytes == fileBytes)
            << pipedBytes.getSize() << " bytes through the FIFO, " << fileBytes.getSize() << " in the file";
    }
}

// Past what 32-bit sizes hold, a WAV becomes RF64 with its sizes in ds64, declared before
// the audio as for any other size; below that it stays RIFF.
TEST (StreamOutput, LargeWavHeadersAreRf64)
{
    for (const juce::int64 frames : { (juce::int64) 1000, (juce::int64) 0x50000000 }) // 5 GiB of 16-bit stereo
    {
        juce::MemoryBlock written;
        {
            auto sized = std::make_unique<Quill::Render::SizedHeaderStream> (
                std::make_unique<juce::MemoryOutputStream> (written, false), Quill::Render::SizedContainer::wav);
            auto* stream = sized.get();
            juce::WavAudioFormat wav;
            std::unique_ptr<juce::AudioFormatWriter> writer (
                wav.createWriterFor (sized.release(), 48000.0, 2, 16, {}, 0));
            ASSERT_NE (writer, nullptr);
            ASSERT_TRUE (stream->declare (frames * 4));
        }
        juce::MemoryInputStream in (written, false);
        const auto layout = Quill::Render::readStreamLayout (in);
        EXPECT_EQ (layout.headerFrames, frames);
        EXPECT_EQ (layout.audioStart, (juce::int64) written.getSize());
        EXPECT_EQ (juce::String ((const char*) written.getData(), 4), frames > 1000 ? "RF64" : "RIFF");
    }
}

namespace
{
// Runs a shell command line in `dir` with $R the renderer; standard error goes to the
// file "err". Returns what the command prints.
juce::String inShell (const TempFolder& dir, const juce::String& commands)
{
    return run ({ "/bin/sh", "-c", "cd \"$1\" && R=\"$0\" && { " + commands + "; }", CORVANE_RENDER_PATH,
                  dir.folder.getFullPathName() });
}
} // namespace

// "-" reads standard input (with the sizes a stream's writer leaves) and writes standard
// output (with true sizes); the summary, or the JSON, then goes to standard error and
// standard output carries nothing but the audio. "--" ends the options.
TEST (StreamOutput, StandardInputAndOutput)
{
    TempFolder dir;
    ASSERT_EQ (inShell (dir, "sox -n -r 48000 -c 2 -b 16 in.wav synth 4411s sine 440 vol 0.5 && echo made"), "made");
    const struct
    {
        const char* what;
        const char* commands;
        const char* printed;       // what the command line prints
        const char* standardError; // part of it
    } cases[] = {
        { "pipe in, pipe out",
          "sox -V1 -n -r 48000 -c 2 -b 16 -t wav - synth 4411s sine 440 | $R - - 2>err | sox -V1 -t wav - -n stat 2>&1 "
          "| grep 'Samples read'",
          "Samples read:              8822", "IN streamed: the data chunk's size is 0x7FFFF000" },
        { "file in, pipe out to a file", "$R in.wav - 2>err >out.wav && soxi -V1 -s out.wav", "4411",
          "Rendered in.wav -> -" },
        { "redirected in, file out",
          "$R - out.wav <in.wav 2>err >summary && grep -q 'Rendered - -> out.wav' summary && soxi -V1 -s out.wav",
          "4411", "IN: 0:00.1" },
        { "JSON beside the audio", "$R in.wav - --json 2>err | cat >piped.wav && soxi -V1 -s piped.wav", "4411",
          "\"outputFile\": \"-\"" },
        { "a name after --", "$R -- in.wav -x.wav 2>err >/dev/null && soxi -V1 -s ./-x.wav", "4411", "IN: 0:00.1" },
        { "nothing on standard input", "$R - out.wav </dev/null 2>err; echo $?", "2", "IN: not an audio file" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (inShell (dir, c.commands), c.printed);
        const auto error = (dir / "err").loadFileAsString();
        EXPECT_TRUE (error.contains (c.standardError)) << error;
        EXPECT_FALSE (error.contains (".corvane-stdin")) << "messages name standard input \"-\": " << error;
    }
}

// Names as typed, which a program that builds paths would spoil: "" would name the working
// folder, "x.wav/" would write x.wav, a loop of links would be replaced by a file. Each
// is refused with status 2 and nothing written.
TEST (StreamOutput, OutputNamesAsTyped)
{
    TempFolder dir;
    ASSERT_EQ (
        inShell (dir, "sox -n -r 48000 -c 1 -b 16 in.wav synth 100s sine 440 && ln -s b a && ln -s a b && echo made"),
        "made");
    const struct
    {
        const char* what;
        const char* output;
        const char* message;
    } cases[] = {
        { "empty", "", "OUT: an empty file name" },
        { "a separator at the end", "x.wav/", "OUT: \"x.wav/\" ends in a separator" },
        { "a loop of links", "a", "OUT: a loop of symbolic links" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (run ({ "/bin/sh", "-c", "cd \"$1\" && \"$0\" in.wav \"$2\" 2>err; echo $?", CORVANE_RENDER_PATH,
                          dir.folder.getFullPathName(), c.output }),
                   "2");
        EXPECT_TRUE ((dir / "err").loadFileAsString().contains (c.message)) << (dir / "err").loadFileAsString();
        EXPECT_FALSE ((dir / "x.wav").exists());
        EXPECT_TRUE ((dir / "a").isSymbolicLink());
    }
}

// Measuring into the null device needs no encoder: a FLAC input at 768 kHz, which the
// FLAC writer cannot write, is measured into /dev/null under any of its names.
TEST (StreamOutput, NullDeviceAtAnyRate)
{
    TempFolder dir;
    ASSERT_EQ (inShell (dir,
                        "sox -n -r 768000 -c 2 -b 16 in.flac synth 0.05 sine 440 vol 0.5 && ln -s /dev/null nothing "
                        "&& echo made"),
               "made");
    for (const char* output : { "/dev/null", "nothing" })
    {
        SCOPED_TRACE (output);
        const auto measured = runRendererSplit ({ "in.flac", output, "--json" }, dir.folder);
        ASSERT_EQ (measured.exitCode, 0) << measured.standardError;
        const auto file = parseJson (measured.standardOutput)["files"][0];
        EXPECT_EQ ((int) file["sampleRate"], 768000);
        EXPECT_EQ ((juce::int64) file["frames"], 38400);
        EXPECT_NEAR ((double) file["output"]["peakDbfs"], -6.02, 0.05);
    }
    EXPECT_TRUE ((dir / "nothing").isSymbolicLink());
}

// Paths are bytes: in a working folder whose name is not UTF-8, relative paths name the
// files the shell names (also upwards, and a batch's DIR), and the JSON and the messages
// show the folder's name escaped.
TEST (StreamOutput, WorkingFolderThatIsNotUtf8)
{
    TempFolder dir;
    ASSERT_EQ (inShell (dir,
                        "mkdir \"$(printf 'take\\377')\" && cd take* && sox -n -r 48000 -c 1 -b 16 in.wav synth "
                        "100s sine 440 && sox -n -r 48000 -c 1 -b 16 ../top.wav synth 50s sine 440 && echo made"),
               "made");
    const auto shown = dir.folder.getFullPathName() + "/take\\xff/";
    const struct
    {
        const char* command;
        std::vector<std::pair<juce::String, juce::String>> files; // input and output as the JSON shows them
    } cases[] = {
        { "$R in.wav out.wav --json", { { shown + "in.wav", shown + "out.wav" } } },
        { "$R ./in.wav ../up.wav --json", { { shown + "in.wav", dir.folder.getFullPathName() + "/up.wav" } } },
        { "$R in.wav ../top.wav -o outdir --json",
          { { shown + "in.wav", shown + "outdir/in.wav" },
            { dir.folder.getFullPathName() + "/top.wav", shown + "outdir/top.wav" } } },
    };
    for (const auto& c : cases)
    {
        const auto json = parseJson (inShell (dir, juce::String ("cd take* && ") + c.command + " 2>/dev/null"));
        EXPECT_EQ ((int) json["exitStatus"], 0) << c.command;
        for (size_t f = 0; f < c.files.size(); ++f)
        {
            EXPECT_EQ (json["files"][(int) f]["inputFile"].toString(), c.files[f].first) << c.command;
            EXPECT_EQ (json["files"][(int) f]["outputFile"].toString(), c.files[f].second) << c.command;
        }
    }
    // Exactly those files, with every frame; nothing named after a mangled folder.
    EXPECT_EQ (inShell (dir,
                        "export LC_ALL=C && ls -A -b . take* take*/outdir && cd take* && "
                        "soxi -s out.wav outdir/in.wav outdir/top.wav ../up.wav"),
               ".:\ntake\\377\ntop.wav\nup.wav\n\ntake\\377:\nin.wav\nout.wav\noutdir\n\ntake\\377/outdir:\nin.wav\n"
               "top.wav\n100\n100\n50\n100");

    const auto missing = inShell (dir, "cd take* && $R missing.wav x.wav 2>&1; echo $?; ls");
    EXPECT_EQ (missing, "corvane-render: IN: no such file: " + shown + "missing.wav\n2\nin.wav\nout.wav\noutdir")
        << missing;
}
