#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace Quill::Render
{
// A path the command will read or write, with the name messages give it ("IN", "OUT").
struct PathUse
{
    juce::String role;
    juce::File file;
};

// Throws BadInput, in one line naming both paths, when a path to be written names the
// same file as a path to be read, or as another path to be written (two writes into one
// device, such as /dev/null, are allowed). Spellings, links and hard links of one file
// are the same file.
void checkWrites (const std::vector<PathUse>& writes, const std::vector<PathUse>& reads);

// A batch writes into its folder only: throws BadInput, naming the link and its target,
// when the output is a symbolic link, which would be followed to a file nobody named.
void checkStaysInFolder (const PathUse& write);
} // namespace Quill::Render
