/*
 * Runs the command-line renderer on audio files generated in a temporary folder and checks what it
 * prints, mostly the JSON summary. Each test builds an argument list, starts one or more runs,
 * checks the exit code and then parses standard output. The expected levels come from the
 * generated signals themselves, either EBU reference figures or values worked out from a tone's
 * amplitude. The later tests cover silence, a failed render, the count of changed parameters and
 * the commands that list or report a version.
 */
#include "ebu_signals.h"
#include "test_audio_files.h"

#include <gtest/gtest.h>

#include <regex>

using namespace RenderTest;

namespace
{
// Looks an entry up by file name, since the summary holds full paths. The separator in front of
// the name keeps "a.wav" from matching "ba.wav". The pointer refers into the array owned by
// summary, so summary must outlive it; null means no "files" array or no match.
const juce::var* findFile (const juce::var& summary, const juce::String& name)
{
    if (const auto* files = summary["files"].getArray())
        for (const auto& file : *files)
            if (file["inputFile"].toString().endsWith (juce::File::getSeparatorString() + name))
                return &file;
    return nullptr;
}
} // namespace

// With "Power" off the output is the input, so both sides of the summary must show the
// reference values of the EBU test signals: the renderer's figures through the whole
// path, from the file to the JSON.
TEST (JsonSummary, LoudnessOfTheEbuSignalsOnBothSides)
{
    TempFolder dir;
    juce::StringArray args;
    // Writes one signal, queues its path as an input and hands back the bare name that findFile
    // needs later. Spaces become hyphens in the file name.
    const auto add = [&] (const EbuSignal& signal)
    {
        const auto file = dir / (juce::String (signal.name).replaceCharacter (' ', '-') + ".wav");
        writeAudio (file, render (signal), 48000.0, 24);
        args.add (file.getFullPathName());
        return file.getFileName();
    };
    // Cases 0 and 5 are both compared with the figure of case 0 below, so a different index here
    // must still share that target.
    const auto loudness = loudnessCases();
    const auto stereo = add (loudness[0].signal);
    const auto mono = add (loudness[5].signal);
    const auto range = add (rangeCases()[0].signal);
    const auto peak = add (truePeakCases()[1].signal);
    // The options follow the four input paths, so a single run renders every signal and one
    // summary holds four entries to search.
    args.addArray ({ "-o", (dir / "out").getFullPathName(), "--json", "--set", "Power=Off" });

    const auto run = runRendererSplit (args);
    ASSERT_EQ (run.exitCode, 0) << run.standardError;
    const auto summary = parseJson (run.standardOutput);

    for (const char* side : { "input", "output" })
    {
        for (const auto& name : { stereo, mono })
        {
            const auto* file = findFile (summary, name);
            // The fatal form leaves the test here, before the pointer is dereferenced on the next
            // line.
            ASSERT_NE (file, nullptr) << name;
            EXPECT_NEAR ((double) (*file)[side]["integratedLufs"], loudness[0].integratedLufs, integratedTolerance)
                << name << " " << side;
        }
        const auto* ranged = findFile (summary, range);
        ASSERT_NE (ranged, nullptr);
        EXPECT_NEAR ((double) (*ranged)[side]["loudnessRangeLu"], rangeCases()[0].rangeLu, rangeTolerance) << side;

        const auto* peaked = findFile (summary, peak);
        ASSERT_NE (peaked, nullptr);
        // True peak has separate tolerances above and below the target, hence two comparisons
        // instead of EXPECT_NEAR. The sample peak is checked as well: at -9.0 dBFS it lies 3 dB
        // under the true peak, so a summary that put one figure in both fields would fail.
        const double truePeak = (*peaked)[side]["truePeakDbtp"];
        EXPECT_LE (truePeak, truePeakCases()[1].truePeakDbtp + truePeakAbove) << side;
        EXPECT_GE (truePeak, truePeakCases()[1].truePeakDbtp - truePeakBelow) << side;
        EXPECT_NEAR ((double) (*peaked)[side]["peakDbfs"], -9.0, 0.05)
            << side << ": the samples miss the peaks by 3 dB";
    }
}

