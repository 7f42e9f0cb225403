#pragma once

#include <juce_core/juce_core.h>

namespace Quill::Render
{
// Gives a finished temporary output the permissions its target should have: an existing
// target's mode (and its group, where the user may set it), else what a new file gets
// (0666 less the umask on POSIX systems). Replacing a file must not make a private file
// readable by all. Nothing to do where the system has no such modes.
void giveTargetsMode (const juce::File& temporary, const juce::File& target);
} // namespace Quill::Render
