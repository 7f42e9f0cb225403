#pragma once

#include "parameter_rows.h"

#include <juce_core/juce_core.h>

#include <array>

namespace Quill
{
// A parameter's row with the texts that host and panel show for it. IDs equal names.
struct CorvaneParameterInfo : CorvaneParameterRow
{
    juce::String (*toText) (float) = nullptr;
    float (*fromText) (const juce::String&) = nullptr;

    juce::StringArray choiceList() const;
};

// Rows in index order: the host lists the parameters in this order.
extern const std::array<CorvaneParameterInfo, CorvaneParam::count> corvaneParameters;

inline constexpr const char* gainReductionMeterName = "Gain Reduction";
} // namespace Quill
