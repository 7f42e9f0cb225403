#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <ostream>
#include <string>
#include <vector>

namespace Quill::Render
{
// The whole command: reads the arguments (without the program name), renders or lists,
// prints the summary to `out` and problems to `err` (one line each). Returns the exit
// status: 0, 1 when writing failed, 2 for bad input, 130 when `stop` interrupted it.
// A batch's status is that of its first file that failed.
int runCommandLine (const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                    const std::atomic<bool>& stop);
} // namespace Quill::Render
