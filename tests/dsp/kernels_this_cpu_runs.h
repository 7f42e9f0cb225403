#pragma once

#include "block_job.h"

#include <vector>

// Every instruction-set kernel of the block-wise path that this CPU can run.
inline std::vector<const Quill::BlockKernel*> kernelsThisCpuRuns()
{
    std::vector<const Quill::BlockKernel*> kernels { &Quill::sse2BlockKernel() };
    __builtin_cpu_init();
    if (__builtin_cpu_supports ("avx2") && __builtin_cpu_supports ("fma"))
        kernels.push_back (&Quill::avx2BlockKernel());
    if (__builtin_cpu_supports ("avx512f"))
        kernels.push_back (&Quill::avx512BlockKernel());
    return kernels;
}
