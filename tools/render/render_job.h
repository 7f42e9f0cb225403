#pragma once

#include "render_options.h"

#include <atomic>
#include <ostream>

namespace Quill::Render
{
// Renders IN to OUT (and the plot) as the options say, then prints the summary to `out`;
// notes about the settings go to `err`. Nothing is written unless the whole render
// succeeds. Throws BadInput, RenderFailure or Interrupted.
void renderFiles (const RenderOptions& options, std::ostream& out, std::ostream& err, const std::atomic<bool>& stop);
} // namespace Quill::Render
