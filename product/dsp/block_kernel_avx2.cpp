#include "block_kernels_x86.h"
#include "block_pipeline.h"
#include "vector_maths.h"

#include <immintrin.h>

// The block-wise path for CPUs with AVX2 and FMA: four doubles per vector.

namespace Quill
{
namespace
{
    struct Avx2
    {
        static constexpr int width = 4;
        using V = Lanes::Vec<width>;
        static V sqrt (V x) { return _mm256_sqrt_pd (x); }
        // Inlined, within a unit or two in the last place (see vector_maths.h).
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
} // namespace

const BlockKernel& avx2BlockKernel()
{
    static constexpr BlockKernel kernel { "avx2", BlockPath::processChunk<Avx2, float>,
                                          BlockPath::processChunk<Avx2, double>, BlockPath::arrangeHilbertLanes<Avx2> };
    return kernel;
}
} // namespace Quill
