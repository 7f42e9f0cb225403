#include "working_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace Quill::Render
{
// The folder held open for the program's life: /proc/self/fd/N names it whatever bytes
// its own name has, for every call that takes a path.
std::optional<juce::String> folderHandleName (int levelsUp)
{
    std::string relative = ".";
    for (int i = 0; i < levelsUp; ++i)
        relative += "/..";
    const int folder = open (relative.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return std::nullopt;
    const auto name = "/proc/self/fd/" + std::to_string (folder);
    struct stat viaName
    {
    }, held {};
    if (stat (name.c_str(), &viaName) != 0 || fstat (folder, &held) != 0 || viaName.st_dev != held.st_dev
        || viaName.st_ino != held.st_ino)
    {
        close (folder);
        return std::nullopt; // no /proc here
    }
    return juce::String (name);
}
} // namespace Quill::Render
