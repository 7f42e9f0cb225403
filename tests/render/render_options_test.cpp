/*
 * Parses whole command lines and checks the RenderOptions they give or the message of the BadInput
 * they cause. parse() takes the place of a shell: it splits the text at blanks, keeps quoted parts
 * together and hands the pieces to parseArguments. The last test covers the step before that,
 * where the bytes of the arguments become strings.
 */
#include "render_error.h"
#include "render_options.h"

#include <gtest/gtest.h>

namespace Quill::Render
{
namespace
{
    RenderOptions parse (const char* commandLine)
    {
        juce::StringArray args;
        args.addTokens (commandLine, " ", "\"");
        args.removeEmptyStrings();
        // addTokens leaves the quotes on a token, while a shell would have removed them.
        for (auto& arg : args)
            arg = arg.unquoted();
        return parseArguments (args);
    }

    // Relative names are resolved against the working directory, so the expected files have to be
    // built in the same way.
    juce::File cwdFile (const char* name)
    {
        return juce::File::getCurrentWorkingDirectory().getChildFile (name);
    }
} // namespace

TEST (RenderOptions, ReadsEveryOption)
{
    // The two raw literals join into one command line; the blank that opens the second keeps
    // --set-raw apart from the setting before it.
    const auto o =
        parse (R"(in.wav /tmp/out.flac --sidechain key.aiff --preset "Bass Ducker SC" --set "Threshold=-20 dB")"
               R"( --set-raw "Ratio = 0.5" --block 256 --double --plot p.png)");
    EXPECT_EQ (o.mode, RenderOptions::Mode::render);
    EXPECT_EQ (o.input, cwdFile ("in.wav"));
    EXPECT_EQ (o.output, juce::File ("/tmp/out.flac"));
    EXPECT_EQ (o.sideChain, cwdFile ("key.aiff"));
    EXPECT_EQ (o.plot, cwdFile ("p.png"));
    EXPECT_EQ (o.preset, "Bass Ducker SC");
    // Both kinds of setting go into one list in the order typed, and the raw flag tells them
    // apart. Blanks around the equals sign are trimmed, so "Ratio = 0.5" gives "Ratio" and "0.5".
    ASSERT_EQ (o.settings.size(), 2u);
    EXPECT_EQ (o.settings[0].name, "Threshold");
    EXPECT_EQ (o.settings[0].value, "-20 dB");
    EXPECT_FALSE (o.settings[0].raw);
    EXPECT_EQ (o.settings[1].name, "Ratio");
    EXPECT_EQ (o.settings[1].value, "0.5");
    EXPECT_TRUE (o.settings[1].raw);
    EXPECT_EQ (o.blockSize, 256);
    EXPECT_TRUE (o.doublePrecision);
}

TEST (RenderOptions, DefaultsAndModes)
{
    const auto plain = parse ("a.wav b.wav");
    EXPECT_EQ (plain.blockSize, 512);
    EXPECT_FALSE (plain.doublePrecision);
    EXPECT_EQ (plain.sideChain, juce::File());
    EXPECT_EQ (plain.plot, juce::File());

    // The listing modes need no files, and --help is accepted even where the output is missing.
    EXPECT_EQ (parse ("--list-presets").mode, RenderOptions::Mode::listPresets);
    EXPECT_EQ (parse ("--list-params --preset 2 --set Mix=50").mode, RenderOptions::Mode::listParameters);
    EXPECT_EQ (parse ("--help").mode, RenderOptions::Mode::help);
    EXPECT_EQ (parse ("a.wav --help").mode, RenderOptions::Mode::help);
}

TEST (RenderOptions, ReadsABatch)
{
    // With -o the plain arguments are all inputs, even b.flac in second place, which would be the
    // output without it.
    const auto o = parse ("a.wav /tmp/b.flac -o out --jobs 3 --json --preset 2");
    EXPECT_TRUE (o.isBatch());
    EXPECT_EQ (o.inputs, juce::Array<juce::File> ({ cwdFile ("a.wav"), juce::File ("/tmp/b.flac") }));
    EXPECT_EQ (o.outputFolder, cwdFile ("out"));
    EXPECT_EQ (o.jobs, 3);
    EXPECT_TRUE (o.json);
    EXPECT_EQ (o.preset, "2");

    EXPECT_FALSE (parse ("a.wav b.wav").isBatch());
    EXPECT_EQ (parse ("a.wav -o out").inputs.size(), 1);
    // 0 stands for an option that was not given; typing --jobs 0 is refused, so the two cannot be
    // confused.
    EXPECT_EQ (parse ("a.wav -o out").jobs, 0) << "one per core";
    EXPECT_EQ (parse ("--version").mode, RenderOptions::Mode::version);
}

TEST (RenderOptions, RejectsBadCommandLines)
{
    // Messages are compared by a part of their text. "a.wav b.wav c.wav" appears twice because its
    // message has to name the extra file and also point to -o.
    const std::pair<const char*, const char*> cases[] = {
        { "", "needs an input and an output" },
        { "in.wav", "needs an input and an output" },
        { "a.wav b.wav c.wav", "unexpected argument \"c.wav\"" },
        { "a.wav b.wav --loud", "unknown option \"--loud\"" },
        { "a.wav b.wav --set", "--set needs a value" },
        { "a.wav b.wav --set Threshold", "--set needs Name=Value" },
        { "a.wav b.wav --set =3", "--set needs Name=Value" },
        { "a.wav b.wav --block 0", "--block needs a whole number" },
        { "a.wav b.wav --block 70000", "--block needs a whole number" },
        { "a.wav b.wav --block 12x", "--block needs a whole number" },
        { "a.wav b.wav --sidechain", "--sidechain needs a value" },
        { "--list-presets a.wav", "take no files" },
        { "-o out", "-o DIR needs at least one input file" },
        { "a.wav -o", "-o needs a value" },
        { "a.wav -o out --jobs 0", "--jobs needs a whole number from 1 to 256" },
        { "a.wav -o out --jobs many", "--jobs needs a whole number" },
        { "a.wav -o out --plot p.png", "--plot draws a single render" },
        { "a.wav b.wav c.wav", "several inputs need -o DIR" },
    };
    for (const auto& [commandLine, message] : cases)
    {
        try
        {
            parse (commandLine);
            ADD_FAILURE() << "accepted: " << commandLine;
        }
        catch (const BadInput& e)
        {
            EXPECT_NE (std::string (e.what()).find (message), std::string::npos) << commandLine << ": " << e.what();
        }
    }
}
} // namespace Quill::Render

namespace Quill::Render
{
// File names are bytes; the renderer names files in UTF-8, so a name in another coding is
// refused by its place and bytes instead of opening, or reporting, some other name.
TEST (RenderOptions, ArgumentsMustBeUtf8)
{
    // The list holds no program name, so args[1] is the second file name; its accented letters
    // pass through unchanged.
    const auto args = argumentsFromBytes ({ "in.wav", "d\xc3\xa9j\xc3\xa0.wav" });
    EXPECT_EQ (args[1], juce::String (juce::CharPointer_UTF8 ("d\xc3\xa9j\xc3\xa0.wav")));
    try
    {
        // In UTF-8 the byte e9 opens a sequence of three bytes, and the dot after it cannot
        // continue one. The message counts arguments from 1 and spells the byte out as \xe9, so
        // the message itself stays readable.
        argumentsFromBytes ({ "in.wav", "o\xe9.wav" });
        ADD_FAILURE() << "accepted a Latin-1 name";
    }
    catch (const BadInput& e)
    {
        EXPECT_STREQ (e.what(), "argument 2 is not UTF-8 text: o\\xe9.wav (file names must be UTF-8)");
    }
}
} // namespace Quill::Render
