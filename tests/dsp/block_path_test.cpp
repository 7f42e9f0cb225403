#include "compressor_rig.h"
#include "denormals_flushed.h"
#include "kernels_this_cpu_runs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

// The shipped block-wise path against the per-frame reference: two compressors with the
// same settings, fed the same blocks, one through processFloat/processDouble and one
// through the reference entry points. Every memory must match bit for bit; the gains, and
// so the outputs, the needle and minGain, may differ only by the error of the static
// curve: its vector maths in double processing, its single precision in float processing.

namespace
{
using Random = std::mt19937_64;

struct Layout
{
    int ins, outs;
};

// Every bus arrangement: 1 or 2 main channels, 0 to 2 side-chain channels, mono or stereo
// out, and the degenerate ones without processed channels.
const Layout layouts[] = { { 1, 1 }, { 1, 2 }, { 2, 1 }, { 2, 2 }, { 3, 2 },
                           { 4, 2 }, { 3, 1 }, { 4, 1 }, { 0, 2 }, { 2, 0 } };

// A random value for each parameter, including values outside 0 to 1 now and then.
Settings randomSettings (Random& random)
{
    std::uniform_real_distribution<double> unit (0.0, 1.0);
    Settings s;
    for (int index = 0; index < Param::count; ++index)
    {
        double v = unit (random);
        if (index == Param::detector)
            v = (double) (random() % 5);
        else if (index == Param::scLink && unit (random) < 0.4)
            v = 1.0; // fully linked channels often share their envelopes bit for bit
        else if (index == Param::meterSwitch)
            v = (double) (random() % 4);
        else if (unit (random) < 0.15)
            v = std::round (v); // the ends of the ranges, and the switches' both states
        else if (unit (random) < 0.05)
            v = 1.5 * v - 0.25;
        s.push_back ({ index, (float) v });
    }
    return s;
}

// Silence, sines, noise bursts with a decay, and sudden loud passages, per channel.
struct Programme
{
    std::vector<std::vector<double>> channels;

    Programme (Random& random, int count, int frames, double fs)
    {
        std::uniform_real_distribution<double> unit (0.0, 1.0);
        for (int c = 0; c < count; ++c)
        {
            std::vector<double> x ((size_t) frames);
            const double hz = 30.0 + 8000.0 * unit (random) * unit (random);
            const double amplitude = std::pow (10.0, 2.5 * unit (random) - 2.0);
            int burstLeft = 0;
            double burst = 0.0;
            for (int n = 0; n < frames; ++n)
            {
                if (burstLeft == 0 && unit (random) < 0.002)
                {
                    burstLeft = (int) (fs * 0.2 * unit (random));
                    burst = 4.0 * unit (random);
                }
                const double decay = burstLeft > 0 ? burst * std::exp (-0.0005 * burstLeft--) : 0.0;
                const bool silent = (n / 4096) % 5 == 3;
                x[(size_t) n] = silent
                    ? 0.0
                    : amplitude * std::sin (6.283185307179586 * hz * n / fs) + decay * (2.0 * unit (random) - 1.0);
                if (unit (random) < 0.00002)
                    x[(size_t) n] = unit (random) < 0.5 ? std::numeric_limits<double>::quiet_NaN()
                                                        : -std::numeric_limits<double>::infinity();
            }
            channels.push_back (std::move (x));
        }
        // Now and then the same signal in both channels, as a mono source panned centre.
        if (count >= 2 && unit (random) < 0.2)
            channels[1] = channels[0];
    }
};

// For the test report: the largest differences seen.
void recordWorst (double output, double gain, double needle)
{
    char text[96];
    std::snprintf (text, sizeof text, "output %.3g, minGain %.3g, needle %.3g", output, gain, needle);
    ::testing::Test::RecordProperty ("largestRelativeDifferences", text);
}

bool sameBits (double a, double b)
{
    return std::bit_cast<uint64_t> (a) == std::bit_cast<uint64_t> (b);
}

// Largest difference seen, relative to a scale of the compared values.
struct Worst
{
    double relative = 0.0;
    void add (double a, double b, double scale)
    {
        if (a == b || (std::isnan (a) && std::isnan (b)))
            return;
        relative = std::max (relative, std::abs (a - b) / scale);
    }
};

// Float processing's bounds: each output sample within 1e-6 of the reference's, relative
// to the sample (absolute 1e-12 near zero), and the gain-reduction meter within 1e-4 dB.
constexpr double floatOutputBound = 1e-6, floatOutputFloor = 1e-12;
constexpr double floatMeterBoundDb = 1e-4;

double decibelsApart (double a, double b)
{
    return a == b ? 0.0 : std::abs (20.0 * std::log10 (b / a));
}

template <typename Sample>
struct Pair
{
    Quill::CorvaneDsp reference { nullptr }, block { nullptr };
    Worst output, gain, needle;
    std::string where;
    bool sameOutputBits = false; // where no gain reaches the outputs (the side chain heard)

