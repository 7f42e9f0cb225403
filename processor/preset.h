#pragma once

#include <juce_core/juce_core.h>

namespace Quill
{
// One factory program: normalised values (0 to 1) by parameter index.
struct Preset
{
    static constexpr int maxValues = 64;

    int index = 0;
    juce::String name;
    float values[maxValues] {};
    int numValues = 0;
};
} // namespace Quill
