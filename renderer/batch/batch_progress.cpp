/*
 * Draws a block of progress bars that is repainted in place, with finished lines left above it.
 * start adds an entry and hands out a Line, which passes on progress under its id and removes the
 * entry when it is destroyed. The list of entries and the count of lines on screen are shared
 * between threads under one lock. The display must outlive its Lines, which refer to it.
 */
#include "batch_progress.h"

#include <algorithm>

namespace Quill::Render
{
// One file's progress: redraws only when the percentage moves.
class BatchProgress::Line : public Progress
{
public:
    Line (BatchProgress& display, int lineId, juce::int64 totalSamples)
        : owner (display)
        , id (lineId)
        , total (totalSamples)
    {
    }

    ~Line() override { owner.end (id); }

    void update (juce::int64 doneSamples) override
    {
        // Rounded down: of 48000 samples, 479 give 0 and 480 give 1. A total of zero counts as
        // 100, which avoids the division.
        const int percent = total > 0 ? (int) (100 * doneSamples / total) : 100;
        if (percent == lastPercent)
            return;
        lastPercent = percent;
        owner.update (id, doneSamples);
    }

private:
    BatchProgress& owner;
    const int id;
    const juce::int64 total;
    int lastPercent = 0;
};

BatchProgress::BatchProgress (std::ostream& stream, bool show)
    : out (stream)
    , visible (show)
{
}

juce::String BatchProgress::label (const juce::String& name)
{
    // A 30-character name keeps 21 characters and gets three dots; with the spaces around it a
    // label takes 27 columns.
    constexpr int width = 24;
    const auto shown = name.length() > width ? name.substring (0, width - 3) + "..." : name;
    return "  " + shown.paddedRight (' ', width) + " ";
}

std::unique_ptr<Progress> BatchProgress::start (const juce::String& name, juce::int64 totalSamples, double sampleRate)
{
    const std::scoped_lock guard (lock);
    const int id = nextId++;
    // When hidden, no entry is added, so later updates find none and return.
    if (visible)
    {
        running.push_back ({ id, name, 0, totalSamples, sampleRate });
        redraw ({});
    }
    return std::make_unique<Line> (*this, id, totalSamples);
}

void BatchProgress::update (int id, juce::int64 done)
{
    const std::scoped_lock guard (lock);
    const auto line = std::find_if (running.begin(), running.end(), [id] (const Running& r) { return r.id == id; });
    if (line == running.end())
        return;
    line->done = done;
    redraw ({});
}

void BatchProgress::end (int id)
{
    const std::scoped_lock guard (lock);
    // linesDrawn still counts the removed line, so the next redraw moves up far enough to clear
    // it.
    std::erase_if (running, [id] (const Running& r) { return r.id == id; });
}

void BatchProgress::finish (const juce::String& name, const juce::String& outcome)
{
    const std::scoped_lock guard (lock);
    if (visible)
        redraw ((label (name) + outcome).substring (0, lineWidth));
}

// Moves up over the running files' lines, prints the finished line where they began and
// the running lines below it.
void BatchProgress::redraw (const juce::String& finishedLine)
{
    // Callers already hold the lock; taking it again here would deadlock.
    if (! visible)
        return;
    // Skipped at zero because terminals take a count of 0 as 1 and would move onto the line above
    // the block.
    if (linesDrawn > 0)
        out << "\r\033[" << linesDrawn << "A";
    out << "\033[J";
    if (finishedLine.isNotEmpty())
        out << finishedLine << "\n";
    for (const auto& r : running)
        out << label (r.name) << ProgressBar::barText (r.done, r.total, r.rate) << "\n";
    linesDrawn = (int) running.size();
    out << std::flush;
}
} // namespace Quill::Render
