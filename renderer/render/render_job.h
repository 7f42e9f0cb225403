#pragma once

#include "progress_bar.h"
#include "render_inputs.h"
#include "render_options.h"
#include "summary_report.h"

#include <atomic>
#include <memory>

namespace Quill::Render
{
// What a render tells while it works. A single render prints it as it comes; a batch
// shows a progress line per file and keeps the notes for the end.
class RenderListener
{
public:
    virtual ~RenderListener() = default;

    // IN and SC are checked and OUT is open: the work starts now.
    virtual void starting (const OpenedInputs& opened) = 0;
    // Something about the settings or the result the user may not expect.
    virtual void note (const juce::String& text) = 0;
    virtual std::unique_ptr<Progress> progress (juce::int64 totalSamples, double sampleRate) = 0;
};

// Renders options.input to options.output (and the plot) and returns what the summary
// shows. Nothing is written unless the whole render succeeds. Throws BadInput,
// RenderFailure or Interrupted.
RenderReport renderFile (const RenderOptions& options, RenderListener& listener, const std::atomic<bool>& stop);
} // namespace Quill::Render
