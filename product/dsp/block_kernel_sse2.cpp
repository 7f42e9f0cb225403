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
        static V log10 (V x) { return Sleef_log10d2_u10sse2 (x); }
        static V exp (V x) { return Sleef_expd2_u10sse2 (x); }
        static V log (V x) { return Sleef_logd2_u10sse2 (x); }
        // 10^x, which the per-frame path takes as pow (10, x): the same function, within
        // the library's error, for less work.
        static V exp10 (V x) { return Sleef_exp10d2_u10sse2 (x); }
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
