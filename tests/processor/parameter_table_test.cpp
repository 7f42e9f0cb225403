/*
 * Checks the parameter table as a host meets it: order, ids and defaults, then the conversion from
 * value to text and from text back to value. The number formatter fixedWidthNumber is tested on
 * its own first, then the parameters through JUCE's own interface. Each ParameterTable test builds
 * its own processor, so nothing set in one test reaches another. The tables of cases name
 * parameters by the text the host shows, and hostParameter looks them up.
 */
#include "corvane_processor.h"
#include "number_text.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Searches by displayed name and throws when nothing matches, so a misspelled name in a table
// fails that test with a message instead of dereferencing null. The reference points into the
// processor and must not outlive it.
juce::AudioProcessorParameter& hostParameter (juce::AudioProcessor& processor, const juce::String& name)
{
    for (auto* p : processor.getParameters())
        if (p->getName (100) == name)
            return *p;
    throw std::runtime_error ("no parameter " + name.toStdString());
}

// The parameters swept in the round-trip test below. The switches, the choices and the percentages
// are not among them.
const char* const ownTextParameters[] = { "SC Low Freq", "SC Low Q",  "SC High Freq", "SC High Q", "Attack",
                                          "Release",     "Threshold", "Ratio",        "MkUp Gain" };
} // namespace

TEST (FixedWidthNumber, RoundsHalfAwayFromZeroThenCuts)
{
    // Rounding comes first and the cut to the width second: 40.0 with 3 decimals is 40.000, cut to
    // five characters "40.00", and 1000.0 keeps its point as "1000.". The halves 48.625 and -2.25
    // go away from zero, and -0.04 must not leave a minus sign on a zero. The text for 1e12 is the
    // first ten characters of 214748364.7, the largest 32-bit int divided by ten.
    const struct
    {
        double x;
        int decimals, width;
        const char* text;
    } cases[] = {
        { 4.4721, 3, 5, "4.472" }, { 40.0, 3, 5, "40.00" },   { -48.0, 1, 5, "-48.0" },      { 0.5, 3, 5, "0.500" },
        { 1000.0, 1, 5, "1000." }, { 48.625, 2, 5, "48.63" }, { -0.04, 1, 5, "0.0" },        { 0.05, 1, 5, "0.1" },
        { -2.25, 1, 5, "-2.3" },   { 0.0, 0, 3, "0" },        { 1e12, 1, 10, "214748364." },
    };
    for (const auto& c : cases)
        EXPECT_EQ (Quill::fixedWidthNumber (c.x, c.decimals, c.width), c.text) << c.x;
    // A NaN reads as zero with the decimals asked for. The text is four characters long, so the
    // width is an upper limit and nothing is padded.
    EXPECT_EQ (Quill::fixedWidthNumber (std::nan (""), 2, 5), "0.00");
}

TEST (ParameterTable, HostSeesNineteenParametersInIndexOrder)
{
    Quill::CorvaneProcessor processor;
    const char* const names[] = {
        "Power",     "SC Low Freq", "SC Low Q", "SC High Freq", "SC High Q",     "SC Filter invert", "Detector",
        "SC Listen", "SC Link",     "Ext SC",   "Attack",       "Release",       "Threshold",        "Ratio",
        "Knee",      "MkUp Gain",   "Mix",      "Meter Switch", "Gain Reduction"
    };
    const auto& parameters = processor.getParameters();
    ASSERT_EQ (parameters.size(), 19);
    // Name and id are the same string at every index, and the id is also the key in the saved
    // state, so renaming a parameter for display would change what existing sessions are matched
    // by.
    for (int i = 0; i < 19; ++i)
    {
        auto* p = dynamic_cast<juce::RangedAudioParameter*> (parameters[i]);
        ASSERT_NE (p, nullptr);
        EXPECT_EQ (p->getName (100), names[i]);
        EXPECT_EQ (p->getParameterID(), names[i]);
        EXPECT_EQ (p->getVersionHint(), 1);
        EXPECT_TRUE (p->isAutomatable());
        EXPECT_FALSE (p->isMetaParameter());
        EXPECT_EQ (p->getLabel(), "");
        // parameterIds covers the 18 inputs only. Index 18 is the gain reduction meter, which has
        // an id of its own but no entry there.
        if (i < 18)
        {
            EXPECT_EQ (processor.parameterIds[(size_t) i], names[i]);
        }
    }
    EXPECT_EQ (parameters[18]->getCategory(), juce::AudioProcessorParameter::compressorLimiterGainReductionMeter);
    EXPECT_EQ (parameters[0]->getCategory(), juce::AudioProcessorParameter::genericParameter);
    EXPECT_EQ (processor.numParameters, 18);
    EXPECT_EQ (processor.numHostMeters, 1);
}

