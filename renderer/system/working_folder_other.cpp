#include "working_folder.h"

namespace Quill::Render
{
// No name reaches a folder but its own: a working folder whose name JUCE cannot spell
// is refused (Windows names are UTF-16, so there it never happens).
std::optional<juce::String> folderHandleName (int)
{
    return std::nullopt;
}
} // namespace Quill::Render
