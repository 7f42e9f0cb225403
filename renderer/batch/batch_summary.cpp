/*
 * Prints the results of a batch as a text table with a closing line of counts. The name column is
 * measured first, over all results, so that the headings and every row share one width. figures
 * turns a report into cells in the order of figureColumns, and row pads each cell to the column at
 * the same position. A change to one of the two lists therefore needs the same change in the
 * other.
 */
#include "batch_summary.h"

#include "progress_bar.h"

#include <cmath>

namespace Quill::Render
{
namespace
{
    struct Column
    {
        const char* heading;
        int width;
    };

    // After the file name and the status; each figure right-aligned under its heading.
    constexpr Column figureColumns[] = { { "length", 9 },   { "LUFS in", 9 }, { "LUFS out", 9 },
                                         { "LRA in", 7 },   { "LRA out", 8 }, { "dBTP in", 8 },
                                         { "dBTP out", 9 }, { "GR max", 7 },  { "GR avg", 7 } };
    constexpr int statusWidth = 11;

    // One decimal; any value that is not finite, such as the level of silence, prints as "-inf".
    juce::String figure (double value)
    {
        return std::isfinite (value) ? juce::String (value, 1) : juce::String ("-inf");
    }

    juce::StringArray figures (const RenderReport& r)
    {
        // Loudness that was not measured shows "n/a", so its stored value is not taken for a
        // result.
        const auto loudness = [] (const LoudnessFigures& f, double value)
        { return f.measured ? figure (value) : juce::String ("n/a"); };
        const auto& in = r.inputLoudness;
        const auto& out = r.outputLoudness;
        return { durationText (r.audioSeconds),       loudness (in, in.integratedLufs),
                 loudness (out, out.integratedLufs),  loudness (in, in.rangeLu),
                 loudness (out, out.rangeLu),         loudness (in, in.truePeakDbtp),
                 loudness (out, out.truePeakDbtp),    figure (r.levels.largestReductionDb),
                 figure (r.levels.averageReductionDb) };
    }

    int nameWidth (const std::vector<FileResult>& results)
    {
        // Starts at 4, the length of the heading "file". A longest name of 12 gives a column of
        // 14; one of 55 gives 42, and that name is printed in full and pushes its row to the
        // right.
        int width = 4;
        for (const auto& result : results)
            width = std::max (width, result.input.getFileName().length());
        return std::min (width, 40) + 2;
    }

    juce::String row (const juce::String& name, const juce::String& status, const juce::StringArray& cells, int width)
    {
        auto text = name.paddedRight (' ', width) + status.paddedRight (' ', statusWidth);
        // There may be fewer cells than columns but not more, as each cell looks up its width by
        // position.
        for (int i = 0; i < cells.size(); ++i)
            text << cells[i].paddedLeft (' ', figureColumns[i].width);
        // Trimming removes the status padding from rows that have no figures.
        return text.trimEnd() + "\n";
    }
} // namespace

void printBatchSummary (std::ostream& out, const std::vector<FileResult>& results, double seconds, int threads)
{
    const int width = nameWidth (results);
    juce::StringArray headings;
    for (const auto& column : figureColumns)
        headings.add (column.heading);
    out << row ("file", "status", headings, width);

    int rendered = 0;
    for (const auto& result : results)
    {
        const bool ok = result.succeeded();
        rendered += ok ? 1 : 0;
        // Only a file that succeeded has its report read; a failed one gets its name and status
        // alone.
        out << row (result.input.getFileName(), statusName (result.status),
                    ok ? figures (*result.report) : juce::StringArray(), width);
    }
    const int failed = (int) results.size() - rendered;
    // For example "3 files in 12.4 s, 2 at once: 2 rendered, 1 failed".
    out << results.size() << (results.size() == 1 ? " file" : " files") << " in " << juce::String (seconds, 1) << " s, "
        << threads << " at once: " << rendered << " rendered, " << failed << " failed\n";
}
} // namespace Quill::Render
