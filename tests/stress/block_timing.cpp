/*
 * Collects timings per segment and computes medians on demand from copies, leaving the stored
 * order untouched.
 */
#include "block_timing.h"

#include <algorithm>

BlockTiming::BlockTiming (int numSegments, int blocksPerSegment)
    : segments ((size_t) numSegments)
{
    for (auto& s : segments)
        s.reserve ((size_t) blocksPerSegment);
}

void BlockTiming::add (int segment, double nanosecondsPerFrame)
{
    // A segment number outside the range counts towards the first or last one; at least one
    // segment must exist.
    segments[(size_t) std::clamp (segment, 0, (int) segments.size() - 1)].push_back (nanosecondsPerFrame);
}

double BlockTiming::median() const
{
    std::vector<double> all;
    for (const auto& s : segments)
        all.insert (all.end(), s.begin(), s.end());
    return medianOf (std::move (all));
}

std::vector<double> BlockTiming::segmentMedians() const
{
    std::vector<double> medians;
    for (const auto& s : segments)
        medians.push_back (medianOf (s));
    return medians;
}

double BlockTiming::medianOf (std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    // For an even count this is the upper middle value: 1, 2, 3, 4 gives 3.
    const auto middle = values.begin() + (std::ptrdiff_t) (values.size() / 2);
    std::nth_element (values.begin(), middle, values.end());
    return *middle;
}
