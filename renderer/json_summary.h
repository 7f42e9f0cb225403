#pragma once

#include "file_result.h"

#include <vector>

namespace Quill::Render
{
// The summary for scripts (--json): the renderer's version, one object per file in
// command-line order, and the exit status. Levels are in dB with two decimals; a level
// of minus infinity (silence) and a figure not measured are null.
juce::String jsonSummary (const std::vector<FileResult>& results, int exitStatus);
} // namespace Quill::Render
