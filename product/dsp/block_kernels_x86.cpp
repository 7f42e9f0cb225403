#include "block_kernels_x86.h"

#include <array>

namespace Quill
{
// The checks include the operating system's support for the wider registers.
std::span<const BlockKernel* const> blockKernelsThisCpuRuns()
{
    static const auto kernels = []
    {
        std::array<const BlockKernel*, 3> list { &sse2BlockKernel() };
        std::size_t count = 1;
        __builtin_cpu_init();
        const bool avx2 = __builtin_cpu_supports ("avx2") && __builtin_cpu_supports ("fma");
        if (avx2)
            list[count++] = &avx2BlockKernel();
        // The AVX-512 unit is compiled for AVX2 and FMA as well.
        if (avx2 && __builtin_cpu_supports ("avx512f"))
            list[count++] = &avx512BlockKernel();
        return std::pair { list, count };
    }();
    return { kernels.first.data(), kernels.second };
}
} // namespace Quill
