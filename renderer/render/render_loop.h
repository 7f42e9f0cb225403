#pragma once

#include "host_session.h"
#include "level_meter.h"
#include "loudness_meter.h"
#include "progress_bar.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <atomic>

namespace Quill::Render
{
struct RenderStreams
{
    juce::AudioFormatReader& input;
    juce::AudioFormatReader* sideChain; // null without a side chain
    juce::AudioFormatWriter& output;
};

// What measures the main input before processing and the output after it.
struct RenderMeters
{
    LevelMeter& levels;
    LoudnessMeter& inputLoudness;
    LoudnessMeter& outputLoudness;
};

// Reads numSamples from `position` into channels [first, first + reader's channels) of
// the block, with silence past the reader's end. Throws RenderFailure.
void readInto (juce::AudioFormatReader& reader, juce::AudioBuffer<float>& block, int first, juce::int64 position,
               int numSamples);

// Streams the input through the prepared processor block by block into the writer, with
// the side chain read in step (silence after its end). Only one block is held in memory.
// Throws RenderFailure on a read or write error, BadInput for a sample that is not a
// finite number, and Interrupted when `stop` becomes true.
void renderStream (BaseProcessor& processor, const PlaybackFormat& format, RenderStreams streams, RenderMeters meters,
                   Progress& progress, const std::atomic<bool>& stop);
} // namespace Quill::Render
