#include "working_folder.h"

#include "command_line.h"
#include "render_error.h"

#include <map>
#include <mutex>

namespace Quill::Render
{
namespace
{
    bool isUtf8 (const std::string& bytes)
    {
        return juce::CharPointer_UTF8::isValidString (bytes.c_str(), (int) bytes.size());
    }

    // The folder names made up so far, with what messages show for each; made while the
    // command line is read, looked up by every thread afterwards.
    struct MadeUpNames
    {
        std::mutex lock;
        std::map<int, juce::String> byLevel;                      // levels up -> the name made up
        std::vector<std::pair<juce::String, juce::String>> shown; // made up -> shown
    };

    MadeUpNames& madeUpNames()
    {
        static MadeUpNames names;
        return names;
    }

    // The folder `levelsUp` folders above `folder`, by its bytes (the working folder's name
    // has no links in it, so this is where the system's ".." leads too).
    std::string upwards (std::string folder, int levelsUp)
    {
        for (int i = 0; i < levelsUp && folder.size() > 1; ++i)
        {
            const auto slash = folder.find_last_of ('/');
            folder = slash == 0 || slash == std::string::npos ? std::string ("/") : folder.substr (0, slash);
        }
        return folder;
    }
} // namespace

juce::String escapedBytes (const std::string& bytes)
{
    juce::String text;
    for (const char c : bytes)
    {
        const auto byte = static_cast<unsigned char> (c);
        text << (byte >= 0x20 && byte < 0x7f ? juce::String::charToString ((juce::juce_wchar) byte)
                                             : "\\x" + juce::String::toHexString ((int) byte).paddedLeft ('0', 2));
    }
    return text;
}

juce::File relativeFile (const juce::String& path)
{
    const auto folder = workingFolderBytes();
    if (isUtf8 (folder))
        return juce::File (juce::String::fromUTF8 (folder.c_str(), (int) folder.size())).getChildFile (path);

    // The path's own ".." are resolved first, as names, so that those left lead upwards.
    juce::StringArray parts;
    for (const auto& part : juce::StringArray::fromTokens (path, "/", ""))
    {
        if (part.isEmpty() || part == ".")
            continue;
        if (part == ".." && ! parts.isEmpty() && parts[parts.size() - 1] != "..")
            parts.remove (parts.size() - 1);
        else
            parts.add (part);
    }
    int levelsUp = 0;
    while (levelsUp < parts.size() && parts[levelsUp] == "..")
        ++levelsUp;
    parts.removeRange (0, levelsUp);
    const auto tail = parts.joinIntoString ("/");

    const auto above = upwards (folder, levelsUp);
    if (isUtf8 (above))
        return juce::File (juce::String::fromUTF8 (above.c_str(), (int) above.size())).getChildFile (tail);

    auto& names = madeUpNames();
    const std::lock_guard<std::mutex> hold (names.lock);
    auto found = names.byLevel.find (levelsUp);
    if (found == names.byLevel.end())
    {
        const auto handle = folderHandleName (levelsUp);
        if (! handle)
            throw BadInput (("the working folder's name is not UTF-8 text: " + escapedBytes (folder) + " (give \""
                             + path + "\" as an absolute path, or work from another folder)")
                                .toStdString());
        found = names.byLevel.emplace (levelsUp, *handle).first;
        names.shown.emplace_back (*handle, escapedBytes (above));
    }
    return tail.isEmpty() ? juce::File (found->second) : juce::File (found->second).getChildFile (tail);
}

juce::String shownPath (const juce::String& text)
{
    auto& names = madeUpNames();
    const std::lock_guard<std::mutex> hold (names.lock);
    auto shown = text;
    for (const auto& [madeUp, name] : names.shown)
        shown = shown.replace (madeUp, name);
    return shown;
}
} // namespace Quill::Render
