#include "block_kernels_x86.h"
#include "block_pipeline.h"

#include <immintrin.h>
#include <sleef.h>

// The block-wise path for CPUs with AVX2 and FMA (the vector maths library's AVX2
// functions use both): four doubles per vector.

namespace Quill
{
namespace
{
    struct Avx2
    {
        static constexpr int width = 4;
        using V = Lanes::Vec<width>;
        static V sqrt (V x) { return _mm256_sqrt_pd (x); }
        // The library's 3.5-ulp functions, as on SSE2: the gain moves by a few parts in
        // 10^15 at most. log10 and exp go through their base-2 forms, which come only at
        // that accuracy.
        static V log10 (V x) { return Sleef_log2d4_u35avx2 (x) * Lanes::log10Of2; }
        static V exp (V x) { return Sleef_exp2d4_u35avx2 (x * Lanes::log2OfE); }
        static V log (V x) { return Sleef_logd4_u35avx2 (x); }
        // 10^x, which the per-frame path takes as pow (10, x).
        static V exp10 (V x) { return Sleef_exp10d4_u35avx2 (x); }
        template <int R>
        static V tile (Lanes::Vec<R> v) { return Lanes::tile<width, R> (v); }
    };
} // namespace

const BlockKernel& avx2BlockKernel()
{
    static constexpr BlockKernel kernel { "avx2", BlockPath::processChunk<Avx2, float>,
                                            BlockPath::processChunk<Avx2, double> };
    return kernel;
}
} // namespace Quill
