#pragma once

#include <juce_core/juce_core.h>

#include <ebur128.h>

#include <cmath>
#include <vector>

namespace Quill::Render
{
// Loudness after ITU-R BS.1770 and EBU R 128; minus infinity where there is nothing to
// measure (silence, or a file shorter than one 400 ms block).
struct LoudnessFigures
{
    double integratedLufs = -HUGE_VAL;
    double rangeLu = 0.0; // 0 for files shorter than 3 s
    double truePeakDbtp = -HUGE_VAL;
    bool measured = false; // false when libebur128 could not start (a rate it does not take)
};

// Integrated loudness, loudness range and true peak of one stream, measured by
// libebur128 as the blocks go by. Memory does not grow with the file's length. A mono
// stream counts as played on both loudspeakers, so a mono file and the stereo file made
// of it measure the same.
class LoudnessMeter
{
public:
    LoudnessMeter (int numChannels, double sampleRate);
    ~LoudnessMeter();
    LoudnessMeter (const LoudnessMeter&) = delete;
    LoudnessMeter& operator= (const LoudnessMeter&) = delete;

    void add (const float* const* channels, int numSamples);
    LoudnessFigures figures() const;

private:
    ebur128_state* state = nullptr;
    int channels;
    std::vector<float> interleaved; // one chunk of frames
};
} // namespace Quill::Render
