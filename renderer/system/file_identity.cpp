#include "file_identity.h"

#include <filesystem>

namespace Quill::Render
{
namespace fs = std::filesystem;

namespace
{
    // By UTF-8 both ways: a narrow path is read in the system's code page on Windows.
    fs::path pathOf (const juce::File& file)
    {
        return fs::path (reinterpret_cast<const char8_t*> (file.getFullPathName().toRawUTF8()));
    }

    juce::File fileOf (const fs::path& path)
    {
        return juce::File (juce::String::fromUTF8 (reinterpret_cast<const char*> (path.u8string().c_str())));
    }
} // namespace

juce::File followLinks (const juce::File& file)
{
    auto path = pathOf (file);
    std::error_code error;
    // The bound stops a loop of links; the open then fails with a plain message.
    for (int hops = 0; hops < 40 && fs::is_symlink (fs::symlink_status (path, error)); ++hops)
    {
        const auto target = fs::read_symlink (path, error);
        if (error)
            break;
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return fileOf (path.lexically_normal());
}

bool isSpecialFile (const juce::File& file)
{
    std::error_code error;
    const auto type = fs::status (pathOf (file), error).type();
    return ! error && type != fs::file_type::regular && type != fs::file_type::directory
        && type != fs::file_type::not_found;
}
} // namespace Quill::Render