    Pair (double fs, int preparedBlock, Layout layout, const Quill::BlockKernel* kernel)
    {
        block.blockKernel = kernel;
        for (auto* dsp : { &reference, &block })
            dsp->prepareToPlay (fs, preparedBlock, layout.ins, layout.outs);
    }

    void apply (const Settings& settings)
    {
        for (const auto& [index, value] : settings)
        {
            reference.parameterChanged (index, value);
            block.parameterChanged (index, value);
        }
    }

    // Both process the same block in place.
    void process (const Programme& in, int start, int frames, int outs)
    {
        const int ins = (int) in.channels.size();
        const int bufferChannels = std::max (ins, outs);
        std::vector<std::vector<Sample>> a ((size_t) bufferChannels, std::vector<Sample> ((size_t) frames, (Sample) 7));
        auto b = a;
        for (int c = 0; c < ins; ++c)
            for (int n = 0; n < frames; ++n)
                a[(size_t) c][(size_t) n] = b[(size_t) c][(size_t) n] =
                    (Sample) in.channels[(size_t) c][(size_t) (start + n)];
        std::vector<Sample*> pa, pb;
        for (int c = 0; c < bufferChannels; ++c)
        {
            pa.push_back (a[(size_t) c].data());
            pb.push_back (b[(size_t) c].data());
        }
        if constexpr (sizeof (Sample) == sizeof (float))
        {
            reference.processFloatReference (frames, pa.data(), pa.data());
            block.processFloat (frames, pb.data(), pb.data());
        }
        else
        {
            reference.processDoubleReference (frames, pa.data(), pa.data());
            block.processDouble (frames, pb.data(), pb.data());
        }

        for (int c = 0; c < bufferChannels; ++c)
            for (int n = 0; n < frames; ++n)
            {
                // A mono input feeds both outputs.
                const double x = ins > 0 ? in.channels[(size_t) std::min (c, ins - 1)][(size_t) (start + n)] : 0.0;
                const double ra = (double) a[(size_t) c][(size_t) n], rb = (double) b[(size_t) c][(size_t) n];
                ASSERT_EQ (std::isnan (ra), std::isnan (rb)) << where << " channel " << c << " frame " << start + n;
                if (sameOutputBits)
                    ASSERT_TRUE (sameBits (ra, rb)) << where << " channel " << c << " frame " << start + n;
                if constexpr (sizeof (Sample) == sizeof (float))
                {
                    // The sample's level is the larger of the output and the input: a blend
                    // of the side chain heard with the processed signal may cancel.
                    const double level =
                        std::max ({ std::abs (ra), std::abs (x), floatOutputFloor / floatOutputBound });
                    if (! std::isnan (ra) && ra != rb)
                        ASSERT_LE (std::abs (ra - rb), floatOutputBound * level)
                            << where << " channel " << c << " frame " << start + n << ": " << ra << " " << rb
                            << " from " << x;
                    output.add (ra, rb, level);
                }
                else
                    output.add (ra, rb, std::max ({ std::abs (ra), std::abs (x), 1e-300 }));
            }
        if constexpr (sizeof (Sample) == sizeof (float))
        {
            // In dB for the gain; the needle, at most 1, moves with the gain it shows.
            gain.relative = std::max (gain.relative, decibelsApart (reference.minGain, block.minGain));
            needle.add (reference.meterValue.load(), block.meterValue.load(), 1.0);
        }
        else
        {
            gain.add (reference.minGain, block.minGain, std::max (std::abs (reference.minGain), 1e-300));
            needle.add (reference.meterValue.load(), block.meterValue.load(), 1.0);
        }
        expectSameMemories();
    }

