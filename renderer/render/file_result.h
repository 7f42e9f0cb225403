#pragma once

#include "render_job.h"

#include <optional>

namespace Quill::Render
{
// How the render of one file ended.
struct FileResult
{
    static constexpr int notRun = -1;

    juce::File input, output, sideChain; // sideChain: File() when none
    int status = notRun;                 // an ExitStatus value, or notRun
    juce::String error;                  // "" when it succeeded
    std::optional<RenderReport> report;  // when it succeeded
    juce::StringArray notes;             // what the listener was told, in a batch

    bool succeeded() const { return report.has_value(); }
};

// Renders like renderFile, but turns what it throws into the result's status and error.
FileResult renderCaught (const RenderOptions& options, RenderListener& listener, const std::atomic<bool>& stop);

// What a result's status says in the summaries: "ok", "bad input", "failed",
// "interrupted", "not run".
juce::String statusName (int status);
} // namespace Quill::Render
