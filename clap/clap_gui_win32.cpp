/*
 * Supplies the Win32 window API's name and the host window's handle.
 */
#include "clap_gui.h"

namespace Quill
{
const char* clapWindowApi()
{
    return CLAP_WINDOW_API_WIN32;
}

void* clapNativeParent (const clap_window& window)
{
    return window.win32;
}
} // namespace Quill