    void expectSameMemories()
    {
        const auto same = [this] (const double* x, const double* y, size_t count, const char* what)
        {
            for (size_t i = 0; i < count; ++i)
                ASSERT_TRUE (sameBits (x[i], y[i])) << where << " " << what << " " << i << ": " << x[i] << " " << y[i];
        };
        same (reference.smoothed.data(), block.smoothed.data(), Quill::Slot::count, "slot");
        same (&reference.lowCutState[0][0], &block.lowCutState[0][0], 16, "low cut");
        same (&reference.highCutState[0][0], &block.highCutState[0][0], 16, "high cut");
        same (reference.rmsState.data(), block.rmsState.data(), 8, "mean square");
        same (reference.envelope.data(), block.envelope.data(), 8, "envelope");
        same (reference.hilbertStateA.get(), block.hilbertStateA.get(),
              (size_t) (reference.hilbertCountA * reference.hilbertChannels), "path A");
        same (reference.hilbertStateB.get(), block.hilbertStateB.get(),
              (size_t) (reference.hilbertCountB * reference.hilbertChannels), "path B");
    }
};

template <typename Sample>
void compareRandomSessions (int sessions, unsigned seed, double& worstOutput, double& worstGain, double& worstNeedle)
{
    Random random (seed);
    const double rates[] = { 44100, 48000, 96000, 22050, 11025, 192000, 384000 };
    for (const auto* kernel : kernelsThisCpuRuns())
        for (int session = 0; session < sessions; ++session)
        {
            const double fs = rates[random() % std::size (rates)];
            const Layout layout = layouts[random() % std::size (layouts)];
            const int prepared = 1 << (random() % 11);
            Pair<Sample> pair (fs, prepared, layout, kernel);
            pair.where = std::string (kernel->name) + " session " + std::to_string (session) + " fs "
                + std::to_string ((int) fs) + " layout " + std::to_string (layout.ins) + "/"
                + std::to_string (layout.outs) + " block " + std::to_string (prepared);
            pair.apply (randomSettings (random));

            const int frames = (int) (fs * 0.6);
            const Programme programme (random, layout.ins, frames, fs);
            for (int start = 0; start < frames;)
            {
                const int n = std::min (frames - start, (int) (random() % (unsigned) (3 * prepared)) + 1);
                if (random() % 4 == 0)
                {
                    // Automation: a few parameters change between blocks.
                    const Settings all = randomSettings (random);
                    Settings some;
                    for (int k = 0; k < 3; ++k)
                        some.push_back (all[random() % all.size()]);
                    pair.apply (some);
                }
                pair.process (programme, start, n, layout.outs);
                if (::testing::Test::HasFatalFailure())
                    return;
                start += n;
            }
            worstOutput = std::max (worstOutput, pair.output.relative);
            worstGain = std::max (worstGain, pair.gain.relative);
            worstNeedle = std::max (worstNeedle, pair.needle.relative);
        }
}
} // namespace

// The vector maths functions are within about one unit in the last place; through the
// static curve that is a few parts in 10^15 of the gain, far inside 10^-12.
TEST (BlockPath, DoubleMatchesReference)
{
    double output = 0, gain = 0, needle = 0;
    compareRandomSessions<double> (40, 1, output, gain, needle);
    EXPECT_LE (output, 1e-12);
    EXPECT_LE (gain, 1e-12);
    EXPECT_LE (needle, 1e-12);
    recordWorst (output, gain, needle);
}

