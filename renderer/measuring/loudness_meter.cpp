/*
 * Streams blocks through libebur128 and reads back integrated loudness, loudness range and true
 * peak. One library state lives from constructor to destructor; if it could not be created, add()
 * does nothing and figures() returns its defaults without setting measured.
 */
#include "loudness_meter.h"

#include <ebur128.h>

#include <algorithm>
#include <cmath>

namespace Quill::Render
{
namespace
{
    constexpr int chunkFrames = 4096;

    // The histogram keeps memory flat however long the file; its 0.1 dB steps are finer
    // than the figures are printed.
    constexpr int modes = EBUR128_MODE_I | EBUR128_MODE_LRA | EBUR128_MODE_TRUE_PEAK | EBUR128_MODE_HISTOGRAM;

    double linearToDecibels (double linear)
    {
        return linear > 0.0 ? 20.0 * std::log10 (linear) : -HUGE_VAL;
    }
} // namespace

LoudnessMeter::LoudnessMeter (int numChannels, double sampleRate)
    : channels (numChannels)
{
    // The filters are designed for whole rates; a fraction of a hertz changes nothing.
    const auto rate = (unsigned long) std::lround (sampleRate);
    state = ebur128_init ((unsigned int) numChannels, rate, modes);
    // Counts a mono file as played by two speakers, which reads about 3 LU higher than a single
    // channel.
    if (state != nullptr && numChannels == 1)
        ebur128_set_channel (state, 0, EBUR128_DUAL_MONO);
    interleaved.resize ((size_t) (chunkFrames * numChannels));
}

LoudnessMeter::~LoudnessMeter()
{
    if (state != nullptr)
        ebur128_destroy (&state);
}

void LoudnessMeter::add (const float* const* source, int numSamples)
{
    if (state == nullptr)
        return;
    // The buffer holds one chunk, so longer blocks are split: 10000 samples go in as 4096, 4096
    // and 1808.
    for (int start = 0; start < numSamples; start += chunkFrames)
    {
        const int n = std::min (chunkFrames, numSamples - start);
        // The library takes interleaved frames: in stereo, sample 2 of channel 1 goes to index 5.
        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < n; ++i)
                interleaved[(size_t) (i * channels + c)] = source[c][start + i];
        ebur128_add_frames_float (state, interleaved.data(), (size_t) n);
    }
}

LoudnessFigures LoudnessMeter::figures() const
{
    LoudnessFigures figures;
    if (state == nullptr)
        return figures;
    figures.measured = true;
    ebur128_loudness_global (state, &figures.integratedLufs);
    ebur128_loudness_range (state, &figures.rangeLu);
    double peak = 0.0;
    for (int c = 0; c < channels; ++c)
    {
        double channelPeak = 0.0;
        // True peaks are linear and per channel; the largest counts, and a channel whose query
        // fails is passed over.
        if (ebur128_true_peak (state, (unsigned int) c, &channelPeak) == EBUR128_SUCCESS)
            peak = std::max (peak, channelPeak);
    }
    figures.truePeakDbtp = linearToDecibels (peak);
    return figures;
}
} // namespace Quill::Render
