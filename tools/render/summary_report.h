#pragma once

#include "level_meter.h"

#include <juce_core/juce_core.h>

#include <ostream>

namespace Quill::Render
{
struct RenderReport
{
    juce::String input, output, sideChain; // file names as given
    juce::String fileFormat;               // e.g. "24-bit WAV"
    juce::String program;                  // the processor's current program
    int changedParameters = 0;
    double sampleRate = 0.0;
    int channels = 0;
    double audioSeconds = 0.0;
    double renderSeconds = 0.0;
    LevelSummary levels;
    juce::StringArray notes; // about the inputs, e.g. "IN cut short: ..."
};

// The lines printed after a render: what was rendered, the notes about the inputs, input
// and output peak and RMS in dBFS, the largest and the average gain reduction, the time
// taken and the real-time factor.
void printSummary (std::ostream& out, const RenderReport& report);

// A level as "-6.0 dBFS", or "-inf dBFS" for silence.
juce::String dbfsText (double gain);

// Seconds of audio per second of processing.
double realTimeFactor (double audioSeconds, double renderSeconds);
} // namespace Quill::Render
