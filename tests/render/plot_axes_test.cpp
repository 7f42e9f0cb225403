/*
 * Checks the labels and spacing of the plot's axes and the text of the progress bar against
 * strings written out in full.
 */
#include "plot_axes.h"
#include "progress_bar.h"

#include <gtest/gtest.h>

namespace Quill::Render
{
TEST (PlotAxes, TimeTicksAreRoundAndReadable)
{
    // The 12 given to timeTicks limits the steps, not the ticks: 3600 s takes 12 steps of 5:00 and
    // so 13 ticks, while 4000 s would need 13.3 of them and moves on to 10:00, with the last tick
    // at 1:00:00.
    const std::tuple<double, const char*, const char*, size_t> cases[] = {
        // total seconds, second label, last label, count
        { 8.0, "1", "8", 9 },
        { 1.0, "0.1", "1.0", 11 },
        { 0.05, "0.005", "0.050", 11 },
        { 30.0, "5", "30", 7 },
        { 600.0, "1:00", "10:00", 11 },
        { 3600.0, "5:00", "1:00:00", 13 },
        { 4000.0, "10:00", "1:00:00", 7 },
    };
    for (const auto& [total, second, last, count] : cases)
    {
        const auto ticks = timeTicks (total, 12);
        ASSERT_EQ (ticks.size(), count) << total;
        EXPECT_EQ (ticks[1].label, second) << total;
        EXPECT_EQ (ticks.back().label, last) << total;
    }
}

TEST (PlotAxes, DecibelTicksIncludeBothEnds)
{
    const auto ticks = decibelTicks (0.0, -60.0, 12.0);
    ASSERT_EQ (ticks.size(), 6u);
    EXPECT_EQ (ticks.front().label, "0");
    EXPECT_EQ (ticks.back().label, "-60");
    EXPECT_EQ (decibelStep (6.0), 3.0);
    EXPECT_EQ (decibelStep (24.0), 6.0);
    EXPECT_EQ (decibelStep (50.0), 12.0);
}

TEST (ProgressBar, ShowsFractionAndClock)
{
    // A quarter of the 30 cells is 7.5, of which 7 are filled.
    EXPECT_EQ (ProgressBar::barText (15 * 48000, 60 * 48000, 48000.0),
               "[#######.......................]  25%  0:15 / 1:00");
    // With a total of 0 there is no fraction to work out, and the bar is shown full.
    EXPECT_EQ (ProgressBar::barText (0, 0, 48000.0).substring (0, 32), "[##############################]");
    EXPECT_EQ (clockText (3725.0), "1:02:05");
}
} // namespace Quill::Render
