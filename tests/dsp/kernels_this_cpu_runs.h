#pragma once

#include "block_job.h"

#include <vector>

// Every instruction-set kernel of the block-wise path that this CPU can run.
inline std::vector<const Quill::BlockKernel*> kernelsThisCpuRuns()
{
    const auto kernels = Quill::blockKernelsThisCpuRuns();
    return { kernels.begin(), kernels.end() };
}
