#pragma once

#include "render_options.h"

#include <atomic>
#include <ostream>

namespace Quill::Render
{
// Renders every IN of the command line into the folder of -o, several files at once on
// their own threads, each with its own processor. Standard error shows one progress line
// per file when it is a terminal, then one line per file that failed and the notes;
// `out` gets the summary table, or the JSON summary. A file that fails leaves no output
// and the others go on. Returns the exit status: 0 when every file rendered, 130 when
// interrupted, else the status of the first file in command-line order that failed.
// Throws BadInput, before anything is rendered, for a batch that cannot start: settings
// that do not apply, a side chain that cannot be read, two inputs that would write one
// output, an output that would replace a file the batch reads, a folder that cannot be
// made.
int renderBatch (const RenderOptions& options, std::ostream& out, std::ostream& err, const std::atomic<bool>& stop);

// How many files render at once: --jobs, or one per core, and never more than the files.
int batchThreads (const RenderOptions& options);
} // namespace Quill::Render
