#include "block_kernels_x86.h"
#include "block_pipeline.h"

#include <immintrin.h>
#include <sleef.h>

// The block-wise path that runs on every x86-64 CPU: SSE2, two doubles per vector.

namespace Quill
{
namespace
{
    struct Sse2
    {
        static constexpr int width = 2;
        using V = Lanes::Vec<width>;
        static V sqrt (V x) { return _mm_sqrt_pd (x); }
        // The library's 3.5-ulp functions: without FMA its 1-ulp ones work in double-double
        // arithmetic and took half the kernel's time, while the gain moves by a few parts
        // in 10^15 at most. log10 and exp go through their base-2 forms, which come only
        // at that accuracy.
        static V log10 (V x) { return Sleef_log2d2_u35sse2 (x) * Lanes::log10Of2; }
        static V exp (V x) { return Sleef_exp2d2_u35sse2 (x * Lanes::log2OfE); }
        static V log (V x) { return Sleef_logd2_u35sse2 (x); }
        // 10^x, which the per-frame path takes as pow (10, x).
        static V exp10 (V x) { return Sleef_exp10d2_u35sse2 (x); }
        template <int R>
        static V tile (Lanes::Vec<R> v) { return Lanes::tile<width, R> (v); }
    };
} // namespace

const BlockKernel& sse2BlockKernel()
{
    static constexpr BlockKernel kernel { "sse2", BlockPath::processChunk<Sse2, float>,
                                            BlockPath::processChunk<Sse2, double> };
    return kernel;
}
} // namespace Quill
