#pragma once

#include <cstddef>

namespace Quill
{
// Indexes of the smoothed slots: every user value that glides per sample frame.
namespace Slot
{
    enum : std::size_t
    {
        power = 0,         // 1 = processed output, 0 = dry input
        invert = 1,        // side-chain filter inversion
        lowCut = 2,        // five low-cut coefficients b0, b1, a1, b2, a2
        highCut = 7,       // five high-cut coefficients
        link = 12,         // stereo link, 0 to 1
        listen = 13,       // side-chain listen
        extSideChain = 14, // key from the side-chain inputs
        thresholdDb = 15,
        slope = 16,      // 1/ratio - 1
        knee = 17,       // 0 = soft, 1 = hard
        makeUpGain = 18, // linear
        mix = 19,        // 0 = dry, 1 = compressed
        count = 20
    };
} // namespace Slot
} // namespace Quill
