#include "corvane_dsp.h"
#include "parameter_index.h"
#include "ratio_reporter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Cost of the compressor's DSP per processed channel-sample and as a real-time factor
// (seconds of audio per second of processing), at 48 kHz with 512-frame blocks unless a
// case names another size (hosts at low latency pass 32 to 128 frames), inputs and outputs
// in separate buffers: the shipped block-wise path and the per-frame reference side by
// side, every case with both.

namespace
{
namespace Param = Quill::CorvaneParam;
using Settings = std::vector<std::pair<int, float>>;

constexpr double sampleRate = 48000;
constexpr int defaultBlockSize = 512;

enum class Path
{
    shipped,
    reference
};

struct Case
{
    int ins = 2, outs = 2;
    Settings settings;
    std::vector<int> automated;   // parameters that move every block, so their slots always glide
    int block = defaultBlockSize; // the host's block, also the size it prepares with
};

// Programme-like input hot enough to compress at the default settings (threshold 0 dB,
// and the Hilbert detector reads half the amplitude): two tones and a cheap noise,
// peaking around +12 dBFS, as a floating-point host may pass it.
template <typename Sample>
std::vector<std::vector<Sample>> makeInput (int channels, int frames)
{
    std::vector<std::vector<Sample>> input ((size_t) channels, std::vector<Sample> ((size_t) frames));
    unsigned noise = 12345;
    for (int c = 0; c < channels; ++c)
        for (int n = 0; n < frames; ++n)
        {
            noise = noise * 1664525u + 1013904223u;
            const double white = (double) (noise >> 8) / 16777216.0 - 0.5;
            const double t = n / sampleRate;
            const double swell = 0.75 + 0.25 * std::sin (6.283185307179586 * 0.5 * t);
            input[(size_t) c][(size_t) n] =
                static_cast<Sample> (swell
                                     * (2.5 * std::sin (6.283185307179586 * 110.0 * (c + 1) * t)
                                        + 1.0 * std::sin (6.283185307179586 * 2300.0 * t) + 1.0 * white));
        }
    return input;
}

// The blocks' gain reductions summed in dB, without a logarithm per block: at 32-frame
// blocks one would cost a few per cent of the figure being measured. A running product
// of the gains, its power of two moved aside before it could leave the range.
struct GainReductionSum
{
    double product = 1.0;
    long twos = 0;

    void add (double gain)
    {
        product *= gain;
        if (product < 0x1p-500 || product > 0x1p500)
        {
            int e = 0;
            product = std::frexp (product, &e);
            twos += e;
        }
    }