// Float processing runs the static curve in single precision: every output sample is
// checked against the bound as it comes (above); minGain in dB and the needle here.
TEST (BlockPath, FloatMatchesReference)
{
    double output = 0, gain = 0, needle = 0;
    compareRandomSessions<float> (40, 2, output, gain, needle);
    EXPECT_LE (output, floatOutputBound);
    EXPECT_LE (gain, floatMeterBoundDb);
    EXPECT_LE (needle, 1.0 - std::pow (10.0, -floatMeterBoundDb / 20.0));
    recordWorst (output, gain, needle);
}

// The kernels keep the Hilbert pair's coefficients arranged in lanes from block to block;
// a new design must replace them, even one with as many sections (44.1 and 48 kHz).
TEST (BlockPath, NewSampleRateNewCoefficients)
{
    for (const auto* kernel : kernelsThisCpuRuns())
        for (const Layout layout : { Layout { 2, 2 }, Layout { 1, 1 } })
        {
            Random random (3);
            Pair<double> pair (48000, 256, layout, kernel);
            pair.where = kernel->name;
            for (const double fs : { 48000.0, 44100.0, 96000.0, 88200.0 })
            {
                for (auto* dsp : { &pair.reference, &pair.block })
                    dsp->prepareToPlay (fs, 256, layout.ins, layout.outs);
                const Programme programme (random, layout.ins, 4096, fs);
                for (int start = 0; start < 4096; start += 256)
                    pair.process (programme, start, 256, layout.outs);
                if (::testing::Test::HasFatalFailure())
                    return;
            }
            EXPECT_LE (pair.output.relative, 1e-12) << kernel->name;
        }
}

// A NaN or an infinity that got into one memory resets them all at the end of the block,
// and a tiny one is flushed to zero, as the per-frame path does. The kernels check the
// Hilbert pair's memories themselves, so those are spoilt here on their own, with the other
// detectors too: with those, nothing else carries the NaN on.
TEST (BlockPath, SpoiltMemoriesAreSettledAsTheReferenceSettlesThem)
{
    const double spoilers[] = { std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                                -1e-200 };
    for (const auto* kernel : kernelsThisCpuRuns())
        for (const Layout layout : { Layout { 2, 2 }, Layout { 1, 1 } })
            for (int detector = 0; detector < Quill::DetectorMode::count; ++detector)
                for (const double spoiler : spoilers)
                {
                    Random random (5);
                    Pair<double> pair (48000, 64, layout, kernel);
                    pair.apply ({ { Param::detector, (float) detector } });
                    char where[64];
                    std::snprintf (where, sizeof where, "%s detector %d spoilt with %g", kernel->name, detector,
                                   spoiler);
                    pair.where = where;
                    // Silence after the first block, so that a tiny memory stays tiny unless flushed.
                    Programme programme (random, layout.ins, 1024, 48000);
                    for (auto& channel : programme.channels)
                        std::fill (channel.begin() + 100, channel.end(), 0.0);
                    pair.process (programme, 0, 100, layout.outs);
                    const int memories = pair.reference.hilbertCountA * pair.reference.hilbertChannels;
                    for (auto* dsp : { &pair.reference, &pair.block })
                    {
                        dsp->hilbertStateA[(size_t) (memories - 1)] = spoiler;
                        dsp->hilbertStateB[0] = spoiler;
                    }
                    for (int start = 100; start < 1024 && ! ::testing::Test::HasFatalFailure(); start += 150)
                        pair.process (programme, start, std::min (150, 1024 - start), layout.outs);
                    if (::testing::Test::HasFatalFailure())
                        return;
                }
}

