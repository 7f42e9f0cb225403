/*
 * Resolves a file name to what it stands for: followLinks steps through symbolic links by hand,
 * and isSpecialFile tells devices, pipes and the like from regular files, folders and missing
 * names.
 */
#include "file_identity.h"

#include <filesystem>

namespace Quill::Render
{
namespace fs = std::filesystem;

juce::File followLinks (const juce::File& file)
{
    fs::path path (file.getFullPathName().toStdString());
    std::error_code error;
    // The bound stops a loop of links; the open then fails with a plain message.
    for (int hops = 0; hops < 40 && fs::is_symlink (fs::symlink_status (path, error)); ++hops)
    {
        const auto target = fs::read_symlink (path, error);
        if (error)
            break;
        // A relative target counts from the link's own folder: /a/b/link to ../c gives /a/b/../c,
        // normalised below to /a/c.
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return juce::File (juce::String::fromUTF8 (path.lexically_normal().string().c_str()));
}

bool isSpecialFile (const juce::File& file)
{
    std::error_code error;
    const auto type = fs::status (file.getFullPathName().toStdString(), error).type();
    return ! error && type != fs::file_type::regular && type != fs::file_type::directory
        && type != fs::file_type::not_found;
}
} // namespace Quill::Render
