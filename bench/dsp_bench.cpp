#include "corvane_dsp.h"
#include "parameter_index.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

// Cost of the compressor's per-frame path: nanoseconds per processed channel-sample and
// the real-time factor (seconds of audio per second of processing), at 48 kHz with
// 512-frame blocks, inputs and outputs in separate buffers.

namespace
{
namespace Param = Quill::CorvaneParam;
using Settings = std::vector<std::pair<int, float>>;

constexpr double sampleRate = 48000;
constexpr int blockSize = 512;

struct Case
{
    int ins = 2, outs = 2;
    Settings settings;
};

// A few seconds of programme-like input: two tones and a cheap noise, around -10 dBFS.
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
            input[(size_t) c][(size_t) n] = static_cast<Sample> (0.2 * std::sin (6.283185307179586 * 110.0 * (c + 1) * t)
                                                                 + 0.1 * std::sin (6.283185307179586 * 2300.0 * t)
                                                                 + 0.1 * white);
        }
    return input;
}

// per_ch_sample: processing time per channel-sample (shown with an SI prefix, "n" for ns).
// realtime: seconds of audio processed per second.
void report (benchmark::State& state, int processedChannels)
{
    using benchmark::Counter;
    state.counters["per_ch_sample"] =
        Counter ((double) blockSize * processedChannels, Counter::kIsIterationInvariantRate | Counter::kInvert);
    state.counters["realtime"] = Counter (blockSize / sampleRate, Counter::kIsIterationInvariantRate);
}

std::unique_ptr<Quill::CorvaneDsp> makeDsp (const Case& c)
{
    auto dsp = std::make_unique<Quill::CorvaneDsp> (nullptr);
    dsp->prepareToPlay (sampleRate, blockSize, c.ins, c.outs);
    for (const auto& [index, value] : c.settings)
        dsp->parameterChanged (index, value);
    return dsp;
}

void process (Quill::CorvaneDsp& dsp, const float* const* in, float* const* out) { dsp.processFloat (blockSize, in, out); }
void process (Quill::CorvaneDsp& dsp, const double* const* in, double* const* out) { dsp.processDouble (blockSize, in, out); }

template <typename Sample>
void runSteady (benchmark::State& state, const Case& c)
{
    const int blocks = (int) (4 * sampleRate) / blockSize;
    const auto input = makeInput<Sample> (c.ins, blocks * blockSize);
    std::vector<std::vector<Sample>> output ((size_t) c.outs, std::vector<Sample> (blockSize));
    auto dsp = makeDsp (c);

    std::vector<const Sample*> in ((size_t) c.ins);
    std::vector<Sample*> out;
    for (auto& channel : output)
        out.push_back (channel.data());

    int block = 0;
    for (auto _ : state)
    {
        for (int ch = 0; ch < c.ins; ++ch)
            in[(size_t) ch] = input[(size_t) ch].data() + (size_t) block * blockSize;
        process (*dsp, in.data(), out.data());
        benchmark::DoNotOptimize (out[0][0]);
        block = (block + 1) % blocks;
    }
    report (state, std::min (c.ins, c.outs));
}

// Digital silence after a loud passage, once every memory has decayed for minutes: the
// regime where unflushed states would sit in the subnormal range.
void runDecayingTail (benchmark::State& state)
{
    static const auto dsp = []
    {
        auto d = makeDsp ({});
        const auto loud = makeInput<float> (2, blockSize);
        std::vector<float> louder (blockSize), silence (blockSize, 0.0f), scratch (blockSize);
        for (int n = 0; n < blockSize; ++n)
            louder[(size_t) n] = 4.0f * loud[0][(size_t) n];
        const float* loudIn[] = { louder.data(), louder.data() };
        const float* quietIn[] = { silence.data(), silence.data() };
        float* out[] = { scratch.data(), scratch.data() };
        for (int b = 0; b < (int) sampleRate / blockSize; ++b)
            d->processFloat (blockSize, loudIn, out);
        for (int b = 0; b < (int) (300 * sampleRate) / blockSize; ++b)
            d->processFloat (blockSize, quietIn, out);
        return d;
    }();

    std::vector<float> silence (blockSize, 0.0f), left (blockSize), right (blockSize);
    const float* in[] = { silence.data(), silence.data() };
    float* out[] = { left.data(), right.data() };
    for (auto _ : state)
    {
        dsp->processFloat (blockSize, in, out);
        benchmark::DoNotOptimize (left[0]);
    }
    report (state, 2);
}

// Medians over repetitions: the machine may be busy with other work.
void configure (benchmark::internal::Benchmark* b)
{
    b->Repetitions (9)->ReportAggregatesOnly (true)->Unit (benchmark::kMicrosecond);
}

template <typename Sample>
void add (const char* name, Case c)
{
    configure (benchmark::RegisterBenchmark (name, [c] (benchmark::State& state) { runSteady<Sample> (state, c); }));
}

const bool registered = []
{
    add<float> ("stereo/default/float", {});
    add<double> ("stereo/default/double", {});
    add<float> ("stereo/peak/float", { 2, 2, { { Param::detector, 1.0f } } });
    add<float> ("stereo/vintage/float", { 2, 2, { { Param::detector, 2.0f } } });
    add<float> ("stereo/rms/float", { 2, 2, { { Param::detector, 3.0f } } });
    add<float> ("stereo/filters_on/float",
                { 2, 2, { { Param::scLowFreq, 0.4f }, { Param::scHighFreq, 0.3f }, { Param::threshold, 0.5f } } });
    add<float> ("sidechain_4in_2out/float", { 4, 2, { { Param::extSc, 1.0f } } });
    add<double> ("sidechain_4in_2out/double", { 4, 2, { { Param::extSc, 1.0f } } });
    configure (benchmark::RegisterBenchmark ("stereo/decaying_tail/float", runDecayingTail));
    return true;
}();
} // namespace

int main (int argc, char** argv)
{
    (void) registered;
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
