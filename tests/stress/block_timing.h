#pragma once

#include <vector>

// Processing times of the blocks of one run, in nanoseconds per frame, grouped into
// consecutive segments of the run's audio. Medians, not means or maxima: a shared
// machine preempts single blocks, which moves a mean but not a median.
class BlockTiming
{
public:
    BlockTiming (int numSegments, int blocksPerSegment);

    void add (int segment, double nanosecondsPerFrame);

    double median() const;
    std::vector<double> segmentMedians() const;

private:
    static double medianOf (std::vector<double> values);

    std::vector<std::vector<double>> segments;
};