TEST (ParameterTable, DefaultsAsTheHostSeesThem)
{
    Quill::CorvaneProcessor processor;
    // The plain value is what parameterState holds, which is not always the host's 0 to 1: "Meter
    // Switch" has the choice index 2, while "Attack" keeps the position 0.5 and only its text is
    // in milliseconds.
    const struct
    {
        const char* name;
        const char* text;
        float plain;
    } cases[] = {
        { "Power", "On", 1 },          { "SC Low Freq", "Off", 0 },    { "SC Low Q", "0.71", 0 },
        { "SC High Freq", "Off", 1 },  { "SC High Q", "0.71", 0 },     { "SC Filter invert", "Off", 0 },
        { "Detector", "Hilbert", 0 },  { "SC Listen", "Off", 0 },      { "SC Link", "100.0 %", 1 },
        { "Ext SC", "Off", 0 },        { "Attack", "4.472 ms", 0.5f }, { "Release", "0.335 s", 0.5f },
        { "Threshold", "0.0 dB", 1 },  { "Ratio", "2.0:1", 0 },        { "Knee", "50.00 %", 0.5f },
        { "MkUp Gain", "0.00 dB", 0 }, { "Mix", "100.0 %", 1 },        { "Meter Switch", "GR", 2 },
    };
    for (const auto& c : cases)
    {
        auto& p = hostParameter (processor, c.name);
        EXPECT_EQ (p.getCurrentValueAsText(), c.text) << c.name;
        EXPECT_EQ (p.getValue(), p.getDefaultValue()) << c.name;
        EXPECT_EQ (processor.parameterState.getRawParameterValue (c.name)->load(), c.plain) << c.name;
    }
    EXPECT_EQ (hostParameter (processor, "Gain Reduction").getValue(), 0.0f);
}

