#include "block_pipeline.h"
#include "vector_maths.h"

#include <arm_neon.h>

// The block-wise path for aarch64: AdvSIMD, which every such CPU has, two doubles per
// vector.

namespace Quill
{
namespace
{
    struct AdvSimd
    {
        static constexpr int width = 2;
        using V = Lanes::Vec<width>;
        static V sqrt (V x) { return (V) vsqrtq_f64 ((float64x2_t) x); }
        // Inlined, and the same bits as the x86-64 kernels compute (see vector_maths.h), so
        // a mix renders alike on both architectures.
        static V log10 (V x) { return Lanes::commonLog<width> (x); }
        static V exp (V x) { return Lanes::naturalExp<width> (x); }
        static V log (V x) { return Lanes::naturalLog<width> (x); }
        // 10^x, which the per-frame path takes as pow (10, x).
        static V exp10 (V x) { return Lanes::exp10<width> (x); }
        template <int R>
        static V tile (Lanes::Vec<R> v)
        {
            return Lanes::tile<width, R> (v);
        }
    };

    constexpr BlockKernel advSimdKernel { "advsimd", BlockPath::processChunk<AdvSimd, float>,
                                          BlockPath::processChunk<AdvSimd, double>,
                                          BlockPath::arrangeHilbertLanes<AdvSimd> };
} // namespace

std::span<const BlockKernel* const> blockKernelsThisCpuRuns()
{
    static const BlockKernel* const kernels[] { &advSimdKernel };
    return kernels;
}
} // namespace Quill
