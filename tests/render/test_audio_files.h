#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

// Audio files and renderer runs for the renderer's tests.
namespace RenderTest
{
// A fresh, empty folder, deleted with everything in it afterwards.
struct TempFolder
{
    TempFolder();
    ~TempFolder();
    juce::File operator/ (const juce::String& name) const { return folder.getChildFile (name); }
    juce::StringArray fileNames() const; // sorted, hidden files included

    juce::File folder;
};

struct AudioFile
{
    juce::AudioBuffer<float> samples;
    double sampleRate = 0.0;
    int bitsPerSample = 0;
    juce::String formatName; // "WAV file", "FLAC file", ...
};

// A sine of `amplitude` at `frequency` Hz on every channel.
juce::AudioBuffer<float> tone (int channels, double seconds, double sampleRate, double amplitude,
                               double frequency = 1000.0);

// Writes with the format that the file's extension names.
void writeAudio (const juce::File& file, const juce::AudioBuffer<float>& samples, double sampleRate = 48000.0,
                 int bitsPerSample = 24);

AudioFile readAudio (const juce::File& file);

// RMS of all channels over [fromSeconds, toSeconds), in dBFS.
double rmsDb (const AudioFile& audio, double fromSeconds, double toSeconds);

struct RunResult
{
    int exitCode = -1;
    juce::String output; // what the run wrote to the stream asked for
};

// Runs the built corvane-render; captures its standard error, or its standard output.
RunResult runRenderer (const juce::StringArray& args, bool captureStandardError);

struct SplitRunResult
{
    int exitCode = -1;
    juce::String standardOutput, standardError;
};

// Runs the built corvane-render and keeps both of its streams apart; relative paths are
// taken from `workingFolder` when one is given.
SplitRunResult runRendererSplit (const juce::StringArray& args, const juce::File& workingFolder = {});

// The renderer's --json output: one object, or a failed expectation.
juce::var parseJson (const juce::String& text);
} // namespace RenderTest
