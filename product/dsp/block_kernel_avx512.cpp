#include "block_kernels_x86.h"
#include "block_pipeline.h"
#include "vector_maths.h"

#include <immintrin.h>

// The block-wise path for CPUs with AVX-512F: eight doubles per vector.

namespace Quill
{
namespace
{
    struct Avx512
    {
        static constexpr int width = 8;
        using V = Lanes::Vec<width>;
        static V sqrt (V x) { return _mm512_mask_sqrt_pd (x, 0xff, x); } // the unmasked form trips a false warning
        // Inlined, within a unit or two in the last place (see vector_maths.h), and the
        // same bits as the narrower kernels compute.
        static V log10 (V x) { return Lanes::commonLog<width> (x); }
        static V exp (V x) { return Lanes::naturalExp<width> (x); }
        static V log (V x) { return Lanes::naturalLog<width> (x); }
        // 10^x, which the per-frame path takes as pow (10, x).
        static V exp10 (V x) { return Lanes::exp10<width> (x); }
        // One instruction, where the compiler's generic widening goes through memory.
        template <int R>
        static V tile (Lanes::Vec<R> v)
        {
            if constexpr (R == 2)
                return _mm512_castps_pd (_mm512_mask_broadcast_f32x4 (_mm512_setzero_ps(), 0xffff, _mm_castpd_ps (v)));
            else
                return Lanes::tile<width, R> (v);
        }
    };
} // namespace

const BlockKernel& avx512BlockKernel()
{
    static constexpr BlockKernel kernel { "avx512", BlockPath::processChunk<Avx512, float>,
                                          BlockPath::processChunk<Avx512, double>,
                                          BlockPath::arrangeHilbertLanes<Avx512> };
    return kernel;
}
} // namespace Quill