// With both cuts switched off, the kernels skip the cuts' steps for a chunk whose side
// chain holds only +0 and normal values, while the memories are +0. Everything else must
// still take the steps: -0, subnormals (zero to a CPU that flushes them), infinities and
// NaN in the side chain, or a memory that is not +0. Each case puts one of them into
// otherwise plain input, keyed by the main inputs or by the side-chain inputs, inverted or
// not. Most of them leave a trace only in the filtered side chain itself (a zero's sign; a
// NaN poisons the other paths anyway), so "SC Listen" is on and the side chain heard is
// compared bit for bit; the spoilers also end blocks, where the memories are compared.
namespace
{
void compareSwitchedOffCuts (const char* mode)
{
    const double spoilers[] = { -0.0, 1e-310, -1e-310, std::numeric_limits<double>::infinity(),
                                std::numeric_limits<double>::quiet_NaN() };
    const struct
    {
        Layout layout;
        float extSideChain, invert;
    } keyings[] = { { { 2, 2 }, 0.0f, 0.0f }, { { 1, 1 }, 0.0f, 0.0f }, { { 4, 2 }, 1.0f, 0.0f },
                    { { 2, 1 }, 1.0f, 0.0f }, { { 2, 2 }, 0.0f, 1.0f }, { { 1, 1 }, 0.0f, 1.0f } };
    for (const auto* kernel : kernelsThisCpuRuns())
        for (const auto& keying : keyings)
            for (const double spoiler : spoilers)
                for (const bool inMemory : { false, true })
                {
                    Random random (6);
                    Pair<double> pair (48000, 64, keying.layout, kernel);
                    pair.apply ({ { Param::extSc, keying.extSideChain },
                                  { Param::scFilterInvert, keying.invert },
                                  { Param::scListen, 1.0f } });
                    for (auto* dsp : { &pair.reference, &pair.block }) // the switches settle at once
                        dsp->prepareToPlay (48000, 64, keying.layout.ins, keying.layout.outs);
                    char where[112];
                    std::snprintf (where, sizeof where, "%s %s %d/%d, inverted %g, %g %s", kernel->name, mode,
                                   keying.layout.ins, keying.layout.outs, (double) keying.invert, spoiler,
                                   inMemory ? "in a memory" : "in the side chain");
                    pair.where = where;
                    pair.sameOutputBits = true;
                    Programme programme (random, keying.layout.ins, 1024, 48000);
                    for (auto& channel : programme.channels)
                        for (double& x : channel)
                            x = std::isnormal (x) || sameBits (x, 0.0) ? x : 0.25;
                    const int keyed = keying.extSideChain == 0.0f ? 0 : keying.layout.ins - 1;
                    // Blocks of an odd length, so that the last frames are checked one by one.
                    constexpr int block = 61;
                    if (! inMemory)
                        for (const int n : { 2 * block - 1, 400, 7 * block - 1 })
                            programme.channels[(size_t) keyed][(size_t) n] = spoiler;
                    for (int start = 0; start < 1024 && ! ::testing::Test::HasFatalFailure(); start += block)
                    {
                        if (inMemory && (start == 2 * block || start == 7 * block))
                            for (auto* dsp : { &pair.reference, &pair.block })
                                dsp->highCutState[0][1] = dsp->lowCutState[0][0] = spoiler;
                        pair.process (programme, start, std::min (block, 1024 - start), keying.layout.outs);
                    }
                    if (::testing::Test::HasFatalFailure())
                        return;
                }
}
} // namespace

TEST (BlockPath, SwitchedOffCutsPassOnlyWhatTheirStepsPassUnchanged)
{
    compareSwitchedOffCuts ("");
    if (! DenormalsFlushed::available || ::testing::Test::HasFatalFailure())
        return;
    const DenormalsFlushed flushed;
    compareSwitchedOffCuts ("denormals flushed");
}

