/*
 * Feeds constant or stepped samples to a LevelMeter and checks its summary and its per-column
 * figures against values worked out by hand. Input and output go in as separate calls of equal
 * size, with the gain passed alongside the output; the meter takes the reduction from that gain,
 * not from comparing the two signals. The constructor's second number sets how many columns the
 * samples are spread over.
 */
#include "level_meter.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Quill::Render
{
namespace
{
    // Feeds `blocks` of `size` samples of a constant value (one channel) with the gain.
    void feed (LevelMeter& meter, float value, int size, float gain, float outputScale = 1.0f)
    {
        std::vector<float> in ((size_t) size, value), out ((size_t) size, value * outputScale);
        const float* inPointer = in.data();
        const float* outPointer = out.data();
        meter.addInput (&inPointer, 1, size);
        meter.addOutput (&outPointer, 1, size, gain);
    }
} // namespace

TEST (LevelMeter, SummarisesLevelsAndGainReduction)
{
    LevelMeter meter (4000, 0);
    feed (meter, 0.5f, 1000, 1.0f);
    feed (meter, -0.5f, 1000, 0.5f, 0.5f); // 6 dB of reduction for a quarter of the time
    feed (meter, 0.5f, 2000, 1.0f);
    const auto s = meter.summary();
    EXPECT_FLOAT_EQ (s.inputPeak, 0.5f);
    EXPECT_FLOAT_EQ (s.outputPeak, 0.5f);
    EXPECT_NEAR (s.inputRms, 0.5, 1e-12);
    // Three quarters of the samples have a square of 0.25 and the quarter at half gain 0.0625: the
    // mean square is 0.203125 and the RMS about 0.451.
    EXPECT_NEAR (s.outputRms, std::sqrt ((3.0 * 0.25 + 0.0625) / 4.0), 1e-12);
    EXPECT_NEAR (s.largestReductionDb, 6.0206, 1e-3);
    // The decibels are averaged over all samples, 6.02 / 4 = 1.51 dB; averaging the gain first,
    // 0.875, would give 1.16 dB.
    EXPECT_NEAR (s.averageReductionDb, 6.0206 / 4.0, 1e-3);
}

TEST (LevelMeter, SilenceIsMinusInfinity)
{
    LevelMeter meter (100, 0);
    feed (meter, 0.0f, 100, 1.0f);
    EXPECT_EQ (toDecibels (meter.summary().inputRms), -INFINITY);
    EXPECT_EQ (meter.summary().largestReductionDb, 0.0);
}

// Blocks and columns do not line up: every sample must land in its own column.
TEST (LevelMeter, ColumnsSplitBlocksAtTheirEdges)
{
    LevelMeter meter (1000, 10); // 100 samples per column
    ASSERT_EQ (meter.samplesPerColumn(), 100);
    for (int block = 0; block < 1000 / 64 + 1; ++block)
    {
        const int size = std::min (64, 1000 - block * 64);
        std::vector<float> in ((size_t) size, 0.0f);
        for (int i = 0; i < size; ++i)
        {
            const int column = (block * 64 + i) / 100; // column k holds (k + 1) / 10
            in[(size_t) i] = (float) (column + 1) / 10.0f;
        }
        const float* pointer = in.data();
        meter.addInput (&pointer, 1, size);
        meter.addOutput (&pointer, 1, size, block == 7 ? 0.25f : 1.0f); // samples 448 to 511
    }

    const auto& columns = meter.columns();
    ASSERT_EQ (columns.size(), 10u);
    for (size_t k = 0; k < columns.size(); ++k)
    {
        EXPECT_FLOAT_EQ (columns[k].inputPeak, (float) (k + 1) / 10.0f) << k;
        EXPECT_EQ (columns[k].values, 100) << k;
        EXPECT_FLOAT_EQ (columns[k].smallestGain, k == 4 || k == 5 ? 0.25f : 1.0f) << k;
    }
    const double quarterDb = 20.0 * std::log10 (4.0);
    // The reduced block covers 52 samples of column 4 and 12 of column 5, so a meter that gave a
    // whole block to one column would fail here.
    EXPECT_NEAR (columns[4].averageReductionDb(), quarterDb * 52.0 / 100.0, 1e-9);
    EXPECT_NEAR (columns[5].averageReductionDb(), quarterDb * 12.0 / 100.0, 1e-9);
}

TEST (LevelMeter, ShortFilesUseOneSamplePerColumn)
{
    // 3 / 1000 is 0 in whole numbers, so the column width has to be held at 1; the fourth column
    // exists but stays empty.
    LevelMeter meter (3, 1000);
    EXPECT_EQ (meter.samplesPerColumn(), 1);
    feed (meter, 0.5f, 3, 1.0f);
    EXPECT_EQ (meter.columns()[2].values, 1);
    EXPECT_EQ (meter.columns()[3].values, 0);
}
} // namespace Quill::Render
