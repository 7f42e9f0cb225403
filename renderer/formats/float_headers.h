#pragma once

#include <juce_core/juce_core.h>

namespace Quill::Render
{
// AIFC's header for `frames` frames of `bits`-bit floats (fl32 or fl64).
juce::MemoryBlock aifcFloatHeader (double sampleRate, int channels, juce::int64 frames, int bits);

// A 64-bit float WAV's header for `frames` frames: the extensible fmt, a fact chunk and
// the description's chunks (bext, iXML, LIST/INFO, cue points) as JUCE's WAV writer makes
// them for 32-bit floats, widened; RF64 where the file passes 4 GiB. Empty when JUCE's
// writer refuses the format.
juce::MemoryBlock doubleWavHeader (double sampleRate, int channels, juce::int64 frames,
                                   const juce::StringPairArray& description, juce::int64 channelMask);
} // namespace Quill::Render
