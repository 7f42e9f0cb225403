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

// The checks include the operating system's support for the wider registers.
const BlockKernel& bestBlockKernel()
{
    __builtin_cpu_init();
    const bool avx2 = __builtin_cpu_supports ("avx2") && __builtin_cpu_supports ("fma");
    // The AVX-512 unit is compiled for AVX2 and FMA as well.
    if (avx2 && __builtin_cpu_supports ("avx512f"))
        return avx512BlockKernel();
    if (avx2)
        return avx2BlockKernel();
    return sse2BlockKernel();
}
} // namespace Quill
