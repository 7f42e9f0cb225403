#include "file_mode.h"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace Quill::Render
{
namespace
{
    // Linux tells the umask without changing it; elsewhere it is read once, by setting it
    // back at once, before any thread of a batch creates files.
    mode_t processUmask()
    {
        static const mode_t mask = []
        {
            const auto status = juce::File ("/proc/self/status").loadFileAsString();
            const auto line =
                status.fromFirstOccurrenceOf ("Umask:", false, false).upToFirstOccurrenceOf ("\n", false, false).trim();
            if (line.isNotEmpty())
                return (mode_t) std::strtol (line.toRawUTF8(), nullptr, 8) & 0777;
            const auto old = umask (022);
            umask (old);
            return old;
        }();
        return mask;
    }
} // namespace

void giveTargetsMode (const juce::File& temporary, const juce::File& target)
{
    const auto temporaryPath = temporary.getFullPathName().toRawUTF8();
    struct stat existing
    {
    };
    if (stat (target.getFullPathName().toRawUTF8(), &existing) == 0 && S_ISREG (existing.st_mode))
    {
        (void) chown (temporaryPath, (uid_t) -1, existing.st_gid); // only a group the user belongs to
        chmod (temporaryPath, existing.st_mode & 07777);
        return;
    }
    chmod (temporaryPath, 0666 & ~processUmask());
}
} // namespace Quill::Render
