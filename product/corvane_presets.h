#pragma once

#include "parameter_index.h"

#include <array>

namespace Quill
{
struct CorvanePresetInfo
{
    int index;
    const char* name;
    std::array<float, CorvaneParam::count> values; // normalised, by parameter index
};

// The factory programs, in program order.
extern const std::array<CorvanePresetInfo, 15> corvanePresets;
} // namespace Quill
