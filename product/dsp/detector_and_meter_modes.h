#pragma once

#include <cstdint>

// The "Detector" and "Meter Switch" choices. A choice parameter delivers its choice index,
// so these are the DSP's mode numbers, in the order of the choice texts.
namespace Quill::DetectorMode
{
enum Value : int32_t
{
    hilbert = 0,
    peak = 1,
    vintage = 2,
    rms = 3,
    count = 4
};
} // namespace Quill::DetectorMode

namespace Quill::MeterMode
{
enum Value : int32_t
{
    in = 0,
    out = 1,
    gainReduction = 2,
    count = 3
};
} // namespace Quill::MeterMode
