#pragma once

#include <juce_core/juce_core.h>

// Writing a file of the user's as a whole, without ever destroying what stands at its
// path: the file is written under a temporary name beside its target and renamed over
// it, so that it is never half written, and only a regular file is replaced.
namespace Quill::FileReplacement
{
enum class Folders
{
    mustExist,
    createMissing
};

// Writes `bytes` to `path`. A symbolic link is written through to the file it points
// to. A folder, device or other non-regular file there, a file without write
// permission, or a file where a folder belongs are left as they are and the write
// fails. On failure nothing of the new contents is left on disk, and the result says
// why.
juce::Result replace (const juce::File& path, const juce::MemoryBlock& bytes, Folders folders);
} // namespace Quill::FileReplacement