// A single render's JSON: every field a script needs, and nothing but JSON on stdout, its
// paths absolute however they were typed.
TEST (JsonSummary, SingleRenderFields)
{
    TempFolder dir;
    writeAudio (dir / "in.wav", tone (2, 2.0, 44100.0, 0.5), 44100.0, 16);
    writeAudio (dir / "key.wav", tone (1, 2.0, 44100.0, 0.5), 44100.0, 16);
    // The names are typed without a folder and dir.folder is passed to the run, which is what
    // makes the absolute paths expected below a real check.
    const auto run = runRendererSplit (
        { "in.wav", "out.flac", "--sidechain", "key.wav", "--json", "--set", "Threshold=-30 dB", "--set", "Ratio=4:1" },
        dir.folder);
    ASSERT_EQ (run.exitCode, 0) << run.standardError;
    // With --json the readable text goes to standard error, which leaves standard output parseable
    // as a whole.
    EXPECT_TRUE (run.standardError.startsWith ("IN: 0:02.0 at 44100 Hz"))
        << "human text on stderr: " << run.standardError;
    const auto summary = parseJson (run.standardOutput);
    ASSERT_TRUE (summary["files"].isArray()) << run.standardOutput;
    EXPECT_EQ ((int) summary["exitStatus"], 0);
    EXPECT_EQ ((int) summary["succeeded"], 1);
    EXPECT_EQ (summary["renderer"].toString(), "corvane-render");

    const auto& file = summary["files"][0];
    EXPECT_EQ (file["inputFile"].toString(), (dir / "in.wav").getFullPathName());
    EXPECT_EQ (file["outputFile"].toString(), (dir / "out.flac").getFullPathName());
    EXPECT_EQ (file["status"].toString(), "ok");
    EXPECT_TRUE (file["error"].isVoid());
    EXPECT_EQ (file["format"].toString(), "16-bit FLAC");
    // JUCE parses 44100 as an integer but 44100.0 as a double, so this pins how the number is
    // written; the next line checks its value.
    EXPECT_TRUE (file["sampleRate"].isInt() || file["sampleRate"].isInt64()) << run.standardOutput;
    EXPECT_EQ ((double) file["sampleRate"], 44100.0);
    EXPECT_EQ ((int) file["channels"], 2);
    // 2.0 s at 44100 Hz is 88200 frames.
    EXPECT_EQ ((juce::int64) file["frames"], 88200);
    EXPECT_NEAR ((double) file["seconds"], 2.0, 1e-9);
    // Threshold and Ratio are the two settings that changed; the side-chain file and the other
    // options do not count.
    EXPECT_EQ ((int) file["changedParameters"], 2);
    EXPECT_EQ (file["sideChain"].toString(), (dir / "key.wav").getFullPathName());
#if ! JUCE_WINDOWS
    EXPECT_FALSE (run.standardOutput.containsChar ('\r')) << "lines end in LF";
#endif
    // A sine of amplitude 0.5 peaks at 20 log10 (0.5) = -6.02 dB, and its RMS is a further 3.01 dB
    // down, at -9.03 dB.
    EXPECT_NEAR ((double) file["input"]["peakDbfs"], -6.02, 0.01);
    EXPECT_NEAR ((double) file["input"]["rmsDbfs"], -9.03, 0.01);
    // A rough static estimate: the key peaks about 24 dB over the -30 dB threshold, and 4:1
    // removes three quarters of that, some 18 dB. Taken from the RMS level it is nearly 16 dB, so
    // 10 dB leaves room for either reading.
    EXPECT_GT ((double) file["gainReduction"]["averageDb"], 10.0);
    // The 0.01 of slack lets a steady tone report the same figure for largest and average, which a
    // strict comparison would otherwise refuse.
    EXPECT_GT ((double) file["gainReduction"]["largestDb"], (double) file["gainReduction"]["averageDb"] - 0.01);
    EXPECT_LT ((double) file["output"]["integratedLufs"], (double) file["input"]["integratedLufs"] - 10.0);
    EXPECT_GT ((double) file["realTimeFactor"], 0.0);
}

