#include "corvane_dsp.h"

namespace Quill
{
void CorvaneDsp::prepareToPlay (double rate, int block, int ins, int outs)
{
    sampleRate = rate;
    blockSize = block;
    numInputChannels = ins;
    numOutputChannels = outs;
}
} // namespace Quill
