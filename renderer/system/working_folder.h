#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <string>

namespace Quill::Render
{
// A relative path from the command line, as a file JUCE can name. Where the working
// folder's name is UTF-8 (always on Windows), that is the folder's name and the path;
// where it is not, JUCE's UTF-8 names cannot spell it, so the path is taken from a name
// the system resolves to the very folder (on Linux, the folder held open under
// /proc/self/fd), and messages show the folder's bytes escaped (shownPath). Throws
// BadInput where the system offers no such name.
juce::File relativeFile (const juce::String& path);

// A path or a message for the user: the names relativeFile made up for folders whose
// names are not UTF-8 replaced by those names, escaped.
juce::String shownPath (const juce::String& text);

// The bytes for a message: printable ASCII as it is, every other byte as \xHH.
juce::String escapedBytes (const std::string& bytes);

// The platform's part: a name for the working folder `levelsUp` folders up that stays
// valid while the program runs, or none.
std::optional<juce::String> folderHandleName (int levelsUp);
} // namespace Quill::Render
