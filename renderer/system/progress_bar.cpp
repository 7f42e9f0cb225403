/*
 * Draws a render's progress on one terminal line and formats times as text. The constructor
 * decides once whether the bar shows; update redraws it as samples are done, and finish, also run
 * by the destructor, erases it.
 */
#include "progress_bar.h"

#include <iostream>

namespace Quill::Render
{
juce::String clockText (double seconds)
{
    // Fractions are dropped and negatives count as 0: 3725.9 gives 1:02:05.
    const auto whole = (juce::int64) std::floor (std::max (0.0, seconds));
    const auto h = whole / 3600, m = (whole / 60) % 60, s = whole % 60;
    const auto two = [] (juce::int64 v) { return juce::String (v).paddedLeft ('0', 2); };
    return h > 0 ? juce::String (h) + ":" + two (m) + ":" + two (s) : juce::String (m) + ":" + two (s);
}

juce::String durationText (double seconds)
{
    // Rounding to tenths before splitting lets the carry reach the minutes: 59.96 becomes 600
    // tenths, shown as "1:00.0".
    const auto tenths = (juce::int64) std::llround (std::max (0.0, seconds) * 10.0);
    const auto wholeSeconds = tenths / 10;
    return clockText ((double) wholeSeconds) + "." + juce::String (tenths % 10);
}

ProgressBar::ProgressBar (juce::int64 totalSamples, double sampleRate)
    : total (totalSamples)
    , rate (sampleRate)
    , visible (standardErrorIsTerminal() && (double) totalSamples > minimumSeconds * sampleRate)
{
}

ProgressBar::~ProgressBar()
{
    finish();
}

juce::String ProgressBar::barText (juce::int64 done, juce::int64 totalSamples, double sampleRate)
{
    constexpr int width = 30;
    // An empty file counts as complete, which also avoids dividing by zero.
    const double fraction = totalSamples > 0 ? juce::jlimit (0.0, 1.0, (double) done / (double) totalSamples) : 1.0;
    const int filled = (int) (fraction * width);
    return "[" + juce::String::repeatedString ("#", filled) + juce::String::repeatedString (".", width - filled) + "] "
        + juce::String ((int) (fraction * 100.0)).paddedLeft (' ', 3) + "%  " + clockText ((double) done / sampleRate)
        + " / " + clockText ((double) totalSamples / sampleRate);
}

void ProgressBar::update (juce::int64 doneSamples)
{
    if (! visible)
        return;
    const int percent = total > 0 ? (int) (100 * doneSamples / total) : 100;
    // Redraws only when the whole percentage changes, at most about a hundred times however many
    // blocks there are.
    if (percent == lastPercent)
        return;
    lastPercent = percent;
    std::cerr << '\r' << barText (doneSamples, total, rate) << std::flush;
}

void ProgressBar::finish()
{
    if (! visible)
        return;
    // Returns to the line's start and clears to its end; clearing `visible` then silences later
    // updates and a second finish.
    std::cerr << "\r\033[K" << std::flush;
    visible = false;
}
} // namespace Quill::Render
