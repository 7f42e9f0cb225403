/*
 * Replaces a file in one step, so that a reader finds either the old contents or the new. The path
 * is first followed through links to the real target, then the target and its folder are checked
 * before anything is created. Only then are the bytes written to a temporary file beside the
 * target, given the old file's permissions and renamed over it. Helpers report trouble as a
 * string, where an empty one means go on, and the caller turns any other into a failed result that
 * starts with the path.
 */
#include "file_replacement.h"

#include <filesystem>

namespace Quill::FileReplacement
{
namespace fs = std::filesystem;

namespace
{
    // Links are followed as the system follows them, to the file they finally name.
    fs::path throughLinks (fs::path p)
    {
        // The limit ends a loop of links, such as a to b and b to a. What is left is then still a
        // link, and the later check refuses it as not a regular file.
        for (int hops = 0; hops < 40; ++hops)
        {
            std::error_code ec;
            if (! fs::is_symlink (fs::symlink_status (p, ec)))
                break;
            const auto target = fs::read_symlink (p, ec);
            if (ec)
                break;
            // A relative link counts from the folder that holds it: /home/u/a.txt pointing to
            // ../b/a.txt gives /home/u/../b/a.txt, which normalises to /home/b/a.txt.
            p = target.is_absolute() ? target : p.parent_path() / target;
        }
        return p.lexically_normal();
    }

    // One write bit for anyone is enough, so mode 0444 is refused and 0644 passes. Whether this
    // user holds that bit is left for the write itself to find out.
    bool writable (fs::perms permissions)
    {
        return (permissions & (fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write))
            != fs::perms::none;
    }

    juce::String text (const fs::path& p)
    {
        return juce::String (juce::CharPointer_UTF8 (reinterpret_cast<const char*> (p.u8string().c_str())));
    }

    juce::Result failure (const fs::path& p, const juce::String& reason)
    {
        return juce::Result::fail (text (p) + ": " + reason);
    }

    // Why the target or its folder must be left alone, or an empty string.
    juce::String reasonToLeaveAlone (const fs::path& target, Folders folders)
    {
        std::error_code ec;
        const auto folder = target.parent_path();
        const auto folderStatus = fs::status (folder, ec);
        if (fs::exists (folderStatus))
        {
            if (! fs::is_directory (folderStatus))
                return text (folder) + " is not a folder";
            if (! writable (folderStatus.permissions()))
                return "the folder is read-only";
        }
        else if (folders == Folders::mustExist)
            return "the folder does not exist";

        // Asks about the entry itself, not what it points to, so a link that could not be resolved
        // is seen as a link. Nothing there at all is fine: the file will be new.
        const auto status = fs::symlink_status (target, ec);
        if (! fs::exists (status))
            return {};
        if (fs::is_directory (status))
            return "a folder of that name is in the way";
        if (! fs::is_regular_file (status))
            return "it is not a regular file";
        // Has to be asked here, because on POSIX systems a rename needs write permission for the
        // folder only and would replace a read-only file.
        if (! writable (status.permissions()))
            return "the file is read-only";
        return {};
    }

    // Writes on after a short write, so that the system says why it stopped.
    juce::String writeAll (juce::FileOutputStream& out, const juce::MemoryBlock& bytes)
    {
        const auto* data = static_cast<const char*> (bytes.getData());
        for (size_t done = 0; done < bytes.getSize();)
        {
            // The stream's position tells how much of a short write arrived: if 4 of 10 bytes went
            // out, the next round offers the remaining 6.
            const auto before = out.getPosition();
            const bool complete = out.write (data + done, bytes.getSize() - done);
            if (out.getStatus().failed())
                return out.getStatus().getErrorMessage();
            const auto written = (size_t) (out.getPosition() - before);
            // Without progress or an error to report the loop would never end.
            if (! complete && written == 0)
                return "it could not be written";
            done += written;
        }
        return {};
    }
} // namespace

juce::Result replace (const juce::File& path, const juce::MemoryBlock& bytes, Folders folders)
{
    const auto target = throughLinks (fs::u8path (path.getFullPathName().toStdString()));
    if (const auto reason = reasonToLeaveAlone (target, folders); reason.isNotEmpty())
        return failure (target, reason);

    std::error_code ec;
    // A missing folder gets this far only when it may be created, as the check above has refused
    // the other case.
    if (folders == Folders::createMissing && ! fs::exists (target.parent_path(), ec))
        if (fs::create_directories (target.parent_path(), ec); ec)
            return failure (target.parent_path(), ec.message());

    const juce::File targetFile (text (target));
    juce::TemporaryFile temporary (targetFile, juce::TemporaryFile::useHiddenFile);
    {
        // Unbuffered: a buffered stream's flush would lose a short write (a full disk).
        juce::FileOutputStream out (temporary.getFile(), 0);
        if (out.failedToOpen())
            return failure (target, out.getStatus().getErrorMessage());
        if (const auto reason = writeAll (out, bytes); reason.isNotEmpty())
            return failure (target, reason);
    }

    // The replacement keeps the permissions the user gave the file.
    if (const auto old = fs::status (target, ec); fs::is_regular_file (old))
        fs::permissions (fs::u8path (temporary.getFile().getFullPathName().toStdString()), old.permissions(), ec);

    // Both names are in one folder, hence on one file system, where a rename can take the place of
    // the old file without copying. The stream was closed at the end of the block above, so all
    // bytes are handed over by now.
    fs::rename (fs::u8path (temporary.getFile().getFullPathName().toStdString()), target, ec);
    if (ec)
        return failure (target, ec.message()); // the temporary file goes with `temporary`
    return juce::Result::ok();
}
} // namespace Quill::FileReplacement