// The kernels differ only in vector width: the same operations in the same order, the vector
// maths included, so a mix renders to the same bits on any x86-64 CPU, in either precision.
namespace
{
template <typename Sample>
void expectKernelsAgree()
{
    const auto kernels = kernelsThisCpuRuns();
    Random random (4);
    for (int session = 0; session < 12; ++session)
    {
        const Layout layout = layouts[session % std::size (layouts)];
        const int prepared = 1 << (random() % 10);
        const Settings settings = randomSettings (random);
        const Programme programme (random, layout.ins, 20000, 48000);
        std::vector<std::vector<double>> first;
        for (const auto* kernel : kernels)
        {
            Quill::CorvaneDsp dsp (nullptr);
            dsp.blockKernel = kernel;
            dsp.prepareToPlay (48000, prepared, layout.ins, layout.outs);
            for (const auto& [index, value] : settings)
                dsp.parameterChanged (index, value);
            std::vector<std::vector<Sample>> buffers ((size_t) std::max (layout.ins, layout.outs),
                                                      std::vector<Sample> (20000));
            for (size_t c = 0; c < programme.channels.size(); ++c)
                for (size_t n = 0; n < 20000; ++n)
                    buffers[c][n] = (Sample) programme.channels[c][n];
            for (int start = 0; start < 20000; start += prepared)
            {
                std::vector<Sample*> p (buffers.size());
                for (size_t c = 0; c < buffers.size(); ++c)
                    p[c] = buffers[c].data() + start;
                if constexpr (sizeof (Sample) == sizeof (float))
                    dsp.processFloat (std::min (prepared, 20000 - start), p.data(), p.data());
                else
                    dsp.processDouble (std::min (prepared, 20000 - start), p.data(), p.data());
            }
            std::vector<std::vector<double>> result;
            result.reserve (buffers.size() + 1);
            for (const auto& buffer : buffers)
                result.emplace_back (buffer.begin(), buffer.end());
            result.push_back ({ dsp.minGain, dsp.meterValue.load() });
            if (first.empty())
                first = result;
            for (size_t c = 0; c < result.size(); ++c)
                for (size_t n = 0; n < result[c].size(); ++n)
                    ASSERT_TRUE (sameBits (first[c][n], result[c][n]))
                        << kernel->name << " against " << kernels.front()->name << ", session " << session
                        << ", channel " << c << ", frame " << n << ", " << sizeof (Sample) * 8
                        << "-bit samples: " << first[c][n] << " " << result[c][n];
        }
    }
}
} // namespace

TEST (BlockPath, KernelsAgreeBitForBit)
{
    if (kernelsThisCpuRuns().size() < 2)
        GTEST_SKIP() << "this CPU runs fewer than two kernels";
    expectKernelsAgree<double>();
    if (! ::testing::Test::HasFatalFailure())
        expectKernelsAgree<float>();
}

// A kernel picked after the DSP was prepared lays the Hilbert pair out in its own lanes:
// it renders what it renders when picked before, not through another kernel's layout.
TEST (BlockPath, KernelPickedAfterPreparingArrangesItsOwnLanes)
{
    const auto kernels = kernelsThisCpuRuns();
    if (kernels.size() < 2)
        GTEST_SKIP() << "this CPU runs fewer than two kernels";
    const int frames = 512;
    const auto render = [&] (const Quill::BlockKernel* before, const Quill::BlockKernel* after)
    {
        Quill::CorvaneDsp dsp (nullptr);
        dsp.blockKernel = before;
        dsp.prepareToPlay (48000, frames, 2, 2);
        std::vector<double> left ((size_t) frames), right ((size_t) frames), all;
        for (int block = 0; block < 2; ++block)
        {
            for (int n = 0; n < frames; ++n)
            {
                left[(size_t) n] = 0.9 * std::sin (0.05 * (block * frames + n));
                right[(size_t) n] = 0.5 * std::sin (0.031 * (block * frames + n));
            }
            double* pointers[] = { left.data(), right.data() };
            dsp.processDouble (frames, pointers, pointers);
            all.insert (all.end(), left.begin(), left.end());
            all.insert (all.end(), right.begin(), right.end());
            dsp.blockKernel = after;
        }
        return all;
    };
    for (const auto* first : kernels)
        for (const auto* second : kernels)
        {
            if (first == second)
                continue;
            const auto expected = render (second, second), switched = render (first, second);
            for (size_t i = 0; i < expected.size(); ++i)
                ASSERT_TRUE (sameBits (expected[i], switched[i]))
                    << first->name << " then " << second->name << ", sample " << i << ": " << expected[i] << " "
                    << switched[i];
        }
}

