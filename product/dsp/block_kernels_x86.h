#pragma once

#include "block_job.h"

// The x86-64 kernels, one unit each, built only for that architecture.
namespace Quill
{
const BlockKernel& sse2BlockKernel();   // any x86-64 CPU
const BlockKernel& avx2BlockKernel();   // AVX2 and FMA
const BlockKernel& avx512BlockKernel(); // AVX-512F, with AVX2 and FMA
} // namespace Quill
