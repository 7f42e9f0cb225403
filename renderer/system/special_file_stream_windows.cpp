/*
 * Writes straight to a Windows handle that the stream owns and closes. The handle is kept as an
 * integer, and INVALID_HANDLE_VALUE marks a failed open.
 */
#include "special_file_stream.h"

#include <algorithm>
#include <windows.h>

namespace Quill::Render
{
SpecialFileStream::SpecialFileStream (const juce::File& file)
    : handle ((std::intptr_t) CreateFileW (file.getFullPathName().toWideCharPointer(), GENERIC_WRITE, FILE_SHARE_READ,
                                           nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr))
{
}

std::unique_ptr<SpecialFileStream> SpecialFileStream::standardOutput()
{
    HANDLE copy = INVALID_HANDLE_VALUE;
    const auto process = GetCurrentProcess();
    // The stream gets its own duplicate, since the destructor closes what it holds and standard
    // output must stay open.
    if (! DuplicateHandle (process, GetStdHandle (STD_OUTPUT_HANDLE), process, &copy, 0, FALSE, DUPLICATE_SAME_ACCESS))
        copy = INVALID_HANDLE_VALUE;
    return std::unique_ptr<SpecialFileStream> (new SpecialFileStream ((std::intptr_t) copy));
}

SpecialFileStream::~SpecialFileStream()
{
    if (openedOk())
        CloseHandle ((HANDLE) handle);
}

bool SpecialFileStream::openedOk() const
{
    return (HANDLE) handle != INVALID_HANDLE_VALUE;
}

bool SpecialFileStream::write (const void* data, size_t numBytes)
{
    const auto* bytes = static_cast<const char*> (data);
    while (numBytes > 0)
    {
        DWORD done = 0;
        // WriteFile counts in 32 bits, so a larger buffer goes out in pieces of at most 1 GiB; 3
        // GiB takes at least three calls.
        const auto chunk = (DWORD) std::min<size_t> (numBytes, 1u << 30);
        // Success with zero bytes also ends the write, as the loop would otherwise never finish.
        if (! WriteFile ((HANDLE) handle, bytes, chunk, &done, nullptr) || done == 0)
            return false;
        bytes += done;
        numBytes -= done;
        written += done;
    }
    return true;
}
} // namespace Quill::Render
