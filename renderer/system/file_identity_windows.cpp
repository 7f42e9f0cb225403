/*
 * Tells files apart on Windows by volume serial number and file index when the path opens, else by
 * a lower-cased canonical path.
 */
#include "file_identity.h"

#include <filesystem>
#include <windows.h>

namespace Quill::Render
{
FileIdentity identifyFile (const juce::File& file)
{
    const auto path = file.getFullPathName();
    // Access 0 asks for attributes only, and full sharing lets other programs keep using the file.
    // Without FILE_FLAG_BACKUP_SEMANTICS a folder would not open.
    HANDLE handle = CreateFileW (path.toWideCharPointer(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle != INVALID_HANDLE_VALUE)
    {
        BY_HANDLE_FILE_INFORMATION info {};
        const bool known = GetFileInformationByHandle (handle, &info) != 0;
        CloseHandle (handle);
        if (known)
            return {
                true, info.dwVolumeSerialNumber, ((std::uint64_t) info.nFileIndexHigh << 32) | info.nFileIndexLow, {}
            };
    }

    // Windows' file systems ignore case.
    std::error_code error;
    // weakly_canonical resolves the part of the path that exists and normalises the rest, so a
    // file not yet created still compares by its real folder.
    auto canonical = std::filesystem::weakly_canonical (path.toWideCharPointer(), error);
    if (error)
        canonical = std::filesystem::path (path.toWideCharPointer()).lexically_normal();
    return { false, 0, 0, juce::String (canonical.wstring().c_str()).toLowerCase() };
}
// Windows finds NUL in every folder, whatever its extension.
bool isNullDevice (const juce::File& file)
{
    return file.getFileNameWithoutExtension().equalsIgnoreCase ("nul");
}
} // namespace Quill::Render
