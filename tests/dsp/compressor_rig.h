#pragma once

#include "corvane_dsp.h"
#include "parameter_index.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

namespace Param = Quill::CorvaneParam;

using Settings = std::vector<std::pair<int, float>>;
using Channels = std::vector<std::vector<double>>;

// Plain value of "Threshold" for a threshold in dB.
inline float thresholdValue (double db)
{
    return static_cast<float> ((db + 48.0) / 48.0);
}

// A prepared compressor, driven the way the processor drives it: channel pointers into
// one buffer passed as both inputs and outputs, main channels first, then side chain.
struct CompressorRig
{
    Quill::CorvaneDsp dsp { nullptr };
    double fs;
    int ins, outs;
    int blockSize;

    // Which signal path run() drives: the shipped block-wise one or the per-frame reference.
    enum class Path
    {
        shipped,
        reference
    };
    Path path = Path::shipped;

    // With settle, the settings are applied and a second, identical prepareToPlay makes
    // every slot start at its target instead of gliding there. mainIns, as the processor
    // tells it, says how many inputs are the main bus's (0: the DSP's own assumption).
    CompressorRig (double sampleRate, int numIns, int numOuts, const Settings& settings = {}, bool settle = true,
                   int block = 512, int mainIns = 0)
        : fs (sampleRate)
        , ins (numIns)
        , outs (numOuts)
        , blockSize (block)
    {
        dsp.numMainInputChannels = mainIns;
        dsp.prepareToPlay (fs, blockSize, ins, outs);
        apply (settings);
        if (settle)
            dsp.prepareToPlay (fs, blockSize, ins, outs);
    }

    void apply (const Settings& settings)
    {
        for (const auto& [index, value] : settings)
            dsp.parameterChanged (index, value);
    }

    int bufferChannels() const { return std::max (ins, outs); }

    // Processes frames from input(channel, frame) in blocks and returns the buffer's
    // contents afterwards: outputs where written, inputs (or their sentinel) elsewhere.
    template <typename Sample = double>
    Channels run (int frames, const std::function<double (int, int)>& input,
                  const std::function<void (int)>& afterBlock = {})
    {
        Channels result ((size_t) bufferChannels(), std::vector<double> ((size_t) frames));
        std::vector<std::vector<Sample>> buffer ((size_t) bufferChannels(), std::vector<Sample> ((size_t) blockSize));
        std::vector<Sample*> pointers;
        pointers.reserve (buffer.size());
        for (auto& channel : buffer)
            pointers.push_back (channel.data());

        for (int start = 0; start < frames; start += blockSize)
        {
            const int n = std::min (blockSize, frames - start);
            for (int c = 0; c < bufferChannels(); ++c)
                for (int i = 0; i < n; ++i)
                    buffer[(size_t) c][(size_t) i] = static_cast<Sample> (c < ins ? input (c, start + i) : 12345.0);
            process (n, pointers.data());
            for (int c = 0; c < bufferChannels(); ++c)
                for (int i = 0; i < n; ++i)
                    result[(size_t) c][(size_t) (start + i)] = static_cast<double> (buffer[(size_t) c][(size_t) i]);
            if (afterBlock)
                afterBlock (start + n);
        }
        return result;
    }

    int seconds (double s) const { return static_cast<int> (s * fs); }

private:
    void process (int n, float* const* p)
    {
        path == Path::shipped ? dsp.processFloat (n, p, p) : dsp.processFloatReference (n, p, p);
    }
    void process (int n, double* const* p)
    {
        path == Path::shipped ? dsp.processDouble (n, p, p) : dsp.processDoubleReference (n, p, p);
    }
};

inline std::function<double (int, int)> constant (double value)
{
    return [value] (int, int) { return value; };
}

inline std::function<double (int, int)> sine (double amplitude, double hz, double fs)
{
    return [=] (int, int n) { return amplitude * std::sin (6.283185307179586 * hz * n / fs); };
}