TEST (ParameterTable, ValueToText)
{
    Quill::CorvaneProcessor processor;
    // The value is the host's normalised one. Attack and Release run geometrically, so the middle
    // is the root of the product of the ends: 0.5 ms times 40 ms is 20, whose root is 4.472. The
    // four detectors lie at 0, 1/3, 2/3 and 1, which makes 1/3 the second, "Peak".
    const struct
    {
        const char* name;
        float v;
        const char* text;
    } cases[] = {
        { "SC Low Freq", 0.0f, "Off" },      { "SC Low Freq", 0.5f, "141.4 Hz" }, { "SC Low Freq", 1.0f, "1000. Hz" },
        { "SC Low Q", 0.0f, "0.71" },        { "SC High Q", 1.0f, "1.41" },       { "SC High Freq", 0.0f, "2.5 kHz" },
        { "SC High Freq", 0.5f, "9.4 kHz" }, { "SC High Freq", 1.0f, "Off" },     { "Attack", 0.0f, "0.500 ms" },
        { "Attack", 0.5f, "4.472 ms" },      { "Attack", 1.0f, "40.00 ms" },      { "Release", 0.0f, "0.075 s" },
        { "Release", 0.5f, "0.335 s" },      { "Release", 1.0f, "1.500 s" },      { "Threshold", 0.0f, "-48.0 dB" },
        { "Threshold", 1.0f, "0.0 dB" },     { "Ratio", 0.0f, "2.0:1" },          { "Ratio", 0.5f, "10.0:1" },
        { "Ratio", 0.75f, "16.0:1" },        { "Ratio", 1.0f, "oo:1" },           { "MkUp Gain", 0.0f, "0.00 dB" },
        { "MkUp Gain", 0.5f, "18.00 dB" },   { "SC Link", 1.0f, "100.0 %" },      { "Knee", 0.0f, "0.00 %" },
        { "Mix", 0.48625f, "48.63 %" },      { "Mix", 0.5f, "50.00 %" },          { "Detector", 1.0f / 3.0f, "Peak" },
        { "Detector", 1.0f, "RMS" },         { "Meter Switch", 0.5f, "Out" },     { "Power", 0.0f, "Off" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (hostParameter (processor, c.name).getText (c.v, 100), c.text) << c.name << " " << c.v;
}

TEST (ParameterTable, OwnTextsReadBackOverASweep)
{
    Quill::CorvaneProcessor processor;
    for (const char* name : ownTextParameters)
    {
        auto& p = hostParameter (processor, name);
        // 201 positions, both ends included. Reading a text back must give a value that shows the
        // same text, but not the same position: "SC Low Q" has only 71 texts from 0.71 to 1.41, so
        // several positions share one, which is why the value gets a tolerance of 0.02.
        for (int step = 0; step <= 200; ++step)
        {
            const float v = (float) step / 200.0f;
            const auto text = p.getText (v, 100);
            const float back = p.getValueForText (text);
            EXPECT_EQ (p.getText (back, 100), text) << name << " " << v;
            EXPECT_NEAR (back, v, 0.02f) << name << " " << text;
        }
    }
    // "Off" sits at opposite ends: the bottom of the low filter's range and the top of the high
    // one's.
    EXPECT_EQ (hostParameter (processor, "SC Low Freq").getValueForText ("Off"), 0.0f);
    EXPECT_EQ (hostParameter (processor, "SC High Freq").getValueForText ("Off"), 1.0f);
    EXPECT_EQ (hostParameter (processor, "Ratio").getValueForText ("oo:1"), 1.0f);
}

TEST (ParameterTable, OutOfRangeAndGarbageTextsStayInRange)
{
    Quill::CorvaneProcessor processor;
    // Numbers outside the range land on the nearer end. Text without a usable number gives the
    // same result as the number 0 would: for "Threshold" that is 0 dB, the top, and for "Attack"
    // it is below 0.5 ms, the bottom. The words "off" and "oo" are found whatever their case, and
    // blanks around "off" do not matter.
    const struct
    {
        const char* name;
        const char* text;
        float v;
    } cases[] = {
        { "Threshold", "-60", 0.0f },
        { "Ratio", "150", 1.0f },
        { "Knee", "150", 1.0f },
        { "Ratio", "1", 0.0f },
        { "Ratio", "10:1", 0.5f },
        { "Attack", "1000 ms", 1.0f },
        { "Release", "0", 0.0f },
        { "MkUp Gain", "-5", 0.0f },
        { "SC High Freq", "99", 1.0f },
        { "SC High Freq", "1", 0.0f },
        { "SC Low Q", "5", 1.0f },
        { "SC Low Q", "0.1", 0.0f },
        { "Threshold", "hello", 1.0f },
        { "Threshold", "nan", 1.0f },
        { "Attack", "nan", 0.0f },
        { "Mix", "-inf", 0.0f },
        { "Mix", "inf", 1.0f },
        { "SC Low Freq", "", 0.0f },
        { "SC High Freq", " off ", 1.0f },
        { "Ratio", "OO:1", 1.0f },
        { "Mix", "nan", 0.0f },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (hostParameter (processor, c.name).getValueForText (c.text), c.v, 1e-6f)
            << c.name << " '" << c.text << "'";
}
