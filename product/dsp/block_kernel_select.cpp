/*
 * Picks the block kernel to run, by default the last the CPU lists, or one named in the
 * environment; a null kernel means the per-frame path.
 */
#include "block_job.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace Quill
{
bool blockPathSupports (int channels, int hilbertCountA, int hilbertCountB)
{
    const int polePairs = (hilbertCountA + hilbertCountB - 1) / 2;
    // Rejects even totals, whose remainder the division dropped, and needs hilbertCountA to be the
    // even count: 4 and 5 pass, 5 and 4 fail.
    const bool pairShape = hilbertCountA + hilbertCountB == 2 * polePairs + 1
        && hilbertCountA == ((polePairs & 1) ? polePairs + 1 : polePairs);
    return channels >= 1 && channels <= blockPathMostChannels && pairShape && polePairs >= blockPathFewestPolePairs
        && polePairs <= blockPathMostPolePairs;
}

const BlockKernel* bestBlockKernel()
{
    const auto kernels = blockKernelsThisCpuRuns();
    // The x86 list grows from narrowest to widest, so its last entry is the widest.
    return kernels.empty() ? nullptr : kernels.back();
}

BlockKernelChoice blockKernelNamed (const char* name)
{
    if (name == nullptr || *name == '\0')
        return { bestBlockKernel(), true };
    for (const BlockKernel* kernel : blockKernelsThisCpuRuns())
        if (std::strcmp (name, kernel->name) == 0)
            return { kernel, true };
    return { bestBlockKernel(), false };
}

const BlockKernel* blockKernelFromEnvironment()
{
    // Chosen once, on the first call; later changes to the variable have no effect.
    static const BlockKernel* const kernel = []
    {
        const char* name = std::getenv ("CORVANE_BLOCK_KERNEL");
        const BlockKernelChoice choice = blockKernelNamed (name);
        // An unset variable counts as recognised, so name is not null when printed.
        if (! choice.recognised)
            std::fprintf (stderr, "Corvane: CORVANE_BLOCK_KERNEL=%s is not a kernel this CPU runs; using %s\n", name,
                          choice.kernel != nullptr ? choice.kernel->name : "the per-frame path");
        return choice.kernel;
    }();
    return kernel;
}
} // namespace Quill
