#include "block_job.h"

// Architectures without a kernel of their own run the per-frame path.
namespace Quill
{
std::span<const BlockKernel* const> blockKernelsThisCpuRuns()
{
    return {};
}
} // namespace Quill
