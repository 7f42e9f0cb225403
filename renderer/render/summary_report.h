#pragma once

#include "level_meter.h"
#include "loudness_meter.h"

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
    juce::int64 frames = 0;
    double audioSeconds = 0.0;
    double renderSeconds = 0.0;
    LevelSummary levels;
    LoudnessFigures inputLoudness, outputLoudness;
    juce::StringArray notes; // about the inputs, e.g. "IN cut short: ..."
};

// The lines printed after a render: what was rendered, the notes about the inputs, input
// and output peak and RMS in dBFS, integrated loudness, loudness range and true peak, the
// largest and the average gain reduction, the time taken and the real-time factor.
void printSummary (std::ostream& out, const RenderReport& report);

// A level as "-6.0 dBFS", or "-inf dBFS" for silence.
juce::String dbfsText (double gain);

// A figure in decibels with one decimal and its unit: "-23.0 LUFS", "-inf dBTP".
juce::String decibelText (double db, const juce::String& unit);

// The three loudness figures as printed: integrated, range, true peak ("n/a" each when
// the sample rate could not be measured).
juce::StringArray loudnessTexts (const LoudnessFigures& figures);

// Seconds of audio per second of processing.
double realTimeFactor (double audioSeconds, double renderSeconds);
} // namespace Quill::Render
