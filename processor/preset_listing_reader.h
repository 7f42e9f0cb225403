#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

namespace Quill
{
class BaseProcessor;

// Reads back the listing that "Save Preset..." writes: a header line naming the product,
// then one "ID: value" line per knob and "ID: 0|1 text" per toggle. Values are plain (0
// to 1 for floats, the index for choices). Lines that cannot be used are counted, never
// half-applied: a reading either yields values for whole parameters or nothing at all.
namespace PresetListing
{
    // Far above any real listing (well under 1 kB): a bigger file is not one.
    inline constexpr juce::int64 maxBytes = 64 * 1024;

    struct Value
    {
        juce::String id;
        float normalised = 0.0f;
    };

    struct Reading
    {
        std::vector<Value> values; // in the listing's order, one per parameter
        int unknown = 0;           // lines naming no settable parameter
        int unreadable = 0;        // lines without a number, or not "ID: value" at all
        int clamped = 0;           // values outside their parameter's range, brought in
        juce::String failure;      // why nothing can be applied; empty when values is usable

        bool usable() const { return failure.isEmpty(); }
    };

    // The parameters a listing may set: the processor's input parameters, host meters
    // excluded.
    std::vector<juce::RangedAudioParameter*> settableParameters (BaseProcessor& processor);

    Reading parse (const juce::MemoryBlock& bytes, const juce::String& productName,
                   const std::vector<juce::RangedAudioParameter*>& parameters);
    Reading read (const juce::File& file, BaseProcessor& processor);

    // One short sentence for the user about what was left out, or empty when every line
    // was used.
    juce::String skippedSummary (const Reading& reading);
} // namespace PresetListing
} // namespace Quill
