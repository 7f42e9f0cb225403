#include "file_identity.h"

#include "working_folder.h"

#include <filesystem>
#include <string>
#include <sys/stat.h>

namespace Quill::Render
{
namespace
{
    // The name with the case of its letters swapped, or itself where it has none. A name
    // that is not UTF-8 never reaches JUCE's strings (which read past the end of such
    // bytes): only its ASCII letters are swapped.
    std::string caseSwapped (const std::string& bytes)
    {
        if (! juce::CharPointer_UTF8::isValidString (bytes.c_str(), (int) bytes.size()))
        {
            std::string swapped = bytes;
            for (char& c : swapped)
                if (c >= 'a' && c <= 'z')
                    c = (char) (c - 'a' + 'A');
                else if (c >= 'A' && c <= 'Z')
                    c = (char) (c - 'A' + 'a');
            return swapped;
        }
        const auto name = juce::String::fromUTF8 (bytes.c_str(), (int) bytes.size());
        auto swapped = name.toUpperCase();
        if (swapped == name)
            swapped = name.toLowerCase();
        return swapped.toStdString();
    }

    // Looks the folder up under its name with the case of its letters swapped: on a
    // file system that ignores case, that finds the same folder.
    bool folderIgnoresCase (const std::filesystem::path& folder)
    {
        const auto name = folder.filename().string();
        const auto swapped = caseSwapped (name);
        if (swapped == name)
            return false; // no letters to tell by
        struct stat original
        {
        }, other {};
        const auto otherPath = folder.parent_path() / swapped;
        return stat (folder.c_str(), &original) == 0 && stat (otherPath.c_str(), &other) == 0
            && original.st_dev == other.st_dev && original.st_ino == other.st_ino;
    }
} // namespace

FileIdentity identifyFile (const juce::File& file)
{
    const auto utf8 = file.getFullPathName().toStdString();
    struct stat status
    {
    };
    if (stat (utf8.c_str(), &status) == 0)
        return { true, (std::uint64_t) status.st_dev, (std::uint64_t) status.st_ino, {} };

    std::error_code error;
    auto canonical = std::filesystem::weakly_canonical (utf8, error);
    if (error)
        canonical = std::filesystem::path (utf8).lexically_normal();
    // Bytes that are not UTF-8 (a folder's name) are kept apart by their escapes.
    const auto bytes = canonical.string();
    auto text = juce::CharPointer_UTF8::isValidString (bytes.c_str(), (int) bytes.size())
        ? juce::String::fromUTF8 (bytes.c_str())
        : escapedBytes (bytes);
    if (folderIgnoresCase (canonical.parent_path()))
        text = text.toLowerCase();
    return { false, 0, 0, text };
}
bool isNullDevice (const juce::File& file)
{
    const auto identity = identifyFile (file);
    return identity.exists && identity == identifyFile (juce::File ("/dev/null"));
}
} // namespace Quill::Render
