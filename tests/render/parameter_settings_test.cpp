/*
 * Checks in-process how a typed setting becomes a parameter value on a CorvaneProcessor, and how a
 * program is found from text. applySetting takes a name, a text and a raw flag; it changes the
 * parameter and returns a note, which may be empty, or throws BadInput. Most tests are tables
 * whose rows each get a fresh processor, so a setting from one row cannot influence the next.
 * Results are compared as the text the parameter itself displays, and refusals by a part of their
 * message.
 */
#include "corvane_presets.h"
#include "corvane_processor.h"
#include "parameter_settings.h"
#include "render_error.h"

#include <gtest/gtest.h>

namespace Quill::Render
{
namespace
{
    // Applies the setting, then reads the parameter back as its display text, so both conversions
    // are covered. The note from applySetting is dropped here, and a BadInput passes through to
    // the caller.
    juce::String textAfter (CorvaneProcessor& processor, const char* name, const juce::String& value, bool raw = false)
    {
        applySetting (processor, { name, value, raw });
        return findParameter (processor, name).getCurrentValueAsText();
    }
} // namespace

// Each text goes through the parameter's own text-to-value; the host then shows this.
TEST (ParameterSettings, TextsReadByTheParametersThemselves)
{
    // Columns are name, typed text and text shown afterwards. Names and choice words match in any
    // case, as "threshold" and "vintage" show.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        { "Threshold", "-20 dB", "-20.0 dB" },
        { "Threshold", "-20", "-20.0 dB" },
        { "threshold", "-60 dB", "-48.0 dB" }, // the parameter limits it
        { "Ratio", "4:1", "4.0:1" },
        { "Ratio", "oo:1", "oo:1" },
        { "SC Low Freq", "Off", "Off" },
        { "SC Low Freq", "off", "Off" },
        { "SC Low Freq", "141.4 Hz", "141.4 Hz" },
        { "SC High Freq", "Off", "Off" },
        { "SC High Freq", "9.4 kHz", "9.4 kHz" },
        { "Detector", "RMS", "RMS" },
        { "detector", "vintage", "Vintage" },
        { "Power", "Off", "Off" },
        { "Knee", "25 %", "25.00 %" },
        { "MkUp Gain", "+6 dB", "6.00 dB" },
        { "Attack", ".5 ms", "0.500 ms" },
        { "Release", "1.5 s", "1.500 s" },
    };
    for (const auto& [name, text, shown] : cases)
    {
        CorvaneProcessor processor;
        EXPECT_EQ (textAfter (processor, name, text), shown) << name << "=" << text;
    }
}

// A number is read in the unit typed after it and must be the whole text but for that
// unit: the slowest release for "300 ms" or a threshold of -20 for "-20,5 dB" would be
// settings the user did not ask for.
TEST (ParameterSettings, UnitsAreConvertedAndTrailingTextRefused)
{
    // The third column is the shown text for an accepted row and a part of the error message for a
    // refused one. Conversion goes both ways: 300 ms is shown as 0.300 s, and 0.01 s as 10.00 ms.
    // The minus sign is a literal of its own because a hex escape takes in every hex digit that
    // follows, so "\x92" directly before "20" would be read as one longer escape.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        { "Release", "300 ms", "0.300 s" },
        { "Release", "300ms", "0.300 s" },
        { "Release", "0.3 S", "0.300 s" },
        { "Attack", "0.01 s", "10.00 ms" },
        { "Attack", "2e-3 s", "2.000 ms" },
        { "SC Low Freq", "0.5 kHz", "500.0 Hz" },
        { "SC High Freq", "8000 Hz", "8.0 kHz" },
        { "Threshold",
          "\xe2\x88\x92"
          "20 dB",
          "-20.0 dB" }, // the manual's own minus sign
        { "Knee", "25%", "25.00 %" },
        { "Ratio", "4", "4.0:1" },
        { "Threshold", "-20xyz", "\"Threshold\" cannot be \"-20xyz\": expected a number such as" },
        { "Threshold", "-20 kHz", "\"Threshold\" cannot be \"-20 kHz\": expected a number in dB" },
        { "Threshold", "-20,5 dB", "cannot be" },
        { "Ratio", "4,5:1", "cannot be" },
        { "Ratio", "4 dB", "expected a number in :1" },
        { "Release", "300 us", "cannot be" },
        { "Attack", "5 Hz", "expected a number in s or ms" },
        { "SC Low Q", "1 dB", "expected a number without a unit" },
        { "Mix", "50 dB", "expected a number in %" },
        { "MkUp Gain", "6 dB extra", "cannot be" },
    };
    for (const auto& [name, text, expected] : cases)
    {
        CorvaneProcessor processor;
        try
        {
            // The explicit UTF-8 pointer is needed for the minus sign row, as a juce::String built
            // from a plain char pointer expects ASCII. A row that should be refused but is
            // accepted fails here too, because the shown text is not the expected message.
            EXPECT_EQ (textAfter (processor, name, juce::CharPointer_UTF8 (text)), expected) << name << "=" << text;
        }
        catch (const BadInput& e)
        {
            // The reverse case: a row that should be accepted but throws ends here, and its
            // message does not contain the expected display text.
            EXPECT_NE (std::string (e.what()).find (expected), std::string::npos)
                << name << "=" << text << ": " << e.what();
        }
    }
}

