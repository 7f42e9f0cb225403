/*
 * Runs the renderer on several inputs at once and checks the exit status, the console text and the
 * files it leaves. Each test builds its inputs in a temporary folder, puts a command line together
 * from the input paths, the -o folder and extra settings, runs it, and then compares folder
 * listings, bytes or levels. Where the summary or the JSON has to be told apart from the error
 * messages, the split runner gives the two streams separately; the other runs are read as a single
 * text. The tests share constant settings and no changing state, so their order does not matter.
 */
#include "test_audio_files.h"

#include <gtest/gtest.h>

using namespace RenderTest;

namespace
{
// Hard knee, 4:1 above -30 dB, fast: a clear, quickly settled gain reduction.
const juce::StringArray fourToOne = { "--set", "Threshold=-30 dB", "--set", "Ratio=4:1",
                                      "--set", "Knee=100 %",       "--set", "Attack=0.5 ms" };

// Keeps the order of `names`, which becomes the order of the inputs on the command line and the
// order in which the JSON test expects its entries.
juce::StringArray paths (const TempFolder& dir, const juce::StringArray& names)
{
    juce::StringArray all;
    for (const auto& name : names)
        all.add ((dir / name).getFullPathName());
    return all;
}

// `first` is taken by value, so the caller's list stays as it was and calls can be nested to build
// one command line from several parts.
juce::StringArray concat (juce::StringArray first, const juce::StringArray& more)
{
    first.addArray (more);
    return first;
}

// Lists folders as well as files, one level deep, so a leftover temporary folder would show in a
// comparison too. The sort makes the result independent of the order in which the directory is
// read; expected lists must therefore be written sorted.
juce::StringArray namesIn (const juce::File& folder)
{
    juce::StringArray names;
    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFilesAndDirectories))
        names.add (entry.getFile().getFileName());
    names.sort (false);
    return names;
}
} // namespace

// Every file gets its own processor: with three files on three threads, each output
// equals the single run's, byte for byte, and the folder holds the three outputs only.
TEST (Batch, RendersEveryFileAsASingleRunDoes)
{
    TempFolder dir;
    // The inputs differ in length, rate and container, and quiet.flac in channel count too, so
    // anything carried over from one file to another would change an output. Even the quietest, at
    // 0.1 or -20 dB, peaks 10 dB above the threshold, so the compressor works on all three.
    writeAudio (dir / "loud.wav", tone (2, 1.0, 48000.0, 0.7));
    writeAudio (dir / "quiet.flac", tone (1, 1.5, 44100.0, 0.1, 300.0), 44100.0, 16);
    writeAudio (dir / "mid.aiff", tone (2, 0.7, 96000.0, 0.3, 2000.0), 96000.0);
    const juce::StringArray names { "loud.wav", "quiet.flac", "mid.aiff" };

    const auto batch = runRendererSplit (
        concat (concat (paths (dir, names), { "-o", (dir / "batch").getFullPathName(), "--jobs", "3" }), fourToOne));
    ASSERT_EQ (batch.exitCode, 0) << batch.standardError;
    EXPECT_EQ (namesIn (dir / "batch"), juce::StringArray ({ "loud.wav", "mid.aiff", "quiet.flac" }));
    EXPECT_TRUE (batch.standardOutput.contains ("3 files in ")) << batch.standardOutput;
    EXPECT_FALSE (batch.standardError.contains ("[#")) << "no progress lines when standard error is no terminal";

    for (const auto& name : names)
    {
        (dir / "single").createDirectory();
        const auto single = runRenderer (
            concat ({ (dir / name).getFullPathName(), (dir / "single").getChildFile (name).getFullPathName() },
                    fourToOne),
            true);
        ASSERT_EQ (single.exitCode, 0) << single.output;
        juce::MemoryBlock fromBatch, alone;
        // Whole files are loaded, not decoded samples, so headers and metadata have to match as
        // well.
        ASSERT_TRUE ((dir / "batch").getChildFile (name).loadFileAsData (fromBatch));
        ASSERT_TRUE ((dir / "single").getChildFile (name).loadFileAsData (alone));
        EXPECT_TRUE (fromBatch == alone) << name;
        // The line feed before the name and the space after it tie the match to a name that starts
        // an output line, not one at the end of a path.
        EXPECT_TRUE (batch.standardOutput.contains ("\n" + name + " ")) << batch.standardOutput;
    }
}

