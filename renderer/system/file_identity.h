#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

namespace Quill::Render
{
// The file a path names, however it is spelt: the device and file number of a file that
// exists (so links and other spellings of one file compare equal), or the canonical path
// of one that does not yet, case-folded where its folder ignores case.
struct FileIdentity
{
    bool exists = false;
    std::uint64_t device = 0, fileNumber = 0;
    juce::String canonicalPath;

    bool operator== (const FileIdentity& other) const
    {
        if (exists != other.exists)
            return false;
        return exists ? device == other.device && fileNumber == other.fileNumber : canonicalPath == other.canonicalPath;
    }
};

FileIdentity identifyFile (const juce::File& file);

// The file that a symbolic link finally points to (the path itself when it is no link);
// a dangling link gives the missing file it names.
juce::File followLinks (const juce::File& file);

// An existing file that is not a regular file or folder: a device such as /dev/null, a
// FIFO, a socket. These are written in place, as they are.
bool isSpecialFile (const juce::File& file);

// The device that takes whatever is written and keeps nothing (/dev/null, NUL), under
// any of its names.
bool isNullDevice (const juce::File& file);
} // namespace Quill::Render
