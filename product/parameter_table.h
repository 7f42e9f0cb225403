#pragma once

#include "parameter_index.h"

#include <juce_core/juce_core.h>

#include <array>

namespace Quill
{
// One row of the compressor's parameter table. IDs equal names.
struct CorvaneParameterInfo
{
    enum class Kind
    {
        choice,
        ownText,
        percent
    };

    int index;
    const char* name;
    Kind kind;
    float defaultValue; // normalised value, or the choice index for choices
    std::array<const char*, 4> choices {};
    juce::String (*toText) (float) = nullptr;
    float (*fromText) (const juce::String&) = nullptr;

    juce::StringArray choiceList() const;
};

// Rows in index order: the host lists the parameters in this order.
extern const std::array<CorvaneParameterInfo, CorvaneParam::count> corvaneParameters;

inline constexpr const char* gainReductionMeterName = "Gain Reduction";
} // namespace Quill