TEST (ParameterSettings, RawValuesArePlain)
{
    // Raw means a position from 0 to 1 across the range for a continuous parameter, so Threshold 0
    // and 1 give its ends, -48.0 dB and 0.0 dB. For a choice it is the index, so Detector 3 is the
    // fourth entry, RMS.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        { "Threshold", "0", "-48.0 dB" }, { "Threshold", "1", "0.0 dB" },
        { "Ratio", "1", "oo:1" },         { "Detector", "3", "RMS" }, // a choice's index
        { "Meter Switch", "0", "In" },    { "Mix", "0.5", "50.00 %" },
    };
    for (const auto& [name, number, shown] : cases)
    {
        CorvaneProcessor processor;
        EXPECT_EQ (textAfter (processor, name, number, true), shown) << name << "=" << number;
    }
}

// Texts a parameter would silently read as something else are refused.
TEST (ParameterSettings, RefusesWhatDoesNotParse)
{
    // The third column is the raw flag. It changes what is valid: "1" is refused for Power as
    // text, which wants Off or On, while a raw value has to be a whole index within the choices,
    // so 1.5 and 4 both fail for the four detectors.
    const std::tuple<const char*, const char*, bool, const char*> cases[] = {
        { "Loudness", "3 dB", false, "no parameter named \"Loudness\"" },
        { "Gain Reduction", "0.5", false, "no parameter named" }, // a meter, not an input
        { "Threshold", "loud", false, "\"Threshold\" cannot be \"loud\"" },
        { "Threshold", "", false, "cannot be" },
        { "Ratio", "OO", false, "cannot be" },
        { "SC High Freq", "Of", false, "cannot be" },
        { "Detector", "Fancy", false, "expected Hilbert, Peak, Vintage, RMS" },
        { "Power", "1", false, "expected Off, On" },
        { "Threshold", "2", true, "a plain number from 0 to 1" },
        { "Threshold", "-0.1", true, "a plain number from 0 to 1" },
        { "Threshold", "0.5 dB", true, "a plain number" },
        { "Threshold", "nan", true, "a plain number" },
        { "Detector", "4", true, "from 0 to 3" },
        { "Detector", "1.5", true, "a whole choice index from 0 to 3" },
        { "Power", "0.5", true, "a whole choice index" },
    };
    for (const auto& [name, value, raw, message] : cases)
    {
        CorvaneProcessor processor;
        try
        {
            applySetting (processor, { name, value, raw });
            // Reached when nothing was thrown. ADD_FAILURE records the failure and carries on, so
            // the remaining rows still run.
            ADD_FAILURE() << "accepted " << name << "=" << value;
        }
        catch (const BadInput& e)
        {
            EXPECT_NE (std::string (e.what()).find (message), std::string::npos) << e.what();
        }
    }
}

// A number that does not land where it was typed is said: onto a word at the end of the
// range, clamped to it, and for a bare number the unit it was read in. One that lands
// there, shown rounded, says nothing.
TEST (ParameterSettings, NotesWhereANumberLanded)
{
    // An empty second column means that no note is expected. The frequency rows sit on both sides
    // of an edge: 20 Hz falls onto Off, 21 Hz does not. Typing the word Off gives no note either,
    // since that is where it was meant to land.
    const std::pair<const char*, const char*> cases[] = {
        { "SC Low Freq=20 Hz", "\"SC Low Freq=20 Hz\" fell onto Off, the end of its range" },
        { "SC High Freq=35 kHz", "\"SC High Freq=35 kHz\" fell onto Off" },
        { "SC High Freq=8000",
          "\"SC High Freq=8000\" fell onto Off, the end of its range (a number without a unit is read in kHz" },
        { "Threshold=-100 dB", "\"Threshold=-100 dB\" was clamped to -48.0 dB" },
        { "Threshold=-100", "was clamped to -48.0 dB (a number without a unit is read in dB" },
        { "SC Low Freq=21 Hz", "" },
        { "Attack=4.47 ms", "" },
        { "Release=300 ms", "" },
        { "SC Low Freq=Off", "" },
    };
    for (const auto& [setting, note] : cases)
    {
        CorvaneProcessor processor;
        const juce::String text (setting);
        // Split at the first "=", with the sign itself left out of both halves; the last field,
        // false, marks the value as text and not raw.
        const auto given = applySetting (
            processor,
            { text.upToFirstOccurrenceOf ("=", false, false), text.fromFirstOccurrenceOf ("=", false, false), false });
        // Empty needs its own branch, because every string starts with the empty string and the
        // test below would accept any note.
        if (*note == 0)
            EXPECT_EQ (given, "") << setting;
        else
            EXPECT_TRUE (given.startsWith (note) || given.contains (note)) << setting << ": " << given;
    }
}

TEST (ParameterSettings, FindsProgramsByIndexOrName)
{
    CorvaneProcessor processor;
    // A program is found by its index as text or by its name in any case, with or without the
    // leading "Corvane - ".
    const std::pair<const char*, int> found[] = {
        { "0", 0 },
        { "14", 14 },
        { "Default", 0 },
        { "Corvane - Bass Ducker SC", 2 },
        { "bass ducker sc", 2 },
        { "CORVANE - 808 COMP SC", 11 },
    };
    for (const auto& [text, index] : found)
        EXPECT_EQ (findProgram (processor, text), index) << text;

    // 14 is found above and 15 is not, so this pins the last valid index; adding a program means
    // changing this row. "Ducker" and "Corvane" show that a fragment of a name is not enough.
    for (const char* missing : { "15", "99999999", "Ducker", "-1", "Corvane" })
        EXPECT_THROW (findProgram (processor, missing), BadInput) << missing;
}
} // namespace Quill::Render
