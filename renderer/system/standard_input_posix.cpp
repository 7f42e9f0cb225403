/*
 * Pumps standard input into a JUCE stream in blocks of up to 64 KiB until end of input.
 */
#include "standard_input.h"

#include <cerrno>
#include <unistd.h>

namespace Quill::Render
{
bool copyStandardInput (juce::OutputStream& destination)
{
    char buffer[1 << 16];
    for (;;)
    {
        const auto got = ::read (STDIN_FILENO, buffer, sizeof (buffer));
        // A signal came before any byte was read; retrying loses nothing.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        if (! destination.write (buffer, (size_t) got))
            return false;
    }
}
} // namespace Quill::Render