// Silence has no loudness: null, never a number JSON cannot hold. A failed render still
// gives a summary to parse.
TEST (JsonSummary, SilenceAndFailure)
{
    TempFolder dir;
    juce::AudioBuffer<float> silence (2, 4800);
    // A new AudioBuffer has undefined contents, so it must be cleared to be silent.
    silence.clear();
    writeAudio (dir / "silence.wav", silence);
    (dir / "bad.wav").replaceWithText ("not audio");

    const auto silent =
        runRendererSplit ({ (dir / "silence.wav").getFullPathName(), (dir / "out.wav").getFullPathName(), "--json" });
    ASSERT_EQ (silent.exitCode, 0) << silent.standardError;
    const auto silentSummary = parseJson (silent.standardOutput);
    ASSERT_TRUE (silentSummary["files"].isArray()) << silent.standardOutput;
    const auto levels = silentSummary["files"][0]["output"];
    // isVoid is how a JSON null appears after parsing. Silence is a successful render with exit
    // code 0, so the missing levels are not treated as an error.
    for (const char* key : { "peakDbfs", "rmsDbfs", "integratedLufs", "truePeakDbtp" })
        EXPECT_TRUE (levels[key].isVoid()) << key << " in " << silent.standardOutput;

    // A second output name is used because the first run already wrote out.wav; the last check of
    // this test can then show that a failed render leaves no file behind.
    const auto failed =
        runRendererSplit ({ (dir / "bad.wav").getFullPathName(), (dir / "out2.wav").getFullPathName(), "--json" });
    EXPECT_EQ (failed.exitCode, 2);
    const auto summary = parseJson (failed.standardOutput);
    ASSERT_TRUE (summary["files"].isArray()) << failed.standardOutput;
    EXPECT_EQ (summary["files"][0]["status"].toString(), "bad input");
    EXPECT_TRUE (summary["files"][0]["error"].toString().startsWith ("IN: not an audio file")) << failed.standardOutput;
    // The summary repeats the exit code of the process, so a script can rely on either one.
    EXPECT_EQ ((int) summary["exitStatus"], 2);
    EXPECT_FALSE ((dir / "out2.wav").exists());
}

// Switched off, the compressor's meter gives no reading: that is no gain reduction, in the
// printed summary and in the JSON, not the largest figure there is.
TEST (JsonSummary, PowerOffIsNoGainReduction)
{
    TempFolder dir;
    writeAudio (dir / "in.wav", tone (2, 0.5, 48000.0, 0.5));
    // The tone peaks at -6.02 dB, about 34 dB over this threshold, so with the power on there
    // would be reduction to report. Zero therefore comes from the switch and not from a quiet
    // input.
    const juce::StringArray args { (dir / "in.wav").getFullPathName(),
                                   (dir / "out.wav").getFullPathName(),
                                   "--set",
                                   "Power=Off",
                                   "--set",
                                   "Threshold=-40 dB" };

    const auto printed = runRenderer (args, false);
    ASSERT_EQ (printed.exitCode, 0);
    EXPECT_TRUE (printed.output.contains ("gain reduction: largest 0.0 dB, average 0.0 dB\n")) << printed.output;

    // A copy of the same arguments, so the two runs differ in --json and nothing else.
    auto withJson = args;
    withJson.add ("--json");
    const auto run = runRendererSplit (withJson);
    ASSERT_EQ (run.exitCode, 0) << run.standardError;
    // Held by value: the parsed document is a temporary, and a reference into it would dangle
    // after this statement. The copied var keeps its object alive.
    const auto reduction = parseJson (run.standardOutput)["files"][0]["gainReduction"];
    EXPECT_EQ ((double) reduction["largestDb"], 0.0) << run.standardOutput;
    EXPECT_EQ ((double) reduction["averageDb"], 0.0) << run.standardOutput;
}

