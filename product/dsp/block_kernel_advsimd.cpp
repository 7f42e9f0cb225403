#include "block_pipeline.h"

#include <arm_neon.h>
#include <sleef.h>

// The block-wise path for aarch64: AdvSIMD, which every such CPU has, two doubles per
// vector. The vector maths library's AdvSIMD functions take the architecture's own vector
// type, which holds the same two doubles.

namespace Quill
{
namespace
{
    struct AdvSimd
    {
        static constexpr int width = 2;
        using V = Lanes::Vec<width>;
        static V sqrt (V x) { return (V) vsqrtq_f64 ((float64x2_t) x); }
        static V log10 (V x) { return (V) Sleef_log10d2_u10advsimd ((float64x2_t) x); }
        static V exp (V x) { return (V) Sleef_expd2_u10advsimd ((float64x2_t) x); }
        static V log (V x) { return (V) Sleef_logd2_u10advsimd ((float64x2_t) x); }
        // 10^x, which the per-frame path takes as pow (10, x): the same function, within
        // the library's error, for less work.
        static V exp10 (V x) { return (V) Sleef_exp10d2_u10advsimd ((float64x2_t) x); }
        template <int R>
        static V tile (Lanes::Vec<R> v)
        {
            return Lanes::tile<width, R> (v);
        }
    };

    constexpr BlockKernel advSimdKernel { "advsimd", BlockPath::processChunk<AdvSimd, float>,
                                          BlockPath::processChunk<AdvSimd, double> };
} // namespace

std::span<const BlockKernel* const> blockKernelsThisCpuRuns()
{
    static const BlockKernel* const kernels[] { &advSimdKernel };
    return kernels;
}
} // namespace Quill