    double db() const { return -20.0 * (std::log10 (product) + (double) twos * std::log10 (2.0)); }
};

// per_ch_sample: processing time per channel-sample (shown with an SI prefix, "n" for ns).
// realtime: seconds of audio processed per second. gain_reduction_db: the mean of the
// smallest gain at block ends, showing that the case compresses.
void report (benchmark::State& state, int blockSize, int processedChannels, double gainReductionDbSum)
{
    using benchmark::Counter;
    state.counters["per_ch_sample"] =
        Counter ((double) blockSize * processedChannels, Counter::kIsIterationInvariantRate | Counter::kInvert);
    state.counters["realtime"] = Counter (blockSize / sampleRate, Counter::kIsIterationInvariantRate);
    state.counters["gain_reduction_db"] = Counter (gainReductionDbSum, Counter::kAvgIterations);
}

// Prepared, set, and prepared again with the same format, which keeps the settings and
// starts every slot at its target.
std::unique_ptr<Quill::CorvaneDsp> makeDsp (const Case& c)
{
    // The shipped path's instruction set: the widest the CPU runs, or the one named by
    // CORVANE_BLOCK_KERNEL, as in the plug-in.
    auto dsp = std::make_unique<Quill::CorvaneDsp> (nullptr);
    dsp->prepareToPlay (sampleRate, c.block, c.ins, c.outs);
    for (const auto& [index, value] : c.settings)
        dsp->parameterChanged (index, value);
    dsp->prepareToPlay (sampleRate, c.block, c.ins, c.outs);
    return dsp;
}

template <typename Sample>
void process (Quill::CorvaneDsp& dsp, Path path, int blockSize, const Sample* const* in, Sample* const* out)
{
    if constexpr (sizeof (Sample) == sizeof (float))
        path == Path::shipped ? dsp.processFloat (blockSize, in, out) : dsp.processFloatReference (blockSize, in, out);
    else
        path == Path::shipped ? dsp.processDouble (blockSize, in, out)
                              : dsp.processDoubleReference (blockSize, in, out);
}

template <typename Sample>
void runSteady (benchmark::State& state, Path path, const Case& c)
{
    const int blockSize = c.block;
    const int blocks = (int) (4 * sampleRate) / blockSize;
    const auto input = makeInput<Sample> (c.ins, blocks * blockSize);
    std::vector<std::vector<Sample>> output ((size_t) c.outs, std::vector<Sample> (blockSize));
    auto dsp = makeDsp (c);

    std::vector<const Sample*> in ((size_t) c.ins);
    std::vector<Sample*> out;
    out.reserve (output.size());
    for (auto& channel : output)
        out.push_back (channel.data());

    int block = 0;
    GainReductionSum gainReduction;
    for (auto _ : state)
    {
        for (int ch = 0; ch < c.ins; ++ch)
            in[(size_t) ch] = input[(size_t) ch].data() + (size_t) block * blockSize;
        for (int index : c.automated)
            dsp->parameterChanged (index, 0.5f + 0.3f * (float) (block % 7) / 7.0f);
        process (*dsp, path, blockSize, in.data(), out.data());
        benchmark::DoNotOptimize (out[0][0]);
        gainReduction.add (dsp->minGain);
        block = (block + 1) % blocks;
    }
    report (state, blockSize, std::min (c.ins, c.outs), gainReduction.db());
}

// Digital silence after a loud passage, once every memory has decayed for minutes: the
// regime where unflushed states would sit in the subnormal range. Both paths leave the
// memories in the same state, so the shipped one prepares it for both.
void runDecayingTail (benchmark::State& state, Path path)
{
    auto dsp = makeDsp ({});
    constexpr int blockSize = defaultBlockSize;
    const auto loud = makeInput<float> (2, blockSize);
    std::vector<float> silence (blockSize, 0.0f), left (blockSize), right (blockSize);
    const float* loudIn[] = { loud[0].data(), loud[1].data() };
    const float* quietIn[] = { silence.data(), silence.data() };
    float* out[] = { left.data(), right.data() };
    for (int b = 0; b < (int) sampleRate / blockSize; ++b)
        dsp->processFloat (blockSize, loudIn, out);
    for (int b = 0; b < (int) (300 * sampleRate) / blockSize; ++b)
        dsp->processFloat (blockSize, quietIn, out);

    for (auto _ : state)
    {
        process (*dsp, path, blockSize, quietIn, out);
        benchmark::DoNotOptimize (left[0]);
    }
    report (state, blockSize, 2, 0.0);
}

// Medians over repetitions: the machine may be busy with other work.
void configure (benchmark::internal::Benchmark* b)
{
    b->Repetitions (9)->ReportAggregatesOnly (true)->Unit (benchmark::kMicrosecond);
}

template <typename Sample>
void add (const std::string& name, Case c)
{
    for (Path path : { Path::shipped, Path::reference })
    {
        const std::string full = (path == Path::shipped ? "shipped/" : "reference/") + name;
        configure (benchmark::RegisterBenchmark (
            full.c_str(), [path, c] (benchmark::State& state) { runSteady<Sample> (state, path, c); }));
    }
}

const bool registered = []
{
    const Settings filters { { Param::scLowFreq, 0.4f }, { Param::scHighFreq, 0.3f }, { Param::threshold, 0.8f } };
    add<float> ("stereo/default/float", {});
    add<double> ("stereo/default/double", {});
    add<float> ("stereo/peak/float", { 2, 2, { { Param::detector, (float) Quill::DetectorMode::peak } } });
    add<float> ("stereo/vintage/float", { 2, 2, { { Param::detector, (float) Quill::DetectorMode::vintage } } });
    add<float> ("stereo/rms/float", { 2, 2, { { Param::detector, (float) Quill::DetectorMode::rms } } });
    add<float> ("stereo/unlinked/float", { 2, 2, { { Param::scLink, 0.0f } } });
    add<float> ("stereo/filters_on/float", { 2, 2, filters });
    add<float> ("stereo/hard_knee_20_to_1/float",
                { 2, 2, { { Param::knee, 1.0f }, { Param::ratio, 5.0f / 6.0f }, { Param::threshold, 0.75f } } });
    add<float> ("stereo/automated_threshold/float", { 2, 2, {}, { Param::threshold } });
    add<float> ("stereo/automated_filters/float", { 2, 2, {}, { Param::scLowFreq, Param::scHighFreq } });
    add<float> ("sidechain_4in_2out/float", { 4, 2, { { Param::extSc, 1.0f } } });
    add<double> ("sidechain_4in_2out/double", { 4, 2, { { Param::extSc, 1.0f } } });
    add<float> ("mono/default/float", { 1, 1 });
    add<double> ("mono/default/double", { 1, 1 });
    add<float> ("mono/peak/float", { 1, 1, { { Param::detector, (float) Quill::DetectorMode::peak } } });
    for (int block : { 32, 64, 128 })
    {
        add<float> ("stereo/default/float/block" + std::to_string (block), { 2, 2, {}, {}, block });
        add<float> ("mono/default/float/block" + std::to_string (block), { 1, 1, {}, {}, block });
    }
    for (Path path : { Path::shipped, Path::reference })
        configure (benchmark::RegisterBenchmark (path == Path::shipped ? "shipped/stereo/decaying_tail/float"
                                                                       : "reference/stereo/decaying_tail/float",
                                                 [path] (benchmark::State& state) { runDecayingTail (state, path); }));
    return true;
}();
} // namespace

int main (int argc, char** argv)
{
    (void) registered;
    benchmark::Initialize (&argc, argv);
    const Quill::BlockKernel* kernel = Quill::blockKernelFromEnvironment();
    benchmark::AddCustomContext ("block kernel", kernel != nullptr ? kernel->name : "none (per frame)");
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks (&reporter);
    benchmark::Shutdown();
    return 0;
}
