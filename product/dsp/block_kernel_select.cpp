#include "block_job.h"

namespace Quill
{
bool blockPathSupports (int channels, int hilbertCountA, int hilbertCountB)
{
    const int polePairs = (hilbertCountA + hilbertCountB - 1) / 2;
    const bool pairShape = hilbertCountA + hilbertCountB == 2 * polePairs + 1
        && hilbertCountA == ((polePairs & 1) ? polePairs + 1 : polePairs);
    return channels >= 1 && channels <= blockPathMostChannels && pairShape && polePairs >= blockPathFewestPolePairs
        && polePairs <= blockPathMostPolePairs;
}

const BlockKernel* bestBlockKernel()
{
    const auto kernels = blockKernelsThisCpuRuns();
    return kernels.empty() ? nullptr : kernels.back();
}
} // namespace Quill