// A file that cannot be rendered is named, writes nothing, and the others still render;
// the exit status is that of the first failure.
TEST (Batch, BadInputFailsAloneAndIsNamed)
{
    TempFolder dir;
    writeAudio (dir / "first.wav", tone (2, 0.5, 48000.0, 0.5));
    (dir / "notes.wav").replaceWithText ("not audio at all");
    // Intact audio that is refused for its channel count, next to a file that is not audio and one
    // that does not exist: three different ways to fail in one batch.
    writeAudio (dir / "three.wav", tone (3, 0.5, 48000.0, 0.5));
    writeAudio (dir / "last.wav", tone (1, 0.5, 48000.0, 0.5));
    const auto out = dir / "out";

    const auto run =
        runRendererSplit (concat (paths (dir, { "first.wav", "notes.wav", "missing.wav", "three.wav", "last.wav" }),
                                  { "-o", out.getFullPathName(), "--json", "--jobs", "2" }));
    EXPECT_EQ (run.exitCode, 2);
    EXPECT_EQ (namesIn (out), juce::StringArray ({ "first.wav", "last.wav" })) << "no partial or temporary file";
    EXPECT_TRUE (run.standardError.contains ("corvane-render: notes.wav: IN: not an audio file")) << run.standardError;
    EXPECT_TRUE (run.standardError.contains ("corvane-render: missing.wav: IN: no such file")) << run.standardError;
    EXPECT_TRUE (run.standardError.contains ("corvane-render: three.wav: IN: 3 channels")) << run.standardError;

    const auto summary = parseJson (run.standardOutput);
    const auto* files = summary["files"].getArray();
    ASSERT_NE (files, nullptr);
    ASSERT_EQ (files->size(), 5);
    // The entries follow the command line, not the order in which the two jobs finish, so index i
    // belongs to the i-th input; 0 and 4 are the ones that render.
    const char* statuses[] = { "ok", "bad input", "bad input", "bad input", "ok" };
    for (int i = 0; i < 5; ++i)
    {
        const auto& file = (*files)[i];
        EXPECT_EQ (file["status"].toString(), statuses[i]) << i;
        EXPECT_EQ (file["error"].isVoid(), i == 0 || i == 4) << i;
        EXPECT_EQ (file["output"].isObject(), i == 0 || i == 4) << "figures only for what rendered: " << i;
    }
    EXPECT_EQ ((int) summary["succeeded"], 2);
    EXPECT_EQ ((int) summary["failed"], 3);
    EXPECT_EQ ((int) summary["exitStatus"], 2);
}

// What applies to the whole batch is checked before anything renders: status 2, one
// line, no folder made.
TEST (Batch, RefusedBeforeAnythingRenders)
{
    struct Case
    {
        const char* what;
        juce::StringArray args; // "@name" is a path in the test's folder
        const char* message;
    };
    const Case cases[] = {
        { "same name twice", { "@in.wav", "@sub/in.wav", "-o", "@out" }, "@in.wav and IN @sub/in.wav would both be" },
        { "output replaces input", { "@in.wav", "-o", "@" }, "is the same file as IN" },
        { "unknown preset", { "@in.wav", "-o", "@out", "--preset", "Loudest" }, "no program named \"Loudest\"" },
        { "missing side chain", { "@in.wav", "-o", "@out", "--sidechain", "@key.wav" }, "SC: no such file" },
        { "folder is a file", { "@in.wav", "-o", "@in.wav.txt" }, "-o: not a folder" },
        { "plot in a batch", { "@in.wav", "-o", "@out", "--plot", "@p.png" }, "--plot draws a single render" },
        { "no input", { "-o", "@out" }, "-o DIR needs at least one input file" },
    };
    for (const auto& c : cases)
    {
        // A new folder for each case, so what one run leaves behind cannot hide or cause a
        // difference in the next.
        TempFolder dir;
        writeAudio (dir / "in.wav", tone (1, 0.2, 48000.0, 0.5));
        (dir / "sub").createDirectory();
        writeAudio ((dir / "sub").getChildFile ("in.wav"), tone (1, 0.2, 48000.0, 0.5));
        (dir / "in.wav.txt").replaceWithText ("a file");
        juce::StringArray args;
        // A lone "@" leaves an empty name and stands for the test's folder itself: with -o there,
        // the output for in.wav would land on in.wav.
        for (const auto& arg : c.args)
            args.add (arg.startsWith ("@") ? (dir / arg.substring (1)).getFullPathName() : arg);
        // Taken once the inputs are in place, so anything the refused run adds or removes is a
        // difference.
        const auto before = dir.fileNames();

        const auto run = runRenderer (args, true);
        EXPECT_EQ (run.exitCode, 2) << c.what;
        // "@name" as in args, with the system's separators (Windows names "sub\in.wav").
        const auto message = juce::String (c.message)
                                 .replace ("@", dir.folder.getFullPathName() + "/")
                                 .replace ("/", juce::File::getSeparatorString());
        EXPECT_TRUE (run.output.contains (message)) << c.what << ": " << run.output;
        // The first line feed is also the last character when the text is exactly one line. A
        // second line feed, or text after the first, breaks the equality.
        EXPECT_EQ (run.output.indexOfChar ('\n'), run.output.length() - 1) << c.what << ": one line, " << run.output;
        EXPECT_EQ (dir.fileNames(), before) << c.what;
    }
}

// One --sidechain keys every file of the batch.
TEST (Batch, OneSideChainKeysEveryFile)
{
    TempFolder dir;
    writeAudio (dir / "a.wav", tone (2, 1.0, 48000.0, 0.05));        // under the threshold
    writeAudio (dir / "b.wav", tone (1, 1.0, 48000.0, 0.05, 440.0)); // under the threshold
    // At 0.5 the key peaks about 24 dB above the -30 dB threshold, where 4:1 takes off about 24 -
    // 24 / 4 = 18 dB. Keyed by themselves, the 0.05 inputs would lose far less than the 10 dB
    // asked for below.
    writeAudio (dir / "key.wav", tone (1, 1.0, 48000.0, 0.5, 220.0));
    const auto run = runRendererSplit (concat (concat (paths (dir, { "a.wav", "b.wav" }),
                                                       { "-o", (dir / "out").getFullPathName(), "--sidechain",
                                                         (dir / "key.wav").getFullPathName(), "--set", "Ext SC=On" }),
                                               fourToOne));
    ASSERT_EQ (run.exitCode, 0) << run.standardError;
    // Input level minus output level is the gain reduction in dB. The window starts at 0.3 s, long
    // after the 0.5 ms attack has settled.
    for (const auto* name : { "a.wav", "b.wav" })
        EXPECT_GT (rmsDb (readAudio (dir / name), 0.3, 1.0)
                       - rmsDb (readAudio ((dir / "out").getChildFile (name)), 0.3, 1.0),
                   10.0)
            << name;
}
