#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace Quill
{
// One factory program: normalised values (0 to 1) by parameter index. Its values take
// what the product has, not room for the most parameters: every instance holds every
// program.
struct Preset
{
    int index = 0;
    juce::String name;
    std::vector<float> values;
    int numValues = 0;
};
} // namespace Quill
