#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

// The synthetic test signals of EBU Tech 3341 (loudness, true peak) and Tech 3342
// (loudness range), built here instead of shipped as files.
namespace RenderTest
{
struct ToneSegment
{
    double peakDbfs; // the sine's amplitude
    double seconds;
};

struct EbuSignal
{
    const char* name;
    int channels;
    double frequency;    // Hz; the true-peak cases use fractions of the rate
    double phaseDegrees; // of the first sample
    std::vector<ToneSegment> segments;
    // A raised-cosine fade-in: a sine that starts at full level rings at its start, and
    // the ringing, not the sine, would set the true peak.
    double fadeInSeconds = 0.0;
};

// The signal at 48 kHz: one sine, its phase running on across the segments.
juce::AudioBuffer<float> render (const EbuSignal& signal, double sampleRate = 48000.0);

// Reference values and tolerances of libebur128's own test suite for these cases.
inline constexpr double integratedTolerance = 0.1;                // LU
inline constexpr double rangeTolerance = 1.0;                     // LU
inline constexpr double truePeakAbove = 0.2, truePeakBelow = 0.4; // dB

// Tech 3341 cases 1 to 5, stereo, with mono versions of case 1 and 2: integrated
// loudness -23 LUFS (case 2: -33).
struct LoudnessCase
{
    EbuSignal signal;
    double integratedLufs;
};
std::vector<LoudnessCase> loudnessCases();

// Tech 3342 cases 1 to 4: loudness range.
struct RangeCase
{
    EbuSignal signal;
    double rangeLu;
};
std::vector<RangeCase> rangeCases();

// After Tech 3341 cases 15 to 19: sines at a quarter, a sixth and an eighth of the rate
// whose peaks fall between the samples, faded in.
struct TruePeakCase
{
    EbuSignal signal;
    double truePeakDbtp;
};
std::vector<TruePeakCase> truePeakCases();
} // namespace RenderTest
