/*
 * Converts normalised parameter values to display text and typed text back to values, as pairs of
 * functions that undo each other up to the rounding of the text. Frequencies and times run on
 * exponential curves, Q, threshold and make-up gain on straight lines, and the ratio through a
 * table. Numbers typed outside a parameter's range are brought to its nearest end. The functions
 * share constants but no state, so they can be called in any order.
 */
#include "parameter_texts.h"

#include "number_text.h"
#include "ratio_table.h"

#include <cmath>

namespace Quill::ParameterTexts
{
namespace
{
    // The constants are the DSP's own mapping constants, copied bit for bit: the text
    // must show exactly what the DSP computes.
    constexpr double lowFreqScale = 3.912023005428146, lowFreqOffset = 2.995732273553991;
    // With v from 0 to 1 this gives 2500 * 14^v Hz, so highFreqValue divides by the logarithm of
    // 14. The limits written out in the reading functions have to change together with these
    // constants.
    constexpr double highFreqScale = 2.639057329615258, highFreqOffset = 7.824046010856292;
    constexpr double qScale = 0.7071067811865477, qMinimum = 0.7071067811865475, qMaximum = 1.4142135623730951;
    constexpr double attackScale = 4.382026634673881, attackOffset = 0.6931471805599453;
    // The offset is subtracted, unlike those of the frequencies: e^-2.590267 is 0.075, the
    // shortest release in seconds.
    constexpr double releaseScale = 2.9957322735539913, releaseOffset = 2.5902671654458267;
    constexpr double timeEpsilon = 1.1920928955078125e-07; // 2^-23: keeps 40 ms from showing 39.99

    bool isWord (const juce::String& text, const char* word)
    {
        return text.trim().equalsIgnoreCase (word);
    }

    double readLimited (const juce::String& text, double lo, double hi)
    {
        return juce::jlimit (lo, hi, readLeadingNumber (text));
    }
} // namespace

juce::String lowFreqText (float v)
{
    if (v == 0.0f)
        return "Off";
    return fixedWidthNumber (std::exp (v * lowFreqScale + lowFreqOffset), 1, 5) + " Hz";
}

float lowFreqValue (const juce::String& text)
{
    // The logarithm of 20 / 20 is exactly 0, which is what lowFreqText compares with.
    const double f = readLimited (text, 20.0, 1000.0); // "Off" reads 0, so 20 Hz: off
    return (float) (std::log (f / 20.0) / std::log (50.0));
}

juce::String qText (float v)
{
    return fixedWidthNumber (v * qScale + qMinimum, 2, 5);
}

float qValue (const juce::String& text)
{
    const double q = readLeadingNumber (text);
    if (q > qMaximum)
        return 1.0f;
    return (float) ((std::max (q, qMinimum) - qMinimum) / qScale);
}

juce::String highFreqText (float v)
{
    if (v == 1.0f)
        return "Off";
    return fixedWidthNumber (std::exp (v * highFreqScale + highFreqOffset) * 0.001, 1, 9) + " kHz";
}

float highFreqValue (const juce::String& text)
{
    // The word needs its own test here because off is the top of the range: read as a number it
    // would land on 2500 Hz, the opposite end.
    if (isWord (text, "Off"))
        return 1.0f;
    const double f = juce::jlimit (2500.0, 35000.0, readLeadingNumber (text) * 1000.0);
    return (float) (std::log (f / 2500.0) / std::log (14.0));
}

juce::String attackText (float v)
{
    return fixedWidthNumber (std::exp (v * attackScale - attackOffset) + timeEpsilon, 3, 5) + " ms";
}

float attackValue (const juce::String& text)
{
    // For example 4.472 ms gives ln 8.944 / ln 80, about 0.5.
    return (float) (std::log (readLimited (text, 0.5, 40.0) / 0.5) / std::log (80.0));
}

juce::String releaseText (float v)
{
    return fixedWidthNumber (std::exp (v * releaseScale - releaseOffset) + timeEpsilon, 3, 5) + " s";
}

float releaseValue (const juce::String& text)
{
    return (float) (std::log (readLimited (text, 0.075, 1.5) / 0.075) / std::log (20.0));
}

juce::String thresholdText (float v)
{
    return fixedWidthNumber (48.0 * v - 48.0, 1, 5) + " dB";
}

float thresholdValue (const juce::String& text)
{
    return (float) ((readLimited (text, -48.0, 0.0) + 48.0) / 48.0);
}

juce::String ratioText (float v)
{
    if (v == 1.0f)
        return "oo:1";
    return fixedWidthNumber (ratioAtPosition (v), 1, 10) + ":1";
}

float ratioValue (const juce::String& text)
{
    if (isWord (text, "oo:1"))
        return 1.0f;

    const double r = readLimited (text, COMPRATIOS.front(), COMPRATIOS.back());
    if (r <= COMPRATIOS.front())
        return 0.0f;
    if (r >= COMPRATIOS.back())
        return 1.0f;

    // Every gap between neighbouring table entries takes an equal share of the travel, and the
    // position within a gap is linear in the ratio. With five entries, a ratio halfway between the
    // second and third would give 1/4 + 0.5/4 = 0.375.
    const double segments = (double) (COMPRATIOS.size() - 1);
    for (size_t k = 1; k < COMPRATIOS.size(); ++k)
        if (COMPRATIOS[k - 1] <= r && r < COMPRATIOS[k])
            return (float) ((double) (k - 1) / segments
                            + (r - COMPRATIOS[k - 1]) / (COMPRATIOS[k] - COMPRATIOS[k - 1]) / segments);
    return 1.0f;
}

juce::String makeUpText (float v)
{
    return fixedWidthNumber (36.0 * v, 2, 5) + " dB";
}

float makeUpValue (const juce::String& text)
{
    return (float) (readLimited (text, 0.0, 36.0) / 36.0);
}
} // namespace Quill::ParameterTexts
