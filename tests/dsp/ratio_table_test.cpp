/*
 * Checks linear interpolation between seven evenly spaced ratios, and clamping outside 0 to 1.
 */
#include "ratio_table.h"

#include <gtest/gtest.h>

TEST (RatioTable, TablePositionsAndClamping)
{
    const struct
    {
        double position, ratio;
    } cases[] = {
        { 0.0, 2.0 }, { 0.25, 6.0 }, { 0.5, 10.0 }, { 0.75, 16.0 }, { 1.0, 100.0 }, { -0.5, 2.0 }, { 1.5, 100.0 },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (Quill::ratioAtPosition (c.position), c.ratio, 1e-12) << c.position;

    // Float rounding can shift k/6 slightly off its entry, hence the looser tolerance.
    for (int k = 0; k <= 6; ++k)
        EXPECT_NEAR (Quill::ratioAtPosition ((double) (float) (k / 6.0)), Quill::COMPRATIOS[(size_t) k], 2e-6) << k;
}
