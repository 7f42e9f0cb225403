/*
 * Turns the figures of a finished render into the text a user reads. printSummary puts the lines
 * together, levelsRow builds one table row for the input or the output, and both rest on the small
 * formatters for decibels and loudness. Values without a finite level or without a measurement
 * become fixed texts here, so the table code needs no special cases.
 */
#include "summary_report.h"

#include <cmath>

namespace Quill::Render
{
juce::String decibelText (double db, const juce::String& unit)
{
    if (! std::isfinite (db))
        return "-inf " + unit;
    // Only a value that does not round to 0.0 gets a plus sign: 0.3 gives "+0.3", 0.04 gives
    // "0.0". A negative number brings its own sign.
    return (db >= 0.05 ? "+" : "") + juce::String (db, 1) + " " + unit;
}

juce::String dbfsText (double gain)
{
    return decibelText (toDecibels (gain), "dBFS");
}

juce::StringArray loudnessTexts (const LoudnessFigures& figures)
{
    if (! figures.measured)
        return { "n/a", "n/a", "n/a" };
    return { decibelText (figures.integratedLufs, "LUFS"), juce::String (figures.rangeLu, 1) + " LU",
             decibelText (figures.truePeakDbtp, "dBTP") };
}

double realTimeFactor (double audioSeconds, double renderSeconds)
{
    // Rendering 60 s of audio in 0.5 s gives 120. A time of zero gives 0 instead of a division by
    // zero.
    return renderSeconds > 0.0 ? audioSeconds / renderSeconds : 0.0;
}

namespace
{
    juce::String column (const juce::String& text, int width)
    {
        return text.paddedLeft (' ', width);
    }

    juce::String settingsText (const RenderReport& r)
    {
        auto text = "program \"" + r.program + "\"";
        // With no changes the clause is left out; two changes read "with 2 changes".
        if (r.changedParameters > 0)
            text << " with " << r.changedParameters << (r.changedParameters == 1 ? " change" : " changes");
        if (r.sideChain.isNotEmpty())
            text << ", side chain " << r.sideChain;
        return text;
    }

    juce::String levelsRow (const juce::String& name, float peak, double rms, const LoudnessFigures& loudness)
    {
        const auto texts = loudnessTexts (loudness);
        // The last four widths (13, 13, 10, 13) are repeated in printSummary's heading, so change
        // them together.
        return "  " + name.paddedRight (' ', 8) + column (dbfsText (peak), 12) + column (dbfsText (rms), 13)
            + column (texts[0], 13) + column (texts[1], 10) + column (texts[2], 13) + "\n";
    }
} // namespace

void printSummary (std::ostream& out, const RenderReport& r)
{
    const auto& l = r.levels;
    out << "Rendered " << r.input << " -> " << r.output << "\n"
        << "  " << juce::String (r.sampleRate, 0) << " Hz, " << r.channels
        << (r.channels == 1 ? " channel, " : " channels, ") << r.fileFormat << ", " << juce::String (r.audioSeconds, 2)
        << " s, " << settingsText (r) << "\n";
    for (const auto& note : r.notes)
        out << "  " << note << "\n";
    out << "  " << juce::String ("peak").paddedLeft (' ', 19) << column ("RMS", 13) << column ("loudness", 13)
        << column ("range", 10) << column ("true peak", 13) << "\n"
        << levelsRow ("input", l.inputPeak, l.inputRms, r.inputLoudness)
        << levelsRow ("output", l.outputPeak, l.outputRms, r.outputLoudness) << "  gain reduction: largest "
        << juce::String (l.largestReductionDb, 1) << " dB, average " << juce::String (l.averageReductionDb, 1)
        << " dB\n"
        << "  time " << juce::String (r.renderSeconds, 3) << " s, real-time factor "
        << juce::String (realTimeFactor (r.audioSeconds, r.renderSeconds), 1) << "x\n";
}
} // namespace Quill::Render