// Parameters that changed as the host shows them, not --set options: a value the program
// has already (also as it is shown, "4.472 ms"), and a second setting of the same
// parameter add none. A value that fell onto Off is said in the notes.
TEST (JsonSummary, CountsParametersThatChanged)
{
    TempFolder dir;
    writeAudio (dir / "in.wav", tone (1, 0.1, 48000.0, 0.5));
    // Traced through: Mix and Attack already have these values, the two Threshold settings count
    // once, and SC High Freq lands on Off, where it already stood. That leaves 1.
    const auto run =
        runRendererSplit ({ (dir / "in.wav").getFullPathName(), (dir / "out.wav").getFullPathName(), "--json", "--set",
                            "Mix=100 %", "--set", "Threshold=-20 dB", "--set", "Threshold=-10 dB", "--set",
                            "Attack=4.472 ms", "--set", "SC High Freq=35 kHz" });
    ASSERT_EQ (run.exitCode, 0) << run.standardError;
    const auto file = parseJson (run.standardOutput)["files"][0];
    EXPECT_EQ ((int) file["changedParameters"], 1) << run.standardOutput;
    // One note for the run, from SC High Freq; the settings that changed nothing add none.
    ASSERT_EQ (file["notes"].size(), 1) << run.standardOutput;
    EXPECT_TRUE (file["notes"][0].toString().startsWith ("\"SC High Freq=35 kHz\" fell onto Off"))
        << run.standardOutput;
}

// Every command answers in JSON when asked to.
TEST (JsonSummary, ListsAndVersion)
{
    // Each command is paired with a key that its own answer must contain, while "renderer" is
    // common to all three.
    const std::pair<juce::StringArray, const char*> commands[] = {
        { { "--version", "--json" }, "build" },
        { { "--list-presets", "--json" }, "programs" },
        { { "--list-params", "--json", "--set", "Mix=50" }, "parameters" },
    };
    for (const auto& [args, key] : commands)
    {
        const auto run = runRendererSplit (args);
        ASSERT_EQ (run.exitCode, 0) << args.joinIntoString (" ");
        const auto answer = parseJson (run.standardOutput);
        EXPECT_EQ (answer["renderer"].toString(), "corvane-render");
        EXPECT_TRUE (answer.hasProperty (key)) << run.standardOutput;
    }
    // The --set is applied before the listing, so Mix shows the given value as the host would
    // print it.
    const auto parameters =
        parseJson (runRendererSplit ({ "--list-params", "--json", "--set", "Mix=50" }).standardOutput);
    // These indexes pin the order of the parameters and presets. Inserting one ahead of them
    // shifts the entries and fails here.
    EXPECT_EQ (parameters["parameters"][16]["name"].toString(), "Mix");
    EXPECT_EQ (parameters["parameters"][16]["value"].toString(), "50.00 %");
    EXPECT_EQ (parameters["parameters"][0]["choices"][1].toString(), "On");
    EXPECT_EQ (
        parseJson (runRendererSplit ({ "--list-presets", "--json" }).standardOutput)["programs"][2]["name"].toString(),
        "Corvane - Bass Ducker SC");
}

// The pattern must match the whole output, so an extra line or a missing final newline fails. The
// text needs a named string because the match results hold iterators into it.
TEST (RenderCommand, VersionIsTheProjectsWithItsBuild)
{
    const auto run = runRenderer ({ "--version" }, false);
    EXPECT_EQ (run.exitCode, 0);
    const std::regex shape (R"(corvane-render (\d+\.\d+\.\d+) build (\d+)\n)");
    std::smatch match;
    const auto text = run.output.toStdString();
    ASSERT_TRUE (std::regex_match (text, match, shape)) << text;
    EXPECT_EQ (match[1].str(), CORVANE_PROJECT_VERSION);
}
