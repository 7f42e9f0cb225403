/*
 * Writes straight to a file descriptor that the stream owns and closes. A failed open leaves it
 * negative, which openedOk reports.
 */
#include "special_file_stream.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace Quill::Render
{
SpecialFileStream::SpecialFileStream (const juce::File& file)
    : handle (open (file.getFullPathName().toRawUTF8(), O_WRONLY | O_CLOEXEC))
{
}

std::unique_ptr<SpecialFileStream> SpecialFileStream::standardOutput()
{
    // Duplicated so that the destructor closes the copy and leaves the process's own standard
    // output open.
    return std::unique_ptr<SpecialFileStream> (
        new SpecialFileStream ((std::intptr_t) fcntl (STDOUT_FILENO, F_DUPFD_CLOEXEC, 0)));
}

SpecialFileStream::~SpecialFileStream()
{
    if (openedOk())
        close ((int) handle);
}

bool SpecialFileStream::openedOk() const
{
    return handle >= 0;
}

bool SpecialFileStream::write (const void* data, size_t numBytes)
{
    const auto* bytes = static_cast<const char*> (data);
    while (numBytes > 0)
    {
        const auto done = ::write ((int) handle, bytes, numBytes);
        // A signal arrived before anything was written, so the same bytes are tried again.
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0)
            return false;
        // A pipe may take only part of the data; the loop goes on with the rest.
        bytes += done;
        numBytes -= (size_t) done;
        written += done;
    }
    return true;
}
} // namespace Quill::Render
