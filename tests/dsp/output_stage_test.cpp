#include "compressor_rig.h"
#include "kernels_this_cpu_runs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

// Make-up, mix, link, listen, power and the meters, on two constant channels of different
// levels once every envelope has settled. The expected values follow from the compressor's
// formulas directly (Peak detector, filters off, hard knee, 4:1 above -20 dB), not from
// either signal path; the rows put the louder channel on either side, so that a meter
// reading one channel only, or the last, is wrong in some row.

namespace
{
constexpr double fs = 48000;
constexpr double needleScale = 5.011872336272722 * 0.71; // +14 dB, times the rest position

enum Meter
{
    in = 0,
    out = 1,
    gr = 2
};

struct Row
{
    const char* what;
    std::array<double, 2> level; // each channel's constant input
    double makeUpDb, mix, link, listen, power;
    Meter meter;
};

struct Expected
{
    std::array<double, 2> output;
    double minGain, needle;
};

// The plain values as the parameters deliver them: single precision.
const float thresholdPlain = thresholdValue (-20.0);
const float ratioPlain = 1.0f / 6.0f; // 4:1, the second of the seven ratios

double makeUpPlain (double db)
{
    return (double) (float) (db / 36.0);
}

// Hard-knee gain of a settled envelope at level l: -48 to 0 dB threshold, and the ratio
// running linearly from 4:1 at position 1/6 to 8:1 at 2/6.
double gainAt (double l)
{
    const double thresholdDb = 48.0 * thresholdPlain - 48.0;
    const double ratio = 4.0 + 4.0 * (6.0 * ratioPlain - 1.0);
    const double over = 20.0 * std::log10 (l) - thresholdDb;
    return std::pow (10.0, (1.0 / ratio - 1.0) * std::max (over, 0.0) / 20.0);
}

Expected expectedFor (const Row& r)
{
    const double mean = (r.level[0] + r.level[1]) / 2.0;
    Expected e { {}, 1.0, 0.0 };
    double peakIn = 0.0, peakOut = 0.0;
    for (size_t c = 0; c < 2; ++c)
    {
        const double x = r.level[c];
        const double g = gainAt (x + (mean - x) * r.link);
        const double wet = std::pow (10.0, 36.0 * makeUpPlain (r.makeUpDb) / 20.0) * g * x;
        const double heard = (x + (wet - x) * r.mix) * (1.0 - r.listen) + x * r.listen; // the key is x itself
        e.output[c] = heard * r.power + x * (1.0 - r.power);
        e.minGain = std::min (e.minGain, g);
        peakIn = std::max (peakIn, x);
        peakOut = std::max (peakOut, heard);
    }
    const double target = r.meter == gr ? e.minGain * 0.71 : (r.meter == in ? peakIn : peakOut) * needleScale;
    e.needle = std::min (target, 1.0);
    return e;
}

const Row rows[] = {
    { "compressing", { 0.25, 0.1 }, 0, 1, 0, 0, 1, gr },
    { "make-up 18 dB", { 0.25, 0.1 }, 18, 1, 0, 0, 1, gr },
    { "make-up 6 dB, Out meter", { 0.1, 0.25 }, 6, 1, 0, 0, 1, out },
    { "half mix", { 0.1, 0.25 }, 0, 0.5, 0, 0, 1, out },
    { "half link", { 0.25, 0.1 }, 0, 1, 0.5, 0, 1, gr },
    { "full link", { 0.1, 0.25 }, 0, 1, 1, 0, 1, gr },
    { "listen", { 0.1, 0.25 }, 12, 1, 0, 1, 1, out },
    { "power off", { 0.25, 0.1 }, 12, 1, 0, 0, 0, gr },
    { "In meter", { 0.1, 0.25 }, 0, 1, 0, 0, 1, in },
};

Settings settingsFor (const Row& r)
{
    return { { Param::detector, 1.0f },
             { Param::knee, 1.0f },
             { Param::threshold, thresholdPlain },
             { Param::ratio, ratioPlain },
             { Param::attack, 0.0f },
             { Param::makeUpGain, (float) (r.makeUpDb / 36.0) },
             { Param::mix, (float) r.mix },
             { Param::scLink, (float) r.link },
             { Param::scListen, (float) r.listen },
             { Param::power, (float) r.power },
             { Param::meterSwitch, (float) r.meter } };
}

void expectRow (CompressorRig& rig, const Row& r, const std::string& path)
{
    const Expected e = expectedFor (r);
    const Channels result = rig.run (rig.seconds (4.0), [&r] (int c, int) { return r.level[(size_t) c]; });
    for (size_t c = 0; c < 2; ++c)
        EXPECT_NEAR (result[c].back(), e.output[c], 1e-9) << r.what << ", " << path << ", channel " << c;
    EXPECT_NEAR (rig.dsp.minGain, e.minGain, 1e-9) << r.what << ", " << path;
    EXPECT_NEAR (rig.dsp.meterValue.load(), e.needle, 1e-7) << r.what << ", " << path;
}
} // namespace

TEST (OutputStage, LevelsGainsAndMetersOfBothChannels)
{
    for (const Row& r : rows)
    {
        CompressorRig reference (fs, 2, 2, settingsFor (r));
        reference.path = CompressorRig::Path::reference;
        expectRow (reference, r, "reference");
        for (const auto* kernel : kernelsThisCpuRuns())
        {
            CompressorRig shipped (fs, 2, 2, settingsFor (r));
            shipped.dsp.blockKernel = kernel;
            expectRow (shipped, r, kernel->name);
        }
    }
}
