#include "block_kernels_x86.h"
#include "block_pipeline.h"
#include "vector_maths.h"

#include <immintrin.h>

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

const BlockKernel& sse2BlockKernel()
{
    static constexpr BlockKernel kernel { "sse2", BlockPath::processChunk<Sse2, float>,
                                          BlockPath::processChunk<Sse2, double>, BlockPath::arrangeHilbertLanes<Sse2> };
    return kernel;
}
} // namespace Quill
