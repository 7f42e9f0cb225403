/*
 * Picks round positions and labels for the time and decibel axes of a plot. Time marks are
 * multiples of a step from a fixed ladder; decibel marks walk down from the top by a step the
 * caller passes, which decibelStep can suggest.
 */
#include "plot_axes.h"

#include "progress_bar.h"

#include <array>
#include <cmath>

namespace Quill::Render
{
namespace
{
    constexpr std::array<double, 22> timeSteps { 0.001, 0.002, 0.005, 0.01, 0.02, 0.05, 0.1, 0.2, 0.5, 1,    2,
                                                 5,     10,    15,    30,   60,   120,  300, 600, 900, 1800, 3600 };

    double timeStep (double totalSeconds, int maxTicks)
    {
        // The steps ascend, so the first that fits is the finest: 10 s with maxTicks 5 gives 2 s.
        // Past the table, whole hours are used.
        for (double step : timeSteps)
            if (totalSeconds / step <= maxTicks)
                return step;
        return std::ceil (totalSeconds / maxTicks / 3600.0) * 3600.0;
    }

    juce::String secondsText (double seconds, double step)
    {
        // A step of 0.05 needs ceil(1.30) = 2 decimals. The 1e-9 keeps rounding error from giving
        // 0.01 a third.
        const int decimals = step >= 1.0 ? 0 : (int) std::ceil (-std::log10 (step) - 1e-9);
        return juce::String (seconds, decimals);
    }
} // namespace

std::vector<AxisTick> timeTicks (double totalSeconds, int maxTicks)
{
    std::vector<AxisTick> ticks;
    if (totalSeconds <= 0.0 || maxTicks < 1)
        return { { 0.0, "0" } };

    const double step = timeStep (totalSeconds, maxTicks);
    const bool clock = totalSeconds >= 60.0;
    // The margin keeps the last mark when k * step lands a hair above the total.
    for (int k = 0; k * step <= totalSeconds * (1.0 + 1e-9); ++k)
    {
        const double t = k * step;
        ticks.push_back ({ t, clock ? clockText (t) : secondsText (t, step) });
    }
    return ticks;
}

std::vector<AxisTick> decibelTicks (double top, double bottom, double step)
{
    std::vector<AxisTick> ticks;
    // A top of -1 with a step of 6 starts at -6.
    for (double db = std::floor (top / step) * step; db >= bottom - 1e-9; db -= step)
        ticks.push_back ({ db, juce::String (juce::roundToInt (db)) });
    return ticks;
}

double decibelStep (double range)
{
    for (double step : { 3.0, 6.0, 12.0, 24.0 })
        if (range / step <= 5.0)
            return step;
    return 48.0;
}
} // namespace Quill::Render
