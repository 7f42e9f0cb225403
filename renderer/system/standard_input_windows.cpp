#include "standard_input.h"

#include <windows.h>

namespace Quill::Render
{
// Read through the handle, never the C runtime, whose text mode would change the bytes.
bool copyStandardInput (juce::OutputStream& destination)
{
    const auto input = GetStdHandle (STD_INPUT_HANDLE);
    char buffer[1 << 16];
    for (;;)
    {
        DWORD got = 0;
        if (! ReadFile (input, buffer, sizeof (buffer), &got, nullptr))
            return GetLastError() == ERROR_BROKEN_PIPE; // the writer closed its end
        if (got == 0)
            return true;
        if (! destination.write (buffer, got))
            return false;
    }
}
} // namespace Quill::Render
