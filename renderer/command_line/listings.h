#pragma once

#include "render_options.h"

#include <ostream>

namespace Quill::Render
{
// --list-presets: index and name of every factory program, as lines or as JSON
// ("programs": [{"index", "name"}]).
void listPresets (const RenderOptions& options, std::ostream& out);

// --list-params: every input parameter with its text and range as the host shows them,
// after --preset and --set, as lines or as JSON ("parameters": [{"name", "value", and
// "choices" or "minimum" and "maximum"}]). Throws BadInput.
void listParameters (const RenderOptions& options, std::ostream& out);

// --version: "corvane-render 3.0.0 build 336", or the JSON header alone.
void showVersion (const RenderOptions& options, std::ostream& out);
} // namespace Quill::Render
