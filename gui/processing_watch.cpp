/*
 * Compares the processor's block count between timer ticks to tell whether audio is being
 * processed; a count that stands still for quietMs, or a bypassed last block, means it is not.
 */
#include "processing_watch.h"

#include "base_processor.h"

#include <algorithm>

namespace Quill
{
ProcessingWatch::ProcessingWatch (const BaseProcessor& p)
    : processor (p)
    , lastCount (p.blocksProcessed.load (std::memory_order_relaxed))
    , anyBlock (lastCount != 0)
    // An editor opened on a running plug-in shows it running at once.
    , isRunning (anyBlock && workingOnLastBlock())
{
}

bool ProcessingWatch::workingOnLastBlock() const
{
    return ! processor.lastBlockBypassed.load (std::memory_order_relaxed);
}

bool ProcessingWatch::tick (int elapsedMs)
{
    const unsigned count = processor.blocksProcessed.load (std::memory_order_relaxed);
    if (count != lastCount)
    {
        lastCount = count;
        anyBlock = true;
        quietFor = 0;
    }
    else
    {
        // Capped at quietMs, so it cannot grow without limit in a long silence: with 40 ms ticks
        // it stays at 500 from the 13th.
        quietFor = std::min (quietFor + elapsedMs, quietMs);
    }
    isRunning = anyBlock && quietFor < quietMs && workingOnLastBlock();
    return isRunning;
}
} // namespace Quill
