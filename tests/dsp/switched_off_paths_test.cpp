#include "compressor_rig.h"
#include "crossfade_and_glide.h"
#include "kernels_this_cpu_runs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

// A NaN or an infinity on a signal that a switch has turned off must not reach the output:
// every blend at weight 0 or 1 returns its end point exactly, in both signal paths.

namespace
{
constexpr double rate = 48000;
constexpr double aNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double anInf = std::numeric_limits<double>::infinity();

// Stereo main and stereo side chain: a steady sine on the main inputs, and on input `bad`
// the value `poison` in frames 100 to 199.
struct Poisoned
{
    int bad;
    double poison;
    double operator() (int ch, int n) const
    {
        if (ch == bad && n >= 100 && n < 200)
            return poison;
        return 0.6 * std::sin (0.05 * n * (ch + 1));
    }
};

// Outputs 0 and 1 of a session against the reference path's on clean input, within the
// vector maths library's error.
void expectSameOutputs (const Channels& out, const Channels& expected, const std::string& where)
{
    for (size_t c = 0; c < 2; ++c)
        for (size_t n = 0; n < out[c].size(); ++n)
            ASSERT_NEAR (out[c][n], expected[c][n], 1e-12) << where << " channel " << c << " frame " << n;
}

// The same session through the reference path and through every kernel.
template <typename Check>
void forEveryPath (const Settings& settings, Check check)
{
    CompressorRig reference (rate, 4, 2, settings);
    reference.path = CompressorRig::Path::reference;
    check (reference, std::string ("reference"));
    for (const auto* kernel : kernelsThisCpuRuns())
    {
        CompressorRig shipped (rate, 4, 2, settings);
        shipped.dsp.blockKernel = kernel;
        check (shipped, std::string (kernel->name));
    }
}
} // namespace

TEST (SwitchedOffPaths, BlendsReturnTheirEndPointsExactly)
{
    const struct
    {
        double a, b, t, expected;
    } cases[] = {
        { 0.3, aNaN, 0.0, 0.3 }, { aNaN, 0.3, 1.0, 0.3 },    { 0.3, anInf, 0.0, 0.3 }, { -anInf, 0.3, 1.0, 0.3 },
        { 0.1, 0.7, 1.0, 0.7 },  { anInf, 0.2, 0.0, anInf }, { 0.25, 0.75, 0.5, 0.5 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (Quill::crossfade (c.a, c.b, c.t), c.expected) << c.a << " " << c.b << " " << c.t;
}

// "Power" Off: the output is the input, bit for bit, whatever the side chain holds and
// however the other slots are set; an infinite input comes out infinite, not NaN.
TEST (SwitchedOffPaths, PowerOffPassesTheInputExactly)
{
    const Settings off { { Param::power, 0.0f }, { Param::threshold, 0.2f }, { Param::makeUpGain, 0.7f },
                         { Param::mix, 0.5f },   { Param::scListen, 1.0f },  { Param::scLink, 0.5f } };
    for (const Poisoned input :
         { Poisoned { 2, aNaN }, Poisoned { 3, -anInf }, Poisoned { 0, anInf }, Poisoned { 1, aNaN } })
        forEveryPath (off,
                      [&] (CompressorRig& rig, const std::string& path)
                      {
                          const Channels out = rig.run (2048, input);
                          for (size_t c = 0; c < 2; ++c)
                              for (size_t n = 0; n < out[c].size(); ++n)
                              {
                                  const double x = input ((int) c, (int) n);
                                  if (std::isnan (x))
                                      ASSERT_TRUE (std::isnan (out[c][n])) << path;
                                  else
                                      ASSERT_EQ (out[c][n], x)
                                          << path << " input " << input.bad << " channel " << c << " frame " << n;
                              }
                      });
}

// "Ext SC" Off: a bad side-chain sample changes nothing, even right after the switch was
// turned off, once its glide has ended.
TEST (SwitchedOffPaths, UnusedSideChainReachesNothing)
{
    const Settings compressing { { Param::threshold, 0.3f }, { Param::ratio, 0.6f }, { Param::scLink, 0.5f } };
    const auto clean = Poisoned { -1, 0.0 };
    for (const Poisoned input : { Poisoned { 2, aNaN }, Poisoned { 3, anInf } })
        forEveryPath (compressing,
                      [&] (CompressorRig& rig, const std::string& path)
                      {
                          CompressorRig twin (rate, 4, 2, compressing);
                          twin.path = CompressorRig::Path::reference;
                          expectSameOutputs (rig.run (2048, input), twin.run (2048, clean), path);

                          // On, then off again: two seconds later the switch holds exactly 0.
                          rig.apply ({ { Param::extSc, 1.0f } });
                          twin.apply ({ { Param::extSc, 1.0f } });
                          rig.run (rig.seconds (0.5), clean);
                          twin.run (twin.seconds (0.5), clean);
                          rig.apply ({ { Param::extSc, 0.0f } });
                          twin.apply ({ { Param::extSc, 0.0f } });
                          rig.run (rig.seconds (2.0), clean);
                          twin.run (twin.seconds (2.0), clean);
                          EXPECT_EQ (rig.dsp.smoothed[Quill::Slot::extSideChain], 0.0) << path;
                          expectSameOutputs (rig.run (2048, input), twin.run (2048, clean), path + ", after a glide");
                      });
}
