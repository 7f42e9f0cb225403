/*
 * Makes the soak's input from the frame number and a noise generator, spoils blocks on request and
 * tests buffers for non-finite samples. The constructor fills the tone and kick tables, and fill
 * then picks one phase and one level for a whole block and mixes table lookups with noise. Tone,
 * kicks and phase follow from the frame alone, but the noise state moves on with each draw, so
 * only the same calls in the same order repeat a signal exactly.
 */
#include "soak_signal.h"

#include <cmath>
#include <limits>

namespace
{
constexpr double twoPi = 2.0 * juce::MathConstants<double>::pi;
constexpr double beatSeconds = 0.5;
} // namespace

// The + 1 keeps the noise state from being zero for seed 0; a shift-and-xor generator that starts
// at zero gives nothing but zeros.
SoakSignal::SoakSignal (double sampleRate, int64_t seed)
    : rate (sampleRate)
    , noiseState ((uint64_t) seed * 2654435761u + 1)
{
    // Tables, so that a minute of input costs far less than a minute of processing.
    // Whole numbers of hertz make the second-long tone loop seamlessly.
    const auto second = (size_t) std::lround (rate);
    tone.resize (2 * second);
    for (size_t n = 0; n < second; ++n)
    {
        const double t = (double) n / rate;
        tone[2 * n] = (float) (0.3 * std::sin (twoPi * 110.0 * t) + 0.15 * std::sin (twoPi * 330.0 * t));
        tone[2 * n + 1] = (float) (0.3 * std::sin (twoPi * 165.0 * t) + 0.1 * std::sin (twoPi * 440.0 * t + 1.0));
    }
    kickShape.resize ((size_t) std::lround (beatSeconds * rate));
    for (size_t n = 0; n < kickShape.size(); ++n)
    {
        const double t = (double) n / rate;
        kickShape[n] = (float) (0.8 * std::exp (-30.0 * t) * std::sin (twoPi * 55.0 * t));
    }
}

SoakSignal::Phase SoakSignal::phaseAt (int64_t frame) const
{
    // The remainder makes the minute repeat: at 48000 Hz, frame 2040000 is 42.5 s and so loud,
    // while frame 2976000 is 62 s, which wraps to 2 s and so programme.
    const double second = std::fmod ((double) frame / rate, secondsPerMinute);
    if (second < 40.0)
        return Phase::programme;
    if (second < 45.0)
        return Phase::loud;
    return second < 55.0 ? Phase::silence : Phase::tiny;
}

double SoakSignal::noise()
{
    noiseState ^= noiseState << 13;
    noiseState ^= noiseState >> 7;
    noiseState ^= noiseState << 17;
    // The top 53 bits fit a double exactly; scaled by 2 to the power -52 they span 0 to just under
    // 2, so the result lies from -1 up to but not including 1.
    return (double) (noiseState >> 11) * 0x1.0p-52 - 1.0;
}

double SoakSignal::kick (int64_t frame) const
{
    return kickShape[(size_t) (frame % (int64_t) kickShape.size())];
}

double SoakSignal::programme (int channel, int64_t frame) const
{
    const auto second = (int64_t) tone.size() / 2;
    // The low bit of the channel picks one of the two interleaved tones, so channel 2 carries the
    // same tone as channel 0. The kick is the same in all channels.
    return tone[(size_t) (2 * (frame % second) + (channel & 1))] + kick (frame);
}

template <typename Sample>
void SoakSignal::fill (juce::AudioBuffer<Sample>& buffer, int mainInputs, int sideChainInputs, int64_t frame,
                       int numFrames)
{
    // Taken from the block's first frame, so a block that straddles a boundary keeps its first
    // phase to the end.
    const Phase phase = phaseAt (frame);
    // The programme's level drifts between -30 and 0 dB over seven seconds; one step a block.
    const double t = (double) frame / rate;
    // Halfway through the drift, where the sine is 0, the level is -15 dB, a factor of about 0.18.
    const double level = std::pow (10.0, (-15.0 + 15.0 * std::sin (twoPi * t / 7.0)) / 20.0);

    for (int c = 0; c < mainInputs + sideChainInputs; ++c)
    {
        const bool sideChain = c >= mainInputs;
        auto* out = buffer.getWritePointer (c);
        for (int i = 0; i < numFrames; ++i)
        {
            const int64_t n = frame + i;
            double x = 0.0;
            switch (phase)
            {
                case Phase::programme:
                    x = sideChain ? kick (n) + 0.02 * noise() : level * (programme (c, n) + 0.05 * noise());
                    break;
                // Only the programme's sign is used, which gives a square wave of 0.9; with the
                // noise the peaks come near 1.4, beyond full scale.
                case Phase::loud: x = (programme (c, n) >= 0.0 ? 0.9 : -0.9) + 0.5 * noise(); break;
                case Phase::silence: break;
                case Phase::tiny: x = 1.0e-30 * noise(); break;
            }
            out[i] = (Sample) x;
        }
    }
}

template <typename Sample>
Sample BadSamples::value (int kind)
{
    using Limits = std::numeric_limits<Sample>;
    switch (kind)
    {
        case 0: return Limits::quiet_NaN();
        case 1: return Limits::infinity();
        case 2: return -Limits::infinity();
        case 3: return (Sample) 1.0e30;
        case 4: return (Sample) -1.0e30;
        // The limits follow the sample type: about 3.4e38 for float but 1.8e308 for double.
        case 5: return Limits::max();
        default: return Limits::lowest();
    }
}

template <typename Sample>
int BadSamples::spoil (juce::AudioBuffer<Sample>& buffer, int inputs, int numFrames)
{
    const int kind = random.nextInt ((int) kindNames.size());
    // Both inputs and numFrames must be above zero, as nextInt needs a positive bound.
    const int channel = random.nextInt (inputs);
    // Mostly one sample, as from a glitching source; sometimes a whole channel.
    const bool wholeChannel = random.nextInt (4) == 0;
    const int first = wholeChannel ? 0 : random.nextInt (numFrames);
    const int count = wholeChannel ? numFrames : 1;
    for (int i = first; i < first + count; ++i)
        buffer.setSample (channel, i, value<Sample> (kind));
    perKind[(size_t) kind] += count;
    return count;
}

template <typename Sample>
bool allFinite (const juce::AudioBuffer<Sample>& buffer, int firstChannel, int numChannels, int numFrames)
{
    for (int c = firstChannel; c < firstChannel + numChannels; ++c)
    {
        const auto* x = buffer.getReadPointer (c);
        for (int i = 0; i < numFrames; ++i)
            if (! std::isfinite (x[i]))
                return false;
    }
    return true;
}

template void SoakSignal::fill (juce::AudioBuffer<float>&, int, int, int64_t, int);
template void SoakSignal::fill (juce::AudioBuffer<double>&, int, int, int64_t, int);
template int BadSamples::spoil (juce::AudioBuffer<float>&, int, int);
template int BadSamples::spoil (juce::AudioBuffer<double>&, int, int);
template bool allFinite (const juce::AudioBuffer<float>&, int, int, int);
template bool allFinite (const juce::AudioBuffer<double>&, int, int, int);
