/*
 * Supplies the X11 window API's name and the host window's id as a pointer.
 */
#include "clap_gui.h"

namespace Quill
{
const char* clapWindowApi()
{
    return CLAP_WINDOW_API_X11;
}

void* clapNativeParent (const clap_window& window)
{
    return reinterpret_cast<void*> (window.x11);
}
} // namespace Quill
