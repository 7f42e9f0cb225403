#pragma once

#include "dsp.h"

#include <vector>

namespace Quill
{
// A pair of first-order allpass chains whose outputs stay 90 degrees apart from 20 Hz
// to 0.4 times the sample rate; the output of path A leads that of path B.
struct HilbertDesign
{
    double selectivity = 0.0; // k: ratio of the band edges' tangents, close to 1 for a wide band
    double nome = 0.0;        // q: sets the order and feeds the theta series
    int order = 0;            // N, before it is made odd
    double warp = 0.0;        // alpha of the band-moving allpass substitution
    bool flipped = false;     // path B's first section is stored negated
    std::vector<BiquadCoefficients> pathA, pathB;
};

// Allocates: run it while preparing, never on the audio thread.
HilbertDesign designHilbertPair (double sampleRate);

// One sample through a chain of first-order allpass sections. The state of section k
// lives at states[k * stride], so one array can interleave several channels.
inline double processAllpassChain (const BiquadCoefficients* sections, int count, double* states, int stride, double x)
{
    for (int k = 0; k < count; ++k)
    {
        const BiquadCoefficients& section = sections[k];
        double& s = states[k * stride];
        const double y = section.b0 * x + s;
        s = section.b1 * x - section.a1 * y;
        x = y;
    }
    return x;
}
} // namespace Quill
