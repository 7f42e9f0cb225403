#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace Quill::Render
{
// Levels of one stretch of the file: all channels together.
struct LevelColumn
{
    float inputPeak = 0.0f;
    float outputPeak = 0.0f;
    double inputSquares = 0.0; // sum of squared samples
    double outputSquares = 0.0;
    juce::int64 values = 0;      // channel-samples summed
    float smallestGain = 1.0f;   // 1 = no gain reduction
    double reductionDbSum = 0.0; // gain reduction in dB, summed over the samples
    juce::int64 samples = 0;

    double averageReductionDb() const { return samples > 0 ? reductionDbSum / (double) samples : 0.0; }
};

struct LevelSummary
{
    float inputPeak = 0.0f;
    float outputPeak = 0.0f;
    double inputRms = 0.0;
    double outputRms = 0.0;
    double largestReductionDb = 0.0;
    double averageReductionDb = 0.0; // over the file's duration
};

// Measures input, output and gain reduction while a file streams through, in the order
// of the file. With columns > 0 it also keeps one LevelColumn per stretch of
// ceil(totalSamples / columns) samples, for the plot: memory does not grow with length.
class LevelMeter
{
public:
    LevelMeter (juce::int64 totalSamples, int columns);

    // The block's input, before processing, at the current position.
    void addInput (const float* const* channels, int numChannels, int numSamples);

    // The same block after processing, with the processor's gain (linear, 1 = none);
    // moves on to the next block.
    void addOutput (const float* const* channels, int numChannels, int numSamples, float gain);

    LevelSummary summary() const;
    const std::vector<LevelColumn>& columns() const { return history; }
    juce::int64 samplesPerColumn() const { return columnLength; }

private:
    template <typename Visit>
    void forEachColumn (int numSamples, Visit&& visit);

    std::vector<LevelColumn> history;
    juce::int64 columnLength = 1;
    juce::int64 position = 0;
    LevelColumn total;
    double largestReductionDb = 0.0;
};

// 20 log10 (gain), or minus infinity for 0.
double toDecibels (double gain);
} // namespace Quill::Render
