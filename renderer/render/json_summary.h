#pragma once

#include "file_result.h"

#include <vector>

namespace Quill::Render
{
// The summary for scripts (--json): the renderer's version, one object per file in
// command-line order, and the exit status. Levels are in dB with two decimals; a level
// of minus infinity (silence) and a figure not measured are null.
juce::String jsonSummary (const std::vector<FileResult>& results, int exitStatus);

// What every JSON answer starts with: "renderer", "version", "build".
juce::DynamicObject::Ptr jsonHeader();

// The object as one JSON text and a line end.
juce::String jsonText (const juce::DynamicObject::Ptr& object);
} // namespace Quill::Render
