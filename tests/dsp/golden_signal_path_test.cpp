#include "compressor_rig.h"
#include "golden_signal_path.h"
#include "kernels_this_cpu_runs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

// Both signal paths against a table from an independent model of the compressor
// (tests/golden/signal_path_model.py): a fault made the same way in both paths, which
// their comparison with each other cannot see, shows up here. Every slot glides, both
// filters and the inversion are on, the side chain keys and is heard, for each detector.

namespace
{
namespace Golden = GoldenSignalPath;

double goldenInput (int channel, int n)
{
    constexpr double twoPi = 6.283185307179586;
    const double fs = Golden::sampleRate;
    switch (channel)
    {
        case 0: return 0.5 * std::sin (twoPi * 997 * n / fs) + 0.25 * std::sin (twoPi * 3100 * n / fs + 0.3);
        case 1: return 0.2 * std::sin (twoPi * 150 * n / fs + 1.0) + ((n / 40) % 2 == 0 ? 0.3 : -0.1);
        case 2: return 0.7 * std::sin (twoPi * 440 * n / fs);
        default: return 0.05 * std::sin (twoPi * 6000 * n / fs + 2.0) + 0.4 * std::sin (twoPi * 80 * n / fs);
    }
}

// The model's own rounding differs from the paths' in the last bits only; the vector maths
// library adds an error of an ulp or so.
constexpr double tolerance = 1e-12;

void expectGolden (CompressorRig& rig, int detector, const std::string& where)
{
    Settings settings;
    for (int index = 0; index < Param::count; ++index)
        settings.push_back ({ index, index == Golden::detectorIndex ? (float) detector : Golden::parameters[index] });
    rig.apply (settings);

    const Channels out = rig.run (Golden::numFrames, goldenInput);
    double worst = 0.0;
    for (int c = 0; c < Golden::numOutputs; ++c)
        for (int n = 0; n < Golden::numFrames; ++n)
            worst = std::max (worst, std::abs (out[(size_t) c][(size_t) n] - Golden::output[detector][c][n]));
    EXPECT_LE (worst, tolerance) << where;
    EXPECT_NEAR (rig.dsp.minGain, Golden::minGain[detector], tolerance) << where;
    EXPECT_NEAR (rig.dsp.meterValue.load(), Golden::needle[detector], tolerance) << where;
    for (size_t c = 0; c < 2; ++c)
        EXPECT_NEAR (rig.dsp.envelope[c], Golden::envelope[detector][c], tolerance) << where << " envelope " << c;
}
} // namespace

TEST (GoldenSignalPath, BothPathsMatchAnIndependentModel)
{
    for (int detector = 0; detector < Golden::numDetectors; ++detector)
    {
        // The block path works through a host block of 600 frames in chunks of its scratch size.
        CompressorRig reference (Golden::sampleRate, Golden::numInputs, Golden::numOutputs, {}, false,
                                 Golden::numFrames);
        reference.path = CompressorRig::Path::reference;
        expectGolden (reference, detector, "reference, detector " + std::to_string (detector));

        for (const auto* kernel : kernelsThisCpuRuns())
        {
            CompressorRig shipped (Golden::sampleRate, Golden::numInputs, Golden::numOutputs, {}, false,
                                   Golden::numFrames);
            shipped.dsp.blockKernel = kernel;
            expectGolden (shipped, detector, std::string (kernel->name) + ", detector " + std::to_string (detector));
        }
    }
}
