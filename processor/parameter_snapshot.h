#pragma once

#include "preset_listing_reader.h"

#include <array>

namespace Quill
{
class BaseProcessor;

// Every input parameter's normalised value, by parameter index: what a program, a
// listing, an A/B slot or an undo step sets as a whole.
struct ParameterSnapshot
{
    std::array<float, 64> values {};
    int count = 0;

    bool operator== (const ParameterSnapshot& other) const;
    bool operator!= (const ParameterSnapshot& other) const { return ! (*this == other); }
};

ParameterSnapshot takeSnapshot (BaseProcessor& processor);

// The current values with those of a factory program, or of a listing, put over them.
ParameterSnapshot programSnapshot (BaseProcessor& processor, int program);
ParameterSnapshot listingSnapshot (BaseProcessor& processor, const PresetListing::Reading& reading);

// Sets every value that differs, as the user's edit: all gestures begin, then all values
// are set, then all gestures end, so that a host records one edit. Message thread; the
// DSP takes the values at the next block.
void applyAsUserEdit (BaseProcessor& processor, const ParameterSnapshot& snapshot);
} // namespace Quill
