#pragma once

#include "render_options.h"

#include <ostream>

namespace Quill::Render
{
// --list-presets: index and name of every factory program.
void listPresets (std::ostream& out);

// --list-params: every input parameter with its text and range as the host shows them,
// after --preset and --set. Throws BadInput.
void listParameters (const RenderOptions& options, std::ostream& out);
} // namespace Quill::Render
