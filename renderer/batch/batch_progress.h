#pragma once

#include "progress_bar.h"

#include <memory>
#include <mutex>
#include <ostream>
#include <vector>

namespace Quill::Render
{
// A batch's progress on a terminal, one line per file: while a file renders, its line
// shows a bar at the bottom of the screen; when it ends, the line says how and stays
// above the bars of the files still running. Only the running files' lines are redrawn,
// so any number of files fits. Files render on several threads at once: every call
// takes a lock. When `visible` is false (standard error is no terminal) it prints nothing.
class BatchProgress
{
public:
    BatchProgress (std::ostream& out, bool visible);

    // The Progress a file's render updates; its line appears with it.
    std::unique_ptr<Progress> start (const juce::String& name, juce::int64 totalSamples, double sampleRate);

    // The file's last line, e.g. "done" or "failed: ...", drawn where the bars begin; its
    // bar, if it had one, is gone by then.
    void finish (const juce::String& name, const juce::String& outcome);

    // The longest line drawn; longer names are shortened, so lines do not wrap.
    static constexpr int lineWidth = 79;

private:
    struct Running
    {
        int id;
        juce::String name;
        juce::int64 done, total;
        double rate;
    };
    class Line;

    void update (int id, juce::int64 done);
    void end (int id); // the render is over: its bar goes with the next redraw
    void redraw (const juce::String& finishedLine);
    static juce::String label (const juce::String& name);

    std::mutex lock;
    std::ostream& out;
    const bool visible;
    std::vector<Running> running;
    int nextId = 0;
    int linesDrawn = 0; // the running files' lines now on screen
};
} // namespace Quill::Render
