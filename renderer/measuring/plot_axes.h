#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace Quill::Render
{
struct AxisTick
{
    double value;
    juce::String label;
};

// Round time marks from 0 to totalSeconds, at most maxTicks + 1 of them: seconds with as
// many decimals as the step needs, or m:ss from a minute on.
std::vector<AxisTick> timeTicks (double totalSeconds, int maxTicks);

// Marks every `step` dB from `top` down to `bottom`, both included when on the step.
std::vector<AxisTick> decibelTicks (double top, double bottom, double step);

// A step of 3, 6, 12 or 24 dB that gives at most about five marks over `range` dB.
double decibelStep (double range);
} // namespace Quill::Render
