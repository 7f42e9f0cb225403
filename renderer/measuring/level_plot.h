#pragma once

#include "level_meter.h"

#include <juce_graphics/juce_graphics.h>

namespace Quill::Render
{
struct PlotLabels
{
    juce::String title;
    juce::String subtitle;
};

inline constexpr int plotWidth = 1200;
inline constexpr int plotHeight = 720;

// Pixel columns of the plotting area: the LevelMeter keeps one LevelColumn for each.
int plotColumns();

// Input and output level (peak and RMS, dBFS) over time, and the gain reduction in a
// panel under them, with time and dB axes.
juce::Image drawLevelPlot (const LevelMeter& meter, double sampleRate, const PlotLabels& labels);

// Writes the image as PNG. Throws RenderFailure.
void writePng (const juce::Image& image, juce::OutputStream& stream);
} // namespace Quill::Render
