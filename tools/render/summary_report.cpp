/*
 * Turns the figures of a finished render into aligned text. Levels arrive as linear gains and go
 * through dbfsText(), while gain reductions are already in dB and are only rounded.
 */
#include "summary_report.h"

#include <cmath>

namespace Quill::Render
{
juce::String dbfsText (double gain)
{
    const double db = toDecibels (gain);
    if (! std::isfinite (db))
        return "-inf dBFS";
    // The plus sign starts where rounding to one decimal shows more than zero: 0.04 prints as "0.0
    // dBFS" and 0.06 as "+0.1 dBFS".
    return (db >= 0.05 ? "+" : "") + juce::String (db, 1) + " dBFS";
}

double realTimeFactor (double audioSeconds, double renderSeconds)
{
    // 10 s of audio rendered in 0.5 s give 20. A render time of zero gives 0 instead of a division
    // by zero.
    return renderSeconds > 0.0 ? audioSeconds / renderSeconds : 0.0;
}

namespace
{
    // Padding does not cut, so text longer than the width pushes the following columns to the
    // right.
    juce::String column (const juce::String& text, int width) { return text.paddedLeft (' ', width); }

    juce::String settingsText (const RenderReport& r)
    {
        auto text = "program \"" + r.program + "\"";
        if (r.changedParameters > 0)
            text << " with " << r.changedParameters << (r.changedParameters == 1 ? " change" : " changes");
        if (r.sideChain.isNotEmpty())
            text << ", side chain " << r.sideChain;
        return text;
    }
} // namespace

void printSummary (std::ostream& out, const RenderReport& r)
{
    const auto& l = r.levels;
    out << "Rendered " << r.input << " -> " << r.output << "\n"
        << "  " << juce::String (r.sampleRate, 0) << " Hz, " << r.channels << (r.channels == 1 ? " channel, " : " channels, ")
        << r.fileFormat << ", " << juce::String (r.audioSeconds, 2) << " s, " << settingsText (r) << "\n";
    for (const auto& note : r.notes)
        out << "  " << note << "\n";
    out << "  " << juce::String ("peak").paddedLeft (' ', 19) << column ("RMS", 13) << "\n"
        << "  input   " << column (dbfsText (l.inputPeak), 12) << column (dbfsText (l.inputRms), 13) << "\n"
        << "  output  " << column (dbfsText (l.outputPeak), 12) << column (dbfsText (l.outputRms), 13) << "\n"
        << "  gain reduction: largest " << juce::String (l.largestReductionDb, 1) << " dB, average "
        << juce::String (l.averageReductionDb, 1) << " dB\n"
        << "  time " << juce::String (r.renderSeconds, 3) << " s, real-time factor "
        << juce::String (realTimeFactor (r.audioSeconds, r.renderSeconds), 1) << "x\n";
}
} // namespace Quill::Render
