/*
 * Gathers peaks, sums of squares and gain reduction block by block, for the whole file and, if
 * asked, for each column of a history. Each block needs addInput and then addOutput with the same
 * length: both split it at the same position, and only addOutput moves that position on and counts
 * the values by which both RMS figures are divided. summary() derives its figures from the running
 * totals without changing them.
 */
#include "level_meter.h"

#include <cmath>
#include <limits>

namespace Quill::Render
{
namespace
{
    struct Levels
    {
        float peak = 0.0f;
        double squares = 0.0;
    };

    Levels measure (const float* const* channels, int numChannels, int start, int count)
    {
        Levels levels;
        for (int c = 0; c < numChannels; ++c)
        {
            const float* samples = channels[c] + start;
            for (int i = 0; i < count; ++i)
            {
                const float x = samples[i];
                levels.peak = std::max (levels.peak, std::abs (x));
                levels.squares += (double) x * (double) x;
            }
        }
        return levels;
    }

    // A gain of exactly 0 would be an infinite reduction; count it as 200 dB.
    double reductionDb (float gain)
    {
        // A gain of 0.5 gives about 6.02 dB. A gain above 1 would come out negative and counts as
        // no reduction.
        return std::max (0.0, -toDecibels (std::max ((double) gain, 1.0e-10)));
    }
} // namespace

double toDecibels (double gain)
{
    return gain > 0.0 ? 20.0 * std::log10 (gain) : -std::numeric_limits<double>::infinity();
}

LevelMeter::LevelMeter (juce::int64 totalSamples, int columns)
{
    if (columns > 0)
    {
        history.resize ((size_t) columns);
        // Rounded up so that the columns cover the file: 1000 samples in 300 columns give 4
        // samples each, and the first 250 columns are filled. The minimum of 1 keeps the division
        // in forEachColumn valid for an empty file.
        columnLength = std::max<juce::int64> (1, (totalSamples + columns - 1) / columns);
    }
}

// Calls visit (column, offset, count) for each part of the block at the current position
// that falls into one column (column is null without a history).
template <typename Visit>
void LevelMeter::forEachColumn (int numSamples, Visit&& visit)
{
    if (history.empty())
    {
        visit (nullptr, 0, numSamples);
        return;
    }
    for (int offset = 0; offset < numSamples;)
    {
        const juce::int64 at = position + offset;
        // Samples beyond the announced total go to the last column instead of indexing past the
        // end.
        const auto index = (size_t) std::min<juce::int64> (at / columnLength, (juce::int64) history.size() - 1);
        const auto columnEnd = (juce::int64) (index + 1) * columnLength;
        const bool lastColumn = index + 1 == history.size();
        // With columns of 4 samples, a block of 5 at position 6 is split into 2 for column 1 and 3
        // for column 2. The last column takes whatever is left; past its end, columnEnd - at would
        // be zero or negative and the loop would not advance.
        const int count =
            lastColumn ? numSamples - offset : (int) std::min<juce::int64> (numSamples - offset, columnEnd - at);
        visit (&history[index], offset, count);
        offset += count;
    }
}

void LevelMeter::addInput (const float* const* channels, int numChannels, int numSamples)
{
    forEachColumn (numSamples,
                   [&] (LevelColumn* column, int offset, int count)
                   {
                       const auto levels = measure (channels, numChannels, offset, count);
                       for (auto* target : { column, &total })
                           if (target != nullptr)
                           {
                               target->inputPeak = std::max (target->inputPeak, levels.peak);
                               target->inputSquares += levels.squares;
                           }
                   });
}

void LevelMeter::addOutput (const float* const* channels, int numChannels, int numSamples, float gain)
{
    const double reduction = reductionDb (gain);
    forEachColumn (numSamples,
                   [&] (LevelColumn* column, int offset, int count)
                   {
                       const auto levels = measure (channels, numChannels, offset, count);
                       for (auto* target : { column, &total })
                           if (target != nullptr)
                           {
                               target->outputPeak = std::max (target->outputPeak, levels.peak);
                               target->outputSquares += levels.squares;
                               // Counts each channel's samples, as the squares do, whereas samples
                               // below counts time steps, so the average reduction does not depend
                               // on the channel count.
                               target->values += (juce::int64) count * numChannels;
                               target->smallestGain = std::min (target->smallestGain, gain);
                               target->reductionDbSum += reduction * count;
                               target->samples += count;
                           }
                   });

    largestReductionDb = std::max (largestReductionDb, reduction);
    // Moved after the visit, because forEachColumn reads the position of the block's start.
    position += numSamples;
}

LevelSummary LevelMeter::summary() const
{
    const auto rms = [this] (double squares)
    { return total.values > 0 ? std::sqrt (squares / (double) total.values) : 0.0; };

    LevelSummary s;
    s.inputPeak = total.inputPeak;
    s.outputPeak = total.outputPeak;
    s.inputRms = rms (total.inputSquares);
    s.outputRms = rms (total.outputSquares);
    s.largestReductionDb = largestReductionDb;
    s.averageReductionDb = total.averageReductionDb();
    return s;
}
} // namespace Quill::Render
