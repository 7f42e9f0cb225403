#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <cstdint>
#include <vector>

// The soak's input, one minute long and repeated: programme material (kicks, a tone and
// noise at a slowly moving level) for 40 s, 5 s of loud noise, 10 s of digital silence
// and 5 s of a signal a million times below audibility. In the last 15 s the filter,
// detector and envelope memories decay towards the subnormal range, where a DSP without
// protection slows down many times over.
class SoakSignal
{
public:
    enum class Phase
    {
        programme,
        loud,
        silence,
        tiny
    };
    static constexpr double secondsPerMinute = 60.0;

    SoakSignal (double sampleRate, int64_t seed);

    Phase phaseAt (int64_t frame) const;

    // Writes numFrames frames from `frame` into the first `mainInputs` channels (main
    // input) and the next `sideChainInputs` channels (side chain, keyed by the kicks).
    template <typename Sample>
    void fill (juce::AudioBuffer<Sample>& buffer, int mainInputs, int sideChainInputs, int64_t frame, int numFrames);

private:
    double programme (int channel, int64_t frame) const;
    double kick (int64_t frame) const;
    double noise();

    double rate;
    std::vector<float> tone;      // one second of the tone for each of two channels, interleaved
    std::vector<float> kickShape; // one half-second beat
    uint64_t noiseState;
};

// Puts non-finite or absurdly large samples into a block's input: one sample, or a
// whole channel, of NaN, an infinity or a huge finite value.
class BadSamples
{
public:
    explicit BadSamples (int64_t seed)
        : random (seed)
    {
    }

    // Spoils one input channel of `buffer` (of the first `inputs`); returns how many
    // samples it wrote.
    template <typename Sample>
    int spoil (juce::AudioBuffer<Sample>& buffer, int inputs, int numFrames);

    // How many times each kind was written; the kinds are in kindNames order.
    static constexpr std::array<const char*, 7> kindNames { "NaN", "+inf", "-inf", "1e30", "-1e30", "+max", "-max" };
    std::array<int64_t, 7> perKind {};

private:
    template <typename Sample>
    static Sample value (int kind);

    juce::Random random;
};

template <typename Sample>
bool allFinite (const juce::AudioBuffer<Sample>& buffer, int firstChannel, int numChannels, int numFrames);
