/*
 * Refuses writes that would land on another path's file. checkWrites turns each path into an
 * identity after following links, then compares identities pairwise, so spelling plays no part;
 * checkStaysInFolder looks at the link itself and must therefore be given the path unresolved.
 */
#include "write_safety.h"

#include "file_identity.h"
#include "render_error.h"

namespace Quill::Render
{
namespace
{
    struct IdentifiedUse
    {
        // Points into the caller's vector, which must outlive this entry.
        const PathUse* use;
        FileIdentity identity;
    };

    std::vector<IdentifiedUse> identify (const std::vector<PathUse>& uses)
    {
        std::vector<IdentifiedUse> identified;
        identified.reserve (uses.size());
        for (const auto& use : uses)
            identified.push_back ({ &use, identifyFile (followLinks (use.file)) });
        return identified;
    }

    [[noreturn]] void refuse (const PathUse& write, const PathUse& other)
    {
        throw BadInput ((write.role + " " + write.file.getFullPathName() + " is the same file as " + other.role + " "
                         + other.file.getFullPathName())
                            .toStdString());
    }
} // namespace

void checkWrites (const std::vector<PathUse>& writes, const std::vector<PathUse>& reads)
{
    const auto written = identify (writes);
    const auto read = identify (reads);
    for (size_t w = 0; w < written.size(); ++w)
    {
        // Reads are compared first and have no exemption for special files: reading and writing
        // one device is refused.
        for (const auto& r : read)
            if (written[w].identity == r.identity)
                refuse (*written[w].use, *r.use);
        // Only earlier writes are compared, so each pair is tested once: with three writes, 1-0,
        // then 2-0 and 2-1.
        for (size_t earlier = 0; earlier < w; ++earlier)
            if (written[w].identity == written[earlier].identity && ! isSpecialFile (written[w].use->file))
                refuse (*written[w].use, *written[earlier].use);
    }
}
void checkStaysInFolder (const PathUse& write)
{
    if (write.file.isSymbolicLink())
        throw BadInput ((write.role + " " + write.file.getFullPathName() + " is a symbolic link to "
                         + write.file.getNativeLinkedTarget() + ", outside what the batch writes: not followed")
                            .toStdString());
}
} // namespace Quill::Render