namespace
{
int kernelChunks = 0;

void countingFloat (Quill::BlockJob& job, int start, int frames, const float* const* in, float* const* out)
{
    ++kernelChunks;
    Quill::blockKernelsThisCpuRuns().front()->processFloat (job, start, frames, in, out);
}

void countingDouble (Quill::BlockJob& job, int start, int frames, const double* const* in, double* const* out)
{
    ++kernelChunks;
    Quill::blockKernelsThisCpuRuns().front()->processDouble (job, start, frames, in, out);
}
} // namespace

// The comparisons above would pass if the shipped path quietly ran the reference; this
// checks which layouts and rates take the block-wise path, and that long host blocks are
// split into chunks of the prepared size.
TEST (BlockPath, LayoutsItCovers)
{
    if (Quill::blockKernelsThisCpuRuns().empty())
        GTEST_SKIP() << "no kernel is built for this CPU";
    static const Quill::BlockKernel counting { "counting", countingFloat, countingDouble };
    const struct
    {
        double fs;
        int ins, outs, prepared, hostBlock, chunks;
    } cases[] = {
        { 48000, 2, 2, 512, 512, 1 },  { 44100, 1, 1, 512, 512, 1 },  { 96000, 4, 2, 256, 256, 1 },
        { 11025, 3, 2, 128, 128, 1 },  { 384000, 2, 1, 512, 512, 1 }, { 22050, 1, 2, 512, 512, 1 },
        { 48000, 2, 2, 512, 1500, 3 }, { 48000, 2, 2, 100, 250, 3 },  { 48000, 2, 2, 4096, 4096, 8 },
        { 48000, 0, 2, 512, 512, 0 },  { 48000, 2, 0, 512, 512, 0 },  { 8000, 2, 2, 512, 512, 0 },
        { 768000, 2, 2, 512, 512, 0 },
    };
    for (const auto& c : cases)
    {
        CompressorRig rig (c.fs, c.ins, c.outs, {}, true, c.prepared);
        rig.dsp.blockKernel = &counting;
        kernelChunks = 0;
        std::vector<std::vector<double>> buffer ((size_t) std::max ({ c.ins, c.outs, 1 }),
                                                 std::vector<double> ((size_t) c.hostBlock, 0.1));
        std::vector<double*> pointers;
        pointers.reserve (buffer.size());
        for (auto& channel : buffer)
            pointers.push_back (channel.data());
        rig.dsp.processDouble (c.hostBlock, pointers.data(), pointers.data());
        EXPECT_EQ (kernelChunks, c.chunks) << c.fs << " " << c.ins << "/" << c.outs << " " << c.hostBlock;
    }
}

// CORVANE_BLOCK_KERNEL picks the kernel by name; no name, or an empty one, means the widest,
// and a name this CPU cannot run is not recognised (the widest runs instead). A DSP that
// no one gave a kernel takes the environment's when it is prepared.
TEST (BlockPath, KernelChosenByName)
{
    const auto kernels = Quill::blockKernelsThisCpuRuns();
    for (const Quill::BlockKernel* kernel : kernels)
    {
        const Quill::BlockKernelChoice choice = Quill::blockKernelNamed (kernel->name);
        EXPECT_EQ (choice.kernel, kernel);
        EXPECT_TRUE (choice.recognised);
    }
    const struct
    {
        const char* name;
        bool recognised;
    } others[] = { { nullptr, true }, { "", true }, { "avx1024", false }, { "AVX2", false }, { "avx2 ", false } };
    for (const auto& other : others)
    {
        const Quill::BlockKernelChoice choice = Quill::blockKernelNamed (other.name);
        EXPECT_EQ (choice.kernel, Quill::bestBlockKernel()) << (other.name ? other.name : "no name");
        EXPECT_EQ (choice.recognised, other.recognised) << (other.name ? other.name : "no name");
    }

    Quill::CorvaneDsp dsp (nullptr);
    EXPECT_EQ (dsp.blockKernel, nullptr);
    dsp.prepareToPlay (48000, 512, 2, 2);
    EXPECT_EQ (dsp.blockKernel, Quill::blockKernelFromEnvironment());
}
