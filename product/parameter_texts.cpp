/*
 * Turns normalised parameter values into display text and typed text back into values. On the way
 * out, the parameter's row gives the physical value, which is written as a fixed-width number with
 * its unit, if it has one. On the way in, the leading number is limited to the row's range and
 * mapped back by the same row, so both directions follow one curve. Some end positions show a word
 * instead of a number.
 */
#include "parameter_texts.h"

#include "number_text.h"
#include "parameter_rows.h"

#include <cmath>

namespace Quill::ParameterTexts
{
namespace
{
    namespace P = CorvaneParam;
    constexpr double timeEpsilon = 1.1920928955078125e-07; // 2^-23: keeps 40 ms from showing 39.99

    // The texts compute what the DSP computes, from the same rows.
    double physical (int index, float v)
    {
        return corvaneParameterRows[(size_t) index].physical (v);
    }

    double position (int index, double x)
    {
        return corvaneParameterRows[(size_t) index].position (x);
    }

    bool isWord (const juce::String& text, const char* word)
    {
        return text.trim().equalsIgnoreCase (word);
    }

    // The number at the start of the text, limited to what the parameter can be set to.
    double readLimited (int index, double number)
    {
        const auto& row = corvaneParameterRows[(size_t) index];
        return juce::jlimit (row.lowest, row.highest, number);
    }
} // namespace

juce::String lowFreqText (float v)
{
    // An exact comparison: only the very end of the range shows the word, and any value above it
    // shows a frequency.
    if (v == 0.0f)
        return "Off";
    return fixedWidthNumber (physical (P::scLowFreq, v), 1, 5) + " Hz";
}

float lowFreqValue (const juce::String& text)
{
    // "Off" reads 0, so the lowest frequency: off
    return (float) position (P::scLowFreq, readLimited (P::scLowFreq, readLeadingNumber (text)));
}

// Both Q parameters use this pair, which reads the scLowQ row for either, so the two rows must
// keep the same range and curve.
juce::String qText (float v)
{
    return fixedWidthNumber (physical (P::scLowQ, v), 2, 5);
}

float qValue (const juce::String& text)
{
    const auto& row = corvaneParameterRows[P::scLowQ];
    const double q = readLeadingNumber (text);
    // Above the range goes straight to the top position; other values are raised to the lowest if
    // need be and then mapped.
    if (q > row.highest)
        return 1.0f;
    return (float) position (P::scLowQ, std::max (q, row.lowest));
}

juce::String highFreqText (float v)
{
    if (v == 1.0f)
        return "Off";
    return fixedWidthNumber (physical (P::scHighFreq, v) * 0.001, 1, 9) + " kHz";
}

float highFreqValue (const juce::String& text)
{
    // Off is the top end here, so the word must be caught first: read as 0, it would be limited to
    // the lowest frequency.
    if (isWord (text, "Off"))
        return 1.0f;
    // The text is in kHz and the row in Hz, so the factor comes before the limit: "2.5 kHz"
    // becomes 2500.
    return (float) position (P::scHighFreq, readLimited (P::scHighFreq, readLeadingNumber (text) * 1000.0));
}

juce::String attackText (float v)
{
    return fixedWidthNumber (physical (P::attack, v) + timeEpsilon, 3, 5) + " ms";
}

float attackValue (const juce::String& text)
{
    return (float) position (P::attack, readLimited (P::attack, readLeadingNumber (text)));
}

juce::String releaseText (float v)
{
    return fixedWidthNumber (physical (P::release, v) + timeEpsilon, 3, 5) + " s";
}

float releaseValue (const juce::String& text)
{
    return (float) position (P::release, readLimited (P::release, readLeadingNumber (text)));
}

juce::String thresholdText (float v)
{
    return fixedWidthNumber (physical (P::threshold, v), 1, 5) + " dB";
}

float thresholdValue (const juce::String& text)
{
    return (float) position (P::threshold, readLimited (P::threshold, readLeadingNumber (text)));
}

juce::String ratioText (float v)
{
    if (v == 1.0f)
        return "oo:1";
    return fixedWidthNumber (physical (P::ratio, v), 1, 10) + ":1";
}

float ratioValue (const juce::String& text)
{
    // The top position's text has no leading number, so it is recognised as a whole to convert
    // back to exactly 1.
    if (isWord (text, "oo:1"))
        return 1.0f;
    return (float) position (P::ratio, readLimited (P::ratio, readLeadingNumber (text)));
}

juce::String makeUpText (float v)
{
    return fixedWidthNumber (physical (P::makeUpGain, v), 2, 5) + " dB";
}

float makeUpValue (const juce::String& text)
{
    return (float) position (P::makeUpGain, readLimited (P::makeUpGain, readLeadingNumber (text)));
}
} // namespace Quill::ParameterTexts
