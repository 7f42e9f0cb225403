#pragma once

namespace Quill
{
class BaseProcessor;

// Whether the processor is at work, as the editor's meter timer sees it: blocks keep coming
// and the host does not bypass them. A host that deactivates the plug-in or stops its
// engine sends no more blocks; after a short quiet the panel shows it as switched off.
class ProcessingWatch
{
public:
    explicit ProcessingWatch (const BaseProcessor& processor);

    // Called at each tick of the meter timer, `elapsedMs` after the previous one.
    bool tick (int elapsedMs);
    bool running() const { return isRunning; }

    // Longer than the blocks of any host (8192 frames at 22.05 kHz take 372 ms).
    static constexpr int quietMs = 500;

private:
    bool workingOnLastBlock() const;

    const BaseProcessor& processor;
    unsigned lastCount = 0;
    bool anyBlock = false; // since the processor was made (the count wraps)
    int quietFor = 0;
    bool isRunning = false;
};
} // namespace Quill
